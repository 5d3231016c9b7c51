import QtQuick
import QtQuick.Layouts
// Material's circular spinner until our own style on the templates exists.
import QtQuick.Controls.Material
import Varn.Ui

// The root of the window. While the notebook opens it shows the loading state:
// a plain page with a spinner in its centre (or why the notebook could not be
// opened); once loaded, the notebook.
Rectangle {
    id: root

    property KelpAppState app: null

    readonly property bool ready: app !== null && app.loaded
    readonly property bool failed: app !== null && app.loadFailure !== ""

    color: "#fef7ff"

    BusyIndicator {
        objectName: "loading-indicator"
        anchors.centerIn: parent
        visible: !root.ready && !root.failed
        running: visible
        Material.accent: "#6750a4"
        Accessible.name: qsTr("Loading")
    }

    ColumnLayout {
        objectName: "load-failure"
        visible: root.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 560)
        spacing: 12

        Text {
            Layout.fillWidth: true
            text: qsTr("Your notebook could not be opened")
            font.pixelSize: 22
            font.bold: true
            color: "#1d1b20"
            wrapMode: Text.Wrap
        }
        Text {
            objectName: "load-failure-reason"
            Layout.fillWidth: true
            text: root.app ? root.app.loadFailure : ""
            font.pixelSize: 15
            color: "#49454f"
            wrapMode: Text.Wrap
        }
        Text {
            Layout.fillWidth: true
            text: root.app ? root.app.loadFailureAdvice : ""
            font.pixelSize: 15
            color: "#49454f"
            wrapMode: Text.Wrap
        }
    }

    // What the notebook holds, until the workspace takes this place.
    Column {
        objectName: "notebook-summary"
        visible: root.ready
        anchors.centerIn: parent
        spacing: 8

        Repeater {
            model: root.app ? root.app.notebookSummary : []
            Text {
                required property string modelData
                anchors.horizontalCenter: parent.horizontalCenter
                text: modelData
                font.pixelSize: 18
                color: "#1d1b20"
            }
        }
        Text {
            objectName: "storage-failure"
            visible: root.app !== null && root.app.storageFailure !== ""
            anchors.horizontalCenter: parent.horizontalCenter
            text: root.app ? root.app.storageFailure : ""
            color: "#b3261e"
        }
    }
}
