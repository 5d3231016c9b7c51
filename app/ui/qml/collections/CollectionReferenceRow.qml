import QtQuick
import Varn.Ui

// One linked item on a card: its source's icon, its text on one line and a
// button that unlinks it.
Item {
    id: row

    property collectionCardReference reference
    property string unlinkName

    signal unlinkRequested()

    implicitHeight: Math.max(40, unlink.implicitHeight)
    Accessible.role: Accessible.StaticText
    Accessible.name: reference.text

    VarnIcon {
        id: icon
        anchors.verticalCenter: parent.verticalCenter
        name: row.reference.icon
        size: 18
        color: Theme.colors.onSurfaceVariant
    }
    VarnText {
        anchors.left: icon.right
        anchors.leftMargin: 12
        anchors.right: unlink.left
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
        text: row.reference.text
        role: TextRole.Body
        color: Theme.colors.onSurface
        elide: Text.ElideRight
        maximumLineCount: 1
    }
    VarnIconButton {
        id: unlink
        objectName: row.unlinkName
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        iconName: "close"
        iconSize: 17
        toolTip: "Unlink " + row.reference.text
        onClicked: row.unlinkRequested()
    }
}
