#pragma once

#include "model/app_models.h"
#include "ui/brain/brain_card_item.h"

#include <QAbstractListModel>
#include <QPointF>
#include <QSet>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

namespace varn {

// The brain map's node cards in the order they are drawn or listed. The model
// changes in place: a new snapshot or canvas size tells only the rows whose
// card changed, moves rows that changed places and inserts or removes the
// others, so the view keeps every other card's item. A drag never touches
// the model; the dragged card follows the controller's drag position.
class BrainNodeModel : public QAbstractListModel {
    Q_OBJECT
    QML_ANONYMOUS

public:
    enum Role {
        NodeIdRole = Qt::UserRole + 1,
        TextRole,
        EmojiRole,
        PaperColorRole,
        DisplayXRole,
        DisplayYRole,
        NodeHeightRole,
        HasTaskRole,
        LinkedRole,
        AccessibleNameRole,
    };

    using QAbstractListModel::QAbstractListModel;

    // `nodes` in the order shown, each drawn on a canvas of `canvas`; `linked`
    // holds the ids that are an end of some link.
    void reset(const QList<BrainNode>& nodes, QSizeF canvas, const QSet<QString>& linked);

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // The row of the node, -1 when it has none.
    Q_INVOKABLE int rowOf(const QString& nodeId) const;
    // The node's card (for a copy drawn outside the list); empty without it.
    Q_INVOKABLE varn::BrainCardItem cardOf(const QString& nodeId) const;

private:
    friend class RowUpdate;

    struct Card {
        BrainNode node;
        QPointF position;
        double height = 0;
        bool linked = false;
        friend bool operator==(const Card&, const Card&) = default;
    };

    QList<Card> rows_;
};

} // namespace varn
