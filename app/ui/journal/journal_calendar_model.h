#pragma once

#include "model/dates.h"
#include "ui/journal/journal_index.h"

#include <QAbstractListModel>
#include <QDate>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

namespace varn {

// The journal's month calendar as 42 rows, the days of monthGrid(month): six
// weeks from the Sunday on or before the first. Each row says what its cell
// draws (number, marks, circle, ring); the page sets the month, the selected
// day, today and the entries, and the cell only forwards a tap. A new selected
// day, a new day or new entries tell the views only the rows that changed;
// only a new month rebuilds the rows.
class JournalCalendarModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The journal page makes the calendar's model.")
    // The month name and year: "March 2026".
    Q_PROPERTY(QString monthLabel READ monthLabel NOTIFY monthChanged)
    // "Sun" … "Sat", in the grid's column order.
    Q_PROPERTY(QStringList weekdayLabels READ weekdayLabels CONSTANT)

public:
    static constexpr int gridDays = 42;

    enum Role {
        DayKeyRole = Qt::UserRole + 1,
        DayNumberRole,
        InMonthRole,
        IsTodayRole,
        IsSelectedRole,
        InCurrentWeekRole,
        EmojiRole,
        PastRole,
        FutureRole,
        AccessibleNameRole,
    };

    // Today from the model clock; the month and the selected day are today's until set.
    explicit JournalCalendarModel(QObject* parent = nullptr);
    // Today from `provider`; the month and the selected day are its today's until set.
    explicit JournalCalendarModel(RuntimeDateProvider provider, QObject* parent = nullptr);

    // The month shown: the month of `month`'s calendar date.
    void setMonth(const Instant& month);
    void setSelectedDay(const Instant& day);
    // The source of today; reads it at once.
    void setDateProvider(RuntimeDateProvider provider);
    // Reads today again (after midnight, or when the page is shown).
    void refreshToday();
    // The entries whose emojis mark their days; null for none.
    void setIndex(std::shared_ptr<const JournalIndex> index);

    // The first day of the month shown.
    Instant month() const { return Instant::localDay(month_); }
    // The day of a row; a tapped cell's day for the page.
    Instant dayAt(int row) const;
    // The row of a calendar date in the grid, none when it is not in it.
    std::optional<int> rowOf(QDate date) const;

    QString monthLabel() const;
    QStringList weekdayLabels() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void monthChanged();

private:
    friend class RowUpdate;

    struct Cell {
        QDate date;
        QString key;
        bool inMonth = false;
        bool isToday = false;
        bool selected = false;
        bool inCurrentWeek = false;
        bool past = false;
        bool future = false;
        QString emoji;
        QString accessibleName;
        friend bool operator==(const Cell&, const Cell&) = default;
    };

    QList<Cell> cellsFor(QDate month) const;
    // Recomputes the cells and tells the views what changed.
    void refresh();
    static QList<int> changedRoles(const Cell& before, const Cell& after);

    RuntimeDateProvider provider_;
    Instant today_;
    QDate month_;
    QDate selected_;
    std::shared_ptr<const JournalIndex> index_;
    // The month the rows were made for.
    QDate cellsMonth_;
    QList<Cell> cells_;
};

} // namespace varn
