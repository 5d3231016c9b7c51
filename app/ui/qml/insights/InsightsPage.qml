import QtQuick
import Varn.Ui

// The Insights page: a read-only look over the whole notebook. The insights
// controller condenses the snapshot; this file only draws it.
Item {
    id: page

    required property InsightsController insights
    required property string title
    required property string subtitle
    property bool mobile: false
    property real viewportWidth: width

    objectName: "page-" + Page.Insights

    Loader {
        anchors.fill: parent
        active: page.insights !== null
        sourceComponent: page.mobile ? narrowPage : widePage
    }
    Component {
        id: widePage
        InsightsDesktop {
            title: page.title
            subtitle: page.subtitle
            insights: page.insights
            viewportWidth: page.viewportWidth
        }
    }
    Component {
        id: narrowPage
        InsightsMobile {
            title: page.title
            subtitle: page.subtitle
            insights: page.insights
            viewportWidth: page.viewportWidth
        }
    }
}
