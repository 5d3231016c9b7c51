/*
 * Stateless rules for the notebook page: clamping cards into the canvas, telling a tap from a
 * drag, the stacking and narrow-list orders, finding a place for a new page, turning a drop into
 * `y` positions, and the texts on cards.
 */
#include "ui/notebook/notebook_rules.h"

#include "ui/kit/mobile_list_drag_controller.h"

#include <QHash>
#include <QLineF>

#include <algorithm>

namespace varn::notebook {

// `std::clamp` needs low ≤ high, so raising `high` keeps a canvas narrower than a card valid. At
// width 300, high is 300 − 340 − 12 = −52, so x pins to 12.
double clampToRange(double value, double low, double high) { return std::clamp(value, low, std::max(low, high)); }

QPointF drawnCardPosition(QPointF stored, QSizeF canvas)
{
    return {clampToRange(stored.x(), canvasMargin, canvas.width() - cardWidth - canvasMargin),
            clampToRange(stored.y(), canvasMargin, canvas.height() - cardHeight - canvasMargin)};
}

// A move of exactly the threshold, 7, still counts as a tap.
bool movedPastThreshold(QPointF delta) { return QLineF(QPointF(), delta).length() > dragThreshold; }

QList<NotebookNote> shownPages(const QList<NotebookNote>& pages)
{
    QList<NotebookNote> shown;
    shown.reserve(pages.size());
    for (const NotebookNote& page : pages) {
        if (!page.archived)
            shown.append(page);
    }
    return shown;
}

void sortForStacking(QList<NotebookNote>& pages)
{
    std::stable_sort(pages.begin(), pages.end(),
                     [](const NotebookNote& a, const NotebookNote& b) { return a.updatedAt < b.updatedAt; });
}

QPointF newPagePosition(const QList<NotebookNote>& shown, QSizeF canvas)
{
    QList<QRectF> drawn;
    drawn.reserve(shown.size());
    // Overlap is tested against where cards are drawn, not where they are stored.
    for (const NotebookNote& page : shown)
        drawn.append(QRectF(drawnCardPosition(QPointF(page.x, page.y), canvas), QSizeF(cardWidth, cardHeight)));
    const auto fits = [&](QPointF place) {
        return place.x() + cardWidth + canvasMargin <= canvas.width()
               && place.y() + cardHeight + canvasMargin <= canvas.height();
    };

    // Places step 364 across and 294 down. On a 1000 × 700 canvas, they are (24, 24), (388, 24),
    // (24, 318) and (388, 318), because a card at 752 or 612 would cross the margin.
    for (double y = newPageCorner; fits(QPointF(newPageCorner, y)); y += cardHeight + newPageGap) {
        for (QPointF place(newPageCorner, y); fits(place); place.rx() += cardWidth + newPageGap) {
            const QRectF card(place, QSizeF(cardWidth, cardHeight));
            if (std::none_of(drawn.begin(), drawn.end(), [&](const QRectF& other) { return other.intersects(card); }))
                return place;
        }
    }
    for (QPointF place(newPageCorner, newPageCorner); fits(place); place += QPointF(newPageCascade, newPageCascade)) {
        // Only an exact top-left match blocks a diagonal place; overlap is allowed here.
        if (std::none_of(drawn.begin(), drawn.end(), [&](const QRectF& other) { return other.topLeft() == place; }))
            return place;
    }
    // This is reached when even the corner place does not fit the canvas.
    return {newPageCorner, newPageCorner};
}

bool mobileComesBefore(const NotebookNote& a, const NotebookNote& b)
{
    if (a.y != b.y)
        return a.y < b.y;
    return a.updatedAt > b.updatedAt;
}

void sortForMobileList(QList<NotebookNote>& pages)
{
    // Stable: pages equal in both keys keep their list order instead of
    // trading places from one redraw to the next.
    std::stable_sort(pages.begin(), pages.end(), mobileComesBefore);
}

std::optional<QList<NotebookNote>> reorderedByDrop(const QList<NotebookNote>& pages, const QStringList& shownIds,
                                                   const QString& draggedId, const QString& targetId)
{
    const std::optional<QStringList> order = varn::reorderedByDrop(shownIds, draggedId, targetId);
    if (!order)
        return std::nullopt;
    // Pages missing from the new order keep their `y`.
    QHash<QString, qsizetype> positions;
    positions.reserve(order->size());
    for (qsizetype i = 0; i < order->size(); ++i)
        positions.insert(order->at(i), i);
    QList<NotebookNote> next = pages;
    for (NotebookNote& page : next) {
        const auto position = positions.constFind(page.id);
        if (position != positions.constEnd())
            page.y = static_cast<double>(*position);
    }
    return next;
}

// Whitespace-only bodies count as blank, and a non-blank body is returned untrimmed.
QString cardBody(const QString& body) { return body.trimmed().isEmpty() ? QStringLiteral("Blank page...") : body; }

QString cardDoodleCount(qsizetype strokes)
{
    // Only a count of exactly 1 is singular, so 0 gives "0 doodles".
    return QString::number(strokes) + (strokes == 1 ? QStringLiteral(" doodle") : QStringLiteral(" doodles"));
}

QString previewSnippet(const QString& body)
{
    const QString trimmed = body.trimmed();
    return trimmed.isEmpty() ? QStringLiteral("Empty page") : trimmed;
}

QString previewDoodleLine(qsizetype strokes)
{
    // This text is plural for every count, including 1.
    return QString::number(strokes) + QStringLiteral(" doodles  •  Tap to open");
}

QString deletionText(const QString& title)
{
    return QStringLiteral("“") + title + QStringLiteral("” will be removed from Notes.");
}

// The value is read as 0xAARRGGBB.
QColor paperColor(Argb argb) { return QColor::fromRgba(argb); }

} // namespace varn::notebook
