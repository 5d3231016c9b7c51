/*
 * Exposes a list of notes as roles for QML views and updates it from a new list through RowUpdate,
 * keyed by note id, emitting countChanged only when the number of rows differs.
 */
#include "ui/archive/archive_list_model.h"

#include "ui/archive/archive_query.h"
#include "ui/kit/row_update.h"

#include <QColor>

namespace varn {

void ArchiveListModel::setNotes(const QList<StickyNote>& next)
{
    const qsizetype countBefore = rows_.size();
    // A new order of the rows that stay, or changes in many places, is one reset.
    constexpr RowStepLimits inPlace{.runs = 16, .moves = 0};
    RowUpdate::apply(
        *this, rows_, next, [](const StickyNote& note) { return note.id; }, RowsDiffer{}, inPlace);
    if (rows_.size() != countBefore)
        emit countChanged();
}

int ArchiveListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

QVariant ArchiveListModel::data(const QModelIndex& index, int role) const
{
    // An invalid or out-of-range index, or one with a parent, reads as an empty value.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const StickyNote& note = rows_.at(index.row());
    switch (role) {
    case NoteIdRole:
        return note.id;
    case TextRole:
        return note.text;
    case EmojiRole:
        return note.emoji.value_or(QString());
    case PaperColorRole:
        // paperColor is read as an ARGB value, alpha included.
        return QColor::fromRgba(note.paperColor);
    case DetailRole:
        return archiveRowDetail(note);
    case MobileDetailRole:
        return mobileArchiveRowDetail(note);
    case AccessibleNameRole: {
        const QString text = note.text.simplified();
        // Runs of whitespace in the text collapse to single spaces; a blank text leaves only the
        // detail, e.g. "Archived from <status> · 3 steps".
        return text.isEmpty() ? archiveRowDetail(note) : text + QStringLiteral(", ") + archiveRowDetail(note);
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> ArchiveListModel::roleNames() const
{
    // These are the names QML delegates use to read the roles.
    return {
        {NoteIdRole, "noteId"},
        {TextRole, "text"},
        {EmojiRole, "emoji"},
        {PaperColorRole, "paperColor"},
        {DetailRole, "detail"},
        {MobileDetailRole, "mobileDetail"},
        {AccessibleNameRole, "accessibleName"},
    };
}

} // namespace varn
