/*
 * Reorders a touch list by long-press carry, building on the shared carry layer. Cards are ranked
 * by their top edge, and the target is another card under the pointer. A drop onto a different
 * card emits dropRequested, and reorderedByDrop computes the resulting order.
 */
#include "ui/kit/mobile_list_drag_controller.h"

#include <algorithm>
#include <cmath>

namespace varn {

std::optional<QStringList> reorderedByDrop(QStringList shown, const QString& dragged, const QString& target)
{
    const qsizetype from = shown.indexOf(dragged);
    const qsizetype to = shown.indexOf(target);
    if (from < 0 || to < 0 || from == to)
        return std::nullopt;
    // Removing first shifts later indices down by one. For [a,b,c,d], a onto c gives [b,c,a,d],
    // and d onto b gives [a,d,b,c].
    const QString moved = shown.takeAt(from);
    shown.insert(std::clamp<qsizetype>(to, 0, shown.size()), moved);
    return shown;
}

MobileListDragController::MobileListDragController(QQuickItem* parent)
    : MobileListDragController(std::make_unique<QtHoldTimer>(), parent)
{
}

MobileListDragController::MobileListDragController(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent)
    : LongPressCarryLayer(std::move(holdTimer), parent)
{
}

void MobileListDragController::tapCard(const QString& id)
{
    // Consuming resets the flag, so only the first tap after a carry is swallowed.
    if (!consumeIgnoredTap())
        emit openRequested(id);
}

QString MobileListDragController::targetAt(QPointF point) const
{
    const std::optional<QString> under = cardAt(point);
    // The carried card's own rectangle gives "", so hovering where it started targets nothing.
    return under && *under != pressedItemId() ? *under : QString();
}

void MobileListDragController::carried(const LongPressDragResult& result)
{
    if (!result.target.isEmpty() && result.target != result.itemId)
        emit dropRequested(result.itemId, result.target);
}

std::optional<int> MobileListDragController::cardOrder(const QString& id) const
{
    // A list's cards do not overlap; where they touch, the upper one is found.
    const std::optional<QRectF> rect = globalRect(card(id));
    // A smaller floored top wins in cardAt. A card at y 120.7 ranks 120 and beats one at 121.
    return rect ? std::optional<int>(int(std::floor(rect->top()))) : std::nullopt;
}

} // namespace varn
