#include "task_editor.h"

namespace varn {

const QStringList TaskEditor::emojiOptions{QStringLiteral("📌"), QStringLiteral("⭐"), QStringLiteral("💡"),
                                           QStringLiteral("🏠"), QStringLiteral("💼"), QStringLiteral("🛒"),
                                           QStringLiteral("🎨")};
const QList<Argb> TaskEditor::paperOptions{0xFFFFE8A8, 0xFFFFD9D0, 0xFFCFEAE3, 0xFFE2D8F3, 0xFFD8E8F5};

void TaskEditor::open(const std::optional<StickyNote>& note, bool narrow)
{
    original_ = note;
    narrow_ = narrow;
    values_ = {};
    if (note) {
        values_.text = note->text;
        for (const TaskStep& step : note->steps)
            values_.rows.append({step.text, step});
        values_.emoji = note->emoji;
        values_.paperColor = note->paperColor;
    } else {
        values_.emoji = emojiOptions.first();
        values_.paperColor = paperOptions.first();
    }
    emit opened();
    emit textChanged();
    emit emojiChanged();
    emit paperColorChanged();
    emit stepRowsChanged();
}

QString TaskEditor::title() const { return editing() ? QStringLiteral("Edit task") : QStringLiteral("New task"); }

void TaskEditor::setText(const QString& text)
{
    if (text == values_.text)
        return;
    values_.text = text;
    emit textChanged();
}

QList<QColor> TaskEditor::paperChoices() const
{
    QList<QColor> colors;
    for (const Argb value : paperOptions)
        colors.append(QColor::fromRgba(value));
    return colors;
}

QString TaskEditor::stepText(int row) const
{
    return row >= 0 && row < values_.rows.size() ? values_.rows.at(row).text : QString();
}

void TaskEditor::setStepText(int row, const QString& text)
{
    if (row >= 0 && row < values_.rows.size())
        values_.rows[row].text = text;
}

void TaskEditor::addStep()
{
    values_.rows.append(TaskEditorRow{});
    emit stepRowsChanged();
}

void TaskEditor::removeStep(int row)
{
    if (row < 0 || row >= values_.rows.size())
        return;
    values_.rows.removeAt(row);
    emit stepRowsChanged();
}

void TaskEditor::chooseEmoji(const QString& emoji)
{
    values_.emoji = emoji;
    emit emojiChanged();
}

void TaskEditor::clearEmoji()
{
    values_.emoji.reset();
    emit emojiChanged();
}

void TaskEditor::choosePaper(const QColor& color)
{
    values_.paperColor = color.rgba();
    emit paperColorChanged();
}

} // namespace varn
