import QtQuick
import Varn.Ui

// The one floating message at the bottom of the workspace. Showing a new
// message replaces the one on screen and starts its time again.
Rectangle {
    id: bar

    property string message
    // Changes with every message, also when the same text is shown twice.
    property int serial: 0
    property int timeout: 4000

    objectName: "snack-bar"
    width: Math.min(parent ? parent.width - 32 : 560, Math.max(280, label.implicitWidth + 32))
    height: label.implicitHeight + 28
    radius: 8
    color: Theme.colors.inverseSurface
    visible: opacity > 0
    opacity: 0
    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    onSerialChanged: {
        if (serial === 0)
            return;
        opacity = 1;
        hideTimer.restart();
    }

    Behavior on opacity { NumberAnimation { duration: Theme.duration(150) } }

    VarnText {
        id: label
        objectName: "snack-bar-text"
        anchors.fill: parent
        anchors.margins: 14
        anchors.leftMargin: 16
        text: bar.message
        role: TextRole.Body
        color: Theme.colors.onInverseSurface
        wrapMode: Text.Wrap
        verticalAlignment: Text.AlignVCenter
    }

    Timer {
        id: hideTimer
        interval: bar.timeout
        onTriggered: bar.opacity = 0
    }
}
