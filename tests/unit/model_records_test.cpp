/*
 * Tests the app's record types and their JSON form: reading with defaults and lenient fallbacks,
 * strict failures that name record and key, round trips through text, copyWith, enumeration
 * labels, and ISO 8601 reading and writing of Instant. A fixture pins the clock so that generated
 * ids and current-time defaults are predictable. richSnapshot builds one AppData that sets every
 * record, optional field and enumeration, so round-trip and mutation tests cover all of them. Most
 * checks compare encoded text, since encodeJson fixes key order and number forms.
 */
#include "model/app_models.h"
#include "model/clock.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace varn;

namespace {

// 2026-03-01 12:00:00 UTC: identifiers read as "…1772366400000000".
const Instant fixedNow = Instant::fromMicrosSinceEpoch(1'772'366'400'000'000);

// Each test runs with the clock overridden to return fixedNow. The override is held as a fixture
// member so it covers the whole test body, and generated ids and addedAt defaults come out as the
// tests expect.
class RecordsTest : public ::testing::Test {
protected:
    Clock::Override clock{[] { return fixedNow; }};
};

Json json(std::string_view text) { return parseJson(text); }

// Reads a document into AppData and writes it back as text; two passes agree only if the first
// read has already settled every default and fallback.
std::string reencoded(const Json& value) { return encodeJson(AppData::fromJson(value).toJson()); }

// A snapshot that uses every record type, optional field and enumeration.
AppData richSnapshot()
{
    // One attachment is used both in a journal entry and as a memory photo, with a microsecond
    // part so the finer time form is written.
    const JournalAttachment photo{
        .id = "a1",
        .fileName = "beach ☀.jpg",
        .relativePath = "journal-media/2026-03-01/a1.jpg",
        .addedAt = Instant::utc(2026, 3, 1, 9, 30, 5, 123'456),
        .mimeType = "image/jpeg",
    };
    // Values avoid defaults on purpose (archived, dark mode, non-default styles, a tiny colour, a
    // null emoji), so a field dropped by either the writer or the reader changes the round trip.
    return AppData{
        .notes = {StickyNote{.id = "n1",
                             .text = "Plan \"trip\"\nnext",
                             .status = NoteStatus::doing,
                             .x = 24,
                             .y = 100.25,
                             .archived = true,
                             .category = TaskCategory::errands,
                             .emoji = std::nullopt,
                             .steps = {TaskStep{.id = "s1", .text = "Tickets", .completed = true},
                                       TaskStep{.id = "s2", .text = "", .completed = false}},
                             .paperColor = 0x00000001},
                  StickyNote{.id = "n2", .text = "ünïcødé 🎉"}},
        .notebookNotes = {NotebookNote{
            .id = "p1",
            .title = "Sketches",
            .body = "Body",
            .doodles = {DoodleStroke{
                .points = {{0, 0}, {1.5, -2}, {1e-7, 12345.678}}, .color = 0xFF112233, .width = 3}},
            .createdAt = Instant::local(2026, 2, 3, 4, 5, 6, 7'000),
            .updatedAt = Instant::local(2026, 7, 3, 23, 59, 59, 999'999),
        }},
        .entries = {JournalEntry{.date = Instant::local(2026, 3, 1),
                                 .text = "A good day",
                                 .mood = Mood::joyful,
                                 .moodEmoji = "🥳",
                                 .attachments = {photo}}},
        .brainNodes = {BrainNode{.id = "b1", .text = "Idea", .taskId = "n1", .emoji = "💡"},
                       BrainNode{.id = "b2", .emoji = std::nullopt}},
        .brainEdges = {BrainEdge{.from = "b1", .to = "b2"}},
        .darkMode = true,
        .autoArchiveDone = true,
        .collections = {KelpCollection{
            .id = "c1",
            .pinned = true,
            .references = {CollectionReference{.source = CollectionSource::brainNode, .sourceId = "b1"}}}},
        .memories = {MemoryJarEntry{.id = "m1",
                                    .text = "Sunset",
                                    .createdAt = Instant::local(2026, 1, 2),
                                    .mood = Mood::low,
                                    .photo = photo},
                     MemoryJarEntry{.id = "m2", .createdAt = Instant::utc(2026, 1, 2)}},
        .paperTone = PaperTone::berryTea,
        .writingStyle = WritingStyle::clean,
        .motionStyle = MotionStyle::reduced,
        .sidebarStyle = SidebarStyle::compact,
    };
}

} // namespace

TEST_F(RecordsTest, StickyNoteWritesKeysInOrderWithDecimalPointsAndPlainColours)
{
    // x is integral and y fractional, so both number forms appear in the output.
    const StickyNote note{.id = "n1", .text = "Hi", .x = 24, .y = 72.5, .steps = {TaskStep{.id = "s1", .text = "a"}}};
    // Keys come out in field order, whole doubles keep a .0, unset fields show their defaults, and
    // the colour is written as an unsigned integer.
    EXPECT_EQ(encodeJson(note.toJson()),
              R"({"id":"n1","text":"Hi","status":"todo","x":24.0,"y":72.5,"archived":false,)"
              R"("category":"personal","emoji":"📌","steps":[{"id":"s1","text":"a","completed":false}],)"
              R"("paperColor":4294101368})");
}

TEST_F(RecordsTest, EmptyObjectsReadAsDocumentedDefaults)
{
    const Json empty = Json::object();
    const StickyNote note = StickyNote::fromJson(empty);
    // Missing ids are built from a per-record prefix and the fixed clock's microseconds.
    EXPECT_EQ(note.id, "note-1772366400000000");
    EXPECT_EQ(note.status, NoteStatus::todo);
    EXPECT_EQ(note.x, 24);
    EXPECT_EQ(note.y, 72);
    EXPECT_EQ(note.category, TaskCategory::personal);
    EXPECT_EQ(note.emoji, std::optional<QString>("📌"));
    EXPECT_EQ(note.paperColor, 0xFFF2C978u);

    EXPECT_EQ(TaskStep::fromJson(empty).id, "step-1772366400000000");

    const NotebookNote page = NotebookNote::fromJson(empty);
    EXPECT_EQ(page.id, "notebook-note-1772366400000000");
    EXPECT_EQ(page.title, "Untitled page");
    EXPECT_EQ(page.emoji, "📝");
    EXPECT_EQ(page.x, 36);
    EXPECT_EQ(page.y, 36);
    EXPECT_EQ(page.paperColor, 0xFFFFF8EDu);
    // NotebookNote dates do not use the clock: a missing createdAt or updatedAt falls back to a
    // fixed local midnight. By contrast, attachment addedAt and memory createdAt take fixedNow.
    EXPECT_EQ(page.createdAt, Instant::local(2026, 1, 1));
    EXPECT_EQ(page.updatedAt, Instant::local(2026, 1, 1));
    EXPECT_EQ(page.createdAt.toIso8601(), "2026-01-01T00:00:00.000");

    const JournalAttachment attachment = JournalAttachment::fromJson(empty);
    EXPECT_EQ(attachment.id, "attachment-1772366400000000");
    EXPECT_EQ(attachment.fileName, "image");
    EXPECT_EQ(attachment.addedAt, fixedNow);
    EXPECT_FALSE(attachment.mimeType.has_value());

    const BrainNode node = BrainNode::fromJson(empty);
    EXPECT_EQ(node.id, "brain-1772366400000000");
    EXPECT_EQ(node.x, 80);
    EXPECT_EQ(node.emoji, std::optional<QString>("📌"));
    EXPECT_FALSE(node.taskId.has_value());

    const MemoryJarEntry memory = MemoryJarEntry::fromJson(empty);
    EXPECT_EQ(memory.id, "memory-1772366400000000");
    EXPECT_EQ(memory.createdAt, fixedNow);
    EXPECT_FALSE(memory.mood.has_value());
    EXPECT_FALSE(memory.photo.has_value());

    const KelpCollection collection = KelpCollection::fromJson(empty);
    EXPECT_EQ(collection.id, "collection-1772366400000000");
    EXPECT_EQ(collection.name, "Collection");
    EXPECT_EQ(collection.color, 0xFF6B7F6Au);

    const DoodleStroke stroke = DoodleStroke::fromJson(empty);
    EXPECT_EQ(stroke.color, 0xFF3B2A20u);
    EXPECT_EQ(stroke.width, 2.5);

    // An object with no keys reads as the default AppData, and the default writes every key, with
    // empty lists, in this order.
    EXPECT_EQ(AppData::fromJson(empty), AppData{});
    EXPECT_EQ(encodeJson(AppData{}.toJson()),
              R"({"notes":[],"notebookNotes":[],"entries":[],"brainNodes":[],"brainEdges":[],)"
              R"("darkMode":false,"autoArchiveDone":false,"collections":[],"memories":[],)"
              R"("paperTone":"cream","writingStyle":"handwritten","motionStyle":"kelp","sidebarStyle":"normal"})");
}

TEST_F(RecordsTest, EmojiTellsAbsentFromExplicitNone)
{
    // StickyNote and BrainNode follow the same emoji rule, so one lambda checks both.
    for (const char* record : {"StickyNote", "BrainNode"}) {
        SCOPED_TRACE(record);
        const auto read = [&](const char* text) {
            const Json value = json(text);
            return std::string(record) == "StickyNote" ? StickyNote::fromJson(value).emoji
                                                       : BrainNode::fromJson(value).emoji;
        };
        // Three states stay apart: a missing key gives the pin default, null clears the emoji, and
        // an empty string stays an empty string.
        EXPECT_EQ(read("{}"), std::optional<QString>("📌"));
        EXPECT_EQ(read(R"({"emoji":null})"), std::nullopt);
        EXPECT_EQ(read(R"({"emoji":""})"), std::optional<QString>(""));
    }
    const StickyNote cleared = StickyNote::fromJson(json(R"({"id":"n","emoji":null})"));
    // A cleared emoji is written as an explicit null rather than left out. Leaving the key out
    // would read back as the pin default.
    const Json written = cleared.toJson();
    ASSERT_TRUE(written.contains("emoji"));
    EXPECT_TRUE(written["emoji"].is_null());
    EXPECT_EQ(StickyNote::fromJson(written).emoji, std::nullopt);
}

TEST_F(RecordsTest, LenientReadsFallBackWithoutFailing)
{
    // Unknown names and non-text enumerations fall back; lists that are not
    // arrays read as empty; non-object elements are skipped.
    const AppData data = AppData::fromJson(json(R"({
        "notes": "not a list",
        "brainNodes": [1, "x", null, {"id": "b"}, [], true],
        "paperTone": "neon", "writingStyle": 3, "motionStyle": null, "sidebarStyle": "compact",
        "memories": [{"mood": "ecstatic", "photo": "p.jpg"}, {"mood": null}, {"mood": 7}],
        "collections": [{"references": [{"source": "journal"}, {"source": "journalEntry"}]}],
        "entries": [{"date": "2026-03-01", "mood": "furious"}],
        "notebookNotes": [{"createdAt": "yesterday", "updatedAt": "2026-02-30T00:00:00"}],
        "unknownKey": {"anything": [1, 2]}
    })"));
    // A notes value that is not an array reads as no notes, and of the six brain node elements
    // only the object survives.
    EXPECT_TRUE(data.notes.isEmpty());
    ASSERT_EQ(data.brainNodes.size(), 1);
    EXPECT_EQ(data.brainNodes[0].id, "b");
    // Unknown, non-text and null enumeration values fall back to the enum's default, while a known
    // name such as compact is taken.
    EXPECT_EQ(data.paperTone, PaperTone::cream);
    EXPECT_EQ(data.writingStyle, WritingStyle::handwritten);
    EXPECT_EQ(data.motionStyle, MotionStyle::kelp);
    EXPECT_EQ(data.sidebarStyle, SidebarStyle::compact);
    ASSERT_EQ(data.memories.size(), 3);
    // An unknown or numeric memory mood reads as calm, and null leaves the mood empty. A photo
    // that is not an object is dropped.
    EXPECT_EQ(data.memories[0].mood, Mood::calm);
    EXPECT_FALSE(data.memories[0].photo.has_value());
    EXPECT_EQ(data.memories[1].mood, std::nullopt);
    EXPECT_EQ(data.memories[2].mood, Mood::calm);
    // An unknown source name falls back to stickyNote.
    EXPECT_EQ(data.collections[0].references[0].source, CollectionSource::stickyNote);
    EXPECT_EQ(data.collections[0].references[1].source, CollectionSource::journalEntry);
    // Journal entries fall back to okay for an unknown mood, not to calm as memories do.
    EXPECT_EQ(data.entries[0].mood, Mood::okay);
    // An unreadable or impossible notebook date falls back to the same fixed default as a missing
    // one, whereas a bad journal entry date fails the read.
    EXPECT_EQ(data.notebookNotes[0].createdAt, Instant::local(2026, 1, 1));
    EXPECT_EQ(data.notebookNotes[0].updatedAt, Instant::local(2026, 1, 1));
}

TEST_F(RecordsTest, ColoursAreTruncatedAndKeptToThirtyTwoBits)
{
    struct Case {
        const char* value;
        Argb expected;
    };
    // Fractions are truncated and values are kept modulo 2^32. So -1 becomes 0xFFFFFFFF, and
    // 4294967296, which is 2^32, becomes 0.
    for (const Case& c : std::vector<Case>{
             {"4294101368", 0xFFF2C978},
             {"4294101368.75", 0xFFF2C978},
             {"4294101368.0", 0xFFF2C978},
             {"-1", 0xFFFFFFFF},
             {"4294967296", 0},
             {"0", 0},
         }) {
        SCOPED_TRACE(c.value);
        const StickyNote note = StickyNote::fromJson(json(std::string(R"({"paperColor":)") + c.value + "}"));
        EXPECT_EQ(note.paperColor, c.expected);
        // The stored 32-bit number is written back in decimal, so a fractional input never
        // reappears.
        EXPECT_EQ(note.toJson()["paperColor"].dump(), std::to_string(c.expected));
    }
}

TEST_F(RecordsTest, DisplayEmojiPrefersTheChosenEmoji)
{
    const JournalEntry joyful{.date = Instant::local(2026, 3, 1), .mood = Mood::joyful};
    EXPECT_EQ(joyful.displayEmoji(), "🤩");
    // A chosen moodEmoji wins over the mood's own emoji.
    EXPECT_EQ(joyful.copyWith({.moodEmoji = "🌧️"}).displayEmoji(), "🌧️");
    EXPECT_EQ(JournalEntry{.mood = Mood::low}.displayEmoji(), "😢");
}

TEST_F(RecordsTest, EveryRecordRoundTripsToTheSameText)
{
    const AppData data = richSnapshot();
    // Both the text and the read value are compared, so a field lost on write and one lost on read
    // each show.
    const std::string text = encodeJson(data.toJson());
    const AppData read = AppData::fromJson(parseJson(text));
    EXPECT_EQ(encodeJson(read.toJson()), text);
    EXPECT_EQ(read, data);

    // Each record on its own as well, including ones read from sparse JSON.
    const auto check = [](const auto& record) {
        using R = std::decay_t<decltype(record)>;
        // Encodes a record, reads it back as the same type and encodes it again; the two texts
        // must match.
        const std::string once = encodeJson(record.toJson());
        EXPECT_EQ(encodeJson(R::fromJson(parseJson(once)).toJson()), once);
    };
    for (const auto& r : data.notes)
        check(r);
    for (const auto& r : data.notes[0].steps)
        check(r);
    for (const auto& r : data.notebookNotes)
        check(r);
    for (const auto& r : data.notebookNotes[0].doodles)
        check(r);
    for (const auto& r : data.notebookNotes[0].doodles[0].points)
        check(r);
    for (const auto& r : data.entries)
        check(r);
    for (const auto& r : data.entries[0].attachments)
        check(r);
    for (const auto& r : data.brainNodes)
        check(r);
    for (const auto& r : data.brainEdges)
        check(r);
    for (const auto& r : data.memories)
        check(r);
    for (const auto& r : data.collections)
        check(r);
    for (const auto& r : data.collections[0].references)
        check(r);
    // Sparse inputs settle on first read. The colour 1.9 becomes 1, the empty step gets a
    // generated id, the empty photo object gets attachment defaults, and the offset date becomes
    // one fixed instant. The second pass must then write the same text.
    check(StickyNote::fromJson(json(R"({"x":1,"paperColor":1.9,"steps":[{}]})")));
    check(MemoryJarEntry::fromJson(json(R"({"mood":"bright","photo":{}})")));
    check(JournalEntry::fromJson(json(R"({"date":"2026-03-01T10:00:00+02:00"})")));
}

TEST_F(RecordsTest, CopyWithReplacesOnlyWhatIsGiven)
{
    const StickyNote note = richSnapshot().notes[1];
    // Fields named in the argument replace the copy's; all others, emoji included, come from the
    // original.
    const StickyNote moved = note.copyWith({.status = NoteStatus::done, .x = 5});
    EXPECT_EQ(moved.id, note.id);
    EXPECT_EQ(moved.status, NoteStatus::done);
    EXPECT_EQ(moved.x, 5);
    EXPECT_EQ(moved.y, note.y);
    EXPECT_EQ(moved.emoji, note.emoji);
    EXPECT_EQ(note.status, NoteStatus::todo) << "the original is never changed";

    // cleared<QString>() empties an optional, which differs from leaving the field out:
    // copyWith({}) keeps the emoji.
    EXPECT_EQ(note.copyWith({.emoji = cleared<QString>()}).emoji, std::nullopt);
    EXPECT_EQ(note.copyWith({.emoji = std::optional<QString>("🌿")}).emoji, std::optional<QString>("🌿"));
    EXPECT_EQ(note.copyWith({}).emoji, note.emoji);

    const BrainNode node = richSnapshot().brainNodes[0];
    EXPECT_EQ(node.copyWith({.taskId = cleared<QString>()}).taskId, std::nullopt);
    EXPECT_EQ(node.copyWith({.emoji = cleared<QString>()}).emoji, std::nullopt);
    EXPECT_EQ(node.copyWith({.text = "x"}).emoji, node.emoji);

    const AppData data = richSnapshot();
    ASSERT_TRUE(data.autoArchiveDone);
    // Setting notes to an empty list replaces them, while autoArchiveDone, which is not named,
    // stays true.
    const AppData changed = data.copyWith({.notes = QList<StickyNote>{}, .darkMode = false});
    EXPECT_TRUE(changed.autoArchiveDone);
    EXPECT_TRUE(changed.notes.isEmpty());
    EXPECT_FALSE(changed.darkMode);
    EXPECT_EQ(changed.brainNodes, data.brainNodes);
}

TEST_F(RecordsTest, LabelsAndEmojisOfTheEnumerations)
{
    EXPECT_EQ(MoodLabel::label(Mood::bright), "Bright");
    EXPECT_EQ(MoodLabel::emoji(Mood::calm), "😌");
    EXPECT_EQ(TaskCategoryLabel::label(TaskCategory::dailyChores), "Daily chores");
    EXPECT_EQ(paperToneLabel(PaperTone::paperNocturne), "Paper Nocturne");
    EXPECT_EQ(noteStatusLabel(NoteStatus::todo), "To do");
    EXPECT_EQ(enumName(TaskCategory::creative), "creative");
    const Json name("dailyChores");
    // enumByName maps a JSON text back to the enumerator with that name.
    EXPECT_EQ(enumByName(&name, TaskCategory::personal), TaskCategory::dailyChores);
}

TEST_F(RecordsTest, InstantsAreWrittenWithMillisecondsAndMicrosecondsWhenPresent)
{
    struct Case {
        Instant instant;
        const char* text;
    };
    // Fractions are written with three digits, or with six when the instant has a sub-millisecond
    // part. UTC instants end in Z and local ones carry no suffix.
    for (const Case& c : std::vector<Case>{
             {Instant::local(2026, 3, 1), "2026-03-01T00:00:00.000"},
             {Instant::local(2026, 3, 1, 13, 4, 5, 120'000), "2026-03-01T13:04:05.120"},
             {Instant::local(2026, 3, 1, 13, 4, 5, 123'456), "2026-03-01T13:04:05.123456"},
             {Instant::local(2026, 3, 1, 13, 4, 5, 1), "2026-03-01T13:04:05.000001"},
             {Instant::utc(2026, 3, 1, 23, 0), "2026-03-01T23:00:00.000Z"},
             {Instant::utc(1969, 12, 31, 23, 59, 59, 999'999), "1969-12-31T23:59:59.999999Z"},
             {Instant::utc(2026, 7, 1).toLocal(), "2026-07-01T02:00:00.000"},
         }) {
        // The instant just before the epoch checks that a negative microsecond count still prints
        // the fraction .999999.
        EXPECT_EQ(c.instant.toIso8601(), c.text);
        // Each written text must parse back to the same instant, so writer and parser agree.
        EXPECT_EQ(Instant::parseIso8601(c.text), c.instant) << c.text;
    }
}

TEST_F(RecordsTest, InstantParserAcceptsStandardFormsAndRejectsTheRest)
{
    struct Accepted {
        const char* text;
        Instant expected;
    };
    // Offsets are subtracted to reach UTC: 08:30:15+02:00 is 06:30:15 UTC, -01:30 gives 10:00:15,
    // and 01:00+05 falls on the previous day at 20:00. Fraction digits past six are cut, so
    // .1234567 gives 123456 microseconds, and a comma works as the decimal mark.
    for (const Accepted& c : std::vector<Accepted>{
             {"2026-03-01", Instant::local(2026, 3, 1)},
             {"20260301", Instant::local(2026, 3, 1)},
             {"2026-03-01 08:30", Instant::local(2026, 3, 1, 8, 30)},
             {"2026-03-01T08", Instant::local(2026, 3, 1, 8)},
             {"2026-03-01T08:30:15,5", Instant::local(2026, 3, 1, 8, 30, 15, 500'000)},
             {"2026-03-01T08:30:15.1234567", Instant::local(2026, 3, 1, 8, 30, 15, 123'456)},
             {"2026-03-01T08:30:15z", Instant::utc(2026, 3, 1, 8, 30, 15)},
             {"2026-03-01T08:30:15+02:00", Instant::utc(2026, 3, 1, 6, 30, 15)},
             {"2026-03-01T08:30:15-0130", Instant::utc(2026, 3, 1, 10, 0, 15)},
             {"2026-03-01T01:00:00+05", Instant::utc(2026, 2, 28, 20)},
             {"+002026-03-01", Instant::local(2026, 3, 1)},
         }) {
        EXPECT_EQ(Instant::parseIso8601(c.text), c.expected) << c.text;
    }
    // Rejected are a year alone, unpadded fields, month 13, a day the month lacks, hour 24, minute
    // 60, second 61, a dangling T or dot, a 25-hour offset and trailing characters.
    for (const char* bad : {"", "2026", "2026-3-1", "2026-13-01", "2026-02-29", "2026-03-01T24:00", "2026-03-01T12:60",
                            "2026-03-01T12:00:61", "2026-03-01T", "2026-03-01T12:00:00.", "2026-03-01T12:00:00+25:00",
                            "2026-03-01x", "tomorrow", "2026-03-01T12:00:00Z!"}) {
        EXPECT_EQ(Instant::parseIso8601(bad), std::nullopt) << bad;
    }
}

TEST_F(RecordsTest, WrongTypesFailTheWholeReadNamingRecordAndKey)
{
    struct Case {
        const char* text;
        const char* record;
        const char* key;
    };
    // The error names the innermost record being read, such as TaskStep inside a note, and the
    // offending key. An absent date or edge end fails like a wrong type. A null x in a point is
    // accepted, so the error names y. A colour as large as 1e300 fails instead of wrapping.
    for (const Case& c : std::vector<Case>{
             {R"({"darkMode":"yes"})", "AppData", "darkMode"},
             {R"({"notes":[{"text":5}]})", "StickyNote", "text"},
             {R"({"notes":[{"id":["n"]}]})", "StickyNote", "id"},
             {R"({"notes":[{"x":"10"}]})", "StickyNote", "x"},
             {R"({"notes":[{"archived":1}]})", "StickyNote", "archived"},
             {R"({"notes":[{"emoji":true}]})", "StickyNote", "emoji"},
             {R"({"notes":[{"paperColor":"red"}]})", "StickyNote", "paperColor"},
             {R"({"notes":[{"steps":[{"completed":"no"}]}]})", "TaskStep", "completed"},
             {R"({"entries":[{"text":"no date"}]})", "JournalEntry", "date"},
             {R"({"entries":[{"date":null}]})", "JournalEntry", "date"},
             {R"({"entries":[{"date":"1 March"}]})", "JournalEntry", "date"},
             {R"({"entries":[{"date":20260301}]})", "JournalEntry", "date"},
             {R"({"entries":[{"date":"2026-03-01","attachments":[{"addedAt":5}]}]})", "JournalAttachment", "addedAt"},
             {R"({"entries":[{"date":"2026-03-01","attachments":[{"mimeType":{}}]}]})", "JournalAttachment",
              "mimeType"},
             {R"({"notebookNotes":[{"doodles":[{"points":[{"x":null,"y":[]}]}]}]})", "DoodlePoint", "y"},
             {R"({"notebookNotes":[{"doodles":[{"width":"thin"}]}]})", "DoodleStroke", "width"},
             {R"({"notebookNotes":[{"updatedAt":false}]})", "NotebookNote", "updatedAt"},
             {R"({"brainEdges":[{"from":"a"}]})", "BrainEdge", "to"},
             {R"({"brainEdges":[{"from":1,"to":"b"}]})", "BrainEdge", "from"},
             {R"({"brainNodes":[{"taskId":12}]})", "BrainNode", "taskId"},
             {R"({"memories":[{"photo":{"fileName":0}}]})", "JournalAttachment", "fileName"},
             {R"({"collections":[{"pinned":"true"}]})", "KelpCollection", "pinned"},
             {R"({"collections":[{"references":[{"sourceId":1}]}]})", "CollectionReference", "sourceId"},
             {R"({"notes":[{"paperColor":1e300}]})", "StickyNote", "paperColor"},
         }) {
        SCOPED_TRACE(c.text);
        try {
            // Each case must abort the whole AppData read; reaching the next line means the bad
            // value was accepted.
            AppData::fromJson(json(c.text));
            ADD_FAILURE() << "read did not fail";
        } catch (const FormatError& error) {
            EXPECT_EQ(error.record(), c.record);
            EXPECT_EQ(error.key(), c.key);
            // The message carries the Record.key pair, such as StickyNote.text.
            EXPECT_NE(std::string(error.what()).find(std::string(c.record) + "." + c.key), std::string::npos)
                << error.what();
        }
    }
}

TEST_F(RecordsTest, MalformedTextAndNonObjectsAreFormatErrors)
{
    // Besides broken syntax and a raw byte inside a string, valid JSON whose top level is not an
    // object (array, number, null or string) also fails with FormatError.
    for (const char* text :
         {"", "{", "[1,2", "{\"notes\":[}", "nul", "{\"a\":1}x", "\"\xff\"", "[]", "42", "null", "\"text\""}) {
        SCOPED_TRACE(text);
        EXPECT_THROW(AppData::fromJsonText(text), FormatError);
    }
}

TEST_F(RecordsTest, NoValueOfAnyTypeAnywhereMakesTheReaderCrash)
{
    // Replace every value of a rich document, one at a time, by values of
    // every JSON type: each read either succeeds or fails with FormatError.
    const Json document = richSnapshot().toJson();
    const std::vector<Json> replacements = {
        Json(nullptr), Json(true),         Json(-3),      Json(18446744073709551615ull),  Json(2.5),     Json(1e308),
        Json("x"),     Json("2026-02-31"), Json::array(), Json::array({1, "a", nullptr}), Json::object()};

    std::vector<Json::json_pointer> paths;
    // std::function lets the lambda call itself. It records a pointer to every value, the root
    // included, before descending into object members and array elements.
    const std::function<void(const Json&, const Json::json_pointer&)> collect = [&](const Json& value,
                                                                                    const Json::json_pointer& path) {
        paths.push_back(path);
        if (value.is_object())
            for (const auto& [key, child] : value.items())
                collect(child, path / key);
        else if (value.is_array())
            for (std::size_t i = 0; i < value.size(); ++i)
                collect(value[i], path / i);
    };
    collect(document, Json::json_pointer());
    // Guards that the snapshot is rich enough for the sweep to reach many shapes.
    ASSERT_GT(paths.size(), 100u);

    int succeeded = 0;
    int failed = 0;
    for (const auto& path : paths) {
        for (const Json& replacement : replacements) {
            Json mutated = document;
            // Assigning at the root pointer replaces the whole document, so non-object top levels
            // are swept too.
            mutated[path] = replacement;
            try {
                const std::string once = reencoded(mutated);
                // A read that succeeds must yield text that reads and writes back unchanged, so no
                // replacement may leave a value that settles only on a second pass.
                EXPECT_EQ(reencoded(parseJson(once)), once) << path.to_string();
                ++succeeded;
            } catch (const FormatError&) {
                ++failed;
            }
        }
    }
    // Both outcomes must occur, so the sweep neither accepts everything nor rejects everything.
    EXPECT_GT(succeeded, 0);
    EXPECT_GT(failed, 0);
}

TEST_F(RecordsTest, TextWriterGivesExactlyTheTextOfTheTree)
{
    AppData data = richSnapshot();
    // Texts and numbers that stress escaping and number forms.
    data.notes.append(StickyNote{
        .id = QString::fromUtf8("q\"uo\\te\b\f\n\r\t\x01\x1f\x7f ünï 🎉"), .x = -0.0, .y = 1e21, .paperColor = 0});
    data.notebookNotes.append(NotebookNote{.id = "p2",
                                           .x = 0.1,
                                           .y = 123456789.125,
                                           .doodles = {DoodleStroke{.points = {{1e-7, -2.5e-300}}, .width = 3.0}}});
    // toJsonText must give the same bytes as encoding the tree that toJson builds.
    EXPECT_EQ(data.toJsonText(), encodeJson(data.toJson()));
    for (const StickyNote& note : data.notes)
        EXPECT_EQ(note.toJsonText(), encodeJson(note.toJson()));
    EXPECT_EQ(data.memories[0].toJsonText(), encodeJson(data.memories[0].toJson()));
    EXPECT_EQ(AppData{}.toJsonText(), encodeJson(AppData{}.toJson()));

    // Leaving out a top-level key drops it with its value, however nested.
    const auto without = [](Json json, const char* key) {
        json.erase(key);
        return encodeJson(json);
    };
    // The key given to toJsonText is dropped along with its value, whether that value is a nested
    // list such as steps or a plain string such as sidebarStyle.
    EXPECT_EQ(data.notes[0].toJsonText("steps"), without(data.notes[0].toJson(), "steps"));
    EXPECT_EQ(data.notes[0].toJsonText("emoji"), without(data.notes[0].toJson(), "emoji"));
    EXPECT_EQ(data.toJsonText("notebookNotes"), without(data.toJson(), "notebookNotes"));
    EXPECT_EQ(data.toJsonText("sidebarStyle"), without(data.toJson(), "sidebarStyle"));
    EXPECT_EQ(data.entries[0].toJsonText("attachments"), without(data.entries[0].toJson(), "attachments"));
}
