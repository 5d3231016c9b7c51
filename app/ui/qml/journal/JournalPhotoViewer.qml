import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// The large view of one journal photo: the picture within 720 × 520, decoded
// at the size it is shown (and again sharper when zoomed in), which the user
// zooms with the wheel, a pinch or the +/- keys and pans by dragging.
VarnDialog {
    id: viewer

    // Absolute path of the photo's file.
    property string path
    property string fileName

    // Room for the title and the action is set aside as a constant: the
    // title wraps with the dialog's width, which follows the box.
    readonly property size box: Qt.size(
        Math.max(1, Math.min(720, (parent ? parent.width - 32 : 720) - leftPadding - rightPadding)),
        Math.max(1, Math.min(520, (parent ? parent.height - 32 : 520) - topPadding - bottomPadding - 150)))
    // The photo's own shape within the box once it is decoded.
    readonly property size frameSize: photo.status === Image.Ready
        ? viewport.fitInside(Qt.size(photo.implicitWidth, photo.implicitHeight), box)
        : box

    function show(path, fileName) {
        viewer.path = path;
        viewer.fileName = fileName;
        viewport.reset();
        viewer.open();
    }

    objectName: "journal-photo-viewer"
    // Nothing is typed here, so a click beside it closes it as well.
    closePolicy: T.Popup.CloseOnEscape | T.Popup.CloseOnPressOutside
    title: fileName
    width: frameSize.width + leftPadding + rightPadding
    // The decoded pictures are let go with the dialog.
    onClosed: viewer.path = ""

    contentItem: Item {
        id: frame
        objectName: "journal-photo-frame"
        implicitWidth: viewer.frameSize.width
        implicitHeight: viewer.frameSize.height
        clip: true
        focus: true
        Accessible.role: Accessible.Graphic
        Accessible.name: "Photo " + viewer.fileName

        Keys.onPressed: event => { event.accepted = viewport.pressKey(event.key); }

        JournalPhotoViewport {
            id: viewport
            frameSize: Qt.size(frame.width, frame.height)
            devicePixelRatio: frame.Screen.devicePixelRatio
        }

        Image {
            id: photo
            objectName: "journal-photo-image"
            x: viewport.offset.x
            y: viewport.offset.y
            width: frame.width * viewport.zoom
            height: frame.height * viewport.zoom
            asynchronous: true
            source: JournalPhotoKit.viewSource(viewer.path)
            sourceSize.width: viewer.box.width
            sourceSize.height: viewer.box.height
            visible: status === Image.Ready
        }

        // A sharper copy while zoomed in; the first one shows until it is ready.
        Image {
            x: photo.x
            y: photo.y
            width: photo.width
            height: photo.height
            asynchronous: true
            source: viewport.detailScale > 1 ? JournalPhotoKit.viewSource(viewer.path) : ""
            sourceSize.width: frame.width * viewport.detailScale
            sourceSize.height: frame.height * viewport.detailScale
            visible: status === Image.Ready && photo.visible
        }

        JournalMissingTile {
            anchors.fill: parent
            visible: photo.status === Image.Error
        }

        VarnBusyIndicator {
            anchors.centerIn: parent
            visible: photo.status === Image.Loading
            running: visible
        }

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.NoButton
            onWheel: wheel => viewport.wheel(wheel.angleDelta, Qt.point(wheel.x, wheel.y))
        }

        PinchHandler {
            target: null
            onActiveChanged: {
                if (active)
                    viewport.beginGesture();
            }
            onActiveScaleChanged: viewport.pinchTo(activeScale, centroid.position)
        }

        DragHandler {
            target: null
            onActiveChanged: {
                if (active)
                    viewport.beginGesture();
            }
            onTranslationChanged: viewport.dragTo(Qt.point(translation.x, translation.y))
        }
    }

    footer: Item {
        implicitHeight: actions.implicitHeight + 24
        Row {
            id: actions
            anchors.right: parent.right
            anchors.rightMargin: 24
            spacing: 8

            VarnButton {
                objectName: "journal-photo-close"
                kind: "text"
                text: "Close"
                onClicked: viewer.close()
            }
        }
    }
}
