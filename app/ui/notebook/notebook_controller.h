#pragma once

#include "model/app_models.h"
#include "model/dates.h"
#include "ui/kit/page_controller.h"
#include "ui/notebook/notebook_note_dialog.h"
#include "ui/notebook/notebook_pages_model.h"

#include <QCoroTask>
#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

namespace varn {

// The Notes page's behaviour: the shown pages in stacking order for the
// desktop canvas and in list order for the narrow list, the canvas drag,
// the page dialog's hand-over, deleting and the narrow list's reorder.
// Every change is built from the snapshot as it is when it is applied; a
// page that is gone by then is reported, never silently dropped or re-added.
class NotebookController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(varn::NotebookPagesModel* pages READ pages CONSTANT)
    Q_PROPERTY(varn::NotebookPagesModel* mobilePages READ mobilePages CONSTANT)
    Q_PROPERTY(varn::NotebookNoteDialog* dialog READ dialog CONSTANT)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    Q_PROPERTY(QString draggingId READ draggingId NOTIFY dragChanged)
    Q_PROPERTY(double cardWidth READ cardWidth CONSTANT)
    Q_PROPERTY(double cardHeight READ cardHeight CONSTANT)
    Q_PROPERTY(QSizeF canvasSize READ canvasSize WRITE setCanvasSize NOTIFY canvasSizeChanged)

public:
    NotebookController(RuntimeDateProvider dates, PageHost& host, QObject* parent = nullptr);

    NotebookPagesModel* pages() { return &pages_; }
    NotebookPagesModel* mobilePages() { return &mobilePages_; }
    NotebookNoteDialog* dialog() { return &dialog_; }
    int count() const { return pages_.count(); }
    QString draggingId() const { return drag_ ? drag_->pageId : QString(); }
    bool dragMoved() const { return drag_ && drag_->moved; }
    std::optional<QPointF> dragPosition() const { return drag_ ? drag_->position : std::nullopt; }
    static double cardWidth();
    static double cardHeight();
    QSizeF canvasSize() const { return canvasSize_; }
    void setCanvasSize(QSizeF size);

    // A card's pointer, in screen coordinates: a press, moves, and a release
    // that writes the new place once the pointer went past the threshold, or
    // opens the page when it never did.
    Q_INVOKABLE void pressCard(const QString& id, QPointF pointer);
    Q_INVOKABLE void moveCardPointer(QPointF pointer);
    Q_INVOKABLE void releaseCard();
    Q_INVOKABLE void cancelCard();
    // The keyboard on a focused card: Enter or Space opens it; an arrow
    // moves it by a small step (a larger one with Shift), kept on the canvas.
    // False for keys that are not the card's.
    Q_INVOKABLE bool handleCardKey(const QString& id, int key, int modifiers);

    // Opens the page dialog on a new page, or on the page of `id`.
    Q_INVOKABLE void newPage(bool narrow);
    Q_INVOKABLE void openPage(const QString& id, bool narrow);
    // "Keep page": true when the page was handed over and the dialog may
    // close. Should its save fail, the dialog opens again on the page as kept,
    // with everything written, unless another page was opened meanwhile.
    Q_INVOKABLE bool keepPage();

    // "Delete" on a page: the deletion question is asked for, for the page of `id`.
    Q_INVOKABLE void askToDelete(const QString& id) { emit deletionRequested(id); }
    // The deletion question's text for the page of `id`.
    Q_INVOKABLE QString deletionText(const QString& id) const;
    // After the user confirmed: every page of `id` is removed.
    Q_INVOKABLE void deletePage(const QString& id);

    // The narrow list's drop of `draggedId` on `targetId`.
    Q_INVOKABLE void dropOnPage(const QString& draggedId, const QString& targetId);
    // Whether a preview accepts a dragged page: any page but itself.
    Q_INVOKABLE static bool acceptsDrop(const QString& draggedId, const QString& targetId);

signals:
    void countChanged();
    void dragChanged();
    void canvasSizeChanged();
    // The view shows the page dialog, set up in `dialog`.
    void pageDialogRequested();
    void deletionRequested(const QString& id);

private:
    struct Drag {
        QString pageId;
        QPointF start;
        QPointF origin;
        std::optional<QPointF> position;
        bool moved = false;
    };

    std::optional<NotebookNote> currentPage(const QString& id) const;
    void resetDrag();
    // Changes the pages of the snapshot as it is when the change is applied.
    using PagesChange = std::function<QList<NotebookNote>(QList<NotebookNote>)>;
    void followSnapshot() override;
    void replacePages(PagesChange change);
    QCoro::Task<void> storeKeptPage(PagesChange change, NotebookNote kept);
    void openDialog(const std::optional<NotebookNote>& page, bool narrow);

    RuntimeDateProvider dates_;
    NotebookPagesModel pages_;
    NotebookPagesModel mobilePages_;
    NotebookNoteDialog dialog_;
    QSizeF canvasSize_;
    std::optional<Drag> drag_;
    // Counts the dialog's openings, so a late failure never replaces a newer one.
    int dialogOpenings_ = 0;
};

} // namespace varn
