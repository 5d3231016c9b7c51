/*
 * Builds the archive list's order and search. Each note id yields an order key: a count of
 * microseconds read from its leading digits, or the whole id as text. ArchiveIndex works out
 * lowered texts and both sort orders once, so filter only scans positions; filterArchive builds a
 * one-off index for callers holding plain lists.
 */
#include "ui/archive/archive_query.h"

#include <algorithm>
#include <numeric>

namespace varn {

namespace {

// More digits than this do not fit a 64-bit count of microseconds.
constexpr qsizetype longestTime = 18;

bool isPrefixCharacter(QChar c) { return c == u'-' || c.isLetter(); }

} // namespace

std::strong_ordering operator<=>(const ArchiveOrderKey& a, const ArchiveOrderKey& b)
{
    // Untimed keys sort before timed ones, since false is less than true; timed keys compare by
    // microseconds, untimed ones by text.
    if (a.timed != b.timed)
        return a.timed <=> b.timed;
    if (a.timed)
        return a.micros <=> b.micros;
    const int byText = QString::compare(a.text, b.text);
    return byText <=> 0;
}

ArchiveOrderKey archiveOrderKey(const QString& id)
{
    qsizetype start = 0;
    // Skips a prefix of letters and hyphens, then reads ASCII digits only.
    while (start < id.size() && isPrefixCharacter(id.at(start)))
        ++start;
    qsizetype end = start;
    while (end < id.size() && id.at(end).isDigit() && id.at(end).unicode() < 0x80)
        ++end;
    const qsizetype digits = end - start;
    // "note-1700000000000000" has 16 digits ending at the id's end, so it is timed with that
    // count; "note-12a", or a run of 19 digits, falls back to text.
    const bool endsCleanly = end == id.size() || id.at(end) == u'-';
    if (digits == 0 || digits > longestTime || !endsCleanly)
        return {.timed = false, .micros = 0, .text = id};
    return {.timed = true, .micros = QStringView(id).sliced(start, digits).toLongLong(), .text = {}};
}

// Matching is case-insensitive through this lowering and ignores leading and trailing spaces.
QString archiveSearchTerm(const QString& typed) { return typed.trimmed().toLower(); }

ArchiveIndex::ArchiveIndex(QList<StickyNote> notes) : notes_(std::move(notes))
{
    lowerTexts_.reserve(notes_.size());
    QList<ArchiveOrderKey> keys;
    keys.reserve(notes_.size());
    for (const StickyNote& note : notes_) {
        lowerTexts_.append(note.text.toLower());
        keys.append(archiveOrderKey(note.id));
    }
    oldestFirst_.resize(notes_.size());
    std::iota(oldestFirst_.begin(), oldestFirst_.end(), 0);
    newestFirst_ = oldestFirst_;
    // stable_sort keeps snapshot order among equal keys in both directions, so ties read in the
    // same order either way.
    std::stable_sort(oldestFirst_.begin(), oldestFirst_.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys.at(a) < keys.at(b); });
    std::stable_sort(newestFirst_.begin(), newestFirst_.end(),
                     [&keys](qsizetype a, qsizetype b) { return keys.at(b) < keys.at(a); });
}

QList<qsizetype> ArchiveIndex::filter(bool newestFirst, const QString& term) const
{
    const QList<qsizetype>& order = newestFirst ? newestFirst_ : oldestFirst_;
    if (term.isEmpty())
        return order;
    QList<qsizetype> kept;
    for (const qsizetype position : order) {
        // The term must already be lowered; emoji are matched as stored, not lowered.
        if (lowerTexts_.at(position).contains(term) || notes_.at(position).emoji.value_or(QString()).contains(term))
            kept.append(position);
    }
    return kept;
}

QList<StickyNote> filterArchive(const QList<StickyNote>& notes, bool newestFirst, const QString& typed)
{
    const ArchiveIndex index(notes);
    QList<StickyNote> kept;
    for (const qsizetype position : index.filter(newestFirst, archiveSearchTerm(typed)))
        kept.append(index.notes().at(position));
    return kept;
}

QString archiveRowDetail(const StickyNote& note)
{
    return QStringLiteral("Archived from %1 · %2 steps").arg(noteStatusLabel(note.status)).arg(note.steps.size());
}

QString mobileArchiveRowDetail(const StickyNote& note)
{
    return QStringLiteral("%1 steps  •  %2").arg(note.steps.size()).arg(noteStatusLabel(note.status));
}

} // namespace varn
