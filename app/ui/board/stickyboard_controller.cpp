/*
 * Runs the sticky board: it holds the notes, recomputes the layout and feeds the card model, and
 * turns pointer, key and menu input into note changes. Changes are never applied here.
 * requestNotes numbers each new list and emits notesChangeRequested, and notes_ changes only when
 * setNotes is called with the stored result. A press becomes a drag once it passes panSlop.
 * Relayout waits while a drag lasts, and releasing the drag either archives the note over the
 * basket or moves it to the drop place. Editor saves keep their change number so that
 * changeNotStored can reopen the editor when a save fails.
 */
#include "ui/board/stickyboard_controller.h"

#include "model/clock.h"
#include "model/model_operations.h"
#include "ui/board/sticky_clipboard_codec.h"
#include "ui/kit/sticky_note_actions.h"
#include "ui/kit/viewport.h"

#include <QClipboard>
#include <QColor>
#include <QGuiApplication>
#include <QKeySequence>
#include <QLineF>

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace varn {
namespace {

using MenuAction = StickyboardController::MenuAction;

// The note menu's entries, in the order of the actions; the first four have a
// shortcut on the desktop board, Control with a letter.
struct MenuEntry {
    MenuAction action;
    const char* label;
    // Qt::Key_unknown marks an entry with no keyboard shortcut; handleKey and shortcutHint both
    // skip such entries.
    Qt::Key shortcut;
};

// Entries must sit in MenuAction order, since menuEntry indexes this array by the action's numeric
// value; the static_assert below enforces that at compile time.
constexpr std::array<MenuEntry, 6> menuEntries{{
    {MenuAction::Duplicate, "Duplicate", Qt::Key_D},
    {MenuAction::Copy, "Copy", Qt::Key_C},
    {MenuAction::Cut, "Cut", Qt::Key_X},
    {MenuAction::Paste, "Paste", Qt::Key_V},
    {MenuAction::Edit, "Edit", Qt::Key_unknown},
    {MenuAction::Archive, "Archive", Qt::Key_unknown},
}};

// at() throws for a value outside the six entries instead of reading past the array.
const MenuEntry& menuEntry(MenuAction action) { return menuEntries.at(static_cast<std::size_t>(action)); }

constexpr bool entriesFollowTheActions()
{
    for (std::size_t i = 0; i < menuEntries.size(); ++i) {
        if (static_cast<std::size_t>(menuEntries.at(i).action) != i)
            return false;
    }
    return true;
}
static_assert(entriesFollowTheActions());

// Converts actions to plain ints for QML, keeping the order given.
QList<int> actionValues(std::initializer_list<MenuAction> actions)
{
    QList<int> values;
    for (const MenuAction action : actions)
        values.append(static_cast<int>(action));
    return values;
}

// updateDrag tilts the floating card by amplitude × sin(rate × updates). Example: after 2 updates,
// 0.022 × sin(1.64) ≈ 0.0219.
constexpr double swayAmplitude = 0.022;
constexpr double swayRate = 0.82;
// menuPosition keeps the menu's top at least this reserve above the window's bottom and menuMargin
// from its edges.
constexpr double menuTopReserve = 520;
constexpr double menuMargin = 8;

std::int64_t nowMicros() { return Clock::now().microsSinceEpoch(); }

} // namespace

StickyboardController::StickyboardController(PageHost& host, QObject* parent) : PageController(host, parent) {}

void StickyboardController::setNotes(const QList<StickyNote>& notes)
{
    // Most changes of the notebook (a journal entry, a setting) leave the notes
    // as they were: the board then has nothing to redo.
    if (notes == notes_)
        return;
    notes_ = notes;
    // The mobile row model is fed only after mobileRows has been asked for once; until then notes
    // skip it.
    if (mobileRowsShown_)
        mobileRows_.setNotes(notes_);
    emit notesChanged();
    relayout();
}

QList<StickyNote> StickyboardController::boardNoteList() const
{
    QList<StickyNote> board;
    for (const StickyNote& note : notes()) {
        if (!note.archived)
            board.append(note);
    }
    return board;
}

// Fills the row model the first time it is requested; from then on setNotes keeps it in step.
MobileStickyboardModel* StickyboardController::mobileRows()
{
    if (!mobileRowsShown_) {
        mobileRowsShown_ = true;
        mobileRows_.setNotes(notes_);
    }
    return &mobileRows_;
}

void StickyboardController::setAvailableWidth(double width)
{
    // Zero or negative widths are ignored, so a view that is not yet sized leaves the layout
    // untouched.
    if (width == availableWidth_ || width <= 0)
        return;
    availableWidth_ = width;
    relayout();
}

void StickyboardController::setViewport(const QRectF& viewport)
{
    // Only a real change reaches the card model and notifies QML.
    if (viewport == cards_.viewport())
        return;
    cards_.setViewport(viewport);
    emit viewportChanged();
}

// Pins the pressed note and the dragged note, without duplicates; an empty list unpins everything.
// Every change to press_ or drag_ is therefore followed by this call.
void StickyboardController::pinHeldCard()
{
    QStringList held;
    if (press_)
        held.append(press_->noteId);
    if (drag_ && !held.contains(drag_->noteId))
        held.append(drag_->noteId);
    cards_.setPinned(held);
}

QList<BoardLane> StickyboardController::lanes() const
{
    QList<BoardLane> list;
    for (int lane = 0; lane < stickyboardLaneCount; ++lane) {
        const StickyboardLaneLook& look = stickyboardLanes.at(lane);
        // laneCounts needs an entry for every lane; the helper text depends on whether the lane
        // has any notes.
        const int count = layout_.laneCounts.at(lane);
        list.append({.status = enumNameText(look.status),
                     .name = QString::fromUtf8(look.name),
                     .color = QColor::fromRgba(look.laneColor),
                     .count = count,
                     .helper = QString::fromUtf8(count > 0 ? look.helperWithNotes : look.helperEmpty),
                     .x = layout_.laneLeft(lane),
                     .width = layout_.laneWidth});
    }
    return list;
}

void StickyboardController::relayout()
{
    // A drag keeps the cards it started with; the board catches up when it ends.
    if (drag_ || (press_ && press_->dragging)) {
        layoutPending_ = true;
        return;
    }
    // Clearing the flag here means a relayout skipped during a drag runs once, when the drag ends.
    layoutPending_ = false;
    // With no width yet, nothing is laid out; setAvailableWidth calls again once a width arrives.
    if (availableWidth_ <= 0)
        return;
    layout_ = layoutStickyboard(notes(), availableWidth_);
    cards_.reset(notes(), layout_);
    emit layoutChanged();
}

int StickyboardController::requestNotes(QList<StickyNote> notes)
{
    // Each request gets the next number, which is later matched against changeNotStored to find
    // which request failed.
    const int change = ++changesRequested_;
    emit notesChangeRequested(notes, change);
    return change;
}

void StickyboardController::replaceNote(const QString& id, const StickyNote& note)
{
    requestNotes(replaceStickyNote(notes(), id, note));
}

void StickyboardController::setSelected(const QString& id)
{
    if (id == selectedNoteId_)
        return;
    selectedNoteId_ = id;
    emit selectionChanged();
}

void StickyboardController::setBasketHighlighted(bool highlighted)
{
    if (highlighted == basketHighlighted_)
        return;
    basketHighlighted_ = highlighted;
    emit basketHighlightChanged();
}

void StickyboardController::selectNote(const QString& id) { setSelected(id); }

// ---- Pointer and drag ----

void StickyboardController::pressNote(const QString& id, QPointF pointer, QPointF cardPosition, QSizeF cardSize)
{
    // A press starts out not dragging; movePointer decides whether it becomes a drag.
    press_ = Press{id, pointer, cardPosition, cardSize, false};
    pinHeldCard();
}

void StickyboardController::movePointer(QPointF pointer)
{
    if (!press_)
        return;
    if (!press_->dragging) {
        // Movement within panSlop of the press point keeps this a tap. The first move beyond it
        // starts the drag from the original press point, so the card does not jump by the slop.
        if (QLineF(press_->pointer, pointer).length() <= panSlop)
            return;
        press_->dragging = true;
        beginDrag(press_->noteId, press_->pointer, press_->cardPosition, press_->cardSize);
    }
    updateDrag(pointer);
}

void StickyboardController::releasePointer()
{
    if (!press_)
        return;
    // The press is copied and cleared before acting, so the card is unpinned before the drag
    // finishes or the editor opens.
    const Press press = *press_;
    press_.reset();
    pinHeldCard();
    if (press.dragging) {
        finishNoteDrag(press.noteId);
        return;
    }
    // A tap: select the note and open it.
    editNote(press.noteId);
}

void StickyboardController::cancelPointer()
{
    // Safe to call with no press; only a press that had become a drag cancels a drag.
    const bool dragging = press_ && press_->dragging;
    press_.reset();
    pinHeldCard();
    if (dragging)
        cancelDrag();
}

void StickyboardController::beginDrag(const QString& id, QPointF pointer, QPointF cardPosition, QSizeF cardSize)
{
    // The drag starts unmoved, outside the basket, with its current place at the card's own
    // position and no updates counted.
    drag_ = Drag{id, pointer, cardPosition, cardSize, false, cardPosition, 0, false};
    pinHeldCard();
    setSelected(id);
    // dragFrame_ is the floating card QML draws; it starts level, at the card's place.
    dragFrame_ = DragFrame{id, cardPosition, 0};
    emit dragNoteChanged();
    emit dragFrameChanged();
}

void StickyboardController::updateDrag(QPointF pointer)
{
    if (!drag_)
        return;
    const QPointF delta = pointer - drag_->startPointer;
    // A second threshold: nothing moves until the pointer is more than dragThreshold from the
    // drag's start. Once moved, every update counts.
    if (!drag_->moved && std::hypot(delta.x(), delta.y()) <= dragThreshold)
        return;
    drag_->moved = true;

    const QSizeF card = drag_->cardSize;
    // The raw place is the start position plus the pointer's offset; the layout's dragPlace
    // adjusts it before use.
    const QPointF position = layout_.dragPlace(drag_->startPosition + delta, card);
    drag_->current = position;
    ++drag_->updates;

    const bool overBasket = layout_.basketTakes(QRectF(position, card));
    // The basket highlight changes only when the card crosses into or out of the basket.
    if (overBasket != drag_->overBasket) {
        drag_->overBasket = overBasket;
        setBasketHighlighted(overBasket);
    }
    // The sway follows the update count, so the card rocks as it is moved rather than over time.
    dragFrame_ = DragFrame{drag_->noteId, position, swayAmplitude * std::sin(swayRate * drag_->updates)};
    emit dragFrameChanged();
}

void StickyboardController::finishNoteDrag(const QString& id)
{
    // A release without movement, or one whose note has gone, only clears the drag.
    const StickyNote* found = findStickyNote(notes(), id);
    if (found && drag_ && drag_->moved) {
        const StickyNote note = *found;
        // Read before clearDrag, which resets drag_.
        const QPointF position = drag_->current.value_or(drag_->startPosition);
        const QSizeF card = drag_->cardSize;

        clearDrag();
        // The final place decides the outcome. Inside the basket archives the note. Anywhere else,
        // dropPlace gives the lane status and position, and the note is also un-archived.
        if (layout_.basketTakes(QRectF(position, card))) {
            replaceNote(id, note.copyWith({.archived = true}));
            emit snackRequested(QStringLiteral("Moved to the archive basket."));
        } else {
            const StickyboardDrop drop = layout_.dropPlace(position, card);
            replaceNote(
                id, note.copyWith(
                        {.status = drop.status, .x = drop.position.x(), .y = drop.position.y(), .archived = false}));
        }
    } else {
        clearDrag();
    }
    // A layout deferred during the drag runs now, after the move has been requested.
    if (layoutPending_)
        relayout();
}

void StickyboardController::cancelDrag()
{
    clearDrag();
    if (layoutPending_)
        relayout();
}

void StickyboardController::clearDrag()
{
    drag_.reset();
    pinHeldCard();
    setBasketHighlighted(false);
    // Signals fire only when a drag frame existed.
    if (dragFrame_) {
        dragFrame_.reset();
        emit dragNoteChanged();
        emit dragFrameChanged();
    }
}

// ---- Keyboard ----

bool StickyboardController::handleKey(int key, int modifiers)
{
    // Shortcuts need Control and a selected note that still exists; otherwise the key is left for
    // others.
    if (!(modifiers & Qt::ControlModifier) || selectedNoteId_.isEmpty() || !findStickyNote(notes(), selectedNoteId_))
        return false;
    const auto entry = std::find_if(menuEntries.begin(), menuEntries.end(), [key](const MenuEntry& candidate) {
        // Entries with no shortcut never match, even when key itself is Qt::Key_unknown.
        return candidate.shortcut != Qt::Key_unknown && candidate.shortcut == key;
    });
    if (entry == menuEntries.end())
        return false;
    // Unlike the menu's, the keyboard's paste says when there is nothing to paste.
    if (entry->action == MenuAction::Paste)
        pasteNote();
    else
        chooseMenuAction(selectedNoteId_, entry->action);
    return true;
}

QList<int> StickyboardController::clipboardMenuActions()
{
    return actionValues({MenuAction::Duplicate, MenuAction::Copy, MenuAction::Cut, MenuAction::Paste});
}

QList<int> StickyboardController::noteMenuActions() { return actionValues({MenuAction::Edit, MenuAction::Archive}); }

QString StickyboardController::menuLabel(MenuAction action) { return QString::fromLatin1(menuEntry(action).label); }

// Example: Paste gives "paste".
QString StickyboardController::menuKey(MenuAction action) { return menuLabel(action).toLower(); }

QString StickyboardController::shortcutHint(MenuAction action)
{
    const Qt::Key shortcut = menuEntry(action).shortcut;
    if (shortcut == Qt::Key_unknown)
        return {};
    // NativeText gives the platform's own way of writing Control plus the letter.
    return QKeySequence(Qt::ControlModifier | shortcut).toString(QKeySequence::NativeText);
}

bool StickyboardController::handleNavigationKey(int key, int modifiers)
{
    // Arrows and Enter act only without Control, Alt or Meta; Shift is allowed.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        if (selectedNoteId_.isEmpty() || !findStickyNote(notes(), selectedNoteId_))
            return false;
        editNote(selectedNoteId_);
        return true;
    }
    const bool forward = key == Qt::Key_Down || key == Qt::Key_Right;
    const bool backward = key == Qt::Key_Up || key == Qt::Key_Left;
    // No keyboard moves while dragging or when nothing is drawn.
    if ((!forward && !backward) || layout_.cards.isEmpty() || drag_)
        return false;
    const auto drawn = std::find_if(layout_.cards.begin(), layout_.cards.end(), [&](const StickyboardCard& card) {
        return card.noteIndex < notes().size() && notes().at(card.noteIndex).id == selectedNoteId_;
    });
    const qsizetype count = layout_.cards.size();
    // If the selection is not drawn, forward picks the first card and backward the last. Otherwise
    // the selection steps one card in drawing order, clamped at both ends. Example: 5 cards with
    // index 4 selected, Right stays at 4.
    qsizetype next = forward ? 0 : count - 1;
    if (drawn != layout_.cards.end()) {
        const qsizetype current = drawn - layout_.cards.begin();
        next = std::clamp<qsizetype>(current + (forward ? 1 : -1), 0, count - 1);
    }
    const qsizetype noteIndex = layout_.cards.at(next).noteIndex;
    // Guards against a layout out of step with the notes.
    if (noteIndex >= notes().size())
        return false;
    setSelected(notes().at(noteIndex).id);
    return true;
}

