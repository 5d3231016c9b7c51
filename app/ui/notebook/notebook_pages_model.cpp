#include "notebook_pages_model.h"

#include "notebook_rules.h"

#include <QSet>

namespace varn {

int NotebookPagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(pages_.size());
}

QVariant NotebookPagesModel::data(const QModelIndex& index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const NotebookNote& page = pages_.at(index.row());
    switch (role) {
    case PageIdRole:
        return page.id;
    case Qt::DisplayRole:
    case TitleRole:
        return page.title;
    case EmojiRole:
        return page.emoji;
    case CardBodyRole:
        return notebook::cardBody(page.body);
    case DoodleCountRole:
        return notebook::cardDoodleCount(page.doodles.size());
    case SnippetRole:
        return notebook::previewSnippet(page.body);
    case PreviewDoodlesRole:
        return notebook::previewDoodleLine(page.doodles.size());
    case PaperColorRole:
        return notebook::paperColor(page.paperColor);
    case DrawnXRole:
        return drawnPosition(page).x();
    case DrawnYRole:
        return drawnPosition(page).y();
    case DraggedRole:
        return !draggedId_.isEmpty() && page.id == draggedId_;
    default:
        return {};
    }
}

QHash<int, QByteArray> NotebookPagesModel::roleNames() const
{
    return {
        {PageIdRole, "pageId"},
        {TitleRole, "title"},
        {EmojiRole, "emoji"},
        {CardBodyRole, "cardBody"},
        {DoodleCountRole, "doodleCount"},
        {SnippetRole, "snippet"},
        {PreviewDoodlesRole, "previewDoodles"},
        {PaperColorRole, "paperColor"},
        {DrawnXRole, "drawnX"},
        {DrawnYRole, "drawnY"},
        {DraggedRole, "dragged"},
    };
}

void NotebookPagesModel::setPages(const QList<NotebookNote>& next)
{
    const int before = count();
    if (pages_.isEmpty() || next.isEmpty()) {
        beginResetModel();
        pages_ = next;
        endResetModel();
        if (count() != before)
            emit countChanged();
        return;
    }
    QSet<QString> nextIds;
    nextIds.reserve(next.size());
    for (const NotebookNote& page : next)
        nextIds.insert(page.id);
    for (int row = count() - 1; row >= 0; --row) {
        if (nextIds.contains(pages_.at(row).id))
            continue;
        beginRemoveRows(QModelIndex(), row, row);
        pages_.removeAt(row);
        endRemoveRows();
    }
    for (int row = 0; row < next.size(); ++row) {
        const NotebookNote& wanted = next.at(row);
        if (row < count() && pages_.at(row).id == wanted.id) {
            if (!(pages_.at(row) == wanted)) {
                pages_[row] = wanted;
                emitRowChanged(row, {});
            }
            continue;
        }
        int found = -1;
        for (int later = row + 1; later < count(); ++later) {
            if (pages_.at(later).id == wanted.id) {
                found = later;
                break;
            }
        }
        if (found < 0) {
            beginInsertRows(QModelIndex(), row, row);
            pages_.insert(row, wanted);
            endInsertRows();
            continue;
        }
        beginMoveRows(QModelIndex(), found, found, QModelIndex(), row);
        pages_.move(found, row);
        endMoveRows();
        if (!(pages_.at(row) == wanted)) {
            pages_[row] = wanted;
            emitRowChanged(row, {});
        }
    }
    // Rows left over are duplicates of ids the new list holds fewer times.
    if (count() > next.size()) {
        beginRemoveRows(QModelIndex(), static_cast<int>(next.size()), count() - 1);
        pages_.resize(next.size());
        endRemoveRows();
    }
    if (count() != before)
        emit countChanged();
}

QStringList NotebookPagesModel::ids() const
{
    QStringList ids;
    ids.reserve(pages_.size());
    for (const NotebookNote& page : pages_)
        ids.append(page.id);
    return ids;
}

void NotebookPagesModel::setCanvasSize(QSizeF size)
{
    if (size == canvas_)
        return;
    canvas_ = size;
    if (!pages_.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {DrawnXRole, DrawnYRole});
}

void NotebookPagesModel::setDragged(const QString& id, QPointF position)
{
    if (id != draggedId_) {
        const int previous = rowOf(draggedId_);
        draggedId_ = id;
        dragPosition_ = position;
        emitRowChanged(previous, {DrawnXRole, DrawnYRole, DraggedRole});
        emitRowChanged(rowOf(id), {DrawnXRole, DrawnYRole, DraggedRole});
        return;
    }
    if (position == dragPosition_)
        return;
    dragPosition_ = position;
    emitRowChanged(rowOf(id), {DrawnXRole, DrawnYRole});
}

void NotebookPagesModel::clearDragged()
{
    if (draggedId_.isEmpty())
        return;
    const int row = rowOf(draggedId_);
    draggedId_.clear();
    emitRowChanged(row, {DrawnXRole, DrawnYRole, DraggedRole});
}

int NotebookPagesModel::rowOf(const QString& id) const
{
    if (id.isEmpty())
        return -1;
    for (int row = 0; row < count(); ++row) {
        if (pages_.at(row).id == id)
            return row;
    }
    return -1;
}

QVariantMap NotebookPagesModel::pageOf(const QString& id) const
{
    const int row = rowOf(id);
    if (row < 0)
        return {};
    QVariantMap shown;
    const QHash<int, QByteArray> names = roleNames();
    for (auto role = names.cbegin(); role != names.cend(); ++role)
        shown.insert(QString::fromUtf8(role.value()), data(index(row), role.key()));
    return shown;
}

QPointF NotebookPagesModel::drawnPosition(const NotebookNote& page) const
{
    if (!draggedId_.isEmpty() && page.id == draggedId_)
        return dragPosition_;
    return notebook::drawnCardPosition(QPointF(page.x, page.y), canvas_);
}

void NotebookPagesModel::emitRowChanged(int row, const QList<int>& roles)
{
    if (row >= 0 && row < count())
        emit dataChanged(index(row), index(row), roles);
}

} // namespace varn
