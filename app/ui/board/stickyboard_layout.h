#pragma once

#include "model/app_models.h"
#include "ui/board/stickyboard_lanes.h"
#include "ui/board/stickyboard_placement.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <array>

// The desktop board's geometry: lanes, card sizes and where every card of the
// board is drawn. Heights come from text lengths, never from laid-out text, so
// the whole board is laid out without touching the scene.
namespace varn {

inline constexpr double stickyboardBasketTopGap = 22;
inline constexpr double stickyboardBasketHeight = 78;

// A stored position the board stacks by itself: near the origin, or not finite.
bool isUnplacedStickyPosition(double x, double y);

double stickyboardGap(double boardWidth);
double stickyNoteHeight(const StickyNote& note, double cardWidth);
// How many lines of text the card shows.
int stickyNoteTextLines(const StickyNote& note, double height);
// The card's resting turn in radians, the same for the same id every time.
double stickyNoteRestingTilt(const QString& id);

// The status for a horizontal board position.
NoteStatus stickyboardStatusForX(double x, double boardWidth);

struct StickyboardCard {
    qsizetype noteIndex = 0; // in the snapshot's notes list
    int lane = 0;
    QPointF position;
    double height = 0;
    friend bool operator==(const StickyboardCard&, const StickyboardCard&) = default;
};

// Where a dropped card comes to rest: its lane's status and its top-left corner.
struct StickyboardDrop {
    NoteStatus status = NoteStatus::todo;
    QPointF position;
    friend bool operator==(const StickyboardDrop&, const StickyboardDrop&) = default;
};

struct StickyboardLayout {
    double gap = 16;
    double width = 0;      // W
    double laneWidth = 0;  // L
    double cardWidth = 0;  // N
    double laneHeight = 0; // LH
    double height = 0;     // H
    std::array<int, stickyboardLaneCount> laneCounts{};
    // In drawing order: lane by lane, and within a lane in list order.
    QList<StickyboardCard> cards;

    double laneLeft(int lane) const { return lane * (laneWidth + gap); }
    double basketTop() const { return laneHeight + stickyboardBasketTopGap; }
    // Where a card of `cardSize` being dragged is drawn when the pointer asks for `wanted`.
    QPointF dragPlace(QPointF wanted, QSizeF cardSize) const;
    // True when the card drawn at `card` has its centre over the archive basket: a drop there archives it.
    bool basketTakes(const QRectF& card) const;
    // Where a card of `cardSize` dropped with its top-left corner at `position` comes to
    // rest: in the lane under its centre, inside the lane's range, drawn to its left and top edges.
    StickyboardDrop dropPlace(QPointF position, QSizeF cardSize) const;
};

// Lays out the board's notes (the unarchived ones of `notes`) for the width offered.
StickyboardLayout layoutStickyboard(const QList<StickyNote>& notes, double availableWidth);

// Where a new note of `status` goes when `sameStatusCount` unarchived notes already have it.
QPointF newStickyNotePosition(NoteStatus status, qsizetype sameStatusCount, double boardWidth);

} // namespace varn
