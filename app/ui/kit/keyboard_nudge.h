#pragma once

#include <QPointF>

#include <optional>

namespace varn {

// A card on a canvas moved from the keyboard: one arrow press moves it this far, with Shift further.
inline constexpr double keyboardNudge = 10;
inline constexpr double keyboardNudgeLarge = 40;

// The move an arrow key asks of a focused card; none for other keys.
std::optional<QPointF> arrowKeyNudge(int key, int modifiers);
// Enter, Return or Space: the keys that open or tap a focused card.
bool isActivationKey(int key);
// Ctrl+Enter (or Ctrl+Return) in a multi-line field: the form's main action, not a new line.
bool isSubmitKey(int key, int modifiers);

} // namespace varn