// Gives an empty rectangle when the selected note is not drawn.
QRectF StickyboardController::selectedCardRect() const
{
    for (const StickyboardCard& card : layout_.cards) {
        if (card.noteIndex < notes().size() && notes().at(card.noteIndex).id == selectedNoteId_)
            return {card.position, QSizeF(layout_.cardWidth, card.height)};
    }
    return {};
}

// ---- Note actions ----

void StickyboardController::editNote(const QString& id)
{
    const StickyNote* note = findStickyNote(notes(), id);
    if (!note)
        return;
    setSelected(id);
    // The viewport width decides whether the narrow editor opens.
    openEditor(*note, isMobileWidth(viewportWidth_));
}

void StickyboardController::newNote() { openEditor(std::nullopt, isMobileWidth(viewportWidth_)); }

void StickyboardController::openEditor(const std::optional<StickyNote>& note, bool narrow)
{
    // Counting openings lets a late save failure reopen the editor only if no other opening came
    // since.
    ++editorOpenings_;
    editor_.open(note, narrow);
    emit editorRequested();
}

void StickyboardController::appendCopyOf(const StickyNote& source, const QString& message)
{
    QList<StickyNote> next = notes();
    // The copy gets the current time and the note count. The selection moves to the copy's id at
    // once, before the request is stored.
    const StickyNote copy = copyOfStickyNote(source, nowMicros(), next.size());
    next.append(copy);
    requestNotes(std::move(next));
    setSelected(copy.id);
    emit snackRequested(message);
}

