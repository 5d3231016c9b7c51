/*
 * Holds a task's draft while its dialog is open. open() copies the note's text, steps, emoji and
 * paper into editable fields, or starts blank for a new note. The setters change the draft, and
 * values() returns it with the chooser's current picks. Each session must begin with open(), which
 * clears what the last one left.
 */
#include "ui/board/task_editor.h"

namespace varn {

void TaskEditor::open(const std::optional<StickyNote>& note, bool narrow)
{
    original_ = note;
    narrow_ = narrow;
    text_.clear();
    rows_.clear();
    if (note) {
        text_ = note->text;
        for (const TaskStep& step : note->steps)
            rows_.append({step.text, step});
        chooser_.reset(note->emoji, note->paperColor);
    } else {
        // A new note starts on the first emoji and first paper of the chooser's offer.
        const EmojiPaperChooser::Offer& offer = chooser_.offer();
        chooser_.reset(offer.emoji.constFirst(), offer.papers.constFirst());
    }
    emit opened();
    emit textChanged();
    emit stepRowsChanged();
}

QString TaskEditor::title() const { return editing() ? QStringLiteral("Edit task") : QStringLiteral("New task"); }

void TaskEditor::setText(const QString& text)
{
    if (text == text_)
        return;
    text_ = text;
    emit textChanged();
}

TaskEditorValues TaskEditor::values() const
{
    return {.text = text_, .rows = rows_, .emoji = chooser_.emoji(), .paperColor = chooser_.paper()};
}

// An out-of-range row reads as an empty string instead of failing.
QString TaskEditor::stepText(int row) const { return row >= 0 && row < rows_.size() ? rows_.at(row).text : QString(); }

void TaskEditor::setStepText(int row, const QString& text)
{
    if (row >= 0 && row < rows_.size())
        rows_[row].text = text;
}

void TaskEditor::addStep()
{
    rows_.append(TaskEditorRow{});
    emit stepRowsChanged();
}

void TaskEditor::removeStep(int row)
{
    if (row < 0 || row >= rows_.size())
        return;
    rows_.removeAt(row);
    emit stepRowsChanged();
}

} // namespace varn
