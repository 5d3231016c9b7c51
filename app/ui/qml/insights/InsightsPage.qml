import QtQuick
import Varn.Ui

// The Insights page: a read-only look over the whole notebook. The insights
// controller condenses the snapshot; this file only draws it.
Item {
    id: page

    property WorkspaceController controller
    property bool mobile: false
    property real viewportWidth: width
    readonly property InsightsController insights: controller ? controller.insights : null

    objectName: "page-" + Page.Insights

    Loader {
        anchors.fill: parent
        active: page.insights !== null
        sourceComponent: page.mobile ? narrowPage : widePage
    }
    Component {
        id: widePage
        InsightsDesktop {
            controller: page.controller
            insights: page.insights
            viewportWidth: page.viewportWidth
        }
    }
    Component {
        id: narrowPage
        InsightsMobile {
            controller: page.controller
            insights: page.insights
            viewportWidth: page.viewportWidth
        }
    }
}