void StickyboardController::duplicateNote(const QString& id)
{
    if (const StickyNote* note = findStickyNote(notes(), id))
        appendCopyOf(StickyNote(*note), QStringLiteral("Duplicated note."));
}

void StickyboardController::copyToClipboard(const StickyNote& note)
{
    QGuiApplication::clipboard()->setText(VarnV3ClipboardCodec::encode(note));
    // Remembered so that paste works without reading back and decoding the system clipboard.
    clipboardNote_ = note;
}

void StickyboardController::copyNote(const QString& id)
{
    const StickyNote* note = findStickyNote(notes(), id);
    if (!note)
        return;
    copyToClipboard(*note);
    emit snackRequested(QStringLiteral("Copied note to clipboard."));
}

void StickyboardController::cutNote(const QString& id)
{
    const StickyNote* note = findStickyNote(notes(), id);
    if (!note)
        return;
    copyToClipboard(*note);
    requestNotes(removeStickyNote(notes(), id));
    setSelected(QString());
    emit snackRequested(QStringLiteral("Cut note to clipboard."));
}

std::optional<StickyNote> StickyboardController::readNoteFromClipboard()
{
    // A remembered note wins, so later text on the system clipboard is not consulted. A failed
    // decode leaves nothing cached, so the clipboard is read again next time.
    if (clipboardNote_)
        return clipboardNote_;
    const QClipboard* clipboard = QGuiApplication::clipboard();
    const QString text = clipboard->text();
    if (text.isEmpty())
        return std::nullopt;
    clipboardNote_ = VarnV3ClipboardCodec::decode(text);
    return clipboardNote_;
}

