#include "notebook_note_dialog.h"

#include "journal_moods.h"
#include "notebook_rules.h"

namespace varn {

const QList<Argb> NotebookNoteDialog::paperPalette = {0xFFFFF8ED, 0xFFFFE8A8, 0xFFFFD9D0, 0xFFD8E8F3};

NotebookNote finishedNotebookPage(const std::optional<NotebookNote>& original, const NotebookPageValues& values,
                                  const Instant& now, std::int64_t idMicros)
{
    const QString body = values.body.trimmed();
    const QString firstLine = body.section(QLatin1Char('\n'), 0, 0).trimmed();
    QString title = values.title.trimmed();
    if (title.isEmpty())
        title = firstLine.isEmpty() ? QStringLiteral("Untitled page") : firstLine;
    NotebookNote page;
    page.id = original ? original->id : QStringLiteral("notebook-") + QString::number(idMicros);
    page.title = title;
    page.body = body;
    page.emoji = values.emoji;
    page.x = original ? original->x : 24;
    page.y = original ? original->y : 24;
    page.paperColor = values.paperColor;
    page.archived = original ? original->archived : false;
    page.doodles = values.doodles;
    page.createdAt = original ? original->createdAt : now;
    page.updatedAt = now;
    return page;
}

NotebookNote editedNotebookPage(const NotebookNote& current, const NotebookNote& finished)
{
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
    values_ = NotebookPageValues{};
    if (page) {
        values_.title = page->title;
        values_.body = page->body;
        values_.emoji = page->emoji;
        values_.paperColor = page->paperColor;
        values_.doodles = page->doodles;
    }
    activeStroke_.clear();
    emit opened();
    emit emojiChanged();
    emit paperColorChanged();
    emit doodlesReset();
}

void NotebookNoteDialog::becomeNewPage()
{
    original_.reset();
    emit opened();
}

NotebookNote NotebookNoteDialog::finishedPage(std::int64_t idMicros) const
{
    return finishedNotebookPage(original_, values_, openedAt_, idMicros);
}

QString NotebookNoteDialog::heading() const
{
    return editing() ? QStringLiteral("Edit notebook page") : QStringLiteral("New notebook page");
}

QColor NotebookNoteDialog::inkColor() { return notebook::paperColor(notebook::ink); }

QStringList NotebookNoteDialog::emojiChoices() { return JournalMoods::pickerEmoji().mid(0, pageMarkCount); }

QList<NotebookPaperChoice> NotebookNoteDialog::paperChoices()
{
    QList<NotebookPaperChoice> choices;
    for (const Argb value : paperPalette)
        choices.append({.value = QString::number(value), .color = notebook::paperColor(value)});
    return choices;
}

void NotebookNoteDialog::chooseEmoji(const QString& emoji)
{
    if (emoji == values_.emoji)
        return;
    values_.emoji = emoji;
    emit emojiChanged();
}

void NotebookNoteDialog::choosePaper(const QString& value)
{
    bool ok = false;
    const Argb argb = value.toUInt(&ok);
    if (!ok || !paperPalette.contains(argb) || argb == values_.paperColor)
        return;
    values_.paperColor = argb;
    emit paperColorChanged();
}

void NotebookNoteDialog::clearDoodles()
{
    values_.doodles.clear();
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
    const bool kept = activeStroke_.size() >= 2;
    if (kept) {
        values_.doodles.append(
            DoodleStroke{.points = std::move(activeStroke_), .color = notebook::ink, .width = notebook::doodleWidth});
    }
    activeStroke_ = {};
    return kept;
}

} // namespace varn
