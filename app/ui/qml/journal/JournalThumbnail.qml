import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// One photo of a journal entry: a rounded tile with the picture cut to cover
// it, decoded off the UI thread at the tile's size. Without a path, or when the
// file cannot be shown, the tile is the missing tile and does not open.
T.AbstractButton {
    id: control

    // Absolute path of the photo's file; "" when there is none.
    property string path
    property string fileName
    property real size: 92
    property real radius: 10
    property bool removable: true

    signal opened()
    signal removeRequested()

    readonly property bool ready: photo.status === Image.Ready
    readonly property bool missing: path === "" || photo.status === Image.Error

    implicitWidth: size
    implicitHeight: size
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.name: (missing ? "Missing photo " : "Photo ") + fileName

    onClicked: {
        if (control.ready)
            control.opened();
    }

    // Shown while the picture is decoded.
    Rectangle {
        anchors.fill: parent
        radius: control.radius
        color: Theme.colors.surfaceContainerHighest
        visible: !control.ready && !control.missing
    }

    Image {
        id: photo
        objectName: "journal-thumbnail-image"
        anchors.fill: parent
        asynchronous: true
        source: JournalPhotoKit.thumbnailSource(control.path, control.size, control.radius)
        sourceSize.width: control.size
        sourceSize.height: control.size
        fillMode: Image.PreserveAspectCrop
        visible: control.ready
    }

    JournalMissingTile {
        anchors.fill: parent
        radius: control.radius
        visible: control.missing
    }

    FocusRing {
        control: control
        radius_: control.radius
    }

    T.Button {
        id: remove
        objectName: "journal-thumbnail-remove"
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.topMargin: 2
        anchors.rightMargin: 2
        implicitWidth: 22
        implicitHeight: 22
        visible: control.removable
        focusPolicy: Qt.StrongFocus
        Accessible.name: "Remove photo " + control.fileName

        onClicked: control.removeRequested()

        contentItem: VarnIcon {
            name: "close"
            size: 16
            color: "white"
        }
        background: Rectangle {
            radius: width / 2
            color: Qt.rgba(0, 0, 0, 0.54)
            FocusRing { control: remove; radius_: width / 2 }
        }

        VarnToolTip {
            visible: remove.hovered
            text: "Remove photo"
        }
    }
}
