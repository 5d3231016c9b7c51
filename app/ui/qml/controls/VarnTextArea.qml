import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// A multi-line text field that grows with its text from `minimumLines` up to
// `maximumHeight`, then scrolls inside itself: the wheel over it scrolls the
// text, and the window's focus follower keeps the caret in sight.
// Ctrl+Enter asks for the form's main action (`submitted`).
FocusScope {
    id: control

    property alias text: area.text
    property alias placeholderText: area.placeholderText
    property alias length: area.length
    property alias cursorPosition: area.cursorPosition
    property alias font: area.font
    property alias role: area.role
    // The text area itself, for what only it knows (its caret).
    readonly property alias area: area
    property int minimumLines: 1
    property int maximumLines: 8
    property real maximumHeight: maximumLines * metrics.lineSpacing + area.topPadding + area.bottomPadding
    readonly property real minimumHeight: Math.max(Theme.minimumControlSize + 4,
                                                   minimumLines * metrics.lineSpacing + area.topPadding + area.bottomPadding)

    signal submitted()

    implicitWidth: 200
    implicitHeight: Math.max(minimumHeight, Math.min(area.implicitHeight, maximumHeight))
    // The text area inside is what assistive technology reads and edits; the
    // frame answers to the same name for whoever finds it first.
    Accessible.name: area.Accessible.name
    Accessible.ignored: true

    FontMetrics {
        id: metrics
        font: area.font
    }

    Flickable {
        id: scroller
        objectName: control.objectName === "" ? "" : control.objectName + "-scroller"
        anchors.fill: parent
        contentWidth: width
        contentHeight: area.implicitHeight
        clip: true
        boundsBehavior: Flickable.StopAtBounds

        T.TextArea.flickable: VarnTextAreaField {
            id: area
            focus: true
            Keys.onPressed: event => {
                if (DesignKit.isSubmitKey(event.key, event.modifiers)) {
                    event.accepted = true;
                    control.submitted();
                }
            }
        }
    }
}
