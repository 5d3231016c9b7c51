#include "mobile_stickyboard_state.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickWindow>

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

MobileStickyboardState::MobileStickyboardState(QQuickItem* parent)
    : MobileStickyboardState(std::make_unique<QtHoldTimer>(), parent)
{
}

MobileStickyboardState::MobileStickyboardState(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent)
    : QQuickItem(parent), drag_(std::move(holdTimer))
{
    drag_.setParent(this);
    QQmlEngine::setObjectOwnership(&drag_, QQmlEngine::CppOwnership);
    drag_.setSectionLocator([this](QPointF point) { return sectionAt(point); });
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::NoButton);
    setAcceptTouchEvents(false);

    connect(&drag_, &MobileStickyDragController::changed, this, [this] {
        // The floating card belongs to a lifted gesture: whatever ends or
        // replaces the gesture takes it away.
        if (!drag_.lifted() && floatingNote_)
            removeFloatingCard();
        emit dragStateChanged();
    });
    connect(&drag_, &MobileStickyDragController::moveCountChanged, this, &MobileStickyboardState::floatingMoved);
}

MobileStickyboardState::~MobileStickyboardState()
{
    if (watchedWindow_)
        watchedWindow_->removeEventFilter(this);
    // No notifications while going away.
    drag_.disconnect(this);
    drag_.clear();
}

void MobileStickyboardState::setModel(MobileStickyboardModel* model)
{
    if (model == model_)
        return;
    model_ = model;
    emit modelChanged();
}

void MobileStickyboardState::setList(QQuickItem* list)
{
    if (list == list_)
        return;
    list_ = list;
    emit listChanged();
}

QString MobileStickyboardState::activeDropSection() const
{
    return drag_.lifted() ? drag_.hoveredSectionName() : QString();
}

QString MobileStickyboardState::hint()
{
    return QStringLiteral("Hold a card for %1 ms, then carry it to a status. Tap steps to check them off.")
        .arg(MobileStickyDragController::holdDuration.count());
}

QStringList MobileStickyboardState::sections()
{
    QStringList statuses;
    for (const StickyboardLaneLook& lane : stickyboardLanes)
        statuses.append(enumNameText(lane.status));
    return statuses;
}

void MobileStickyboardState::registerCard(const QString& noteId, QQuickItem* card)
{
    unregisterCard(card);
    cards_.insert(noteId, card);
}

void MobileStickyboardState::unregisterCard(QQuickItem* card)
{
    // Gone items go too, so the list of cards stays as short as the list's rows.
    cards_.removeIf(
        [card](const decltype(cards_)::iterator& entry) { return entry.value().isNull() || entry.value() == card; });
}

bool MobileStickyboardState::consumeIgnoredTap() { return std::exchange(ignoreNextTap_, false); }

void MobileStickyboardState::tapCard(const QString& noteId)
{
    if (!consumeIgnoredTap())
        emit openNoteRequested(noteId);
}

void MobileStickyboardState::tapStep(const QString& noteId, const QString& stepId)
{
    if (!consumeIgnoredTap())
        emit toggleStepRequested(noteId, stepId);
}

void MobileStickyboardState::tapArchive(const QString& noteId)
{
    if (!consumeIgnoredTap())
        emit archiveNoteRequested(noteId);
}

QString MobileStickyboardState::sectionName(const QString& status)
{
    const std::optional<NoteStatus> known = enumNamed<NoteStatus>(status);
    return known ? QString::fromUtf8(stickyboardLaneLook(*known).name) : QString();
}

QColor MobileStickyboardState::sectionColor(const QString& status)
{
    const std::optional<NoteStatus> known = enumNamed<NoteStatus>(status);
    return known ? QColor::fromRgba(stickyboardLaneLook(*known).sectionColor) : QColor();
}

void MobileStickyboardState::pointerPressed(QPointF position, int pointer)
{
    ignoreNextTap_ = false;
    const std::optional<QString> noteId = cardAt(position);
    if (!noteId)
        return;
    const std::optional<QRectF> rect = globalRect(cards_.value(*noteId));
    if (!rect)
        return;
    drag_.arm(
        position, position - rect->topLeft(), [this] { beginFloatingCard(); }, pointer, *noteId, rect->size());
}

