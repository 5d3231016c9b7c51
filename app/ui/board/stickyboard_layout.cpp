/*
 * Computes the desktop board's geometry from the notes alone: widths from the offered width, card
 * heights estimated from text lengths, the lane height from the tallest stack, then each
 * unarchived card's position, lane by lane. Stored positions are clamped into their lane, and
 * unplaced ones are stacked under the header. Each card is then pushed down past the cards already
 * placed in its lane. The layout's methods serve the drag: dragPlace keeps a dragged card on the
 * board, basketTakes tests for archiving, and dropPlace picks the lane and resting corner.
 */
#include "ui/board/stickyboard_layout.h"

#include <algorithm>
#include <cmath>

namespace varn {
namespace {

constexpr double wideBoard = 1100;
// Narrower offers still get a board this wide, plus the two gaps.
constexpr double minimumLanesWidth = 810;
constexpr double widestCard = 280;
constexpr double cardInset = 28;
constexpr double plainNoteHeight = 260;
constexpr double stackGap = 16;
constexpr double laneHeaderAndFooter = 54 + 70;
constexpr double minimumLaneHeight = 440;
// How near a dragged card comes to the board's edges.
constexpr double dragMargin = 8;
// How far from the board's right and bottom edges a card's centre reaches the basket.
constexpr double basketReachX = 190;
constexpr double basketReachY = 130;

double stepsHeight(const StickyNote& note, double cardWidth)
{
    // A rough characters-per-line estimate with at least 18 per line. For a card 252 wide,
    // floor((252 - 64) / 5.8) gives 32, so a 40-character step takes 2 lines, or 35 px.
    const int charactersPerLine = static_cast<int>(std::floor(std::max(cardWidth - 64, 80.0) / 5.8));
    const int perLine = std::max(charactersPerLine, 18);
    double sum = 0;
    for (const TaskStep& step : note.steps) {
        // A ceiling division: an empty step still counts as one line.
        const auto lines = std::max<qsizetype>(1, (step.text.size() + perLine - 1) / perLine);
        sum += std::max(static_cast<double>(lines) * 14 + 7, 23.0);
    }
    return sum;
}

} // namespace

bool isUnplacedStickyPosition(double x, double y)
{
    // Both (0, 0) and NaN count as unplaced, so they are stacked by layoutStickyboard.
    return !std::isfinite(x) || !std::isfinite(y) || (x <= 40 && y <= 80);
}

double stickyboardGap(double boardWidth) { return boardWidth >= wideBoard ? 25 : 16; }

double stickyNoteHeight(const StickyNote& note, double cardWidth)
{
    if (note.steps.isEmpty())
        return plainNoteHeight;
    // The first 50 px of steps fit inside the plain card. Two one-line steps (46 px) add nothing,
    // while three (69 px) make the card 279 px tall.
    return plainNoteHeight + std::max(0.0, stepsHeight(note, cardWidth) - 50);
}

int stickyNoteTextLines(const StickyNote& note, double height)
{
    const double reserved = note.steps.isEmpty() ? 68 : 92;
    // With a height of 260 and no steps, floor(192 / 23) gives 8 lines; the result is never fewer
    // than 5.
    return std::max(5, static_cast<int>(std::floor((height - reserved) / 23)));
}

double stickyNoteRestingTilt(const QString& id)
{
    // FNV-1a over the UTF-16 units: fixed across runs and platforms, unlike qHash.
    quint32 hash = 2166136261u;
    for (const QChar unit : id) {
        hash ^= unit.unicode();
        hash *= 16777619u;
    }
    // hash % 7 lies in 0..6, so the tilt is one of seven values within ±3/900 radians.
    return (static_cast<double>(hash % 7) - 3) / 900;
}

NoteStatus stickyboardStatusForX(double x, double boardWidth)
{
    if (boardWidth <= 1)
        return NoteStatus::todo;
    // The board is split in whole thirds. At a width of 900, x = 450 gives floor(1.5), which is 1,
    // so Doing; the clamp sends x < 0 to To do and x >= width to Done.
    const double lane = std::floor(3 * x / boardWidth);
    return stickyboardStatusOfLane(static_cast<int>(std::clamp(lane, 0.0, 2.0)));
}

StickyboardLayout layoutStickyboard(const QList<StickyNote>& notes, double availableWidth)
{
    StickyboardLayout layout;
    layout.gap = stickyboardGap(availableWidth);
    // At an offered width of 1000: gap 16, width 1000, lanes 322.67 wide, and cards 294.67 clamped
    // to 280.
    layout.width = std::max(availableWidth, 2 * layout.gap + minimumLanesWidth);
    layout.laneWidth = (layout.width - 2 * layout.gap) / 3;
    layout.cardWidth = std::clamp(layout.laneWidth - cardInset, 0.0, widestCard);

    // The heights are indexed like the notes, so the second pass reuses them; archived notes keep
    // 0.
    QList<double> heights(notes.size(), 0);
    std::array<double, stickyboardLaneCount> stacks{};
    for (qsizetype i = 0; i < notes.size(); ++i) {
        const StickyNote& note = notes.at(i);
        if (note.archived)
            continue;
        heights[i] = stickyNoteHeight(note, layout.cardWidth);
        const int lane = stickyboardLaneOf(note.status);
        stacks.at(lane) += heights.at(i) + stackGap;
        ++layout.laneCounts.at(lane);
    }
    layout.laneHeight =
        std::max(*std::max_element(stacks.begin(), stacks.end()) + laneHeaderAndFooter, minimumLaneHeight);
    layout.height = layout.laneHeight + stickyboardBasketTopGap + stickyboardBasketHeight;

    layout.cards.reserve(notes.size());
    for (int lane = 0; lane < stickyboardLaneCount; ++lane) {
        const NoteStatus status = stickyboardStatusOfLane(lane);
        StickyboardLaneOccupancy occupied;
        occupied.reserve(layout.laneCounts.at(lane));
        // stackTop advances past every card of the lane, placed or not, so an unplaced card lands
        // below the ones before it in list order.
        double stackTop = stickyboardLaneHeaderHeight;
        for (qsizetype i = 0; i < notes.size(); ++i) {
            const StickyNote& note = notes.at(i);
            if (note.archived || note.status != status)
                continue;
            const double height = heights.at(i);
            const StickyboardLaneBounds bounds =
                stickyboardLaneBounds(lane, layout.width, layout.gap, layout.laneHeight, height, layout.cardWidth);
            QPointF origin;
            if (isUnplacedStickyPosition(note.x, note.y)) {
                const double centred = layout.laneLeft(lane) + (layout.laneWidth - layout.cardWidth) / 2;
                origin = {std::clamp(centred, bounds.minLeft, bounds.maxLeft),
                          std::clamp(stackTop, stickyboardLaneHeaderHeight,
                                     std::max(stickyboardLaneHeaderHeight, bounds.maxTop))};
            } else {
                origin = clampStickyboardPosition({note.x, note.y}, lane, layout.width, layout.gap, layout.laneHeight,
                                                  height, layout.cardWidth);
            }
            // Only cards of this lane are checked, and the card only moves down, so it may end
            // below the lane's maxTop.
            const QPointF position = occupied.resolve(origin, height, layout.cardWidth);
            occupied.add(QRectF(position, QSizeF(layout.cardWidth, height)));
            layout.cards.append({i, lane, position, height});
            stackTop += height + stackGap;
        }
    }
    return layout;
}

QPointF StickyboardLayout::dragPlace(QPointF wanted, QSizeF cardSize) const
{
    return {std::clamp(wanted.x(), dragMargin, std::max(width - cardSize.width() - dragMargin, dragMargin)),
            // A card may hang over the board's bottom edge by half its height: every
            // card is taller than the basket's reach, so a whole-card limit would keep
            // its centre from ever arriving over the basket.
            std::clamp(wanted.y(), dragMargin, std::max(height - cardSize.height() / 2 - dragMargin, dragMargin))};
}

bool StickyboardLayout::basketTakes(const QRectF& card) const
{
    // On a 1000 × 600 board, a card's centre must have x ≥ 810 and y ≥ 470.
    return card.center().x() >= width - basketReachX && card.center().y() >= height - basketReachY;
}

StickyboardDrop StickyboardLayout::dropPlace(QPointF position, QSizeF cardSize) const
{
    // The lane is chosen by the card's horizontal centre, not its left edge.
    const NoteStatus status = stickyboardStatusForX(position.x() + cardSize.width() / 2, width);
    const int lane = stickyboardLaneOf(status);
    const double cardHeight = cardSize.height();
    const StickyboardLaneBounds bounds =
        stickyboardLaneBounds(lane, width, gap, laneHeight, cardHeight, cardSize.width());
    const QPointF clamped =
        clampStickyboardPosition(position, lane, width, gap, laneHeight, cardHeight, cardSize.width());
    // Clamped first, so the snap only pulls a card within 10 of the left or top edge onto it.
    return {status, softSnapStickyboardPosition(clamped, bounds)};
}

QPointF newStickyNotePosition(NoteStatus status, qsizetype sameStatusCount, double boardWidth)
{
    double x = 24;
    if (boardWidth > 180)
        x = std::clamp((stickyboardLaneOf(status) + 0.12) * boardWidth, 8.0, std::max(boardWidth - 268, 8.0));
    // The rows cycle: the fourth note of a status returns to y = 24, on top of the first, until
    // layout pushes it down.
    return {x, static_cast<double>(sameStatusCount % 3) * 244 + 24};
}

} // namespace varn
