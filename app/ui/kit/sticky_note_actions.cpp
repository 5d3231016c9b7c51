/*
 * Pure helpers for sticky notes: each takes notes or editor values and returns new ones, so they
 * fit inside a change applied to a snapshot. New ids join the current time in microseconds with a
 * position or count, so ids made in one call differ only by that suffix. Copying, archiving done
 * notes, replacing, removing and finding work on notes by id. saveTaskEditor builds or updates a
 * note from the editor's values.
 */
#include "ui/kit/sticky_note_actions.h"

#include <algorithm>

namespace varn {
namespace {

constexpr double copyOffset = 18;

QString microsText(std::int64_t micros) { return QString::number(micros); }

QString stepId(std::int64_t nowMicros, qsizetype position)
{
    return QStringLiteral("step-%1-%2").arg(microsText(nowMicros)).arg(position);
}

} // namespace

StickyNote copyOfStickyNote(const StickyNote& source, std::int64_t nowMicros, qsizetype notesInSnapshot)
{
    // The copy keeps text, status and category, and gets a new id "note-<micros>-<count>". It is
    // shifted 18 units right and down so it does not cover its source, and it is unarchived. Each
    // step gets a fresh id from its index while keeping its text and completion.
    StickyNote copy = source;
    copy.id = QStringLiteral("note-%1-%2").arg(microsText(nowMicros)).arg(notesInSnapshot);
    copy.x = source.x + copyOffset;
    copy.y = source.y + copyOffset;
    copy.archived = false;
    for (qsizetype i = 0; i < copy.steps.size(); ++i)
        copy.steps[i].id = stepId(nowMicros, i);
    return copy;
}

ClearDoneResult clearDoneNotes(const QList<StickyNote>& notes)
{
    ClearDoneResult result{notes, 0};
    for (StickyNote& note : result.notes) {
        // Only done notes not yet archived count, so a second run right after the first clears 0.
        if (note.status == NoteStatus::done && !note.archived) {
            note.archived = true;
            ++result.cleared;
        }
    }
    return result;
}

QString clearDoneMessage(int cleared)
{
    if (cleared == 0)
        return QStringLiteral("Nothing in Done to clear.");
    // For example, 1 gives "1 note archived." and 3 gives "3 notes archived.".
    return QStringLiteral("%1 note%2 archived.").arg(cleared).arg(cleared == 1 ? "" : "s");
}

QList<StickyNote> replaceStickyNote(QList<StickyNote> notes, const QString& id, const StickyNote& note)
{
    // Only the first note with that id is replaced; an unknown id returns the list unchanged.
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const StickyNote& n) { return n.id == id; });
    if (found != notes.end())
        *found = note;
    return notes;
}

QList<StickyNote> removeStickyNote(QList<StickyNote> notes, const QString& id)
{
    // Unlike replaceStickyNote, this drops every note with that id.
    notes.removeIf([&](const StickyNote& note) { return note.id == id; });
    return notes;
}

const StickyNote* findStickyNote(const QList<StickyNote>& notes, const QString& id)
{
    const auto found = std::find_if(notes.begin(), notes.end(), [&](const StickyNote& n) { return n.id == id; });
    // The pointer points into the caller's list and is valid only while that list is neither
    // changed nor destroyed.
    return found == notes.end() ? nullptr : &*found;
}

std::optional<StickyNote> saveTaskEditor(const TaskEditorValues& values, const std::optional<StickyNote>& original,
                                         std::int64_t nowMicros)
{
    const QString text = values.text.trimmed();
    // Text that is empty after trimming yields no note at all.
    if (text.isEmpty())
        return std::nullopt;

    QList<TaskStep> steps;
    for (qsizetype position = 0; position < values.rows.size(); ++position) {
        const TaskEditorRow& row = values.rows.at(position);
        const QString stepText = row.text.trimmed();
        // Blank rows are dropped, but new step ids use the row's editor position, so ids can skip
        // numbers: keeping rows 0 and 2 gives step-…-0 and step-…-2. Rows taken from an existing
        // step keep its id and completion.
        if (stepText.isEmpty())
            continue;
        if (row.source)
            steps.append({row.source->id, stepText, row.source->completed});
        else
            steps.append({stepId(nowMicros, position), stepText, false});
    }

    StickyNote note;
    // An edited note keeps its other fields. A new one gets the bare microseconds as id, to-do
    // status, position (24, 72) and the personal category.
    if (original) {
        note = *original;
    } else {
        note.id = microsText(nowMicros);
        note.status = NoteStatus::todo;
        note.x = 24;
        note.y = 72;
        note.archived = false;
        note.category = TaskCategory::personal;
    }
    note.text = text;
    note.steps = steps;
    note.emoji = values.emoji;
    note.paperColor = values.paperColor;
    return note;
}

} // namespace varn
