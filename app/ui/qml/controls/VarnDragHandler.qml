import QtQuick
import Varn.Ui

// A DragHandler that tells a drop from a drag whose pointer was taken away.
// Qt turns `active` off before it reports `canceled`, and a window that
// stops being the active one lets go of the pointer without any release, so
// a handler that watches `active` alone treats every lost gesture as a drop.
// This one waits for the end of its grab: let go by the user, the drag is
// `dropped`; taken by a pop-up, another item or the window, it is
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
    onGrabChanged: (transition, point) => {
        const outcome = DragEnd.outcome(transition, point);
        if (!dragging || outcome === DragEnd.Held)
            return;
        dragging = false;
        if (outcome === DragEnd.Dropped)
            dropped();
        else
            abandoned();
    }
}
