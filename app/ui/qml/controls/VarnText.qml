import QtQuick
import Varn.Ui

// Text shown exactly as it is written, in the font of its role in the type
// scale. Left to itself a Text reads anything that looks like a tag as markup:
// a page titled "<i>draft" would show in italics, and an <img> tag would fetch
// its picture. Varn draws every text through this type, so what a person wrote
// is what they see.
Text {
    // The part this text plays (TextRole): the theme gives its family, size and weight.
    property int role: TextRole.Body
    readonly property font roleFont: Theme.textFont(role, Theme.writingStyle)

    textFormat: Text.PlainText
    font.family: roleFont.family
    font.pixelSize: roleFont.pixelSize
    font.weight: roleFont.weight
}
