#pragma once

#include "ui/kit/long_press_carry_layer.h"

#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The order of a shown list after the card `dragged` was dropped on the card
// `target`: it leaves its place and takes the target's, so a card dropped on
// one below lands just after it and one dropped above lands just before it.
// None when either is missing or they are the same card.
std::optional<QStringList> reorderedByDrop(QStringList shown, const QString& dragged, const QString& target);

// A touch list reordered by carrying a card onto another: hold a card for the
// hold time, carry it, and let it go over another card. Rows register their
// card items (registerCard); a lifted card's target is the other card under
// the pointer (`hoveredTarget`), which the row highlights; the drop leaves
// through `dropRequested`. A tap that did not end a carry opens the card.
//
//     MobileListDragController {
//         id: reorder
//         list: listView
//         onDropRequested: (dragged, target) => page.controller.reorder(dragged, target)
//         onOpenRequested: id => page.controller.open(id)
//         ListView { id: listView; delegate: … Component.onCompleted: reorder.registerCard(model.id, card) }
//     }
// The base is named in full so the QML tools find it.
class MobileListDragController : public varn::LongPressCarryLayer {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int holdInterval READ holdInterval CONSTANT)

public:
    explicit MobileListDragController(QQuickItem* parent = nullptr);
    // For tests: the hold timer.
    MobileListDragController(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent = nullptr);

    static int holdInterval() { return int(LongPressDragController::holdDuration.count()); }

    // A tap forwarded from a card.
    Q_INVOKABLE void tapCard(const QString& id);

signals:
    void dropRequested(const QString& draggedId, const QString& targetId);
    void openRequested(const QString& id);

protected:
    QString targetAt(QPointF point) const override;
    void carried(const LongPressDragResult& result) override;
    bool canCarry(const QString& id) const override { return card(id) != nullptr; }
    std::optional<int> cardOrder(const QString& id) const override;
};

} // namespace varn
