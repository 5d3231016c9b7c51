import QtQuick
// Material's circular spinner until our own style on the templates exists.
import QtQuick.Controls.Material

// The root of the window. While the notebook opens it shows the loading state:
// a plain page with a spinner in its centre.
Rectangle {
    id: root

    color: "#fef7ff"

    BusyIndicator {
        objectName: "loading-indicator"
        anchors.centerIn: parent
        running: true
        Material.accent: "#6750a4"
        Accessible.name: qsTr("Loading")
    }
}