void StickyboardController::pasteNote()
{
    const std::optional<StickyNote> note = readNoteFromClipboard();
    if (!note) {
        emit snackRequested(QStringLiteral("Paste is disabled: Varn has no copied note."));
        return;
    }
    appendCopyOf(*note, QStringLiteral("Pasted note onto the board."));
}

void StickyboardController::archiveNote(const QString& id)
{
    const StickyNote* note = findStickyNote(notes(), id);
    if (!note)
        return;
    replaceNote(id, note->copyWith({.archived = true}));
    emit snackRequested(QStringLiteral("Moved to the archive."));
}

void StickyboardController::clearDone()
{
    ClearDoneResult result = clearDoneNotes(notes());
    // A change is requested only when something was cleared, but the message shows either way.
    if (result.cleared > 0)
        requestNotes(std::move(result.notes));
    emit snackRequested(clearDoneMessage(result.cleared));
}

void StickyboardController::toggleStep(const QString& noteId, const QString& stepId)
{
    const StickyNote* note = findStickyNote(notes(), noteId);
    if (!note)
        return;
    // The steps are rebuilt with one step toggled, and the whole note is replaced.
    replaceNote(noteId, note->copyWith({.steps = toggleTaskStep(note->steps, stepId)}));
}

void StickyboardController::moveMobileNote(const QString& id, const QString& status)
{
    const StickyNote* note = findStickyNote(notes(), id);
    // status is a NoteStatus name; an unknown name, a missing note or the same status does
    // nothing.
    const std::optional<NoteStatus> target = enumNamed<NoteStatus>(status);
    if (!note || !target || note->status == *target)
        return;
    replaceNote(id, note->copyWith({.status = *target}));
}

