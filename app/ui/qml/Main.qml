import QtQuick
import QtQuick.Layouts
import Varn.Ui

// The root of the window: the loading state until the notebook is open (or
// why it could not be opened), then the workspace. The theme follows the
// snapshot's paper tone, dark mode, writing style and motion setting.
Rectangle {
    id: root

    property KelpAppState app: null
    property AccountController account: null

    readonly property bool ready: app !== null && app.loaded
    readonly property bool failed: app !== null && app.loadFailure !== ""

    color: Theme.colors.background

    Binding { target: Theme; property: "paperTone"; value: root.app ? root.app.paperTone : "cream" }
    Binding { target: Theme; property: "darkMode"; value: root.app ? root.app.darkMode : false }
    Binding { target: Theme; property: "animationsEnabled"; value: root.app ? root.app.animationsEnabled : true }
    Binding { target: Theme; property: "writingStyle"; value: root.app ? root.app.writingStyle : "clean" }

    // Whatever takes the keyboard focus, on any page or dialog, scrolls into sight.
    FocusFollower {}

    VarnBusyIndicator {
        objectName: "loading-indicator"
        anchors.centerIn: parent
        visible: !root.ready && !root.failed
        running: visible
        Accessible.name: qsTr("Loading")
    }

    ColumnLayout {
        objectName: "load-failure"
        visible: root.failed
        anchors.centerIn: parent
        width: Math.min(parent.width - 64, 560)
        spacing: 12

        VarnText {
            Layout.fillWidth: true
            text: qsTr("Your notebook could not be opened")
            role: TextRole.HeadlineSmall
            font.weight: Font.DemiBold
            color: Theme.colors.onSurface
            wrapMode: Text.Wrap
        }
        VarnText {
            objectName: "load-failure-reason"
            Layout.fillWidth: true
            text: root.app ? root.app.loadFailure : ""
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
        VarnText {
            Layout.fillWidth: true
            text: root.app ? root.app.loadFailureAdvice : ""
            role: TextRole.Body
            color: Theme.colors.onSurfaceVariant
            wrapMode: Text.Wrap
        }
    }

    Loader {
        objectName: "workspace-loader"
        anchors.fill: parent
        active: root.ready
        sourceComponent: Workspace {
            app: root.app
            account: root.account
        }
    }

    // A failed write keeps the change on screen; this says so until a later write succeeds.
    Rectangle {
        objectName: "storage-failure"
        visible: root.ready && root.app.storageFailure !== ""
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 12
        width: Math.min(parent.width - 32, failureText.implicitWidth + 32)
        height: failureText.implicitHeight + 20
        radius: 10
        color: Theme.colors.errorContainer
        VarnText {
            id: failureText
            anchors.centerIn: parent
            width: parent.width - 32
            text: root.app ? root.app.storageFailure : ""
            role: TextRole.Body
            color: Theme.colors.onErrorContainer
            wrapMode: Text.Wrap
        }
    }
}
