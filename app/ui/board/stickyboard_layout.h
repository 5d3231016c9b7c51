#pragma once

#include "app_models.h"
#include "stickyboard_lanes.h"
#include "stickyboard_placement.h"

#include <QList>
#include <QPointF>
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
};

// Lays out the board's notes (the unarchived ones of `notes`) for the width offered.
StickyboardLayout layoutStickyboard(const QList<StickyNote>& notes, double availableWidth);

// Where a new note of `status` goes when `sameStatusCount` unarchived notes already have it.
QPointF newStickyNotePosition(NoteStatus status, qsizetype sameStatusCount, double boardWidth);

} // namespace varn
