#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

// Where a sticky-note card may lie inside a status lane of the desktop board.
// Pure functions on logical pixels; positions are cards' top-left corners.
namespace varn {

// The range of allowed top-left corners of a card within one lane.
struct StickyboardLaneBounds {
    double minLeft = 0;
    double maxLeft = 0;
    double minTop = 54;
    double maxTop = 54;
    friend bool operator==(const StickyboardLaneBounds&, const StickyboardLaneBounds&) = default;
};

// The lane header's height: no card sits above it.
inline constexpr double stickyboardLaneHeaderHeight = 54;

StickyboardLaneBounds stickyboardLaneBounds(int lane, double boardWidth, double gap, double laneHeight,
                                            double cardHeight, double cardWidth);
QPointF clampStickyboardPosition(QPointF position, int lane, double boardWidth, double gap, double laneHeight,
                                 double cardHeight, double cardWidth);
// Only the left and top edges attract (within 10); the other limits only clamp.
QPointF softSnapStickyboardPosition(QPointF position, const StickyboardLaneBounds& bounds);
// Moves the card down (never sideways) until it overlaps none of the occupied
// rectangles; the result may lie below the lane's range.
QPointF resolveStickyboardOverlap(QPointF position, const QList<QRectF>& occupied, double cardHeight, double cardWidth);

// The cards already placed in one lane, kept in order of their tops, so that
// placing each card costs one sweep instead of a pass over every card per
// step down. `resolve` gives exactly what resolveStickyboardOverlap gives for
// the same rectangles.
class StickyboardLaneOccupancy {
public:
    void reserve(qsizetype count) { rects_.reserve(count); }
    void add(const QRectF& rect);
    QPointF resolve(QPointF position, double cardHeight, double cardWidth) const;

private:
    QList<QRectF> rects_; // sorted by top
    double tallest_ = 0;
};

} // namespace varn
