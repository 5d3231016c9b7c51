/*
 * Keeps the Archive page's two lists in step with the snapshot's archived notes and the query. The
 * index is rebuilt only while the page is shown and its notes changed; refreshRows filters it into
 * the wide list, while the narrow list gets the index's notes unfiltered.
 */
#include "ui/archive/archive_controller.h"

#include <algorithm>

namespace varn {

ArchiveController::ArchiveController(PageHost& host, QObject* parent)
    : PageController(host, parent), rows_(new ArchiveListModel(this)), mobileRows_(new ArchiveListModel(this))
{
}

void ArchiveController::followSnapshot()
{
    if (shown())
        refreshIndex();
}

void ArchiveController::refreshIndex()
{
    const QList<StickyNote>& notes = snapshot().notes;
    // An unchanged notes list leaves both lists as they are.
    if (!seenNotes_.changed(notes))
        return;
    indexed_ = true;
    QList<StickyNote> archived;
    std::copy_if(notes.cbegin(), notes.cend(), std::back_inserter(archived),
                 [](const StickyNote& note) { return note.archived; });
    index_ = ArchiveIndex(std::move(archived));
    mobileRows_->setNotes(index_.notes());
    refreshRows();
}

void ArchiveController::refreshRows()
{
    QList<StickyNote> kept;
    const QList<qsizetype> positions = index_.filter(newestFirst_, archiveSearchTerm(searchText_));
    kept.reserve(positions.size());
    for (const qsizetype position : positions)
        kept.append(index_.notes().at(position));
    rows_->setNotes(kept);
    emit listsChanged();
}

void ArchiveController::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    // Texts differing only in case or outer spaces, such as "Milk " and "milk", give the same
    // term, so queryChanged fires but the rows are not rebuilt.
    const bool sameTerm = archiveSearchTerm(text) == archiveSearchTerm(searchText_);
    searchText_ = text;
    emit queryChanged();
    // Before the first index exists, refreshIndex applies the stored query later.
    if (!sameTerm && indexed_)
        refreshRows();
}

void ArchiveController::toggleOrder()
{
    newestFirst_ = !newestFirst_;
    emit queryChanged();
    if (indexed_)
        refreshRows();
}

QString ArchiveController::sortLabel() const
{
    return newestFirst_ ? QStringLiteral("Sort by: Newest") : QStringLiteral("Sort by: Oldest");
}

QString ArchiveController::emptyTitle() const
{
    if (rows_->count() > 0)
        return {};
    return index_.notes().isEmpty() ? QStringLiteral("Your basket is empty") : QStringLiteral("No matching notes");
}

QString ArchiveController::emptyMessage() const
{
    if (rows_->count() > 0)
        return {};
    return index_.notes().isEmpty() ? QStringLiteral("Completed notes will rest here until you need them.")
                                    : QStringLiteral("Try a different word or clear the search.");
}

void ArchiveController::restore(const QString& id)
{
    const AppData& now = snapshot();
    const auto isThisNote = [&id](const StickyNote& note) { return note.id == id; };
    // Only an archived note with this id is restored; otherwise the snack tells a note already on
    // the board from one that is gone.
    const auto archived = std::find_if(now.notes.cbegin(), now.notes.cend(),
                                       [&](const StickyNote& note) { return isThisNote(note) && note.archived; });
    if (archived == now.notes.cend()) {
        const bool onBoard = std::any_of(now.notes.cbegin(), now.notes.cend(), isThisNote);
        host().snack(QString::fromUtf8(onBoard ? notArchivedMessage : goneMessage));
        return;
    }
    const StickyNote restored = archived->copyWith({.status = NoteStatus::todo, .archived = false});
    // The update replaces every note with this id in the data it is given by the copy; when none
    // is left there, nothing changes.
    host().update([id, restored](AppData next) {
        std::replace_if(
            next.notes.begin(), next.notes.end(), [&id](const StickyNote& note) { return note.id == id; }, restored);
        return next;
    });
    host().snack(QString::fromUtf8(restoredMessage));
}

} // namespace varn
