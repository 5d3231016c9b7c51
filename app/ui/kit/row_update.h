#pragma once

#include <QHash>
#include <QList>
#include <QModelIndex>

#include <concepts>
#include <optional>
#include <type_traits>
#include <utility>

namespace varn {

// One step of turning a list model's rows into new ones. Its rows are
// numbered as the steps before it left the list, so a view that is told the
// steps in order always sees rows that are there.
struct RowStep {
    enum class Kind { remove, move, insert, change };
    Kind kind = Kind::remove;
    // The first row removed, moved, inserted or changed.
    qsizetype row = 0;
    // The rows removed, inserted or changed; a move carries one row.
    qsizetype count = 1;
    // Where a move takes its row, as beginMoveRows takes it: the row it goes before.
    qsizetype to = 0;
    // The first row of the new list that an insertion or change brings.
    qsizetype from = 0;
    // The roles a change touches; empty for all.
    QList<int> roles;
    friend bool operator==(const RowStep&, const RowStep&) = default;
};

// Beyond these, one reset tells views more cheaply than the steps one by one:
// each step shifts the rows after it, in the model and in every view, so a
// list of thousands shuffled or thinned row by row would cost far more than
// building its few visible items again.
struct RowStepLimits {
    // Runs of neighbouring rows removed, inserted or changed.
    qsizetype runs = 128;
    // Rows that change place among the rows that stay.
    qsizetype moves = 128;
};

// The steps that turn the old rows into the new ones (the rows matched by key)
// and whether the limits are kept.
struct RowSteps {
    QList<RowStep> steps;
    bool withinLimits = true;
};

// The removals and moves that bring the old rows into the new order. `targets`
// holds each old row's row in the new list, or -1 for a row that goes; no two
// old rows share a target. The rows of a longest run that is already in order
// stay where they are; each other row that stays moves once. None when more
// than `mostMoves` rows would move.
std::optional<QList<RowStep>> reorderSteps(const QList<qsizetype>& targets, qsizetype mostMoves);

namespace row_update_detail {

// Each old row's row in the new list, or -1 when it has none. A key that
// repeats pairs its occurrences in order: its first old row with its first new
// row, the second with the second; old rows beyond the new count go, new rows
// beyond the old count come.
template <typename Row, typename KeyOf>
QList<qsizetype> targetsOf(const QList<Row>& before, const QList<Row>& after, const KeyOf& keyOf)
{
    using Key = std::decay_t<std::invoke_result_t<const KeyOf&, const Row&>>;
    // Each key's first new row not yet taken, and after each new row the next of its key.
    QHash<Key, qsizetype> untaken;
    untaken.reserve(after.size());
    QList<qsizetype> sameKeyAfter(after.size(), -1);
    for (qsizetype row = after.size() - 1; row >= 0; --row) {
        const Key key = keyOf(after.at(row));
        const auto found = untaken.find(key);
        if (found == untaken.end())
            untaken.insert(key, row);
        else
            sameKeyAfter[row] = std::exchange(*found, row);
    }
    QList<qsizetype> targets(before.size(), -1);
    for (qsizetype row = 0; row < before.size(); ++row) {
        const auto found = untaken.find(keyOf(before.at(row)));
        if (found == untaken.end() || *found < 0)
            continue;
        targets[row] = *found;
        *found = sameKeyAfter.at(*found);
    }
    return targets;
}

} // namespace row_update_detail

// Whether views must be told that a kept row changed: none when they need not
// be, the roles that changed otherwise (empty for all).
template <typename Compare, typename Row>
concept RowComparison = requires(const Compare& compare, const Row& row)
{
    {
        compare(row, row)
        } -> std::convertible_to<std::optional<QList<int>>>;
};

// Views are told of every kept row that is not equal to its new self.
struct RowsDiffer {
    template <typename Row> std::optional<QList<int>> operator()(const Row& before, const Row& after) const
    {
        return before == after ? std::nullopt : std::optional<QList<int>>(QList<int>{});
    }
};

// The steps that turn `before` into `after`: removals, then moves, then in the
// new order the insertions and changes, neighbouring rows in one step.
template <typename Row, typename KeyOf, RowComparison<Row> Compare>
RowSteps rowSteps(const QList<Row>& before, const QList<Row>& after, const KeyOf& keyOf, const Compare& compare,
                  RowStepLimits limits = {})
{
    const QList<qsizetype> targets = row_update_detail::targetsOf(before, after, keyOf);
    std::optional<QList<RowStep>> reordered = reorderSteps(targets, limits.moves);
    if (!reordered)
        return RowSteps{{}, false};
    RowSteps result{std::move(*reordered), true};
    qsizetype runs = 0;
    for (const RowStep& step : std::as_const(result.steps)) {
        if (step.kind == RowStep::Kind::remove)
            ++runs;
    }

    QList<qsizetype> source(after.size(), -1);
    for (qsizetype row = 0; row < targets.size(); ++row) {
        if (targets.at(row) >= 0)
            source[targets.at(row)] = row;
    }
    for (qsizetype row = 0; row < after.size(); ++row) {
        std::optional<RowStep> step;
        if (source.at(row) < 0) {
            step = RowStep{.kind = RowStep::Kind::insert, .row = row, .count = 1, .to = 0, .from = row, .roles = {}};
        } else if (std::optional<QList<int>> roles = compare(before.at(source.at(row)), after.at(row))) {
            step =
                RowStep{.kind = RowStep::Kind::change, .row = row, .count = 1, .to = 0, .from = row, .roles = *roles};
        }
        if (!step)
            continue;
        RowStep* last = result.steps.isEmpty() ? nullptr : &result.steps.last();
        if (last && last->kind == step->kind && last->row + last->count == row && last->roles == step->roles) {
            ++last->count;
            continue;
        }
        result.steps.append(std::move(*step));
        ++runs;
    }
    result.withinLimits = runs <= limits.runs;
    return result;
}

// A row takes its new value.
struct TakeNewRow {
    template <typename Row> void operator()(Row& row, Row&& incoming) const { row = std::move(incoming); }
};

// Turns a list model's rows into new ones, telling its views the fewest
// steps: rows whose key went are removed, rows whose key came are inserted,
// rows that stay keep their place (or move, when their order changed) and are
// told only when `compare` says so. Every row is handed its new value by
// `place` (an inserted row as a default row first, before views see it; a
// kept row before it is told and at the end), so afterwards the rows are
// `next`. Beyond the limits the views are reset instead. A model lets it reach
// its row signals with `friend class RowUpdate;`.
class RowUpdate {
public:
    template <typename Model, typename Row, typename KeyOf, RowComparison<Row> Compare = RowsDiffer,
              typename Place = TakeNewRow>
    static void apply(Model& model, QList<Row>& rows, QList<Row> next, const KeyOf& keyOf, const Compare& compare = {},
                      RowStepLimits limits = {}, const Place& place = {})
    {
        // All rows come or all go: one step, and no keys to match.
        if (rows.isEmpty() || next.isEmpty()) {
            if (!next.isEmpty()) {
                model.beginInsertRows({}, 0, static_cast<int>(next.size() - 1));
                takeAll(rows, std::move(next), place);
                model.endInsertRows();
            } else if (!rows.isEmpty()) {
                model.beginRemoveRows({}, 0, static_cast<int>(rows.size() - 1));
                rows.clear();
                model.endRemoveRows();
            }
            return;
        }
        const RowSteps planned = rowSteps(rows, next, keyOf, compare, limits);
        if (!planned.withinLimits) {
            model.beginResetModel();
            takeAll(rows, std::move(next), place);
            model.endResetModel();
            return;
        }
        for (const RowStep& step : planned.steps)
            take(model, rows, next, step, place);
        // Rows that views need not be told of still take their new value.
        takeAll(rows, std::move(next), place);
    }

private:
    // Each row takes the new row of its number; the rows are then as many as the new ones.
    template <typename Row, typename Place> static void takeAll(QList<Row>& rows, QList<Row>&& next, const Place& place)
    {
        if constexpr (std::is_same_v<Place, TakeNewRow>) {
            rows = std::move(next);
        } else {
            rows.resize(next.size());
            for (qsizetype row = 0; row < rows.size(); ++row)
                place(rows[row], std::move(next[row]));
        }
    }

