import QtQuick

// Text shown exactly as it is written. Left to itself a Text reads anything
// that looks like a tag as markup: a page titled "<i>draft" would show in
// italics, and an <img> tag would fetch its picture. Varn draws every text
// through this type, so what a person wrote is what they see.
Text {
    textFormat: Text.PlainText
}
