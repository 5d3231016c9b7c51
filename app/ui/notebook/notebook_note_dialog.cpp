/*
 * Holds the page dialog's editing state and turns it into a notebook page. open copies a page's
 * fields, or empty ones, into the dialog and resets the emoji-and-paper chooser. Strokes are built
 * point by point in activeStroke_ and moved into doodles_ when finished. finishedPage passes the
 * values and the opening time to finishedNotebookPage. editedNotebookPage lays an edit over the
 * page as it is stored now.
 */
#include "ui/notebook/notebook_note_dialog.h"

#include "ui/kit/journal_moods.h"
#include "ui/notebook/notebook_rules.h"

namespace varn {

const EmojiPaperChooser::Offer& NotebookNoteDialog::pageMarks()
{
    // Built once on first use, from the first pageMarkCount picker emoji and four papers, the
    // default one first; the emoji choice is not optional.
    static const EmojiPaperChooser::Offer offer{
        .emoji = JournalMoods::pickerEmoji().mid(0, pageMarkCount),
        .papers = {notebook::defaultPaper, 0xFFFFE8A8, 0xFFFFD9D0, 0xFFD8E8F3},
        .look = EmojiPaperChooser::Look::Marks,
        .emojiOptional = false,
    };
    return offer;
}

NotebookNote finishedNotebookPage(const std::optional<NotebookNote>& original, const NotebookPageValues& values,
                                  const Instant& now, std::int64_t idMicros)
{
    const QString body = values.body.trimmed();
    // Example: an empty title with the body "\n  Groceries\nmilk" gives the body "Groceries\nmilk"
    // and the title "Groceries".
    const QString firstLine = body.section(QLatin1Char('\n'), 0, 0).trimmed();
    QString title = values.title.trimmed();
    if (title.isEmpty())
        title = firstLine.isEmpty() ? QStringLiteral("Untitled page") : firstLine;
    NotebookNote page;
    // A new page's id is "notebook-" followed by idMicros, so 1234 gives "notebook-1234"; an edit
    // keeps its id, place, archived flag and creation time.
    page.id = original ? original->id : QStringLiteral("notebook-") + QString::number(idMicros);
    page.title = title;
    page.body = body;
    page.emoji = values.emoji;
    page.x = original ? original->x : 24;
    page.y = original ? original->y : 24;
    page.paperColor = values.paperColor;
    page.archived = original ? original->archived : false;
    page.doodles = values.doodles;
    // finishedPage passes the dialog's opening time as `now`, so a new page's created and updated
    // times are both that moment.
    page.createdAt = original ? original->createdAt : now;
    page.updatedAt = now;
    return page;
}

NotebookNote editedNotebookPage(const NotebookNote& current, const NotebookNote& finished)
{
    // Only the fields the dialog edits are taken from it; the id, place, archived state and
    // creation time come from the current page.
    return current.copyWith({
        .title = finished.title,
        .body = finished.body,
        .emoji = finished.emoji,
        .paperColor = finished.paperColor,
        .doodles = finished.doodles,
        .updatedAt = finished.updatedAt,
    });
}

void NotebookNoteDialog::open(const std::optional<NotebookNote>& page, const Instant& now, bool narrow)
{
    original_ = page;
    openedAt_ = now;
    narrow_ = narrow;
    const NotebookPageValues start = page ? NotebookPageValues{.title = page->title,
                                                               .body = page->body,
                                                               .emoji = page->emoji,
                                                               .paperColor = page->paperColor,
                                                               .doodles = page->doodles}
                                          : NotebookPageValues{};
    title_ = start.title;
    body_ = start.body;
    doodles_ = start.doodles;
    chooser_.reset(start.emoji, start.paperColor);
    activeStroke_.clear();
    emit opened();
    // doodlesReset makes a bound canvas rebuild its cached image from the new strokes.
    emit doodlesReset();
}

void NotebookNoteDialog::becomeNewPage()
{
    // Only the original is dropped and the written values stay, so the next finishedPage builds a
    // new page with a fresh id and the default place.
    original_.reset();
    emit opened();
}

NotebookPageValues NotebookNoteDialog::values() const
{
    return {.title = title_,
            .body = body_,
            .emoji = chooser_.emojiText(),
            .paperColor = chooser_.paper(),
            .doodles = doodles_};
}

NotebookNote NotebookNoteDialog::finishedPage(std::int64_t idMicros) const
{
    return finishedNotebookPage(original_, values(), openedAt_, idMicros);
}

QString NotebookNoteDialog::heading() const
{
    return editing() ? QStringLiteral("Edit notebook page") : QStringLiteral("New notebook page");
}

QColor NotebookNoteDialog::inkColor() { return notebook::paperColor(notebook::ink); }

void NotebookNoteDialog::clearDoodles()
{
    doodles_.clear();
    activeStroke_.clear();
    emit doodlesReset();
}

void NotebookNoteDialog::beginStroke(QPointF point)
{
    activeStroke_.clear();
    activeStroke_.append(DoodlePoint{point.x(), point.y()});
}

void NotebookNoteDialog::extendStroke(QPointF point) { activeStroke_.append(DoodlePoint{point.x(), point.y()}); }

bool NotebookNoteDialog::finishStroke()
{
    // A stroke needs at least two points to be kept; otherwise it is discarded and false is
    // returned.
    const bool kept = activeStroke_.size() >= 2;
    if (kept) {
        doodles_.append(
            DoodleStroke{.points = std::move(activeStroke_), .color = notebook::ink, .width = notebook::doodleWidth});
    }
    // Cleared in both cases, so the next stroke starts empty.
    activeStroke_ = {};
    return kept;
}

} // namespace varn
