import QtQuick
import Varn.Ui

// Two blocks side by side in equal shares from 760 wide, stacked below that.
Item {
    id: pair

    property Item first
    property Item second
    readonly property bool sideBySide: width >= 760

    implicitHeight: sideBySide ? Math.max(first ? first.implicitHeight : 0, second ? second.implicitHeight : 0)
                               : (first ? first.implicitHeight : 0) + 16 + (second ? second.implicitHeight : 0)

    onFirstChanged: if (first) first.parent = pair
    onSecondChanged: if (second) second.parent = pair

    Binding { target: pair.first; property: "width"; value: pair.sideBySide ? (pair.width - 18) / 2 : pair.width; when: pair.first !== null }
    Binding { target: pair.first; property: "x"; value: 0; when: pair.first !== null }
    Binding { target: pair.first; property: "y"; value: 0; when: pair.first !== null }
    Binding { target: pair.second; property: "width"; value: pair.sideBySide ? (pair.width - 18) / 2 : pair.width; when: pair.second !== null }
    Binding { target: pair.second; property: "x"; value: pair.sideBySide ? (pair.width + 18) / 2 : 0; when: pair.second !== null }
    Binding { target: pair.second; property: "y"; value: pair.sideBySide ? 0 : (pair.first ? pair.first.implicitHeight + 16 : 0); when: pair.second !== null }
}
