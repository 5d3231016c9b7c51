/*
 * Turns a sticky note into clipboard text and back: the fixed header line comes first, then the
 * note's JSON. Decoding gives nothing unless the text starts with the header and the rest parses
 * to a JSON object that StickyNote::fromJson accepts.
 */
#include "ui/board/sticky_clipboard_codec.h"

#include "model/json_form.h"

namespace varn {

const QString VarnV3ClipboardCodec::header = QStringLiteral("VARN_STICKY_NOTE_V3\n");

QString VarnV3ClipboardCodec::encode(const StickyNote& note)
{
    return header + QString::fromStdString(note.toJsonText());
}

std::optional<StickyNote> VarnV3ClipboardCodec::decode(const std::optional<QString>& text)
{
    if (!text || !text->startsWith(header))
        return std::nullopt;
    try {
        const Json value = parseJson(text->mid(header.size()).toStdString());
        if (!value.is_object())
            return std::nullopt;
        return StickyNote::fromJson(value);
    } catch (const std::exception&) {
        // Broken JSON or a field of the wrong type: not a note.
        return std::nullopt;
    }
}

} // namespace varn
