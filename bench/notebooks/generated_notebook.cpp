/*
 * Builds a benchmark notebook of a given size that is the same on every call: each kind of record
 * gets a fixed share of `records`, and every text, position and flag comes from the loop index.
 * Ids follow the kind-index pattern, so edges and collection references name records made in the
 * same call. Journal entries are made before collections because the collection loop reads entry
 * days back from data.entries.
 */
#include "generated_notebook.h"

namespace varn::bench {

AppData generatedNotebook(int records, int boardPercent)
{
    // Integer division truncates each share; 30 records give 10 notes, 6 entries, 1 page, 6 nodes,
    // 3 edges and 1 memory.
    const int notes = records * 35 / 100;
    const int entries = records * 20 / 100;
    const int pages = records * 5 / 100;
    const int nodes = records * 20 / 100;
    const int edges = records * 10 / 100;
    const int memories = records * 5 / 100;
    // Collections take what the truncated shares leave, so the kinds always add up to `records`:
    // with 30 records that is 30 - 27 = 3.
    const int collections = records - notes - entries - pages - nodes - edges - memories;

    AppData data;
    data.darkMode = true;
    data.paperTone = PaperTone::sage;
    for (int i = 0; i < notes; ++i) {
        QList<TaskStep> steps;
        for (int s = 0; s < i % 4; ++s)
            steps.append(TaskStep{.id = QStringLiteral("step-%1-%2").arg(i).arg(s),
                                  .text = QStringLiteral("Step %1 of the task").arg(s),
                                  .completed = s % 2 == 0});
        data.notes.append(StickyNote{.id = QStringLiteral("note-%1").arg(i),
                                     .text = QStringLiteral("Sticky task number %1 ✨").arg(i),
                                     .status = NoteStatus(i % 3),
                                     .x = 24.0 + i % 300,
                                     .y = 72.5 + i % 500,
                                     .archived = i % 100 >= boardPercent,
                                     .category = TaskCategory(i % 6),
                                     .steps = steps});
    }
    for (int i = 0; i < entries; ++i) {
        QList<JournalAttachment> attachments;
        if (i % 2 == 0)
            attachments.append(JournalAttachment{.id = QStringLiteral("attachment-%1").arg(i),
                                                 .fileName = QStringLiteral("photo-%1.jpg").arg(i),
                                                 .relativePath = QStringLiteral("journal-media/d/%1.jpg").arg(i),
                                                 .addedAt = Instant::utc(2025, 1, 1, 8, 30),
                                                 .mimeType = QStringLiteral("image/jpeg")});
        data.entries.append(JournalEntry{.date = Instant::localDay(QDate(2000, 1, 1).addDays(i)),
                                         .text = QStringLiteral("Today I wrote entry %1 in my journal.").arg(i),
                                         .mood = Mood(i % 5),
                                         .attachments = attachments});
    }
    for (int i = 0; i < pages; ++i) {
        QList<DoodlePoint> points;
        // 24 points per stroke, with x offset by i % 100 so the strokes stay in a bounded band
        // however many pages there are.
        for (int p = 0; p < 24; ++p)
            points.append(DoodlePoint{.x = p * 0.75 + i % 100, .y = 120.0 + (p % 37) * 1.25});
        data.notebookNotes.append(NotebookNote{.id = QStringLiteral("notebook-%1").arg(i),
                                               .title = QStringLiteral("Page %1").arg(i),
                                               .body = QStringLiteral("Long-form thoughts, page %1.").arg(i),
                                               .doodles = {DoodleStroke{.points = points}},
                                               .createdAt = Instant::local(2026, 2, 1, 9, 15),
                                               .updatedAt = Instant::local(2026, 2, 2, 10, 30)});
    }
    for (int i = 0; i < nodes; ++i)
        data.brainNodes.append(BrainNode{.id = QStringLiteral("brain-%1").arg(i),
                                         .text = QStringLiteral("Idea %1").arg(i),
                                         .x = 32.0 + i % 3 * 284,
                                         .y = 32.0 + i % 458});
    // Edge i ends at the next node, wrapping to brain-0. The modulo never divides by zero: edges
    // exceeds 0 only from 10 records up, where nodes is at least 2.
    for (int i = 0; i < edges; ++i)
        data.brainEdges.append(BrainEdge{.from = QStringLiteral("brain-%1").arg(i),
                                         .to = QStringLiteral("brain-%1").arg((i + 1) % nodes)});
    // Every third memory, from memory-0, has no mood; the rest cycle through moods by i % 5.
    for (int i = 0; i < memories; ++i)
        data.memories.append(MemoryJarEntry{.id = QStringLiteral("memory-%1").arg(i),
                                            .text = QStringLiteral("A small moment %1").arg(i),
                                            .createdAt = Instant::local(2026, 1, 1, 12),
                                            .mood = i % 3 == 0 ? std::nullopt : std::optional(Mood(i % 5))});
    for (int i = 0; i < collections; ++i) {
        QList<CollectionReference> references;
        references.append(
            CollectionReference{.source = CollectionSource::stickyNote, .sourceId = QStringLiteral("note-%1").arg(i)});
        // Collections with i % 3 equal to 1 or 2 also reference brain-i, and those equal to 2 a
        // journal entry too, giving one to three references.
        if (i % 3 >= 1)
            references.append(CollectionReference{.source = CollectionSource::brainNode,
                                                  .sourceId = QStringLiteral("brain-%1").arg(i)});
        // The entries > 0 guard keeps i % entries from dividing by zero; the reference id is that
        // entry's day as UTC ISO-8601 text.
        if (i % 3 == 2 && entries > 0)
            references.append(CollectionReference{
                .source = CollectionSource::journalEntry,
                .sourceId = QString::fromStdString(data.entries[i % entries].date.toUtc().toIso8601Utf8())});
        // Every seventh collection, starting with collection-0, is pinned.
        data.collections.append(KelpCollection{.id = QStringLiteral("collection-%1").arg(i),
                                               .name = QStringLiteral("Collection %1").arg(i),
                                               .pinned = i % 7 == 0,
                                               .references = references});
    }
    return data;
}

} // namespace varn::bench
