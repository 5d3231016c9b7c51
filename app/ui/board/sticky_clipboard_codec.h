#pragma once

#include "model/app_models.h"

#include <QString>

#include <optional>

namespace varn {

// Carries one sticky note through the system clipboard as plain text: a fixed
// first line, then the note's JSON form, so another Varn window can paste it.
class VarnV3ClipboardCodec {
public:
    static const QString header; // "VARN_STICKY_NOTE_V3\n"

    static QString encode(const StickyNote& note);
    // None for anything that is not exactly an encoded note.
    static std::optional<StickyNote> decode(const std::optional<QString>& text);
};

} // namespace varn