void StickyboardController::openArchive() { emit pageRequested(Page::Archive); }

// ---- Menu ----

void StickyboardController::requestMenu(const QString& id, QPointF anchor)
{
    if (!findStickyNote(notes(), id))
        return;
    setSelected(id);
    // Reading the clipboard here may cache a decoded note for the paste that follows.
    const bool canPaste = readNoteFromClipboard().has_value();
    emit menuRequested(id, anchor, canPaste);
}

void StickyboardController::chooseMenuAction(const QString& id, MenuAction action)
{
    switch (action) {
    case MenuAction::Duplicate:
        duplicateNote(id);
        break;
    case MenuAction::Copy:
        copyNote(id);
        break;
    case MenuAction::Cut:
        cutNote(id);
        break;
    case MenuAction::Paste:
        // Unlike the keyboard, an empty clipboard here says nothing.
        if (const std::optional<StickyNote> note = readNoteFromClipboard())
            appendCopyOf(*note, QStringLiteral("Pasted note onto the board."));
        break;
    case MenuAction::Edit:
        editNote(id);
        break;
    case MenuAction::Archive:
        archiveNote(id);
        break;
    }
}

QPointF StickyboardController::menuPosition(QPointF anchor, QSizeF windowSize, QSizeF menuSize)
{
    // Example: window 1000×800 and menu 200 wide give rightmost 792 and lowest 280, so anchor
    // (900,500) lands at (792,280). std::max keeps each upper bound at or above menuMargin, as
    // std::clamp requires.
    const double rightmost = std::max(windowSize.width() - menuSize.width() - menuMargin, menuMargin);
    const double lowest = std::max(windowSize.height() - menuTopReserve, menuMargin);
    return {std::clamp(anchor.x(), menuMargin, rightmost), std::clamp(anchor.y(), menuMargin, lowest)};
}

