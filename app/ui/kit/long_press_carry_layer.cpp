#include "ui/kit/long_press_carry_layer.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlEngine>

#include <algorithm>
#include <utility>

namespace varn {
namespace {

// Left and top edges belong to the rectangle, right and bottom ones do not.
bool containsHalfOpen(const QRectF& rect, QPointF point)
{
    return point.x() >= rect.left() && point.x() < rect.right() && point.y() >= rect.top() && point.y() < rect.bottom();
}

bool isTouch(QEvent::Type type)
{
    return type == QEvent::TouchBegin || type == QEvent::TouchUpdate || type == QEvent::TouchEnd
           || type == QEvent::TouchCancel;
}

bool isMouse(QEvent::Type type)
{
    return type == QEvent::MouseButtonPress || type == QEvent::MouseMove || type == QEvent::MouseButtonRelease;
}

} // namespace

LongPressCarryLayer::LongPressCarryLayer(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent)
    : QQuickItem(parent), drag_(std::move(holdTimer))
{
    drag_.setParent(this);
    QQmlEngine::setObjectOwnership(&drag_, QQmlEngine::CppOwnership);
    drag_.setTargetLocator([this](QPointF point) { return targetAt(point); });
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);

    connect(&drag_, &LongPressDragController::changed, this, [this] {
        // The floating card belongs to a lifted gesture: whatever ends or
        // replaces the gesture takes it away.
        if (!drag_.lifted() && floatingId_)
            removeFloatingCard();
        emit dragStateChanged();
    });
    connect(&drag_, &LongPressDragController::moveCountChanged, this, &LongPressCarryLayer::floatingMoved);
}

LongPressCarryLayer::~LongPressCarryLayer()
{
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    // No notifications while going away.
    drag_.disconnect(this);
    drag_.clear();
}

void LongPressCarryLayer::setList(QQuickItem* list)
{
    if (list == list_)
        return;
    list_ = list;
    emit listChanged();
}

void LongPressCarryLayer::registerCard(const QString& id, QQuickItem* card)
{
    unregisterCard(card);
    cards_.insert(id, card);
}

void LongPressCarryLayer::unregisterCard(QQuickItem* card)
{
    // Gone items go too, so the list of cards stays as short as the list's rows.
    cards_.removeIf(
        [card](const decltype(cards_)::iterator& entry) { return entry.value().isNull() || entry.value() == card; });
}

bool LongPressCarryLayer::consumeIgnoredTap() { return std::exchange(ignoreNextTap_, false); }

void LongPressCarryLayer::pointerPressed(QPointF position, int pointer)
{
    ignoreNextTap_ = false;
    const std::optional<QString> id = cardAt(position);
    if (!id)
        return;
    const std::optional<QRectF> rect = globalRect(cards_.value(*id));
    if (!rect)
        return;
    drag_.arm(
        position, position - rect->topLeft(), [this] { beginFloatingCard(); }, pointer, *id, rect->size());
}

void LongPressCarryLayer::pointerMoved(QPointF position, int pointer)
{
    if (drag_.lifted()) {
        autoScroll(position);
        drag_.move(position, pointer);
        return;
    }
    // Only the pressing finger can turn the hold into a scroll; another
    // finger is always further than the slop from where the first came down.
    if (drag_.armed() && drag_.activePointer() == pointer) {
        if (QLineF(drag_.startPosition(), position).length() > carrySlop)
            drag_.clear();
        else
            drag_.move(position, pointer);
    }
}

void LongPressCarryLayer::pointerReleased(int pointer)
{
    if (drag_.activePointer() != pointer)
        return;
    const std::optional<LongPressDragResult> result = drag_.finish(pointer);
    removeFloatingCard();
    if (!result)
        return;
    ignoreNextTap_ = true;
    carried(*result);
}

void LongPressCarryLayer::pointerCancelled()
{
    drag_.clear();
    removeFloatingCard();
}

void LongPressCarryLayer::beginFloatingCard()
{
    if (!isVisible() || window() == nullptr || floatingId_ || !canCarry(drag_.pressedItemId()))
        return;
    floatingId_ = drag_.pressedItemId();
    emit floatingChanged();
    emit floatingMoved();
}

void LongPressCarryLayer::removeFloatingCard()
{
    if (!floatingId_)
        return;
    floatingId_.reset();
    emit floatingChanged();
}

