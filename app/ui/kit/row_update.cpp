#include "ui/kit/row_update.h"

#include <algorithm>
#include <vector>

namespace varn {

namespace {

// Whether each value is part of a longest strictly increasing run of them.
std::vector<bool> longestIncreasing(const QList<qsizetype>& values)
{
    // tails[k]: the position of the smallest value ending a run of length k + 1.
    QList<qsizetype> tails;
    std::vector<qsizetype> previous(static_cast<std::size_t>(values.size()), -1);
    for (qsizetype i = 0; i < values.size(); ++i) {
        const auto place = std::lower_bound(tails.begin(), tails.end(), values.at(i),
                                            [&values](qsizetype at, qsizetype value) { return values.at(at) < value; });
        if (place != tails.begin())
            previous.at(static_cast<std::size_t>(i)) = *(place - 1);
        if (place == tails.end())
            tails.append(i);
        else
            *place = i;
    }
    std::vector<bool> kept(static_cast<std::size_t>(values.size()), false);
    for (qsizetype at = tails.isEmpty() ? -1 : tails.last(); at >= 0; at = previous.at(static_cast<std::size_t>(at)))
        kept.at(static_cast<std::size_t>(at)) = true;
    return kept;
}

} // namespace

std::optional<QList<RowStep>> reorderSteps(const QList<qsizetype>& targets, qsizetype mostMoves)
{
    QList<RowStep> steps;
    // The rows that go, a run of neighbours at a time, each where the runs before it left it.
    qsizetype removed = 0;
    for (qsizetype row = 0; row < targets.size();) {
        if (targets.at(row) >= 0) {
            ++row;
            continue;
        }
        qsizetype end = row;
        while (end < targets.size() && targets.at(end) < 0)
            ++end;
        steps.append(RowStep{.kind = RowStep::Kind::remove, .row = row - removed, .count = end - row});
        removed += end - row;
        row = end;
    }

    // The rows that stay, by their new rows, in the order they are now in.
    QList<qsizetype> order;
    order.reserve(targets.size() - removed);
    for (const qsizetype target : targets) {
        if (target >= 0)
            order.append(target);
    }
    const std::vector<bool> inPlace = longestIncreasing(order);
    if (std::count(inPlace.cbegin(), inPlace.cend(), false) > mostMoves)
        return std::nullopt;
    QList<qsizetype> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    // Where each new row now is, and the one before it in the new order.
    const qsizetype span = sorted.isEmpty() ? 0 : sorted.last() + 1;
    QList<qsizetype> at(span, -1);
    QList<qsizetype> before(span, -1);
    for (qsizetype i = 0; i < order.size(); ++i)
        at[order.at(i)] = i;
    for (qsizetype i = 1; i < sorted.size(); ++i)
        before[sorted.at(i)] = sorted.at(i - 1);

    // Each row out of order, in the new order, goes right after the row before
    // it; the rows before it are then in order, so it lands in its place.
    QList<qsizetype> moving;
    for (qsizetype i = 0; i < order.size(); ++i) {
        if (!inPlace.at(static_cast<std::size_t>(i)))
            moving.append(order.at(i));
    }
    std::sort(moving.begin(), moving.end());
    for (const qsizetype target : std::as_const(moving)) {
        const qsizetype from = at.at(target);
        const qsizetype to = before.at(target) < 0 ? 0 : at.at(before.at(target)) + 1;
        if (to == from)
            continue;
        steps.append(RowStep{.kind = RowStep::Kind::move, .row = from, .count = 1, .to = to});
        const qsizetype landed = to > from ? to - 1 : to;
        order.move(from, landed);
        for (qsizetype i = std::min(from, landed); i <= std::max(from, landed); ++i)
            at[order.at(i)] = i;
    }
    return steps;
}

} // namespace varn
