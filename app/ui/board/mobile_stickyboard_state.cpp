#include "mobile_stickyboard_state.h"

#include <QLineF>
#include <QMouseEvent>
#include <QPointingDevice>
#include <QQmlEngine>
#include <QQuickWindow>

#include <algorithm>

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

void MobileStickyboardState::setNotes(const QVariantList& notes)
{
    if (notes == notes_)
        return;
    notes_ = notes;
    boardNotes_.clear();
    for (const QVariant& value : notes) {
        const QVariantMap fields = value.toMap();
        const QString id = fields.value(QStringLiteral("id")).toString();
        const std::optional<NoteStatus> status =
            enumNamed<NoteStatus>(fields.value(QStringLiteral("status")).toString());
        if (id.isEmpty() || !status)
            continue;
        boardNotes_.append(BoardNote{id, *status, fields});
    }
    emit notesChanged();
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

QVariantMap MobileStickyboardState::sectionNotes() const
{
    QVariantMap notes;
    for (const StickyboardLaneLook& lane : stickyboardLanes)
        notes.insert(enumNameText(lane.status), notesWithStatus(lane.status));
    return notes;
}

QVariantList MobileStickyboardState::notesWithStatus(NoteStatus status) const
{
    QVariantList list;
    for (const BoardNote& note : boardNotes_) {
        if (note.status == status)
            list.append(note.fields);
    }
    return list;
}

void MobileStickyboardState::registerCard(const QString& noteId, QQuickItem* card) { cards_.insert(noteId, card); }

void MobileStickyboardState::registerSection(const QString& status, QQuickItem* section)
{
    if (const std::optional<NoteStatus> known = enumNamed<NoteStatus>(status))
        sections_.at(static_cast<std::size_t>(stickyboardLaneOf(*known))) = section;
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
    const std::optional<BoardNote> note = noteById(result->noteId);
    if (note && result->section && *result->section != note->status)
        emit moveNoteRequested(note->id, enumNameText(*result->section));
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
    const std::optional<BoardNote> note = noteById(drag_.pressedNoteId());
    if (!note)
        return;
    floatingNote_ = note->fields;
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
    for (const BoardNote& note : boardNotes_) {
        const std::optional<QRectF> rect = globalRect(cards_.value(note.id));
        if (rect && containsHalfOpen(*rect, point))
            return note.id;
    }
    return std::nullopt;
}

std::optional<NoteStatus> MobileStickyboardState::sectionAt(QPointF point) const
{
    for (std::size_t lane = 0; lane < stickyboardLanes.size(); ++lane) {
        const std::optional<QRectF> rect = globalRect(sections_.at(lane));
        if (rect && containsHalfOpen(*rect, point))
            return stickyboardLanes.at(lane).status;
    }
    return std::nullopt;
}

std::optional<QRectF> MobileStickyboardState::globalRect(const QQuickItem* item)
{
    if (item == nullptr || item->window() == nullptr || !item->isVisible())
        return std::nullopt;
    return item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
}

std::optional<MobileStickyboardState::BoardNote> MobileStickyboardState::noteById(const QString& id) const
{
    const auto found =
        std::find_if(boardNotes_.begin(), boardNotes_.end(), [&id](const BoardNote& note) { return note.id == id; });
    if (found == boardNotes_.end())
        return std::nullopt;
    return *found;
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
    const double offset = list_->property("contentY").toDouble();
    const double maxOffset = list_->property("contentHeight").toDouble() - list_->height();
    if (const std::optional<double> next = autoScrolledOffset(offset, step, maxOffset))
        list_->setProperty("contentY", *next);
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
