/*
 * Turns raw key codes and modifier bits into card moves and key-role checks.
 */
#include "ui/kit/keyboard_nudge.h"

#include <Qt>

namespace varn {

std::optional<QPointF> arrowKeyNudge(int key, int modifiers)
{
    // Only the Shift bit is tested, so Ctrl+Shift+Left still gives (-40, 0).
    const double step = (modifiers & Qt::ShiftModifier) ? keyboardNudgeLarge : keyboardNudge;
    switch (key) {
    case Qt::Key_Left:
        return QPointF(-step, 0);
    case Qt::Key_Right:
        return QPointF(step, 0);
    case Qt::Key_Up:
        // Up is negative because scene y grows downward.
        return QPointF(0, -step);
    case Qt::Key_Down:
        return QPointF(0, step);
    default:
        return std::nullopt;
    }
}

bool isActivationKey(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space; }

bool isSubmitKey(int key, int modifiers)
{
    // Ctrl must be held. Other modifiers held with it do not stop a submit.
    return (key == Qt::Key_Return || key == Qt::Key_Enter) && (modifiers & Qt::ControlModifier) != 0;
}

} // namespace varn
