#pragma once

#include "model/enums.h"

#include <QFont>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

namespace varn {

namespace text_roles {
Q_NAMESPACE
QML_NAMED_ELEMENT(TextRole)

// The type scale: the part a text plays, from a page's largest title down to
// its smallest caption. Each role has one family, pixel size and weight (see
// textStyle); QML reads them as TextRole.Title and hands them to VarnText.
enum class TextRole {
    Display,       // a page's own large title
    Headline,      // page headers and large figures
    HeadlineSmall, // the heading of a page's main pane
    TitleLarge,    // dialog, sheet and settings-card titles
    Title,         // titles of panes and empty states
    TitleSmall,    // titles of notes, rows and closing cards
    Figure,        // figures and large headings in the interface font
    HeadingLarge,  // section headings of the mobile pages
    Heading,       // headings of lists, tiles and lanes
    BodyLarge,     // prompts and reading text
    Body,          // running text, fields, menus and buttons
    Label,         // chips, segments, field labels and counts
    BodySmall,     // secondary lines
    Caption,       // the smallest lines: hints, metric labels, details
    Writing,       // titles in the notebook's writing style
    WritingSmall,  // small links in the notebook's writing style
    Handwriting,   // a note's text in its handwritten preview
};
Q_ENUM_NS(TextRole)

} // namespace text_roles

using text_roles::TextRole;

struct TextStyle {
    QString family;
    int pixelSize = 0;
    QFont::Weight weight = QFont::Normal;

    bool operator==(const TextStyle&) const = default;
};

// The family the notebook's writing style is written in.
QString writingFontFamily(WritingStyle style);
// The family, size and weight of a role; the writing roles follow `writing`.
TextStyle textStyle(TextRole role, WritingStyle writing);
QFont textFont(const TextStyle& style);

} // namespace varn
