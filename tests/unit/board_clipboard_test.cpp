/*
 * Checks the text format used to put a sticky note on the clipboard, and the pure note actions
 * built beside it. VarnV3ClipboardCodec writes a fixed header line followed by compact JSON. It
 * decodes only text that starts with exactly that header and parses to an object whose fields have
 * the right types; fields that are missing fall back to record defaults, and a missing id is made
 * from the clock. copyOfStickyNote and saveTaskEditor take numbers that end up in the ids they
 * create, so those ids can be checked exactly.
 */
#include "model/clock.h"
#include "ui/board/sticky_clipboard_codec.h"
#include "ui/kit/sticky_note_actions.h"

#include "test_printers.h"

#include <gtest/gtest.h>

#include <QPointF>

using namespace varn;

namespace {

StickyNote plainNote()
{
    StickyNote note;
    note.id = QStringLiteral("n1");
    note.text = QStringLiteral("Water the fern");
    note.paperColor = 0xFFFFE8A8;
    return note;
}

// The exact expected output: the header, a line feed, then JSON with no spaces. The doubles are
// written with .0, and paperColor appears as the unsigned decimal form of the 0xFFFFE8A8 set
// above.
const QString encodedPlainNote =
    QStringLiteral("VARN_STICKY_NOTE_V3\n"
                   R"({"id":"n1","text":"Water the fern","status":"todo","x":24.0,"y":72.0,"archived":false,)"
                   R"("category":"personal","emoji":"📌","steps":[],"paperColor":4294961320})");

} // namespace

TEST(VarnV3ClipboardCodec, EncodesTheHeaderAndCompactJsonInKeyOrder)
{
    const QString text = VarnV3ClipboardCodec::encode(plainNote());
    EXPECT_EQ(text, encodedPlainNote);
    // The header includes its line feed: 19 characters plus the feed make 20. The next test relies
    // on this to cut the JSON off with mid(20).
    EXPECT_EQ(VarnV3ClipboardCodec::header.size(), 20);
    EXPECT_EQ(VarnV3ClipboardCodec::decode(text), plainNote());

    // Changes fields that plainNote leaves at their defaults: status, position, a cleared emoji,
    // the category and a completed step. The round trip then also covers values other than the
    // defaults.
    StickyNote full = plainNote();
    full.status = NoteStatus::doing;
    full.x = 310.5;
    full.emoji.reset();
    full.category = TaskCategory::creative;
    full.steps = {{QStringLiteral("s1"), QStringLiteral("Fill can"), true}};
    EXPECT_EQ(VarnV3ClipboardCodec::decode(VarnV3ClipboardCodec::encode(full)), full);
}

TEST(VarnV3ClipboardCodec, DecodesOnlyExactlyEncodedNotes)
{
    const QString json = encodedPlainNote.mid(20);
    const struct {
        const char* name;
        std::optional<QString> text;
    } rejected[] = {
        {"no text", std::nullopt},
        {"empty text", QString()},
        {"plain words", QStringLiteral("Water the fern")},
        {"one character of the first line differs", QStringLiteral("VARN_STICKY_NOTE_V4\n") + json},
        {"lower case", QStringLiteral("varn_sticky_note_v3\n") + json},
        {"no line feed", QStringLiteral("VARN_STICKY_NOTE_V3") + json},
        {"broken JSON", QStringLiteral("VARN_STICKY_NOTE_V3\n{\"id\":\"n1\"")},
        {"not an object", QStringLiteral("VARN_STICKY_NOTE_V3\n[1,2]")},
        {"a field of the wrong type", QStringLiteral("VARN_STICKY_NOTE_V3\n{\"id\":\"n1\",\"x\":\"24\"}")},
        {"a step of the wrong type", QStringLiteral("VARN_STICKY_NOTE_V3\n{\"steps\":[{\"id\":1}]}")},
    };
    // Every case must give std::nullopt. The header must match exactly, including case and the
    // line feed. Once it does, broken JSON, a value that is not an object, a field of the wrong
    // type or a step of the wrong type each reject the whole note.
    for (const auto& c : rejected)
        EXPECT_EQ(VarnV3ClipboardCodec::decode(c.text), std::nullopt) << c.name;
}

TEST(VarnV3ClipboardCodec, MissingFieldsTakeTheRecordDefaults)
{
    // Fixes the clock so that the id made for a note without one is known: it is "note-" followed
    // by the clock's microseconds.
    const Clock::Override clock([] { return Instant::fromMicrosSinceEpoch(1773565200123456); });
    const std::optional<StickyNote> bare = VarnV3ClipboardCodec::decode(
        QStringLiteral("VARN_STICKY_NOTE_V3\n{\"status\":\"someday\",\"emoji\":null,\"steps\":5}"));
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->id, "note-1773565200123456");
    EXPECT_EQ(bare->status, NoteStatus::todo);
    EXPECT_EQ(QPointF(bare->x, bare->y), QPointF(24, 72));
    EXPECT_FALSE(bare->emoji.has_value());
    EXPECT_TRUE(bare->steps.isEmpty());
    // A decoded note with no paperColor key takes 0xFFF2C978, not the colour plainNote sets.
    EXPECT_EQ(bare->paperColor, 0xFFF2C978);

    // A null emoji means no emoji, but an emoji key that is absent gives the default 📌.
    const std::optional<StickyNote> noEmojiKey =
        VarnV3ClipboardCodec::decode(QStringLiteral("VARN_STICKY_NOTE_V3\n{}"));
    ASSERT_TRUE(noEmojiKey);
    EXPECT_EQ(noEmojiKey->emoji, QStringLiteral("📌"));
}

