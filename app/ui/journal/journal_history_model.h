#pragma once

#include "model/model_operations.h"
#include "ui/journal/journal_index.h"
#include "ui/journal/journal_items.h"

#include <QAbstractListModel>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <memory>
#include <optional>

namespace varn {

// The journal history: the snapshot's entries that match the search and the
// mood filter, newest first. A keystroke, the mood filter or a new snapshot
// changes the rows in place, telling views only the rows that came, went or
// changed, so the list keeps its delegates and its scroll position.
class JournalHistoryModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The journal page makes the history's model.")
    // "" while rows are shown; otherwise why there are none.
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY emptyTextChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        DateIsoRole = Qt::UserRole + 1,
        DayKeyRole,
        ShortDateRole,
        EmojiRole,
        TextRole,
        HasAttachmentsRole,
        AccessibleNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // The snapshot's entries; null for none.
    void setIndex(std::shared_ptr<const JournalIndex> index);
    // The search field's text as typed; the model trims and lower-cases it.
    void setQuery(const QString& raw);
    // The query as the filter uses it.
    QString query() const { return query_; }
    void setMoodFilter(std::optional<Mood> mood);
    std::optional<Mood> moodFilter() const { return mood_; }

    // The entry of a row, null for a row that is not there; valid until the next setIndex.
    const JournalEntry* entryAt(int row) const;

    QString emptyText() const;
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void emptyTextChanged();
    void countChanged();

private:
    friend class RowUpdate;

    // A row points at its entry in the index (which the model keeps) and
    // carries the entry's moment, by which old and new rows are matched.
    struct Row {
        std::int64_t micros = 0;
        const JournalEntry* entry = nullptr;
    };

    void refresh(std::shared_ptr<const JournalIndex> index);
    // Turns the rows into `next`, both newest first: in place when a few
    // runs of rows come, go or change, otherwise (a search that thins the
    // whole list) as one reset, which costs views less than hundreds of runs.
    void apply(const QList<Row>& next);

    std::shared_ptr<const JournalIndex> index_;
    QString query_;
    std::optional<Mood> mood_;
    QList<Row> rows_;
};

// The reading view's fields as QML reads them; `photoPath` gives the file a photo is shown from.
JournalDetailItem historyDetailForQml(const JournalHistoryDetail& detail,
                                      const std::function<QString(const JournalAttachment&)>& photoPath);

} // namespace varn
