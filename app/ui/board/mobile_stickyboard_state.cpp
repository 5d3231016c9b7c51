/*
 * Connects the long-press carry layer to the touch board's model and list. Notes are looked up
 * through the model, and sections are found by asking the QML list which row lies under a scene
 * point. A finished carry turns into a move request when it lands on another status. Taps are
 * forwarded as request signals unless the layer swallows them. The model is held through a
 * QPointer, so every lookup gives nothing once the model is gone.
 */
#include "ui/board/mobile_stickyboard_state.h"

namespace varn {

MobileStickyboardState::MobileStickyboardState(QQuickItem* parent)
    : MobileStickyboardState(std::make_unique<QtHoldTimer>(), parent)
{
}

MobileStickyboardState::MobileStickyboardState(std::unique_ptr<HoldTimer> holdTimer, QQuickItem* parent)
    : LongPressCarryLayer(std::move(holdTimer), parent)
{
}

void MobileStickyboardState::setModel(MobileStickyboardModel* model)
{
    // Setting the same model again emits nothing.
    if (model == model_)
        return;
    model_ = model;
    emit modelChanged();
}

MobileCardItem MobileStickyboardState::floatingNote() const
{
    // When nothing floats, or the floating note is no longer on the board, QML gets an empty item.
    const StickyNote* note = floating() ? noteById(floatingId()) : nullptr;
    return note ? mobileCardFields(*note) : MobileCardItem();
}

QString MobileStickyboardState::hint()
{
    // The hold time in the banner is the count of LongPressDragController::holdDuration in
    // milliseconds.
    return QStringLiteral("Hold a card for %1 ms, then carry it to a status. Tap steps to check them off.")
        .arg(LongPressDragController::holdDuration.count());
}

QStringList MobileStickyboardState::sections()
{
    QStringList statuses;
    for (const StickyboardLaneLook& lane : stickyboardLanes)
        statuses.append(enumNameText(lane.status));
    return statuses;
}

void MobileStickyboardState::tapCard(const QString& noteId)
{
    // A tap for which consumeIgnoredTap returns true is dropped without a signal. The same check
    // guards tapStep and tapArchive.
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
    // A name that is not a NoteStatus gives an empty string. sectionColor likewise gives an
    // invalid QColor.
    const std::optional<NoteStatus> known = enumNamed<NoteStatus>(status);
    return known ? QString::fromUtf8(stickyboardLaneLook(*known).name) : QString();
}

QColor MobileStickyboardState::sectionColor(const QString& status)
{
    const std::optional<NoteStatus> known = enumNamed<NoteStatus>(status);
    return known ? QColor::fromRgba(stickyboardLaneLook(*known).sectionColor) : QColor();
}

void MobileStickyboardState::carried(const LongPressDragResult& result)
{
    const StickyNote* note = noteById(result.itemId);
    const std::optional<NoteStatus> section = enumNamed<NoteStatus>(result.target);
    // No request is made for an unknown note, a target that is not a status, or a drop onto the
    // note's own status.
    if (note && section && *section != note->status) {
        // The move changes the rows the note lives in while the signal is still being delivered.
        const QString id = note->id;
        emit moveNoteRequested(id, enumNameText(*section));
    }
}

QString MobileStickyboardState::targetAt(QPointF point) const
{
    const std::optional<NoteStatus> section = sectionAt(point);
    return section ? enumNameText(*section) : QString();
}

std::optional<int> MobileStickyboardState::cardOrder(const QString& id) const
{
    return model_ ? model_->cardRow(id) : std::nullopt;
}

std::optional<NoteStatus> MobileStickyboardState::sectionAt(QPointF point) const
{
    // With no list, or a list not yet in a window, no section is found.
    if (!list() || list()->window() == nullptr)
        return std::nullopt;
    const auto* content = list()->property("contentItem").value<QQuickItem*>();
    if (content == nullptr)
        return std::nullopt;
    // Only the rows near the viewport exist; a finger is never far from it.
    const QPointF at = content->mapFromScene(point);
    QQuickItem* row = nullptr;
    // itemAt is called by name on the QML list, in content coordinates. A missing or hidden row
    // means no section.
    if (!QMetaObject::invokeMethod(list(), "itemAt", Q_RETURN_ARG(QQuickItem*, row), Q_ARG(qreal, at.x()),
                                   Q_ARG(qreal, at.y()))
        || row == nullptr || !row->isVisible())
        return std::nullopt;
    // The gap below a section's box belongs to its last row but not to the section.
    if (row->mapFromItem(content, at).y() >= row->property("boxHeight").toDouble())
        return std::nullopt;
    // The row's status property is parsed back into a NoteStatus, so an unknown name gives none.
    return enumNamed<NoteStatus>(row->property("status").toString());
}

const StickyNote* MobileStickyboardState::noteById(const QString& id) const
{
    // Like note, this returns a pointer into the model's rows that lasts until the model's next
    // update.
    return model_ ? model_->note(id) : nullptr;
}

} // namespace varn
