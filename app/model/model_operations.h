#pragma once

#include "model/app_models.h"
#include "model/instant.h"

#include <QList>
#include <QPointF>
#include <QString>

// Small pure operations on records that several pages share. Each returns new
// values; the page hands the resulting snapshot to the workspace.
namespace varn {

// A brain node turned into a sticky task: the new note, and the node pointing at it.
struct BrainTaskConversion {
    StickyNote note;
    BrainNode node;

    friend bool operator==(const BrainTaskConversion&, const BrainTaskConversion&) = default;
};

// What the journal history's detail view shows for one entry.
struct JournalHistoryDetail {
    Instant day;
    QString emoji;
    QString text;
    QList<JournalAttachment> attachments;

    friend bool operator==(const JournalHistoryDetail&, const JournalHistoryDetail&) = default;
};

// Sets `completed` on every step with the id; the others are kept as they are.
QList<TaskStep> updateTaskStep(const QList<TaskStep>& steps, const QString& stepId, bool completed);
// Flips the first step with the id (and every other step sharing it to the
// same value); an unknown id changes nothing.
QList<TaskStep> toggleTaskStep(const QList<TaskStep>& steps, const QString& stepId);
// `taskId` is the new note's id; the caller makes it from the clock.
BrainTaskConversion convertBrainNodeToTask(const BrainNode& node, const QString& taskId);
// Where the next brain node appears, given how many nodes exist already.
QPointF brainNodeSpawnOffset(qsizetype index);
// Moves every note with the id; `updatedAt` is left alone (a move is not an edit).
QList<NotebookNote> moveNotebookNote(const QList<NotebookNote>& notes, const QString& noteId, double x, double y);
JournalHistoryDetail journalHistoryDetail(const JournalEntry& entry);

} // namespace varn
