/*
 * Serves a snapshot of notebook pages to QML as list rows, turning each page into card texts, a
 * paper colour and a drawn position on the canvas. The drawn position is the stored place clamped
 * to the canvas, except for the dragged card, which follows the drag position instead. `setPages`
 * changes the rows in place by page id, while canvas-size and drag changes signal only the rows
 * and roles they touch. Each of these paths then reruns `updateHidden`, because hiding depends on
 * the row order, the canvas size and the dragged id all at once.
 */
#include "ui/notebook/notebook_pages_model.h"

#include "ui/kit/row_update.h"
#include "ui/notebook/notebook_rules.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace varn {

int NotebookPagesModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(pages_.size());
}

QVariant NotebookPagesModel::data(const QModelIndex& index, int role) const
{
    // Indexes that are invalid, or that belong to another model or parent, get an empty variant.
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
        // The emptiness test keeps a page with an empty id from reading as dragged when nothing is
        // dragged.
        return !draggedId_.isEmpty() && page.id == draggedId_;
    case HiddenRole:
        // A row past the end of `hidden_` reads as shown; this covers reads made while `setPages`
        // is still applying rows, before `updateHidden` resizes the flags.
        return index.row() < hidden_.size() && hidden_.at(index.row());
    default:
        return {};
    }
}

QHash<int, QByteArray> NotebookPagesModel::roleNames() const
{
    // These names must match `NotebookPageItem`'s properties, because QML delegates and `pageOf`
    // read the same roles.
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
        {HiddenRole, "hidden"},
    };
}

void NotebookPagesModel::setPages(const QList<NotebookNote>& next)
{
    // The count is taken before the update so that `countChanged` fires only when the number of
    // rows actually differs.
    const int before = count();
    RowUpdate::apply(*this, pages_, next, [](const NotebookNote& page) { return page.id; });
    // Hiding is recomputed after the rows settle, because what covers what depends on their new
    // order and places.
    updateHidden();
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
    // Clamping depends on the canvas, so every drawn position may move. The range needs at least
    // one row.
    if (!pages_.isEmpty())
        emit dataChanged(index(0), index(count() - 1), {DrawnXRole, DrawnYRole});
    updateHidden();
}

void NotebookPagesModel::setDragged(const QString& id, QPointF position)
{
    if (id != draggedId_) {
        // The previous row is looked up before the id is replaced. With no earlier drag,
        // `rowOf("")` gives -1 and that row's signal is skipped.
        const int previous = rowOf(draggedId_);
        draggedId_ = id;
        dragPosition_ = position;
        emitRowChanged(previous, {DrawnXRole, DrawnYRole, DraggedRole});
        emitRowChanged(rowOf(id), {DrawnXRole, DrawnYRole, DraggedRole});
        // The carried card covers nothing while it moves.
        updateHidden();
        return;
    }
    // For the same card, only its place moves. Because the dragged card is left out of the
    // covering pass, neither its dragged flag nor any page's hidden flag can change here.
    if (position == dragPosition_)
        return;
    dragPosition_ = position;
    emitRowChanged(rowOf(id), {DrawnXRole, DrawnYRole});
}

void NotebookPagesModel::clearDragged()
{
    if (draggedId_.isEmpty())
        return;
    // The row must be found while the id is still set; once the id is cleared, the card is drawn
    // at its clamped stored place again.
    const int row = rowOf(draggedId_);
    draggedId_.clear();
    emitRowChanged(row, {DrawnXRole, DrawnYRole, DraggedRole});
    updateHidden();
}

int NotebookPagesModel::rowOf(const QString& id) const
{
    if (id.isEmpty())
        return -1;
    // Linear scan over the rows; it returns the first row with a matching id.
    for (int row = 0; row < count(); ++row) {
        if (pages_.at(row).id == id)
            return row;
    }
    return -1;
}

NotebookPageItem NotebookPagesModel::pageOf(const QString& id) const
{
    const int row = rowOf(id);
    if (row < 0)
        return {};
    // Reading through `data()` makes the copy show exactly what the list's delegates show, drag
    // position and hidden flag included.
    const auto role = [this, at = index(row)](Role role) { return data(at, role); };
    return {.pageId = role(PageIdRole).toString(),
            .title = role(TitleRole).toString(),
            .emoji = role(EmojiRole).toString(),
            .cardBody = role(CardBodyRole).toString(),
            .doodleCount = role(DoodleCountRole).toString(),
            .snippet = role(SnippetRole).toString(),
            .previewDoodles = role(PreviewDoodlesRole).toString(),
            .paperColor = role(PaperColorRole).value<QColor>(),
            .drawnX = role(DrawnXRole).toDouble(),
            .drawnY = role(DrawnYRole).toDouble(),
            .dragged = role(DraggedRole).toBool(),
            .hidden = role(HiddenRole).toBool()};
}

