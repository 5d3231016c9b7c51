#include "model/model_operations.h"

#include "model/dates.h"

namespace varn {
namespace {

// Remainder that is never negative, whatever the sign of the dividend.
qint64 floorMod(qint64 value, qint64 divisor)
{
    const qint64 remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

} // namespace

QList<TaskStep> updateTaskStep(const QList<TaskStep>& steps, const QString& stepId, bool completed)
{
    QList<TaskStep> out;
    out.reserve(steps.size());
    for (const TaskStep& step : steps)
        out.append(step.id == stepId ? step.copyWith({.completed = completed}) : step);
    return out;
}

QList<TaskStep> toggleTaskStep(const QList<TaskStep>& steps, const QString& stepId)
{
    // With no such step the value does not matter: updateTaskStep matches nothing.
    bool completed = true;
    for (const TaskStep& step : steps) {
        if (step.id == stepId) {
            completed = !step.completed;
            break;
        }
    }
    return updateTaskStep(steps, stepId, completed);
}

BrainTaskConversion convertBrainNodeToTask(const BrainNode& node, const QString& taskId)
{
    // A fresh note at the board's top-left corner; the node's own look is not carried over.
    StickyNote note{
        .id = taskId,
        .text = node.text,
        .status = NoteStatus::todo,
        .x = 24,
        .y = 24,
        .archived = false,
        .category = TaskCategory::personal,
        .emoji = defaultStickyEmoji,
        .steps = {},
        .paperColor = defaultStickyPaper,
    };
    return BrainTaskConversion{
        .note = std::move(note),
        .node = node.copyWith({.taskId = std::optional<QString>(taskId)}),
    };
}

QPointF brainNodeSpawnOffset(qsizetype index)
{
    // Three columns; rows wrap inside a band 458 pixels high so new nodes stay in view.
    constexpr qint64 columns = 3;
    constexpr qint64 columnStep = 284;
    constexpr qint64 rowStep = 254;
    constexpr qint64 band = 458;
    constexpr qint64 margin = 32;
    const qint64 column = floorMod(index, columns);
    const qint64 row = index / columns;
    return QPointF(double(column * columnStep + margin), double(floorMod(row * rowStep, band) + margin));
}

QList<NotebookNote> moveNotebookNote(const QList<NotebookNote>& notes, const QString& noteId, double x, double y)
{
    QList<NotebookNote> out;
    out.reserve(notes.size());
    for (const NotebookNote& note : notes)
        out.append(note.id == noteId ? note.copyWith({.x = x, .y = y}) : note);
    return out;
}

JournalHistoryDetail journalHistoryDetail(const JournalEntry& entry)
{
    return JournalHistoryDetail{
        .day = dateOnly(entry.date),
        .emoji = entry.displayEmoji(),
        .text = entry.text,
        .attachments = entry.attachments,
    };
}

} // namespace varn
