/*
 * Builds one sample notebook that holds at least one record of every kind the initializer fills:
 * sticky notes, notebook notes, journal entries, brain nodes and an edge, a collection and
 * memories, plus the display options. The caller picks the text put into the first record of each
 * kind, so the same notebook can carry awkwardText or plain words. Times mix Instant::local and
 * Instant::utc with microsecond parts, so both kinds of time and their sub-second digits are
 * present to be carried.
 */
#pragma once

#include "model/app_models.h"

// A small notebook with every kind of record and the texts that are hard to
// carry through JSON: emoji, control characters, tabs, newlines, quotes,
// backslashes, and times with microseconds in local time and in UTC.
namespace varn::test {

// Puts characters that JSON must escape (a raw control character, a tab, a newline, double quotes
// and a backslash) next to characters outside ASCII, all in one string.
inline const QString awkwardText =
    QStringLiteral("Emoji 🦊🌊 and ☀\u0001 control\ttab\nnew line \"quoted\" back\\slash é");

// The first record of each kind holds `text` wherever it has words.
inline AppData notebookOfEveryKind(const QString& text = awkwardText)
{
    // One attachment used in two places: the journal entry and the first memory's photo. Both
    // places therefore hold the same id, path, time and type.
    const JournalAttachment photo{
        .id = "1772355600000001",
        .fileName = "strand ☀.jpg",
        .relativePath = "journal-media/2026-03-01/1772355600000001_strand__.jpg",
        .addedAt = Instant::local(2026, 3, 1, 9, 30, 15, 123456),
        .mimeType = "image/jpeg",
    };
    // The first records link to each other by id: brain-1 names note-1 as its task, the edge joins
    // brain-1 to brain-2, and the collection points at brain-1 and at the journal entry by its
    // date. The second records leave most fields at their defaults, and an emoji is set to
    // std::nullopt on purpose, so absent optionals sit beside present ones.
    return AppData{
        .notes = {StickyNote{.id = "note-1",
                             .text = text,
                             .status = NoteStatus::doing,
                             .x = 24.5,
                             .y = 1e-3,
                             .archived = true,
                             .category = TaskCategory::creative,
                             .emoji = std::nullopt,
                             .steps = {TaskStep{.id = "step-1", .text = text, .completed = true}},
                             .paperColor = 0xFF123456},
                  StickyNote{.id = "note-2", .text = "plain"}},
        .notebookNotes = {NotebookNote{
            .id = "notebook-1",
            .title = text,
            .body = "Body\r\nwith CRLF",
            .emoji = "📝",
            .x = 36,
            .y = 72.25,
            .archived = false,
            .doodles = {DoodleStroke{.points = {DoodlePoint{.x = 1.5, .y = -2}, DoodlePoint{.x = 3, .y = 4}},
                                     .color = 0xFF000000,
                                     .width = 2.5}},
            .createdAt = Instant::utc(2026, 2, 28, 23, 59, 59, 999999),
            .updatedAt = Instant::local(2026, 3, 1, 0, 0, 0, 1),
        }},
        .entries = {JournalEntry{.date = Instant::local(2026, 3, 1),
                                 .text = text,
                                 .mood = Mood::joyful,
                                 .moodEmoji = "😴",
                                 .attachments = {photo}}},
        .brainNodes = {BrainNode{.id = "brain-1", .text = text, .taskId = "note-1", .emoji = "💡"},
                       BrainNode{.id = "brain-2", .emoji = std::nullopt}},
        .brainEdges = {BrainEdge{.from = "brain-1", .to = "brain-2"}},
        .darkMode = true,
        .autoArchiveDone = true,
        .collections = {KelpCollection{
            .id = "collection-1",
            .name = text,
            .pinned = true,
            .references = {CollectionReference{.source = CollectionSource::brainNode, .sourceId = "brain-1"},
                           CollectionReference{.source = CollectionSource::journalEntry, .sourceId = "2026-03-01"}}}},
        .memories = {MemoryJarEntry{.id = "memory-1",
                                    .text = text,
                                    .createdAt = Instant::local(2026, 3, 1, 18, 5, 0, 42),
                                    .mood = Mood::bright,
                                    .photo = photo},
                     MemoryJarEntry{.id = "memory-2", .createdAt = Instant::utc(2026, 1, 2)}},
        .paperTone = PaperTone::berryTea,
        .writingStyle = WritingStyle::clean,
        .motionStyle = MotionStyle::reduced,
        .sidebarStyle = SidebarStyle::compact,
    };
}

} // namespace varn::test