QPointF NotebookPagesModel::drawnPosition(const NotebookNote& page) const
{
    // The drag position is used as given, without clamping.
    if (!draggedId_.isEmpty() && page.id == draggedId_)
        return dragPosition_;
    return notebook::drawnCardPosition(QPointF(page.x, page.y), canvas_);
}

void NotebookPagesModel::updateHidden()
{
    // A coarse grid of the canvas, filled from the top card down: a card
    // whose every cell is already under opaque paper cannot be seen (only its
    // soft shadow's rim would, which a pile's top card shows anyway). Cells
    // count as covered only when wholly inside a card, so the test errs
    // towards drawing.
    constexpr double cell = 8;
    // The rounded corners leave this much of the edge uncovered.
    constexpr double cornerInset = 4;
    // `ceil` counts a partial edge cell. A canvas with no width or height gives no grid, so every
    // card stays shown.
    const int columns = static_cast<int>(std::ceil(canvas_.width() / cell));
    const int rows = static_cast<int>(std::ceil(canvas_.height() / cell));
    QList<bool> hidden(pages_.size(), false);
    if (columns > 0 && rows > 0) {
        // Cells are stored row-major: cell (x, y) is at `y * columns + x`.
        QList<bool> covered(static_cast<qsizetype>(columns) * rows, false);
        const auto cellRange = [&](double low, double high, int limit, bool inner) {
            // Outer ranges take every cell a card touches, while inner ranges take only whole
            // cells. For a card from 12 to 352 on an 8-unit grid, the outer range is cells 1 to
            // 43; its paper from 16 to 348 covers cells 2 to 42 only. Ends are clamped to the
            // grid.
            const int first = static_cast<int>(inner ? std::ceil(low / cell) : std::floor(low / cell));
            const int last = static_cast<int>(inner ? std::floor(high / cell) : std::ceil(high / cell));
            return std::pair(std::clamp(first, 0, limit), std::clamp(last, 0, limit));
        };
        // Later rows are drawn over earlier ones, so the pass starts at the last row, the top
        // card.
        for (qsizetype row = pages_.size() - 1; row >= 0; --row) {
            const NotebookNote& page = pages_.at(row);
            // The carried card is drawn above all and covers nothing while it moves.
            if (!draggedId_.isEmpty() && page.id == draggedId_)
                continue;
            const QRectF card(drawnPosition(page), QSizeF(notebook::cardWidth, notebook::cardHeight));
            const auto [x0, x1] = cellRange(card.left(), card.right(), columns, false);
            const auto [y0, y1] = cellRange(card.top(), card.bottom(), rows, false);
            bool seen = false;
            // One uncovered cell is enough to make a card visible, so both loops stop as soon as
            // one is found.
            for (int y = y0; y < y1 && !seen; ++y) {
                for (int x = x0; x < x1 && !seen; ++x)
                    seen = !covered.at(static_cast<qsizetype>(y) * columns + x);
            }
            hidden[row] = !seen;
            // Hidden cards add no cover, since their cells are already covered. Translucent paper
            // lets what lies under it show through, so it covers nothing either.
            if (!seen || qAlpha(page.paperColor) != 255)
                continue;
            const QRectF paper = card.adjusted(cornerInset, cornerInset, -cornerInset, -cornerInset);
            const auto [px0, px1] = cellRange(paper.left(), paper.right(), columns, true);
            const auto [py0, py1] = cellRange(paper.top(), paper.bottom(), rows, true);
            for (int y = py0; y < py1; ++y) {
                for (int x = px0; x < px1; ++x)
                    covered[static_cast<qsizetype>(y) * columns + x] = true;
            }
        }
    }
    // The old flags are kept only to find which rows changed.
    const QList<bool> previous = std::exchange(hidden_, hidden);
    int first = -1;
    int last = -1;
    // Rows that are new since the last pass always count as changed. A single signal spans from
    // the first changed row to the last, including any unchanged rows between them.
    for (int row = 0; row < count(); ++row) {
        if (row < previous.size() && previous.at(row) == hidden_.at(row))
            continue;
        first = first < 0 ? row : first;
        last = row;
    }
    if (first >= 0)
        emit dataChanged(index(first), index(last), {HiddenRole});
}

void NotebookPagesModel::emitRowChanged(int row, const QList<int>& roles)
{
    // Out-of-range rows, including the -1 that `rowOf` returns for an unknown id, are ignored.
    if (row >= 0 && row < count())
        emit dataChanged(index(row), index(row), roles);
}

} // namespace varn
