/*
 * Runs one press-hold-carry gesture on the touch board. arm records the press and starts the hold
 * timer. When the timer fires, holdElapsed lifts the card, but only if the gesture it was started
 * for is still current. move tracks the pointer and, once the card is lifted, asks the section
 * locator which section is under it. finish turns the gesture into a result and clears it. The
 * timer is reached through the HoldTimer interface, with QtHoldTimer wrapping a single-shot
 * QTimer.
 */
#include "mobile_sticky_drag_controller.h"

namespace varn {

QtHoldTimer::QtHoldTimer()
{
    timer_.setSingleShot(true);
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

// Dropping the stored callback as well means a timeout that is already queued finds nothing to
// call.
void QtHoldTimer::cancel()
{
    timer_.stop();
    fired_ = nullptr;
}

void mediumHapticPulse() {}

MobileStickyDragController::MobileStickyDragController(QObject* parent)
    : MobileStickyDragController(std::make_unique<QtHoldTimer>(), parent)
{
}

MobileStickyDragController::MobileStickyDragController(std::unique_ptr<HoldTimer> timer, QObject* parent)
    : QObject(parent), timer_(std::move(timer))
{
}

// The pending callback captures this, so it is cancelled before the controller is destroyed.
MobileStickyDragController::~MobileStickyDragController() { timer_->cancel(); }

QString MobileStickyDragController::hoveredSectionName() const
{
    return hovered_ ? QString::fromLatin1(enumName(*hovered_)) : QString();
}

void MobileStickyDragController::arm(QPointF start, QPointF grabOffset, std::function<void()> liftAction, int pointer,
                                     const QString& noteId, QSizeF cardSize)
{
    // Cancelling and resetting first ends any earlier gesture, so its timer cannot lift the new
    // card. moveCount_ is kept so the counter only grows.
    timer_->cancel();
    reset();
    pointer_ = pointer;
    noteId_ = noteId;
    start_ = start;
    current_ = start;
    grabOffset_ = grabOffset;
    cardSize_ = cardSize;
    liftAction_ = std::move(liftAction);
    // The callback captures the pointer and note id, so holdElapsed can tell whether this press is
    // still the current gesture.
    timer_->start(holdDuration, [this, pointer, noteId] { holdElapsed(pointer, noteId); });
    emit changed();
}

void MobileStickyDragController::holdElapsed(int pointer, const QString& noteId)
{
    // A gesture cleared or taken over by another press keeps its own state.
    if (pointer_ != pointer || noteId_ != noteId)
        return;
    // The lifted state, the haptic pulse and the change signal all come before liftAction_, so the
    // action already sees a lifted controller.
    lifted_ = true;
    if (hapticPulse_)
        hapticPulse_();
    emit changed();
    if (liftAction_)
        liftAction_();
}

void MobileStickyDragController::move(QPointF position, int pointer)
{
    if (pointer_ != pointer)
        return;
    current_ = position;
    // Moves are counted even before the lift, so currentPosition follows the finger from the press
    // on.
    ++moveCount_;
    emit moveCountChanged();
    if (!lifted_)
        return;
    // The section is looked up only for a lifted card, and with no locator set it is always none.
    // changed is emitted only when the section differs from the last one, so moving within one
    // section fires only moveCountChanged.
    const std::optional<NoteStatus> section = sectionAt_ ? sectionAt_(position) : std::nullopt;
    if (section != hovered_) {
        hovered_ = section;
        emit changed();
    }
}

std::optional<MobileStickyDragResult> MobileStickyDragController::finish(int pointer)
{
    if (pointer_ != pointer)
        return std::nullopt;
    std::optional<MobileStickyDragResult> result;
    // A release before the hold time gives no result. A lifted release outside every section gives
    // a result whose section is empty.
    if (lifted_ && !noteId_.isEmpty())
        result = MobileStickyDragResult{noteId_, hovered_};
    clear();
    return result;
}

void MobileStickyDragController::clear()
{
    timer_->cancel();
    reset();
    emit changed();
}

// Clears the gesture's own state only. The locator, the haptic pulse and moveCount_ survive across
// gestures.
void MobileStickyDragController::reset()
{
    pointer_.reset();
    noteId_.clear();
    start_ = {};
    current_ = {};
    grabOffset_ = {};
    cardSize_ = QSizeF(0, 0);
    hovered_.reset();
    lifted_ = false;
    liftAction_ = nullptr;
}

} // namespace varn
