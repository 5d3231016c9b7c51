pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Templates as T
import Varn.Ui

// "Add to memory jar": a line of text and a mood. Blank text keeps it open.
VarnDialog {
    id: dialog

    property TodayController today
    readonly property MemoryJarDialog form: today ? today.memoryDialog : null

    objectName: "memory-jar-dialog"
    title: "Add to memory jar"
    width: Math.min(parent ? parent.width - 32 : 468, 420 + leftPadding + rightPadding)

    onAboutToShow: field.text = form ? form.text : ""
    onOpened: field.forceActiveFocus()

    Connections {
        target: dialog.today
        function onMemoryDialogRequested() { dialog.open(); }
    }

    contentItem: Column {
        spacing: 12

        VarnTextArea {
            id: field
            objectName: "memory-jar-text"
            width: parent.width
            placeholderText: "A small moment worth keeping..."
            onTextChanged: if (dialog.form) dialog.form.text = text
        }
        VarnButton {
            id: moodButton
            objectName: "memory-jar-mood"
            kind: "outlined"
            iconName: "expand_more"
            text: dialog.form ? dialog.form.moodChoices[dialog.form.moodIndex] : ""
            Accessible.role: Accessible.ComboBox
            Accessible.name: "Mood: " + text
            onClicked: moodMenu.popup(moodButton, 0, moodButton.height)
        }
    }

    // The choices are fixed; the menu makes its entries the first time it opens.
    Component {
        id: moodEntry
        VarnMenuItem {
            property int choice
            objectName: "memory-jar-mood-" + choice
            onTriggered: dialog.form.moodIndex = choice
        }
    }
    VarnMenu {
        id: moodMenu
        objectName: "memory-jar-mood-menu"
        onAboutToShow: {
            if (count > 0 || !dialog.form)
                return;
            const choices = dialog.form.moodChoices;
            for (let index = 0; index < choices.length; ++index)
                moodMenu.addItem(moodEntry.createObject(null, {
                    text: choices[index],
                    choice: index
                }));
        }
    }

    footer: Row {
        leftPadding: 24
        rightPadding: 24
        bottomPadding: 20
        spacing: 8
        layoutDirection: Qt.RightToLeft
        VarnButton {
            objectName: "memory-jar-keep"
            text: "Keep memory"
            onClicked: if (dialog.today.keepMemory()) dialog.close()
        }
        VarnButton {
            objectName: "memory-jar-cancel"
            kind: "text"
            text: "Cancel"
            onClicked: dialog.close()
        }
    }
}
