#pragma once

#include "model/app_models.h"
#include "ui/board/board_lane.h"
#include "ui/board/mobile_stickyboard_model.h"
#include "ui/board/stickyboard_card_model.h"
#include "ui/board/stickyboard_layout.h"
#include "ui/board/task_editor.h"
#include "ui/kit/page.h"
#include "ui/kit/page_controller.h"

#include <QObject>
#include <QPointF>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace varn {

// The sticky board's behaviour: the desktop layout, the selection, the drag
// protocol, keyboard commands, the note actions with the clipboard, and the
// task editor's hand-over. It lives as long as the workspace, so the selection
// and the remembered clipboard note survive page switches. QML draws what it says.
// It shows the notes of the host's snapshot; the board never changes them
// itself but asks for every change, message and page switch through its signals,
// and hears back of a change that could not be stored.
class StickyboardController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The workspace owns the board.")
    // The touch board's rows; it follows the notes in place.
    Q_PROPERTY(varn::MobileStickyboardModel* mobileRows READ mobileRows CONSTANT)
    Q_PROPERTY(varn::StickyboardCardModel* cards READ cards CONSTANT)
    Q_PROPERTY(varn::TaskEditor* editor READ editor CONSTANT)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    // The window's logical width: the editor opens narrow below the mobile breakpoint.
    Q_PROPERTY(double viewportWidth MEMBER viewportWidth_ NOTIFY viewportWidthChanged)
    Q_PROPERTY(double boardWidth READ boardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double boardHeight READ boardHeight NOTIFY layoutChanged)
    Q_PROPERTY(double cardWidth READ cardWidth NOTIFY layoutChanged)
    Q_PROPERTY(double laneHeight READ laneHeight NOTIFY layoutChanged)
    Q_PROPERTY(QList<varn::BoardLane> lanes READ lanes NOTIFY layoutChanged)
    // The part of the board the scroll area shows: only its cards have items.
    Q_PROPERTY(QRectF viewport READ viewport WRITE setViewport NOTIFY viewportChanged)
    Q_PROPERTY(QString selectedNoteId READ selectedNoteId NOTIFY selectionChanged)
    Q_PROPERTY(QString dragNoteId READ dragNoteId NOTIFY dragNoteChanged)
    Q_PROPERTY(QPointF dragPosition READ dragPosition NOTIFY dragFrameChanged)
    Q_PROPERTY(double dragAngle READ dragAngle NOTIFY dragFrameChanged)
    Q_PROPERTY(bool basketHighlighted READ basketHighlighted NOTIFY basketHighlightChanged)
    // The dragged card is drawn this much larger, about its centre.
    Q_PROPERTY(double draggedScale READ draggedScale CONSTANT)
    // The note menu: the clipboard's actions, a divider, then the note's own.
    Q_PROPERTY(QList<int> clipboardMenuActions READ clipboardMenuActions CONSTANT)
    Q_PROPERTY(QList<int> noteMenuActions READ noteMenuActions CONSTANT)

public:
    // What the note menu offers, in the menu's order.
    enum class MenuAction { Duplicate, Copy, Cut, Paste, Edit, Archive };
    Q_ENUM(MenuAction)

    static constexpr double dragThreshold = 7;
    static constexpr double panSlop = 2;
    static constexpr double draggedScale() { return 1.045; }

    explicit StickyboardController(PageHost& host, QObject* parent = nullptr);

    // The notes to show. The board redoes nothing when they are the notes it already shows.
    void setNotes(const QList<StickyNote>& notes);
    const QList<StickyNote>& notes() const { return notes_; }

    QList<StickyNote> boardNoteList() const;
    // The touch board's rows, kept up to date from the first time that board asks for them.
    MobileStickyboardModel* mobileRows();
    StickyboardCardModel* cards() { return &cards_; }
    TaskEditor* editor() { return &editor_; }
    double availableWidth() const { return availableWidth_; }
    void setAvailableWidth(double width);
    double boardWidth() const { return layout_.width; }
    double boardHeight() const { return layout_.height; }
    double cardWidth() const { return layout_.cardWidth; }
    double laneHeight() const { return layout_.laneHeight; }
    QList<BoardLane> lanes() const;
    const StickyboardLayout& layout() const { return layout_; }
    QRectF viewport() const { return cards_.viewport(); }
    void setViewport(const QRectF& viewport);
    QString selectedNoteId() const { return selectedNoteId_; }
    QString dragNoteId() const { return dragFrame_ ? dragFrame_->noteId : QString(); }
    QPointF dragPosition() const { return dragFrame_ ? dragFrame_->position : QPointF(); }
    double dragAngle() const { return dragFrame_ ? dragFrame_->angle : 0; }
    bool basketHighlighted() const { return basketHighlighted_; }
    const std::optional<StickyNote>& clipboardNote() const { return clipboardNote_; }

    // The card's pointer, in board coordinates. A press that moves past the
    // pan slop becomes a drag; a release without one is a tap.
    Q_INVOKABLE void pressNote(const QString& id, QPointF pointer, QPointF cardPosition, QSizeF cardSize);
    Q_INVOKABLE void movePointer(QPointF pointer);
    Q_INVOKABLE void releasePointer();
    Q_INVOKABLE void cancelPointer();

    // The drag protocol itself.
    void beginDrag(const QString& id, QPointF pointer, QPointF cardPosition, QSizeF cardSize);
    void updateDrag(QPointF pointer);
    void finishNoteDrag(const QString& id);
    void cancelDrag();

    // Control+D/C/X/V on the selected note; true when the key was used.
    Q_INVOKABLE bool handleKey(int key, int modifiers);
    static QList<int> clipboardMenuActions();
    static QList<int> noteMenuActions();
    // What the menu calls an action ("Duplicate"), and its element key ("duplicate").
    Q_INVOKABLE static QString menuLabel(varn::StickyboardController::MenuAction action);
    Q_INVOKABLE static QString menuKey(varn::StickyboardController::MenuAction action);
    // How the menu names the shortcut of a menu action ("Ctrl+D"), empty for one without.
    Q_INVOKABLE static QString shortcutHint(varn::StickyboardController::MenuAction action);
    // Without a mouse: the arrow keys select the next or previous card in
    // drawing order and Enter opens the selected one; true when used.
    Q_INVOKABLE bool handleNavigationKey(int key, int modifiers);
    // Where the selected card is drawn (empty without one), to scroll it into view.
    Q_INVOKABLE QRectF selectedCardRect() const;

    Q_INVOKABLE void selectNote(const QString& id);
    Q_INVOKABLE void editNote(const QString& id);
    Q_INVOKABLE void newNote();
    Q_INVOKABLE void duplicateNote(const QString& id);
    Q_INVOKABLE void copyNote(const QString& id);
    Q_INVOKABLE void cutNote(const QString& id);
    Q_INVOKABLE void pasteNote();
    Q_INVOKABLE void archiveNote(const QString& id);
    Q_INVOKABLE void clearDone();
    Q_INVOKABLE void toggleStep(const QString& noteId, const QString& stepId);
    Q_INVOKABLE void moveMobileNote(const QString& id, const QString& status);
    Q_INVOKABLE void openArchive();

    // Reads the clipboard, then asks the page to open the note's menu.
    Q_INVOKABLE void requestMenu(const QString& id, QPointF anchor);
    Q_INVOKABLE void chooseMenuAction(const QString& id, varn::StickyboardController::MenuAction action);
    // Where the menu opens for an anchor in a window of `windowSize`.
    Q_INVOKABLE static QPointF menuPosition(QPointF anchor, QSizeF windowSize, QSizeF menuSize);

    // The editor's three ways out; false keeps the dialog open.
    Q_INVOKABLE bool saveEditor();
    // The owner could not store the change of that number. A task editor's
    // save opens the editor again with what was written, unless it was opened
    // again meanwhile.
    void changeNotStored(int change);
    Q_INVOKABLE void archiveFromEditor();
    // The editor's dialog has closed, whichever way: the board takes the keys again.
    Q_INVOKABLE void editorDismissed() { emit editorClosed(); }

    // The clipboard note remembered, or else read from the system clipboard.
    std::optional<StickyNote> readNoteFromClipboard();