std::optional<QString> LongPressCarryLayer::cardAt(QPointF point) const
{
    // Cards may overlap while they move: the first in the page's order is the one found.
    std::optional<std::pair<int, QString>> found;
    for (auto card = cards_.cbegin(); card != cards_.cend(); ++card) {
        const std::optional<QRectF> rect = globalRect(card.value());
        if (!rect || !containsHalfOpen(*rect, point))
            continue;
        const std::optional<int> order = cardOrder(card.key());
        if (order && (!found || *order < found->first))
            found = std::pair(*order, card.key());
    }
    if (!found)
        return std::nullopt;
    return found->second;
}

std::optional<QRectF> LongPressCarryLayer::globalRect(const QQuickItem* item)
{
    if (item == nullptr || item->window() == nullptr || !item->isVisible())
        return std::nullopt;
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

double LongPressCarryLayer::autoScrollStep(double y, double top, double bottom)
{
    if (y < top + autoScrollEdge)
        return -autoScrollStepSize;
    if (y > bottom - autoScrollEdge)
        return autoScrollStepSize;
    return 0;
}

std::optional<double> LongPressCarryLayer::autoScrolledOffset(double offset, double step, double maxOffset)
{
    if (step == 0)
        return std::nullopt;
    const double next = std::clamp(offset + step, 0.0, std::max(0.0, maxOffset));
    if (next == offset)
        return std::nullopt;
    return next;
}

void LongPressCarryLayer::autoScroll(QPointF position)
{
    const std::optional<QRectF> viewport = globalRect(list_);
    if (!viewport)
        return;
    const double step = autoScrollStep(position.y(), viewport->top(), viewport->bottom());
    // A list that estimates the height of rows it has not made may start its content above 0.
    const double origin = list_->property("originY").toDouble();
    const double offset = list_->property("contentY").toDouble() - origin;
    const double maxOffset = list_->property("contentHeight").toDouble() - list_->height();
    if (const std::optional<double> next = autoScrolledOffset(offset, step, maxOffset))
        list_->setProperty("contentY", origin + *next);
}

bool LongPressCarryLayer::childMouseEventFilter(QQuickItem*, QEvent* event)
{
    if (event->isPointerEvent())
        observe(static_cast<QPointerEvent*>(event), false);
    return false;
}

// Presses count where they reach the list (not through a dialog above it),
// so they come from the items' filter. Everything else comes from the window,
// before any item sees it: the gesture's pointer is followed even when the
// item that had grabbed it is gone (a card rebuilt under the finger), and a
// release is seen before the tap it may cause.
bool LongPressCarryLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->isPointerEvent())
        observe(static_cast<QPointerEvent*>(event), true);
    return QQuickItem::eventFilter(watched, event);
}

void LongPressCarryLayer::itemChange(ItemChange change, const ItemChangeData& data)
{
    if (change == ItemSceneChange) {
        if (watchedWindow_)
            watchedWindow_->removeEventFilter(this);
        watchedWindow_ = data.window;
        if (watchedWindow_)
            watchedWindow_->installEventFilter(this);
    }
    QQuickItem::itemChange(change, data);
}

void LongPressCarryLayer::observe(QPointerEvent* event, bool fromWindow)
{
    const QEvent::Type type = event->type();
    if (isMouse(type)) {
        // A mouse event made from a touch: the touch itself has been seen.
        if (event->pointingDevice() != nullptr
            && event->pointingDevice()->type() == QInputDevice::DeviceType::TouchScreen)
            return;
        // Only the primary button carries cards.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (type != QEvent::MouseMove && mouse->button() != Qt::LeftButton)
            return;
    } else if (!isTouch(type)) {
        return;
    }

    const bool pressing = std::any_of(event->points().begin(), event->points().end(), [](const QEventPoint& point) {
        return point.state() == QEventPoint::State::Pressed;
    });
    if (fromWindow == pressing)
        return;

    // The window has not yet put its own coordinates into the event's scene
    // positions; its local positions are scene positions.
    const auto positionOf = [fromWindow](const QEventPoint& point) {
        return fromWindow ? point.position() : point.scenePosition();
    };
    SeenEvent seen{type, event->timestamp(), {}};
    for (const QEventPoint& point : event->points())
        seen.points.append({point.id(), positionOf(point)});
    if (seen == lastSeen_)
        return;
    lastSeen_ = seen;

    if (type == QEvent::TouchCancel) {
        pointerCancelled();
        return;
    }
    for (const QEventPoint& point : event->points()) {
        switch (point.state()) {
        case QEventPoint::State::Pressed:
            pointerPressed(positionOf(point), point.id());
            break;
        case QEventPoint::State::Updated:
            pointerMoved(positionOf(point), point.id());
            break;
        case QEventPoint::State::Released:
            pointerReleased(point.id());
            break;
        default:
            break;
        }
    }
}

} // namespace varn
