#pragma once

#include "model/app_models.h"

#include <QList>
#include <QString>

#include <QtGlobal>

#include <compare>
#include <cstdint>

namespace varn {

// Where a note stands in creation order, read from its id. Ids are the
// creation time in microseconds, some with a prefix ("note-…-3" for copies),
// so comparing them as text would put every prefixed id after every plain
// one. Ids that carry no time come before every timed id (the oldest end),
// among themselves in text order. Equal times compare equal, so a stable
// sort keeps such notes in snapshot order.
struct ArchiveOrderKey {
    bool timed = false;
    std::int64_t micros = 0;
    // Only for ids without a time.
    QString text;

    friend std::strong_ordering operator<=>(const ArchiveOrderKey& a, const ArchiveOrderKey& b);
    friend bool operator==(const ArchiveOrderKey& a, const ArchiveOrderKey& b) = default;
};

// The key of an id: an optional prefix of letters and hyphens, then the
// decimal time, then the end or a "-" suffix.
ArchiveOrderKey archiveOrderKey(const QString& id);

// The search as the filter uses it: trimmed and lower case.
QString archiveSearchTerm(const QString& typed);

// The archive's notes made ready for searching and sorting: their keys, their
// texts in lower case and both orders, built once per snapshot.
class ArchiveIndex {
public:
    explicit ArchiveIndex(QList<StickyNote> notes = {});

    const QList<StickyNote>& notes() const { return notes_; }
    // The positions of the notes kept by `term` (already normalised: an
    // empty term keeps all, otherwise the text in lower case or the emoji
    // contains it), oldest or newest first; notes of equal time keep their
    // snapshot order.
    QList<qsizetype> filter(bool newestFirst, const QString& term) const;

private:
    QList<StickyNote> notes_;
    QList<QString> lowerTexts_;
    QList<qsizetype> oldestFirst_;
    QList<qsizetype> newestFirst_;
};

// The notes kept by the search as typed, in creation order: newest first when asked.
QList<StickyNote> filterArchive(const QList<StickyNote>& notes, bool newestFirst, const QString& typed);

// "Archived from Done · 2 steps": the desktop row's second line.
QString archiveRowDetail(const StickyNote& note);
// "2 steps  •  Done": the narrow row's second line.
QString mobileArchiveRowDetail(const StickyNote& note);

} // namespace varn
