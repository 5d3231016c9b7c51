#pragma once

#include "model/app_models.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

// The rules behind the board's note actions, as pure functions on notes.
namespace varn {

// A new note from `source`: fresh ids, 18 right and 18 down, not archived.
StickyNote copyOfStickyNote(const StickyNote& source, std::int64_t nowMicros, qsizetype notesInSnapshot);

// Every unarchived Done note archived; `cleared` counts them.
struct ClearDoneResult {
    QList<StickyNote> notes;
    int cleared = 0;
};
ClearDoneResult clearDoneNotes(const QList<StickyNote>& notes);
QString clearDoneMessage(int cleared);

// `notes` with the note of `id` replaced in place; unchanged when absent.
QList<StickyNote> replaceStickyNote(QList<StickyNote> notes, const QString& id, const StickyNote& note);
QList<StickyNote> removeStickyNote(QList<StickyNote> notes, const QString& id);
const StickyNote* findStickyNote(const QList<StickyNote>& notes, const QString& id);

// One step row of the task editor: its text and the step it came from, if any.
struct TaskEditorRow {
    QString text;
    std::optional<TaskStep> source;
};

struct TaskEditorValues {
    QString text;
    QList<TaskEditorRow> rows;
    std::optional<QString> emoji;
    Argb paperColor = 0;
};

// The note "Save task" produces, or none when the trimmed text is empty.
// Without `original` it is a new note.
std::optional<StickyNote> saveTaskEditor(const TaskEditorValues& values, const std::optional<StickyNote>& original,
                                         std::int64_t nowMicros);

} // namespace varn