void MobileStickyboardState::pointerMoved(QPointF position, int pointer)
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

void MobileStickyboardState::pointerReleased(int pointer)
{
    if (drag_.activePointer() != pointer)
        return;
    const std::optional<MobileStickyDragResult> result = drag_.finish(pointer);
    removeFloatingCard();
    if (!result)
        return;
    ignoreNextTap_ = true;
    const StickyNote* note = noteById(result->noteId);
    if (note && result->section && *result->section != note->status) {
        // The move changes the rows the note lives in while the signal is still being delivered.
        const QString id = note->id;
        emit moveNoteRequested(id, enumNameText(*result->section));
    }
}

void MobileStickyboardState::pointerCancelled()
{
    drag_.clear();
    removeFloatingCard();
}

void MobileStickyboardState::beginFloatingCard()
{
    if (!isVisible() || window() == nullptr || floatingNote_)
        return;
    const StickyNote* note = noteById(drag_.pressedNoteId());
    if (!note)
        return;
    floatingNote_ = mobileCardFields(*note);
    emit floatingChanged();
    emit floatingMoved();
}

void MobileStickyboardState::removeFloatingCard()
{
    if (!floatingNote_)
        return;
    floatingNote_.reset();
    emit floatingChanged();
}

std::optional<QString> MobileStickyboardState::cardAt(QPointF point) const
{
    if (!model_)
        return std::nullopt;
    // Cards may overlap while they move: the first in reading order is the one found.
    std::optional<std::pair<int, QString>> found;
    for (auto card = cards_.cbegin(); card != cards_.cend(); ++card) {
        const std::optional<QRectF> rect = globalRect(card.value());
        if (!rect || !containsHalfOpen(*rect, point))
            continue;
        const std::optional<int> row = model_->cardRow(card.key());
        if (row && (!found || *row < found->first))
            found = std::pair(*row, card.key());
    }
    if (!found)
        return std::nullopt;
    return found->second;
}

std::optional<NoteStatus> MobileStickyboardState::sectionAt(QPointF point) const
{
    if (!list_ || list_->window() == nullptr)
        return std::nullopt;
    const auto* content = list_->property("contentItem").value<QQuickItem*>();
    if (content == nullptr)
        return std::nullopt;
    // Only the rows near the viewport exist; a finger is never far from it.
    const QPointF at = content->mapFromScene(point);
    QQuickItem* row = nullptr;
    if (!QMetaObject::invokeMethod(list_, "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(qreal, at.x()),
                                   Q_ARG(qreal, at.y()))
        || row == nullptr || !row->isVisible())
        return std::nullopt;
    // The gap below a section's box belongs to its last row but not to the section.
    if (row->mapFromItem(content, at).y() >= row->property("boxHeight").toDouble())
        return std::nullopt;
    return enumNamed<NoteStatus>(row->property("status").toString());
}

std::optional<QRectF> MobileStickyboardState::globalRect(const QQuickItem* item)
{
    if (item == nullptr || item->window() == nullptr || !item->isVisible())
        return std::nullopt;
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

const StickyNote* MobileStickyboardState::noteById(const QString& id) const
{
    return model_ ? model_->note(id) : nullptr;
}

double MobileStickyboardState::autoScrollStep(double y, double top, double bottom)
{
    if (y < top + autoScrollEdge)
        return -autoScrollStepSize;
    if (y > bottom - autoScrollEdge)
        return autoScrollStepSize;
    return 0;
}

std::optional<double> MobileStickyboardState::autoScrolledOffset(double offset, double step, double maxOffset)
{
    if (step == 0)
        return std::nullopt;
    const double next = std::clamp(offset + step, 0.0, std::max(0.0, maxOffset));
    if (next == offset)
        return std::nullopt;
    return next;
}

void MobileStickyboardState::autoScroll(QPointF position)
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

bool MobileStickyboardState::childMouseEventFilter(QQuickItem*, QEvent* event)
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
bool MobileStickyboardState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == watchedWindow_ && event->isPointerEvent())
        observe(static_cast<QPointerEvent*>(event), true);
    return QQuickItem::eventFilter(watched, event);
}

void MobileStickyboardState::itemChange(ItemChange change, const ItemChangeData& data)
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

void MobileStickyboardState::observe(QPointerEvent* event, bool fromWindow)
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
