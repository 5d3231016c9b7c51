#pragma once

#include "model/app_models.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <optional>

// The notebook page's rules: card geometry and clamping, the drag threshold,
// the two orders of the pages, the narrow list's reorder, and the texts the
// cards and the deletion question show.
namespace varn::notebook {

inline constexpr double cardWidth = 340;
inline constexpr double cardHeight = 270;
// The gap a card keeps from every edge of the canvas.
inline constexpr double canvasMargin = 12;
// A pointer that stays within this distance of its press is a tap, not a drag.
inline constexpr double dragThreshold = 7;
// A new page's top-left corner when the canvas has no better place.
inline constexpr double newPageCorner = 24;
// The space between the grid's places for new pages.
inline constexpr double newPageGap = 24;
// The step down the diagonal when the grid is full.
inline constexpr double newPageCascade = 28;
// Writing on paper.
inline constexpr Argb ink = 0xFF3B2A20;
inline constexpr Argb defaultPaper = 0xFFFFF8ED;
inline constexpr double doodleWidth = 2.5;

// `value` limited to [low, max(low, high)]: a range too small for the card
// pins it to its low end.
double clampToRange(double value, double low, double high);

// Where a card whose top-left corner is stored at `stored` is drawn on a
// canvas of `canvas`. The stored place itself is never changed by this.
QPointF drawnCardPosition(QPointF stored, QSizeF canvas);

// True once a pointer has moved more than the threshold from its press.
bool movedPastThreshold(QPointF delta);

// The pages the Notes page shows: the ones not archived, in list order.
QList<NotebookNote> shownPages(const QList<NotebookNote>& pages);

// The canvas's stacking order: oldest `updatedAt` first, so the page made or
// edited last lies over every page it overlaps; equal times keep list order.
void sortForStacking(QList<NotebookNote>& pages);

// Where a new page goes on a canvas of `canvas` that shows `shown`: the first
// free place in reading order on a grid that starts at the new-page corner,
// where its card overlaps no drawn card; on a full canvas, the first step
// down the diagonal from that corner where no card is drawn, so the cards
// under it keep an edge in sight; the corner itself when there is neither.
QPointF newPagePosition(const QList<NotebookNote>& shown, QSizeF canvas);

// The narrow list's order: `y` ascending, then newest `updatedAt` first.
bool mobileComesBefore(const NotebookNote& a, const NotebookNote& b);
// Sorted by that order; pages equal in both keep their list order.
void sortForMobileList(QList<NotebookNote>& pages);

// The narrow list after the page `draggedId` was dropped on `targetId`:
// every page of `shownIds` (the list as shown) gets `y` := its new position
// 0, 1, 2…; other pages keep theirs, and the notebook's list order stays.
// None when either id is not shown or the page was dropped on itself.
std::optional<QList<NotebookNote>> reorderedByDrop(const QList<NotebookNote>& pages, const QStringList& shownIds,
                                                   const QString& draggedId, const QString& targetId);

// The texts of a desktop card and a narrow preview.
QString cardBody(const QString& body);
QString cardDoodleCount(qsizetype strokes);
QString previewSnippet(const QString& body);
QString previewDoodleLine(qsizetype strokes);

// The deletion question's text for a page of `title`.
QString deletionText(const QString& title);

// The 32-bit ARGB value as a colour.
QColor paperColor(Argb argb);

} // namespace varn::notebook
