/*
 * Tracks a single press-and-carry gesture, with a replaceable one-shot timer deciding when a hold
 * lifts. arm records the gesture and starts the timer. holdElapsed lifts it. move follows the
 * pointer. finish or clear end it. Each call that takes a pointer ignores any pointer other than
 * the armed one.
 */
#include "ui/kit/long_press_drag_controller.h"

namespace varn {

QtHoldTimer::QtHoldTimer()
{
    timer_.setSingleShot(true);
    // The timer is single-shot, so each start gives at most one callback.
    QObject::connect(&timer_, &QTimer::timeout, [this] {
        // The callback may start the timer again; call a copy.
        const auto fired = std::exchange(fired_, nullptr);
        if (fired)
            fired();
    });
}

void QtHoldTimer::start(std::chrono::milliseconds delay, std::function<void()> fired)
{
    fired_ = std::move(fired);
    timer_.start(delay);
}

void QtHoldTimer::cancel()
{
    timer_.stop();
    fired_ = nullptr;
}

void mediumHapticPulse() {}

LongPressDragController::LongPressDragController(QObject* parent)
    : LongPressDragController(std::make_unique<QtHoldTimer>(), parent)
{
}

LongPressDragController::LongPressDragController(std::unique_ptr<HoldTimer> timer, QObject* parent)
    : QObject(parent), timer_(std::move(timer))
{
}

// Cancelling here keeps the pending callback, which captures this, from running after destruction.
LongPressDragController::~LongPressDragController() { timer_->cancel(); }

void LongPressDragController::arm(QPointF start, QPointF grabOffset, std::function<void()> liftAction, int pointer,
                                  const QString& itemId, QSizeF cardSize)
{
    // Arming while a gesture exists replaces it: the old timer cannot fire and every old field is
    // dropped.
    timer_->cancel();
    reset();
    pointer_ = pointer;
    itemId_ = itemId;
    start_ = start;
    current_ = start;
    grabOffset_ = grabOffset;
    cardSize_ = cardSize;
    liftAction_ = std::move(liftAction);
    // The pointer and id are captured so holdElapsed can tell whether this is still the same
    // gesture.
    timer_->start(holdDuration, [this, pointer, itemId] { holdElapsed(pointer, itemId); });
    emit changed();
}

void LongPressDragController::holdElapsed(int pointer, const QString& itemId)
{
    // A gesture cleared or taken over by another press keeps its own state.
    if (pointer_ != pointer || itemId_ != itemId)
        return;
    lifted_ = true;
    if (hapticPulse_)
        hapticPulse_();
    emit changed();
    // liftAction runs after changed, so its code already sees lifted as true.
    if (liftAction_)
        liftAction_();
}

void LongPressDragController::move(QPointF position, int pointer)
{
    if (pointer_ != pointer)
        return;
    current_ = position;
    // Moves are counted before the lift too, so an unlifted press still updates currentPosition.
    ++moveCount_;
    emit moveCountChanged();
    if (!lifted_)
        return;
    // Without a locator, a lifted item always hovers "".
    QString target = targetAt_ ? targetAt_(position) : QString();
    if (target != hovered_) {
        hovered_ = std::move(target);
        emit changed();
    }
}

std::optional<LongPressDragResult> LongPressDragController::finish(int pointer)
{
    if (pointer_ != pointer)
        return std::nullopt;
    std::optional<LongPressDragResult> result;
    // An unlifted release gives no result but still clears the gesture.
    if (lifted_ && !itemId_.isEmpty())
        result = LongPressDragResult{itemId_, hovered_};
    clear();
    return result;
}

void LongPressDragController::clear()
{
    timer_->cancel();
    reset();
    emit changed();
}

// reset neither cancels the timer nor emits anything, and it leaves moveCount_ alone. Callers add
// those steps themselves.
void LongPressDragController::reset()
{
    pointer_.reset();
    itemId_.clear();
    start_ = {};
    current_ = {};
    grabOffset_ = {};
    cardSize_ = QSizeF(0, 0);
    hovered_.clear();
    lifted_ = false;
    liftAction_ = nullptr;
}

} // namespace varn
