#pragma once

#include "model/app_models.h"

#include <QAbstractListModel>
#include <QList>
#include <QtQml/qqmlregistration.h>

namespace varn {

// Rows of archived notes for a list view. New rows replace the old ones in
// place — the notes that went are removed, those that came are inserted and
// those that changed are announced — so a view keeps its delegates and its
// scroll position; only a reordering (or a change in many places) resets it.
// Notes are told apart by id.
class ArchiveListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The archive controller makes its lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        NoteIdRole = Qt::UserRole + 1,
        TextRole,
        EmojiRole,
        PaperColorRole,
        DetailRole,
        MobileDetailRole,
        AccessibleNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    void setNotes(const QList<StickyNote>& next);
    const QList<StickyNote>& notes() const { return rows_; }
    int count() const { return static_cast<int>(rows_.size()); }

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

signals:
    void countChanged();

private:
    friend class RowUpdate;

    QList<StickyNote> rows_;
};

} // namespace varn
