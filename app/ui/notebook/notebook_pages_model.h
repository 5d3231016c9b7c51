#pragma once

#include "model/app_models.h"
#include "ui/notebook/notebook_page_item.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The shown notebook pages in one order (the canvas's stacking or the narrow
// list's), as QML's delegates read them. A new snapshot changes the rows in
// place (moves, inserts, removals and changed rows), so delegates of pages
// that did not change stay; a drag changes only the dragged card's row.
class NotebookPagesModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The notebook controller owns its page lists.")
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    enum Role {
        PageIdRole = Qt::UserRole + 1,
        TitleRole,
        EmojiRole,
        CardBodyRole,
        DoodleCountRole,
        SnippetRole,
        PreviewDoodlesRole,
        PaperColorRole,
        DrawnXRole,
        DrawnYRole,
        DraggedRole,
        // Wholly under opaque cards drawn above it, shadow included: not drawn.
        HiddenRole,
    };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;
    int count() const { return static_cast<int>(pages_.size()); }

    // The rows become `pages`, in that order.
    void setPages(const QList<NotebookNote>& pages);
    const QList<NotebookNote>& pages() const { return pages_; }
    QStringList ids() const;
    // The canvas the drawn positions are clamped to.
    void setCanvasSize(QSizeF size);
    // The dragged card is drawn at `position` instead of its clamped stored place.
    void setDragged(const QString& id, QPointF position);
    void clearDragged();
    Q_INVOKABLE int rowOf(const QString& id) const;
    // A row by id, for a copy drawn outside the list: empty when there is none.
    Q_INVOKABLE varn::NotebookPageItem pageOf(const QString& id) const;

signals:
    void countChanged();

private:
    friend class RowUpdate;

    QPointF drawnPosition(const NotebookNote& page) const;
    // Finds the cards nothing of which shows, so a canvas of hundreds of
    // stacked cards draws only the ones that can be seen.
    void updateHidden();
    void emitRowChanged(int row, const QList<int>& roles);

    QList<NotebookNote> pages_;
    QList<bool> hidden_;
    QSizeF canvas_;
    QString draggedId_;
    QPointF dragPosition_;
};

} // namespace varn
