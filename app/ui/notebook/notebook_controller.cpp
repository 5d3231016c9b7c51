/*
 * Turns the Notes page's pointer, key and dialog actions into changes to the notebook pages in the
 * shared snapshot. followSnapshot rebuilds the canvas model in stacking order and the list model
 * in list order. A drag lives in drag_ until it is released or cancelled, and pages_ shows the
 * dragged position in the meantime. Each write is a function of the pages, so the host applies it
 * to whatever snapshot is current then. Dialog openings are counted so that a failed save reopens
 * the dialog only if nothing else has opened it since.
 */
#include "ui/notebook/notebook_controller.h"

#include "model/model_operations.h"
#include "ui/kit/keyboard_nudge.h"
#include "ui/notebook/notebook_rules.h"

#include <QPointer>

namespace varn {
namespace {

const QString pageGoneWhileMoved = QStringLiteral("This page was removed meanwhile, so it was not moved.");
const QString pageGoneWhileEdited =
    QStringLiteral("This page was removed meanwhile. Press “Keep page” again to keep your version as a new page.");
const QString pageAlreadyRemoved = QStringLiteral("This page was already removed.");
const QString pageNotSaved = QStringLiteral("Could not save this page yet: it is open again with everything you "
                                            "wrote. Keep it again to try once more.");
const QString pageGoneWhileReordered = QStringLiteral("That page was removed meanwhile, so the order stays.");

} // namespace

NotebookController::NotebookController(RuntimeDateProvider dates, PageHost& host, QObject* parent)
    : PageController(host, parent), dates_(std::move(dates))
{
    // count mirrors the canvas model, so that model's change signal is forwarded as is.
    connect(&pages_, &NotebookPagesModel::countChanged, this, &NotebookController::countChanged);
}

double NotebookController::cardWidth() { return notebook::cardWidth; }

double NotebookController::cardHeight() { return notebook::cardHeight; }

void NotebookController::setCanvasSize(QSizeF size)
{
    if (size == canvasSize_)
        return;
    canvasSize_ = size;
    pages_.setCanvasSize(size);
    emit canvasSizeChanged();
}

void NotebookController::followSnapshot()
{
    QList<NotebookNote> shown = notebook::shownPages(snapshot().notebookNotes);
    // One filtered list, copied before sorting, so both models hold the same pages, each in its
    // own order.
    QList<NotebookNote> listed = shown;
    notebook::sortForStacking(shown);
    notebook::sortForMobileList(listed);
    pages_.setPages(shown);
    mobilePages_.setPages(listed);
}

std::optional<NotebookNote> NotebookController::currentPage(const QString& id) const
{
    for (const NotebookNote& page : snapshot().notebookNotes) {
        if (page.id == id)
            return page;
    }
    return std::nullopt;
}

void NotebookController::pressCard(const QString& id, QPointF pointer)
{
    const std::optional<NotebookNote> page = currentPage(id);
    if (!page)
        return;
    const QPointF stored(page->x, page->y);
    // The drag starts from the stored place, and position holds that place until the pointer
    // passes the threshold.
    drag_ = Drag{.pageId = id, .start = pointer, .origin = stored, .position = stored, .moved = false};
    emit dragChanged();
}

void NotebookController::moveCardPointer(QPointF pointer)
{
    if (!drag_)
        return;
    const QPointF delta = pointer - drag_->start;
    // Below the threshold nothing moves, so a small jitter during a click still opens the page on
    // release.
    if (!drag_->moved) {
        if (!notebook::movedPastThreshold(delta))
            return;
        drag_->moved = true;
        emit dragChanged();
    }
    // The pointer's offset is added to the stored origin, and the result goes through the same
    // placement the card is drawn with.
    drag_->position = notebook::drawnCardPosition(drag_->origin + delta, canvasSize_);
    pages_.setDragged(drag_->pageId, *drag_->position);
}

void NotebookController::releaseCard()
{
    if (!drag_)
        return;
    // Copied first, because resetDrag clears drag_ and the model's dragged place.
    const Drag drag = *drag_;
    resetDrag();
    if (!drag.moved) {
        openPage(drag.pageId, false);
        return;
    }
    if (!drag.position)
        return;
    // Checked before writing, so a removed page is reported to the user.
    if (!currentPage(drag.pageId)) {
        host().snack(pageGoneWhileMoved);
        return;
    }
    replacePages([id = drag.pageId, to = *drag.position](QList<NotebookNote> pages) {
        return moveNotebookNote(pages, id, to.x(), to.y());
    });
}

void NotebookController::cancelCard() { resetDrag(); }

bool NotebookController::handleCardKey(const QString& id, int key, int modifiers)
{
    // Shift is allowed because it selects the larger step; other modifiers, or a drag under way,
    // leave the key unhandled.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier) || drag_)
        return false;
    if (isActivationKey(key)) {
        openPage(id, false);
        return true;
    }
    const std::optional<QPointF> delta = arrowKeyNudge(key, modifiers);
    if (!delta)
        return false;
    const std::optional<NotebookNote> page = currentPage(id);
    if (!page) {
        host().snack(pageGoneWhileMoved);
        return true;
    }
    // From where the card is drawn, as a drag starts from what the user sees.
    const QPointF drawn = notebook::drawnCardPosition(QPointF(page->x, page->y), canvasSize_);
    // The nudge is added to the drawn place, and the result goes through the same placement again.
    const QPointF moved = notebook::drawnCardPosition(drawn + *delta, canvasSize_);
    // No write is sent when the placed result equals the stored place.
    if (moved != QPointF(page->x, page->y))
        replacePages(
            [id, moved](QList<NotebookNote> pages) { return moveNotebookNote(pages, id, moved.x(), moved.y()); });
    return true;
}

void NotebookController::resetDrag()
{
    if (!drag_)
        return;
    drag_.reset();
    pages_.clearDragged();
    emit dragChanged();
}

void NotebookController::newPage(bool narrow) { openDialog(std::nullopt, narrow); }

void NotebookController::openDialog(const std::optional<NotebookNote>& page, bool narrow)
{
    // Bumped on every opening, new or existing, so storeKeptPage can tell whether its dialog was
    // replaced.
    ++dialogOpenings_;
    dialog_.open(page, dates_.now(), narrow);
    emit pageDialogRequested();
}

void NotebookController::openPage(const QString& id, bool narrow)
{
    const std::optional<NotebookNote> page = currentPage(id);
    if (!page) {
        host().snack(pageAlreadyRemoved);
        return;
    }
    openDialog(page, narrow);
}

bool NotebookController::keepPage()
{
    // The current time in microseconds matters only for a new page, where it becomes part of the
    // id.
    NotebookNote finished = dialog_.finishedPage(dates_.now().microsSinceEpoch());
    if (!dialog_.editing()) {
        // Where it is seen: the cards already there stay as they are.
        const QPointF place = notebook::newPagePosition(notebook::shownPages(snapshot().notebookNotes), canvasSize_);
        finished.x = place.x();
        finished.y = place.y();
        storeKeptPage(
            [finished](QList<NotebookNote> pages) {
                pages.append(finished);
                return pages;
            },
            finished);
        return true;
    }
    // Laid over the page as it is now: sync may have changed it meanwhile.
    const std::optional<NotebookNote> current = currentPage(finished.id);
    if (!current) {
        // Not re-added behind the user's back: the dialog stays open with
        // everything written, and a second "Keep page" makes it a new page.
        dialog_.becomeNewPage();
        host().snack(pageGoneWhileEdited);
        return false;
    }
    storeKeptPage(
        [finished](QList<NotebookNote> pages) {
            for (NotebookNote& page : pages) {
                if (page.id == finished.id)
                    page = editedNotebookPage(page, finished);
            }
            return pages;
        },
        editedNotebookPage(*current, finished));
    return true;
}

QCoro::Task<void> NotebookController::storeKeptPage(PagesChange change, NotebookNote kept)
{
    // The coroutine resumes after the host's save, when the controller may already be gone; the
    // guarded pointer detects that.
    const QPointer<NotebookController> self(this);
    const int openings = dialogOpenings_;
    const bool narrow = dialog_.narrow();
    QCoro::Task<bool> storedTask = host().persist([change = std::move(change)](AppData next) {
        next.notebookNotes = change(std::move(next.notebookNotes));
        return next;
    });
    const bool stored = co_await storedTask;
    // After a successful save, or once the controller is gone, nothing more happens.
    if (!self || stored)
        co_return;
    // The dialog reopens with the kept page and its former width only if no other opening happened
    // during the save.
    if (openings == dialogOpenings_)
        openDialog(kept, narrow);
    host().snack(pageNotSaved);
}

QString NotebookController::deletionText(const QString& id) const
{
    const std::optional<NotebookNote> page = currentPage(id);
    // An empty text when the page is gone.
    return page ? notebook::deletionText(page->title) : QString();
}

void NotebookController::deletePage(const QString& id)
{
    if (!currentPage(id)) {
        host().snack(pageAlreadyRemoved);
        return;
    }
    replacePages([id](QList<NotebookNote> pages) {
        pages.removeIf([&id](const NotebookNote& page) { return page.id == id; });
        return pages;
    });
}

void NotebookController::dropOnPage(const QString& draggedId, const QString& targetId)
{
    if (draggedId == targetId)
        return;
    // The list as shown now, which follows every snapshot.
    const QStringList shown = mobilePages_.ids();
    if (!shown.contains(draggedId) || !shown.contains(targetId)) {
        host().snack(pageGoneWhileReordered);
        return;
    }
    // A dry run on the current snapshot: when the drop would change nothing, no update is sent.
    if (!notebook::reorderedByDrop(snapshot().notebookNotes, shown, draggedId, targetId))
        return;
    replacePages([shown, draggedId, targetId](QList<NotebookNote> pages) {
        std::optional<QList<NotebookNote>> reordered = notebook::reorderedByDrop(pages, shown, draggedId, targetId);
        // If the pages changed before the update applies and the drop no longer works, they are
        // returned unchanged.
        return reordered ? std::move(*reordered) : pages;
    });
}

bool NotebookController::acceptsDrop(const QString& draggedId, const QString& targetId)
{
    // Static, as it only compares ids; an empty dragged id is refused.
    return !draggedId.isEmpty() && draggedId != targetId;
}

void NotebookController::replacePages(PagesChange change)
{
    // Unlike storeKeptPage, this does not wait for or check the update's result.
    host().update([change = std::move(change)](AppData next) {
        next.notebookNotes = change(std::move(next.notebookNotes));
        return next;
    });
}

} // namespace varn
