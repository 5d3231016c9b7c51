import QtQuick
import Varn.Ui

// The history's dense search field with a search icon. It shows `query` (the
// page's search text, shared by the desktop pane and the mobile section) and
// says when the user edits it.
VarnTextField {
    id: field

    property string query

    signal edited(string text)

    implicitHeight: Theme.minimumControlSize
    leftPadding: 40
    topPadding: 8
    bottomPadding: 8
    Component.onCompleted: text = query
    onQueryChanged: if (text !== query) text = query
    onTextEdited: edited(text)

    VarnIcon {
        x: 12
        anchors.verticalCenter: parent.verticalCenter
        name: "search"
        size: 20
    }
}