TEST(StickyNoteActions, CopyGetsNewIdsAndMovesEighteenBothWays)
{
    StickyNote source = plainNote();
    source.archived = true;
    source.x = 100;
    source.y = 240;
    source.steps = {{QStringLiteral("a"), QStringLiteral("One"), true},
                    {QStringLiteral("b"), QStringLiteral("Two"), false}};

    // The copy's id is note-<first number>-<second number>. Each step gets step-<first
    // number>-<its index>. The position moves 18 on both axes: (100, 240) becomes (118, 258).
    const StickyNote copy = copyOfStickyNote(source, 1773565200000001, 7);
    EXPECT_EQ(copy.id, "note-1773565200000001-7");
    EXPECT_EQ(QPointF(copy.x, copy.y), QPointF(118, 258));
    // The source is archived, but the copy starts out unarchived.
    EXPECT_FALSE(copy.archived);
    ASSERT_EQ(copy.steps.size(), 2);
    EXPECT_EQ(copy.steps.at(0), (TaskStep{"step-1773565200000001-0", "One", true}));
    EXPECT_EQ(copy.steps.at(1), (TaskStep{"step-1773565200000001-1", "Two", false}));
    // Putting back the changed fields and the id must give the source again, which shows the copy
    // kept every other field, including the step texts and their ticks.
    StickyNote back = copy.copyWith({.x = source.x, .y = source.y, .archived = true, .steps = source.steps});
    back.id = source.id;
    EXPECT_EQ(back, source); // everything else is the source's
}

TEST(StickyNoteActions, ClearDoneArchivesEveryDoneNoteAndCountsThem)
{
    const auto withStatus = [](const char* id, NoteStatus status, bool archived) {
        StickyNote note;
        note.id = QString::fromLatin1(id);
        note.status = status;
        note.archived = archived;
        return note;
    };
    const QList<StickyNote> notes{withStatus("a", NoteStatus::done, false), withStatus("b", NoteStatus::todo, false),
                                  withStatus("c", NoteStatus::done, true), withStatus("d", NoteStatus::done, false)};
    const ClearDoneResult result = clearDoneNotes(notes);
    EXPECT_EQ(result.cleared, 2);
    EXPECT_TRUE(result.notes.at(0).archived);
    EXPECT_FALSE(result.notes.at(1).archived);
    EXPECT_TRUE(result.notes.at(3).archived);

    // Zero has its own sentence, one uses the singular, and larger counts use the plural.
    EXPECT_EQ(clearDoneMessage(0), "Nothing in Done to clear.");
    EXPECT_EQ(clearDoneMessage(1), "1 note archived.");
    EXPECT_EQ(clearDoneMessage(2), "2 notes archived.");
    EXPECT_EQ(clearDoneMessage(3), "3 notes archived.");
}

TEST(StickyNoteActions, SavingTheEditorKeepsStepIdsAndDropsEmptyRows)
{
    StickyNote original = plainNote();
    original.status = NoteStatus::doing;
    original.category = TaskCategory::work;
    original.steps = {{"A", "Alpha", true}, {"B", "Beta", false}, {"C", "Gamma", true}};

    // A removed; B edited; an empty new row; a new row with text; C kept.
    TaskEditorValues values{QStringLiteral("  Water the fern \n"),
                            {{QStringLiteral(" Beta 2 "), original.steps.at(1)},
                             {QStringLiteral("   "), std::nullopt},
                             {QStringLiteral("Delta"), std::nullopt},
                             {QStringLiteral("Gamma"), original.steps.at(2)}},
                            std::nullopt,
                            0xFFCFEAE3};
    // A row tied to an original step keeps that step's id and tick and takes the trimmed row text.
    // Blank rows are dropped. A new row's id is step-<number>-<row index>; Delta gets index 2
    // because the dropped blank row is still counted. The note text is trimmed, status and
    // category come from the original, and the emoji and colour come from the values.
    const std::optional<StickyNote> saved = saveTaskEditor(values, original, 1773565200000009);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, "n1");
    EXPECT_EQ(saved->text, "Water the fern");
    EXPECT_EQ(saved->status, NoteStatus::doing);
    EXPECT_EQ(saved->category, TaskCategory::work);
    EXPECT_FALSE(saved->emoji.has_value());
    EXPECT_EQ(saved->paperColor, 0xFFCFEAE3);
    EXPECT_EQ(
        saved->steps,
        (QList<TaskStep>{{"B", "Beta 2", false}, {"step-1773565200000009-2", "Delta", false}, {"C", "Gamma", true}}));

    // A row whose text is empty drops its step, even though the row names step A, so no steps
    // remain.
    values.rows = {{QString(), original.steps.at(0)}};
    EXPECT_TRUE(saveTaskEditor(values, original, 1)->steps.isEmpty());

    // Text made only of whitespace makes the whole save fail.
    values.text = QStringLiteral(" \t\n");
    EXPECT_EQ(saveTaskEditor(values, original, 1), std::nullopt);
}

TEST(StickyNoteActions, SavingANewNoteStartsItInToDo)
{
    const TaskEditorValues values{QStringLiteral("Call the plumber"), {}, QStringLiteral("🏠"), 0xFFFFE8A8};
    const std::optional<StickyNote> saved = saveTaskEditor(values, std::nullopt, 1773565200000042);
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->id, "1773565200000042");
    EXPECT_EQ(saved->status, NoteStatus::todo);
    EXPECT_EQ(QPointF(saved->x, saved->y), QPointF(24, 72));
    EXPECT_EQ(saved->category, TaskCategory::personal);
    EXPECT_EQ(saved->emoji, QStringLiteral("🏠"));
    EXPECT_FALSE(saved->archived);
}
