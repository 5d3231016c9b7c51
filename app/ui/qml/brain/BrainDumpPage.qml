import QtQuick
import Varn.Ui

// The Brain Dump page: the free canvas on wide windows, the list on narrow
// ones. The node dialog both of them open is the workspace's.
Item {
    id: page

    required property BrainMapController brain
    required property string title
    required property string subtitle
    property bool mobile: false
    property real viewportWidth: width

    objectName: "page-" + Page.BrainDump

    Binding {
        target: page.brain
        property: "narrow"
        value: page.mobile
        when: page.brain !== null
    }

    Loader {
        anchors.fill: parent
        sourceComponent: page.mobile ? listPage : canvasPage
    }

    Component {
        id: canvasPage
        DesktopBrainDump {
            brain: page.brain
            title: page.title
            subtitle: page.subtitle
            viewportWidth: page.viewportWidth
        }
    }

    Component {
        id: listPage
        MobileBrainDump {
            brain: page.brain
            title: page.title
            subtitle: page.subtitle
            viewportWidth: page.viewportWidth
        }
    }

    Connections {
        target: page.brain
        function onAddNodeRequested() { page.brain.takePendingAddNode(); }
    }

    // Another page may have asked for a new node before this page existed.
    Component.onCompleted: if (brain) brain.takePendingAddNode()
}