    template <typename Model, typename Row, typename Place>
    static void take(Model& model, QList<Row>& rows, const QList<Row>& next, const RowStep& step, const Place& place)
    {
        const int first = static_cast<int>(step.row);
        const int last = static_cast<int>(step.row + step.count - 1);
        switch (step.kind) {
        case RowStep::Kind::remove:
            model.beginRemoveRows({}, first, last);
            rows.remove(step.row, step.count);
            model.endRemoveRows();
            break;
        case RowStep::Kind::move:
            model.beginMoveRows({}, first, first, {}, static_cast<int>(step.to));
            rows.move(step.row, step.to > step.row ? step.to - 1 : step.to);
            model.endMoveRows();
            break;
        case RowStep::Kind::insert:
            model.beginInsertRows({}, first, last);
            rows.insert(step.row, step.count, Row{});
            for (qsizetype i = 0; i < step.count; ++i)
                place(rows[step.row + i], Row(next.at(step.from + i)));
            model.endInsertRows();
            break;
        case RowStep::Kind::change:
            for (qsizetype i = 0; i < step.count; ++i)
                place(rows[step.row + i], Row(next.at(step.from + i)));
            emit model.dataChanged(model.index(first, 0), model.index(last, 0), step.roles);
            break;
        }
    }
};

} // namespace varn