signals:
    void notesChanged();
    void layoutChanged();
    void viewportWidthChanged();
    void viewportChanged();
    void selectionChanged();
    // Only at a drag's start and end, so resting cards never follow the frame.
    void dragNoteChanged();
    void dragFrameChanged();
    void basketHighlightChanged();
    void editorRequested();
    void editorClosed();
    void menuRequested(const QString& noteId, QPointF anchor, bool canPaste);
    // A change: the whole new list of notes, made from the notes the board was
    // last given, and its number for the owner's answer.
    void notesChangeRequested(const QList<varn::StickyNote>& notes, int change);
    void snackRequested(const QString& message);
    void pageRequested(varn::pages::Page page);

private:
    struct DragFrame {
        QString noteId;
        QPointF position;
        double angle = 0;
    };
    struct Drag {
        QString noteId;
        QPointF startPointer;
        QPointF startPosition;
        QSizeF cardSize;
        bool moved = false;
        std::optional<QPointF> current;
        int updates = 0;
        bool overBasket = false;
    };
    struct Press {
        QString noteId;
        QPointF pointer;
        QPointF cardPosition;
        QSizeF cardSize;
        bool dragging = false;
    };

    // The editor's save waiting for its outcome.
    struct EditorSave {
        int change = 0;
        int openings = 0;
        bool narrow = false;
        StickyNote kept;
    };

    // The notes of each new snapshot.
    void followSnapshot() override { setNotes(snapshot().notes); }
    void openEditor(const std::optional<StickyNote>& note, bool narrow);
    void replaceNote(const QString& id, const StickyNote& note);
    // Returns the change's number.
    int requestNotes(QList<StickyNote> notes);
    void requestEditorSave(QList<StickyNote> notes, const StickyNote& kept);
    void appendCopyOf(const StickyNote& source, const QString& message);
    // The notes with one the board has not had, placed as new notes are.
    QList<StickyNote> withNewNote(const StickyNote& note) const;
    void copyToClipboard(const StickyNote& note);
    void setSelected(const QString& id);
    void setBasketHighlighted(bool highlighted);
    void clearDrag();
    // The card under the pointer keeps its item while it is pressed or dragged.
    void pinHeldCard();
    void relayout();

    StickyboardCardModel cards_;
    MobileStickyboardModel mobileRows_;
    // Wide windows never show the touch board: its rows are not made until it is shown.
    bool mobileRowsShown_ = false;
    TaskEditor editor_;
    StickyboardLayout layout_;
    // The notes the board shows (shared with the snapshot, not copied).
    QList<StickyNote> notes_;
    double availableWidth_ = 0;
    double viewportWidth_ = 0;
    bool layoutPending_ = false;
    QString selectedNoteId_;
    std::optional<Press> press_;
    std::optional<Drag> drag_;
    std::optional<DragFrame> dragFrame_;
    bool basketHighlighted_ = false;
    std::optional<StickyNote> clipboardNote_;
    int changesRequested_ = 0;
    int editorOpenings_ = 0;
    std::optional<EditorSave> editorSave_;
};

} // namespace varn
