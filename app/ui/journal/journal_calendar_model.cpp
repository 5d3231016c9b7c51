/*
 * Builds the 42 cells of a month grid, each holding the flags and texts one calendar day draws,
 * and serves them to views as list-model roles. Every setter stores its value and calls refresh,
 * which recomputes every cell from the stored month, selection, today and index. cellsMonth_
 * records which month the current rows were built for. refresh uses it to choose between a full
 * model reset, when the month changed, and a per-row update through RowUpdate::apply, which
 * reports only the rows and roles that differ.
 */
#include "ui/journal/journal_calendar_model.h"

#include "ui/journal/journal_days.h"
#include "ui/kit/row_update.h"

#include <utility>

namespace varn {

// Delegates with a default-constructed RuntimeDateProvider, so today comes from that provider.
JournalCalendarModel::JournalCalendarModel(QObject* parent) : JournalCalendarModel(RuntimeDateProvider(), parent) {}

JournalCalendarModel::JournalCalendarModel(RuntimeDateProvider provider, QObject* parent)
    : QAbstractListModel(parent), provider_(std::move(provider))
{
    today_ = provider_.today();
    month_ = provider_.currentMonth().date();
    selected_ = today_.date();
    // The cells are filled directly rather than through refresh, since no view is attached yet;
    // cellsMonth_ must match month_ so the next refresh takes the row-update path.
    cells_ = cellsFor(month_);
    cellsMonth_ = month_;
}

void JournalCalendarModel::setMonth(const Instant& month)
{
    const QDate date = month.date();
    // Normalises to the first of the month, so 2026-03-17 and 2026-03-01 both become 2026-03-01
    // and a repeat call for the same month returns before any reset.
    const QDate first(date.year(), date.month(), 1);
    if (first == month_)
        return;
    month_ = first;
    refresh();
    // Emitted after refresh, so a reader of monthLabel already finds the new month's rows in
    // place.
    emit monthChanged();
}

void JournalCalendarModel::setSelectedDay(const Instant& day)
{
    // Only the calendar date counts; a different time on the same day changes nothing.
    if (day.date() == selected_)
        return;
    selected_ = day.date();
    refresh();
}

void JournalCalendarModel::setDateProvider(RuntimeDateProvider provider)
{
    provider_ = std::move(provider);
    refreshToday();
}

void JournalCalendarModel::refreshToday()
{
    const Instant today = provider_.today();
    // An unchanged today skips the refresh; after midnight the isToday, week and past/future flags
    // of several cells move together.
    if (today == today_)
        return;
    today_ = today;
    refresh();
}

// Not compared with the old index: every call recomputes the cells, and a null index clears every
// emoji.
void JournalCalendarModel::setIndex(std::shared_ptr<const JournalIndex> index)
{
    index_ = std::move(index);
    refresh();
}

// The row must name an existing cell.
Instant JournalCalendarModel::dayAt(int row) const { return Instant::localDay(cells_.at(row).date); }

std::optional<int> JournalCalendarModel::rowOf(QDate date) const
{
    // Rows are consecutive days starting at the first cell, so the row is the day offset. For
    // example, with a first cell of 2026-02-22, 2026-03-01 gives row 7; a date before the first
    // cell or 42 or more days after it gives none.
    const qint64 row = cells_.isEmpty() ? -1 : cells_.first().date.daysTo(date);
    if (row < 0 || row >= cells_.size())
        return std::nullopt;
    return static_cast<int>(row);
}

QString JournalCalendarModel::monthLabel() const { return varn::monthLabel(Instant::localDay(month_)); }

QStringList JournalCalendarModel::weekdayLabels() const { return varn::weekdayLabels(); }

QList<JournalCalendarModel::Cell> JournalCalendarModel::cellsFor(QDate month) const
{
    // The rules of today, the week and the bucket read today from a provider;
    // this one holds the today the model was last told.
    const RuntimeDateProvider today([today = today_] { return today; });
    const QList<Instant> days = monthGrid(Instant::localDay(month));
    QList<Cell> cells;
    cells.reserve(days.size());
    for (const Instant& day : days) {
        Cell cell;
        cell.date = day.date();
        cell.key = dayKey(cell.date);
        // Both year and month are compared, so March of another year is not in the month.
        cell.inMonth = cell.date.year() == month.year() && cell.date.month() == month.month();
        cell.isToday = isToday(day, today);
        cell.selected = cell.date == selected_;
        cell.inCurrentWeek = isInCurrentWeek(day, today);
        const JournalDateBucket bucket = journalDateBucket(day, today);
        cell.past = bucket == JournalDateBucket::past;
        cell.future = bucket == JournalDateBucket::future;
        // Days of the neighbouring months show no mark.
        const JournalEntry* entry = cell.inMonth && index_ ? index_->entryOn(cell.date) : nullptr;
        if (entry)
            cell.emoji = entry->displayEmoji();
        // The suffixes are added in a fixed order, as in "<date>, today, has entry, selected".
        cell.accessibleName = shortDate(cell.date);
        if (cell.isToday)
            cell.accessibleName += QStringLiteral(", today");
        if (entry)
            cell.accessibleName += QStringLiteral(", has entry");
        if (cell.selected)
            cell.accessibleName += QStringLiteral(", selected");
        cells.append(std::move(cell));
    }
    return cells;
}

// DayKey, DayNumber and InMonth are not compared: rows are matched by date within the same month,
// so these three cannot differ.
QList<int> JournalCalendarModel::changedRoles(const Cell& before, const Cell& after)
{
    QList<int> roles;
    const auto differs = [&roles](bool changed, int role) {
        if (changed)
            roles.append(role);
    };
    differs(before.isToday != after.isToday, IsTodayRole);
    differs(before.selected != after.selected, IsSelectedRole);
    differs(before.inCurrentWeek != after.inCurrentWeek, InCurrentWeekRole);
    differs(before.emoji != after.emoji, EmojiRole);
    differs(before.past != after.past, PastRole);
    differs(before.future != after.future, FutureRole);
    differs(before.accessibleName != after.accessibleName, AccessibleNameRole);
    return roles;
}

void JournalCalendarModel::refresh()
{
    // Computed before the branch, because both paths need the new cells.
    QList<Cell> next = cellsFor(month_);
    // Another month: other days in every row.
    if (month_ != cellsMonth_) {
        beginResetModel();
        cells_ = std::move(next);
        cellsMonth_ = month_;
        endResetModel();
        return;
    }
    const auto compare = [](const Cell& before, const Cell& after) -> std::optional<QList<int>> {
        // An identical cell yields no role list; any other cell yields the list of roles that
        // differ.
        if (before == after)
            return std::nullopt;
        return changedRoles(before, after);
    };
    RowUpdate::apply(
        *this, cells_, std::move(next), [](const Cell& cell) { return cell.date; }, compare);
}

int JournalCalendarModel::rowCount(const QModelIndex& parent) const
{
    // The model is a flat list, so a valid parent has no children.
    return parent.isValid() ? 0 : static_cast<int>(cells_.size());
}

QVariant JournalCalendarModel::data(const QModelIndex& index, int role) const
{
    // Rejects invalid indexes and indexes with a parent before cells_ is read.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Cell& cell = cells_.at(index.row());
    switch (role) {
    case DayKeyRole:
        return cell.key;
    case DayNumberRole:
        return cell.date.day();
    case InMonthRole:
        return cell.inMonth;
    case IsTodayRole:
        return cell.isToday;
    case IsSelectedRole:
        return cell.selected;
    case InCurrentWeekRole:
        return cell.inCurrentWeek;
    case EmojiRole:
        return cell.emoji;
    case PastRole:
        return cell.past;
    case FutureRole:
        return cell.future;
    case AccessibleNameRole:
        return cell.accessibleName;
    default:
        return {};
    }
}

QHash<int, QByteArray> JournalCalendarModel::roleNames() const
{
    // These names are the property names that QML delegates read for each role.
    return {
        {DayKeyRole, "dayKey"},         {DayNumberRole, "dayNumber"},
        {InMonthRole, "inMonth"},       {IsTodayRole, "isToday"},
        {IsSelectedRole, "isSelected"}, {InCurrentWeekRole, "inCurrentWeek"},
        {EmojiRole, "emoji"},           {PastRole, "past"},
        {FutureRole, "future"},         {AccessibleNameRole, "accessibleName"},
    };
}

} // namespace varn
