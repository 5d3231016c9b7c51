import QtQuick

// A DragHandler that tells a drop from a drag that was taken away. Qt turns
// `active` off before it reports `canceled`, so a handler that watches
// `active` alone treats a gesture whose pointer went elsewhere (a pop-up, a
// window switch) as a drop. This one waits for the pointer's grab to end:
// let go by the user, the drag is `dropped`; taken by something else, it is
// `abandoned`. Each drag that starts ends in one of the two.
DragHandler {
    id: handler

    signal started()
    signal dropped()
    signal abandoned()

    property bool dragging: false

    onActiveChanged: {
        if (!active)
            return;
        dragging = true;
        started();
    }
    onGrabChanged: transition => {
        if (!dragging)
            return;
        if (transition === PointerDevice.UngrabExclusive) {
            dragging = false;
            dropped();
        } else if (transition === PointerDevice.CancelGrabExclusive) {
            dragging = false;
            abandoned();
        }
    }
}
