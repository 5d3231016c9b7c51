#include "ui/board/stickyboard_placement.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace varn {
namespace {

constexpr double laneInset = 14;
constexpr double snapDistance = 10;
constexpr double stackGap = 16;
constexpr double laneFooter = 48;

} // namespace

StickyboardLaneBounds stickyboardLaneBounds(int lane, double boardWidth, double gap, double laneHeight,
                                            double cardHeight, double cardWidth)
{
    const double laneWidth = std::max((boardWidth - 2 * gap) / 3, 0.0);
    const int index = std::clamp(lane, 0, 2);
    const double widestCard = std::max(laneWidth - 2 * laneInset, 0.0);
    const double width = std::min(cardWidth, widestCard);
    const double laneLeft = index * (laneWidth + gap);

    StickyboardLaneBounds bounds;
    bounds.minLeft = laneLeft + laneInset;
    bounds.maxLeft = std::max(laneLeft + laneWidth - width - laneInset, bounds.minLeft);
    bounds.minTop = stickyboardLaneHeaderHeight;
    bounds.maxTop = std::max(laneHeight - cardHeight - laneFooter, stickyboardLaneHeaderHeight);
    return bounds;
}

QPointF clampStickyboardPosition(QPointF position, int lane, double boardWidth, double gap, double laneHeight,
                                 double cardHeight, double cardWidth)
{
    const StickyboardLaneBounds bounds =
        stickyboardLaneBounds(lane, boardWidth, gap, laneHeight, cardHeight, cardWidth);
    return {std::clamp(position.x(), bounds.minLeft, bounds.maxLeft),
            std::clamp(position.y(), bounds.minTop, bounds.maxTop)};
}

QPointF softSnapStickyboardPosition(QPointF position, const StickyboardLaneBounds& bounds)
{
    double x = position.x();
    if (std::abs(x - bounds.minLeft) <= snapDistance)
        x = bounds.minLeft;
    double y = position.y();
    if (std::abs(y - stickyboardLaneHeaderHeight) <= snapDistance)
        y = stickyboardLaneHeaderHeight;
    return {std::clamp(x, bounds.minLeft, std::max(bounds.maxLeft, bounds.minLeft)),
            std::clamp(y, stickyboardLaneHeaderHeight, std::max(bounds.maxTop, stickyboardLaneHeaderHeight))};
}

void StickyboardLaneOccupancy::add(const QRectF& rect)
{
    const auto place = std::upper_bound(rects_.begin(), rects_.end(), rect.top(),
                                        [](double top, const QRectF& r) { return top < r.top(); });
    rects_.insert(place, rect);
    tallest_ = std::max(tallest_, rect.height());
}

QPointF StickyboardLaneOccupancy::resolve(QPointF position, double cardHeight, double cardWidth) const
{
    // Each pass moves the card to 16 below the lowest bottom among the cards it
    // overlaps at its current y. Those are the cards beside it whose top lies
    // above the card's bottom and whose bottom lies below its top; with the
    // tops sorted they form a growing prefix, and the lowest bottom in it
    // overlaps exactly when it lies below the card's top. Up to n + 1 passes.
    // Cards whose top lies more than the tallest card's height above the start
    // end above it, and the card only moves down: the sweep starts after them.
    const double x = position.x();
    double y = position.y();
    qsizetype next = std::lower_bound(rects_.begin(), rects_.end(), y - tallest_,
                                      [](const QRectF& r, double top) { return r.top() < top; })
                     - rects_.begin();
    double lowestBottom = -std::numeric_limits<double>::infinity();
    const qsizetype passes = rects_.size() + 1;
    for (qsizetype pass = 0; pass < passes; ++pass) {
        while (next < rects_.size() && rects_.at(next).top() < y + cardHeight) {
            const QRectF& rect = rects_.at(next++);
            if (x + cardWidth > rect.left() && x < rect.right())
                lowestBottom = std::max(lowestBottom, rect.bottom());
        }
        if (!(lowestBottom > y))
            break;
        y = lowestBottom + stackGap;
    }
    return {x, y};
}

QPointF resolveStickyboardOverlap(QPointF position, const QList<QRectF>& occupied, double cardHeight, double cardWidth)
{
    StickyboardLaneOccupancy lane;
    lane.reserve(occupied.size());
    for (const QRectF& rect : occupied)
        lane.add(rect);
    return lane.resolve(position, cardHeight, cardWidth);
}

} // namespace varn