// ---- Editor ----

bool StickyboardController::saveEditor()
{
    const std::optional<StickyNote>& original = editor_.original();
    const std::optional<StickyNote> result = saveTaskEditor(editor_.values(), original, nowMicros());
    // A null result requests nothing and returns false.
    if (!result)
        return false;
    if (!original) {
        // withNewNote places the new note; kept is read back from the list so it carries that
        // position.
        QList<StickyNote> next = withNewNote(*result);
        const StickyNote kept = next.last();
        requestEditorSave(std::move(next), kept);
        return true;
    }
    // The archived flag is the note's current one, not the one it had when the editor opened.
    if (const StickyNote* current = findStickyNote(notes(), original->id)) {
        // Steps taken from the editor, archived flag taken from the board.
        const StickyNote kept = result->copyWith({.archived = current->archived});
        requestEditorSave(replaceStickyNote(notes(), original->id, kept), kept);
        return true;
    }
    // The note was deleted while the editor was open (by a sync, say). The edit
    // is the user's work: it stays, as a note of its own.
    StickyNote kept = result->copyWith({.archived = false});
    // A fresh id from the current time keeps the edit from taking the removed note's id.
    kept.id = QString::number(nowMicros());
    QList<StickyNote> next = withNewNote(kept);
    kept = next.last();
    requestEditorSave(std::move(next), kept);
    emit snackRequested(QStringLiteral("This note was removed elsewhere, so your edit was saved as a new note."));
    return true;
}

void StickyboardController::requestEditorSave(QList<StickyNote> notes, const StickyNote& kept)
{
    // The change number, opening count and narrowness are stored so changeNotStored can match the
    // failure and reopen the same kind of editor.
    const bool narrow = editor_.narrow();
    const int openings = editorOpenings_;
    const int change = requestNotes(std::move(notes));
    editorSave_ = EditorSave{.change = change, .openings = openings, .narrow = narrow, .kept = kept};
}

void StickyboardController::changeNotStored(int change)
{
    // Only a failure of the pending editor save matters; any other change number is ignored.
    if (!editorSave_ || editorSave_->change != change)
        return;
    // exchange clears the pending save, so it is handled only once.
    const EditorSave save = *std::exchange(editorSave_, std::nullopt);
    // The note stays on the board as written; the editor comes back over it,
    // and saving again stores it.
    if (save.openings == editorOpenings_)
        openEditor(save.kept, save.narrow);
}

QList<StickyNote> StickyboardController::withNewNote(const StickyNote& note) const
{
    qsizetype sameStatus = 0;
    for (const StickyNote& other : notes())
        sameStatus += (!other.archived && other.status == note.status) ? 1 : 0;
    const QPointF position = newStickyNotePosition(note.status, sameStatus, layout_.width);
    QList<StickyNote> next = notes();
    next.append(note.copyWith({.x = position.x(), .y = position.y()}));
    return next;
}

void StickyboardController::archiveFromEditor()
{
    // Archives by the id the editor opened with; an editor for a new note has no original and does
    // nothing.
    if (const std::optional<StickyNote>& original = editor_.original())
        archiveNote(original->id);
}

} // namespace varn
