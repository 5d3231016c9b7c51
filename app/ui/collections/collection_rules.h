#pragma once

#include "model/app_models.h"

#include <QDate>
#include <QString>

#include <optional>

// The fixed rules of the Collections page: the colours new collections get,
// how the cards flow in rows, and the texts and icons of linked items.
namespace varn::collections {

// Between cards, across and down.
inline constexpr double cardGap = 16;
// A card is at least this wide on a wide screen, so W / 360 cards fit per row.
inline constexpr double minimumCardWidth = 360;
// A card lists this many of its references; the count says how many there are.
inline constexpr int listedReferences = 5;
// How long a collection opened from its edge tab stays highlighted.
inline constexpr int highlightMs = 1600;

// The colour of a new collection when `count` collections exist before it.
Argb paletteColor(qsizetype count);

struct CardGrid {
    int columns = 1;
    double cardWidth = 0;
    friend bool operator==(const CardGrid&, const CardGrid&) = default;
};
// Cards per row and their width for an available width; one per row on a narrow screen.
CardGrid cardGrid(double availableWidth, bool mobile);

// "7 linked pages": no singular form, also for 0 and 1.
QString linkedPagesText(qsizetype count);
// What a reference shows when its target no longer exists.
QString missingText(CollectionSource source);
// The icon of a reference's source.
QString sourceIcon(CollectionSource source);

// The calendar day a journal reference names (its text read as the entry's
// date, in its own zone); none when the text is not a date.
std::optional<QDate> journalReferenceDay(const QString& sourceId);
// The reference that links a journal entry: its date as the entry's JSON writes it.
CollectionReference journalReference(const JournalEntry& entry);
// Whether two references point at the same record: a journal entry is one
// calendar day, whatever time of day its text holds, since saving an entry
// may move its time.
bool sameTarget(const CollectionReference& a, const CollectionReference& b);

} // namespace varn::collections
