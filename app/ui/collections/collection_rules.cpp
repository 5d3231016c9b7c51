/*
 * Implements the Collections page's fixed rules as plain functions. They cycle the palette by
 * collection count, lay out the card grid for an available width, and give each source its missing
 * text and icon. Journal references are compared by calendar day rather than by their exact
 * timestamp text.
 */
#include "ui/collections/collection_rules.h"

#include <array>
#include <cmath>

namespace varn::collections {

namespace {

constexpr std::array<Argb, 4> palette{0xFF6B7F6A, 0xFFFFB59D, 0xFFF2E1D8, 0xFFFFDF78};

} // namespace

// The count wraps around the palette size, so the fifth collection (count 4) gets the first colour
// again.
Argb paletteColor(qsizetype count) { return palette[std::size_t(count % qsizetype(palette.size()))]; }

CardGrid cardGrid(double availableWidth, bool mobile)
{
    // A negative width is clamped to zero. On a wide screen this still gives one column, only with
    // a card width of 0.
    const double width = std::max(0.0, availableWidth);
    if (mobile)
        return {.columns = 1, .cardWidth = width};
    // Example: a width of 1000 gives floor(1000 / 360) = 2 columns, each (1000 - 16) / 2 = 492
    // wide. One gap is subtracted between each pair of neighbours, and none at the edges.
    const int columns = std::max(1, int(std::floor(width / minimumCardWidth)));
    return {.columns = columns, .cardWidth = (width - (columns - 1) * cardGap) / columns};
}

QString linkedPagesText(qsizetype count) { return QString::number(count) + QStringLiteral(" linked pages"); }

QString missingText(CollectionSource source)
{
    switch (source) {
    case CollectionSource::journalEntry:
        return QStringLiteral("Missing journal page");
    case CollectionSource::brainNode:
        return QStringLiteral("Missing idea");
    case CollectionSource::stickyNote:
        // stickyNote breaks out of the switch so that the fallback after it covers sticky notes
        // and any value outside the enum.
        break;
    }
    return QStringLiteral("Missing note");
}

QString sourceIcon(CollectionSource source)
{
    switch (source) {
    case CollectionSource::journalEntry:
        return QStringLiteral("menu_book");
    case CollectionSource::brainNode:
        return QStringLiteral("hub");
    case CollectionSource::stickyNote:
        break;
    }
    return QStringLiteral("sticky_note_2");
}

std::optional<QDate> journalReferenceDay(const QString& sourceId)
{
    // Only the date part of the parsed instant is kept. Two texts of the same day at different
    // times therefore give the same QDate.
    const std::optional<Instant> date = Instant::parseIso8601(sourceId.toStdString());
    return date ? std::optional<QDate>(date->date()) : std::nullopt;
}

CollectionReference journalReference(const JournalEntry& entry)
{
    return {.source = CollectionSource::journalEntry, .sourceId = entry.date.toIso8601()};
}

bool sameTarget(const CollectionReference& a, const CollectionReference& b)
{
    if (a.source != b.source)
        return false;
    // Equal ids match for every source without any parsing. Only journal references go on to
    // compare days.
    if (a.sourceId == b.sourceId)
        return true;
    if (a.source != CollectionSource::journalEntry)
        return false;
    const std::optional<QDate> day = journalReferenceDay(a.sourceId);
    // When the first text is not a date the result is false, even if the second text also fails to
    // parse, since two empty optionals would otherwise compare equal.
    return day && day == journalReferenceDay(b.sourceId);
}

} // namespace varn::collections
