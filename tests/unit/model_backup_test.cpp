/*
 * Checks the backup codec. encodeBackup turns an AppData snapshot into indented JSON with a
 * manifest and a data section, and decodeBackup reads it back or throws a BackupError that carries
 * one BackupProblem. The tests pin the exact text, the manifest's key order and attachment
 * listing, and the export time, which comes from Clock and is written in UTC. They also check
 * round trips through AppData::fromJson and decodeBackup. Damaged inputs are built from a good
 * encoding by swapping one substring or cutting off its tail, then run as a parameterised suite.
 */
#include "backup_fixtures.h"
#include "model/backup.h"
#include "model/clock.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

using namespace varn;

namespace {

// The clock member lives as long as the test object, so every encodeBackup call in a test body
// sees this one instant.
class BackupTest : public ::testing::Test {
protected:
    // 12:00 in Berlin on 1 March 2026 (winter time): 11:00 UTC. Made inside the
    // test, not at static initialisation, so it is read in the test's zone.
    Clock::Override clock{[] { return Instant::local(2026, 3, 1, 12, 0); }};

    // Parses the encoded text back, so tests can compare single fields instead of whole strings.
    static Json exported(const AppData& data) { return parseJson(encodeBackup(data).toStdString()); }
};

// Returns keys in the order the Json object yields them. Expectations such as manifest before data
// are not alphabetical, so these checks also cover the order in which encodeBackup wrote the keys.
std::vector<std::string> keysOf(const Json& object)
{
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// The relative path is built from day and id and ignores fileName: ("a1", "2026-03-01", "strand
// ☀.jpg") gives journal-media/2026-03-01/a1.jpg. addedAt is fixed, so encoded texts stay stable.
JournalAttachment attachment(const QString& id, const QString& day, const QString& fileName)
{
    return JournalAttachment{
        .id = id,
        .fileName = fileName,
        .relativePath = "journal-media/" + day + "/" + id + ".jpg",
        .addedAt = Instant::local(2026, 3, 1, 9, 30),
    };
}

// Compares byte for byte: two-space indent, key order, non-ASCII characters written as they are,
// and an unset mimeType written as null.
TEST_F(BackupTest, WritesTheExactIndentedText)
{
    const AppData data{
        .entries = {JournalEntry{.date = Instant::local(2026, 3, 1),
                                 .text = "Sonne ☀",
                                 .mood = Mood::calm,
                                 .attachments = {attachment("a1", "2026-03-01", "strand ☀.jpg")}}},
    };

    // Local instants such as the entry date and addedAt have no zone suffix, while exportedAt is
    // UTC with Z, so the fixture's 12:00 local becomes 11:00:00.000Z.
    const char* expected = R"json({
  "manifest": {
    "format": "kelp-app-backup",
    "version": 1,
    "exportedAt": "2026-03-01T11:00:00.000Z",
    "attachmentCount": 1,
    "attachments": [
      {
        "entryDate": "2026-03-01T00:00:00.000",
        "relativePath": "journal-media/2026-03-01/a1.jpg",
        "fileName": "strand ☀.jpg"
      }
    ]
  },
  "data": {
    "notes": [],
    "notebookNotes": [],
    "entries": [
      {
        "date": "2026-03-01T00:00:00.000",
        "text": "Sonne ☀",
        "mood": "calm",
        "moodEmoji": "",
        "attachments": [
          {
            "id": "a1",
            "fileName": "strand ☀.jpg",
            "relativePath": "journal-media/2026-03-01/a1.jpg",
            "addedAt": "2026-03-01T09:30:00.000",
            "mimeType": null
          }
        ]
      }
    ],
    "brainNodes": [],
    "brainEdges": [],
    "darkMode": false,
    "autoArchiveDone": false,
    "collections": [],
    "memories": [],
    "paperTone": "cream",
    "writingStyle": "handwritten",
    "motionStyle": "kelp",
    "sidebarStyle": "normal"
  }
})json";

    EXPECT_EQ(encodeBackup(data).toStdString(), std::string(expected));
}

// The last check ties the default data section to AppData{}.toJson(), so a new default field must
// appear in both.
TEST_F(BackupTest, EmptySnapshotHasAnEmptyManifestAndDefaultData)
{
    const Json backup = exported(AppData{});

    EXPECT_EQ(keysOf(backup), (std::vector<std::string>{"manifest", "data"}));
    const Json& manifest = backup["manifest"];
    EXPECT_EQ(keysOf(manifest),
              (std::vector<std::string>{"format", "version", "exportedAt", "attachmentCount", "attachments"}));
    EXPECT_EQ(manifest["format"], "kelp-app-backup");
    EXPECT_EQ(manifest["version"], 1);
    EXPECT_EQ(manifest["attachmentCount"], 0);
    EXPECT_EQ(manifest["attachments"], Json::array());

    const Json& data = backup["data"];
    for (const char* list :
         {"notes", "notebookNotes", "entries", "brainNodes", "brainEdges", "collections", "memories"}) {
        SCOPED_TRACE(list);
        EXPECT_EQ(data[list], Json::array());
    }
    EXPECT_EQ(data["darkMode"], false);
    EXPECT_EQ(data["autoArchiveDone"], false);
    EXPECT_EQ(data["paperTone"], "cream");
    EXPECT_EQ(data["writingStyle"], "handwritten");
    EXPECT_EQ(data["motionStyle"], "kelp");
    EXPECT_EQ(data["sidebarStyle"], "normal");
    EXPECT_EQ(data, AppData{}.toJson());
}

// Attachments follow the snapshot's entry order, not date order, and each entry's own attachment
// order. An entry without attachments adds nothing.
TEST_F(BackupTest, ListsAttachmentsEntryByEntryInSnapshotOrder)
{
    // The later day comes first in the snapshot, and one date is held in UTC with microseconds.
    const AppData data{
        .entries =
            {
                JournalEntry{
                    .date = Instant::local(2026, 3, 5),
                    .attachments = {attachment("c", "2026-03-05", "c.jpg"), attachment("d", "2026-03-05", "d.jpg")}},
                JournalEntry{.date = Instant::local(2026, 3, 4)},
                JournalEntry{
                    .date = Instant::utc(2026, 3, 2, 0, 0, 0, 120'005),
                    .attachments = {attachment("a", "2026-03-02", "a.jpg"), attachment("b", "2026-03-02", "b.jpg")}},
            },
    };

    const Json manifest = exported(data)["manifest"];

    EXPECT_EQ(manifest["attachmentCount"], 4);
    // A UTC entry date keeps its Z and six fractional digits (120'005 µs gives .120005Z). Local
    // midnight gets three digits and no suffix.
    const Json expected = Json::array({
        Json{{"entryDate", "2026-03-05T00:00:00.000"},
             {"relativePath", "journal-media/2026-03-05/c.jpg"},
             {"fileName", "c.jpg"}},
        Json{{"entryDate", "2026-03-05T00:00:00.000"},
             {"relativePath", "journal-media/2026-03-05/d.jpg"},
             {"fileName", "d.jpg"}},
        Json{{"entryDate", "2026-03-02T00:00:00.120005Z"},
             {"relativePath", "journal-media/2026-03-02/a.jpg"},
             {"fileName", "a.jpg"}},
        Json{{"entryDate", "2026-03-02T00:00:00.120005Z"},
             {"relativePath", "journal-media/2026-03-02/b.jpg"},
             {"fileName", "b.jpg"}},
    });
    EXPECT_EQ(manifest["attachments"], expected);
}

// Uses no fixture, because each case installs its own override for one loop pass. 00:30 local on 1
// January in winter (+1) is 23:30Z the day before; 12:00 in summer (+2) is 10:00Z.
TEST(BackupExportTime, IsTheCurrentTimeInUtc)
{
    struct Case {
        const char* name;
        Instant now;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"winter time", Instant::local(2026, 1, 1, 0, 30), "2025-12-31T23:30:00.000Z"},
        {"summer time", Instant::local(2026, 7, 1, 12, 0), "2026-07-01T10:00:00.000Z"},
        {"microseconds", Instant::utc(2026, 3, 1, 8, 15, 30, 123'456), "2026-03-01T08:15:30.123456Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Instant now = c.now;
        const Clock::Override clock([now] { return now; });
        const Json backup = parseJson(encodeBackup(AppData{}).toStdString());
        EXPECT_EQ(backup["manifest"]["exportedAt"], c.expected);
    }
}

// Covers every record kind, quoted and multi-line text, emoji, optionals set to nullopt, tiny and
// large doubles, microsecond times and non-default settings.
TEST_F(BackupTest, DataReadsBackToTheSameJson)
{
    const JournalAttachment photo = attachment("p", "2026-03-01", "Fjörd 🌊.png");
    const AppData data{
        .notes = {StickyNote{.id = "n1",
                             .text = "Plan \"trip\"\nnext",
                             .status = NoteStatus::doing,
                             .y = 100.25,
                             .category = TaskCategory::errands,
                             .emoji = std::nullopt,
                             .steps = {TaskStep{.id = "s1", .text = "Tickets", .completed = true}}}},
        .notebookNotes = {NotebookNote{.id = "p1",
                                       .doodles = {DoodleStroke{.points = {{0, 0}, {1.5, -2}, {1e-7, 12345.678}}}},
                                       .createdAt = Instant::local(2026, 2, 3, 4, 5, 6, 7'000)}},
        .entries = {JournalEntry{.date = Instant::local(2026, 3, 1),
                                 .text = "Ünïcødé",
                                 .mood = Mood::joyful,
                                 .moodEmoji = "🥳",
                                 .attachments = {photo}}},
        .brainNodes = {BrainNode{.id = "b1", .taskId = "n1"}, BrainNode{.id = "b2", .emoji = std::nullopt}},
        .brainEdges = {BrainEdge{.from = "b1", .to = "b2"}},
        .darkMode = true,
        .autoArchiveDone = true,
        .collections = {KelpCollection{
            .id = "c1", .references = {CollectionReference{.source = CollectionSource::brainNode, .sourceId = "b1"}}}},
        .memories = {MemoryJarEntry{
            .id = "m1", .createdAt = Instant::utc(2026, 1, 2), .mood = Mood::low, .photo = photo}},
        .paperTone = PaperTone::sage,
        .writingStyle = WritingStyle::clean,
        .motionStyle = MotionStyle::reduced,
        .sidebarStyle = SidebarStyle::compact,
    };

    const Json exportedData = exported(data)["data"];
    const AppData readBack = AppData::fromJson(exportedData);

    // Comparing the re-encoded text as well as the structs catches a field that fromJson reads in
    // a different form than toJson writes.
    EXPECT_EQ(encodeJson(readBack.toJson()), encodeJson(exportedData));
    EXPECT_EQ(readBack, data);
}

// Re-encoding the decoded pair must give the identical text, which also shows that the 654321 µs
// of the export time survive.
TEST_F(BackupTest, DecodingGivesBackExactlyTheSnapshotThatWasEncoded)
{
    const AppData data = test::notebookOfEveryKind();
    const Instant exportedAt = Instant::utc(2026, 3, 1, 11, 0, 0, 654321);

    const QString text = encodeBackup(data, exportedAt);
    const DecodedBackup decoded = decodeBackup(text.toStdString());

    EXPECT_EQ(decoded.data, data);
    EXPECT_EQ(decoded.manifest, BackupManifest::forSnapshot(data, exportedAt));
    EXPECT_EQ(decoded.manifest.exportedAt, exportedAt);
    EXPECT_EQ(encodeBackup(decoded.data, decoded.manifest.exportedAt), text);
}

struct DamagedBackup {
    const char* name;
    std::string text;
    BackupProblem problem;
};

// Prints only the name, so a failing parameter shows as its label, not the whole backup text.
void PrintTo(const DamagedBackup& backup, std::ostream* out) { *out << backup.name; }

class DamagedBackupTest : public ::testing::TestWithParam<DamagedBackup> {};

// A good backup with one piece of its text replaced.
std::string goodBackupWith(const std::string& from, const std::string& to)
{
    // The fixed clock keeps the base text the same on every run. Only the first match of from is
    // replaced. If there is no match, the expectation fails and the unchanged text is returned, so
    // a stale pattern cannot pass silently.
    const Clock::Override clock{[] { return Instant::utc(2026, 3, 1, 11, 0); }};
    std::string text = encodeBackup(test::notebookOfEveryKind()).toStdString();
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

std::string truncatedBackup()
{
    const Clock::Override clock{[] { return Instant::utc(2026, 3, 1, 11, 0); }};
    const std::string text = encodeBackup(test::notebookOfEveryKind()).toStdString();
    // Cuts the JSON partway through, so it ends early.
    return text.substr(0, text.size() * 2 / 3);
}

// Passes only when a BackupError with the expected problem is thrown. A normal return records a
// failure, and any other exception escapes and fails the test.
TEST_P(DamagedBackupTest, IsRefusedWithItsProblem)
{
    try {
        decodeBackup(GetParam().text);
        ADD_FAILURE() << "decoded";
    } catch (const BackupError& error) {
        // Both problems are compared as ints, so no printer for BackupProblem is needed; what() is
        // printed alongside.
        EXPECT_EQ(int(error.problem()), int(GetParam().problem)) << error.what();
    }
}

// The cases cover blank text, bytes that are not UTF-8, prose, cut-off JSON, JSON of another shape
// or format name, version 2 (newerVersion), 0 (badVersion) and "1" (damaged), fields of the wrong
// type, an unparsable date, a wrong count and a missing data section. The edits keep the JSON well
// formed: the "notes not a list" case moves the old array under a new key "x".
INSTANTIATE_TEST_SUITE_P(
    Files, DamagedBackupTest,
    ::testing::Values(
        DamagedBackup{"empty", "", BackupProblem::empty}, DamagedBackup{"white space", " \n\t ", BackupProblem::empty},
        DamagedBackup{"binary", std::string("\x89PNG\r\n\x1a\n\0\0", 10), BackupProblem::notText},
        DamagedBackup{"not UTF-8", "{\"a\": \"\xff\xfe\"}", BackupProblem::notText},
        DamagedBackup{"prose", "Dear diary, today", BackupProblem::notJson},
        DamagedBackup{"truncated", truncatedBackup(), BackupProblem::truncated},
        DamagedBackup{"a JSON list", "[1, 2]", BackupProblem::notBackup},
        DamagedBackup{"a note's JSON", R"({"id": "1", "text": "x"})", BackupProblem::notBackup},
        DamagedBackup{"another format", goodBackupWith("kelp-app-backup", "kelp-app-export"), BackupProblem::notBackup},
        DamagedBackup{"newer version", goodBackupWith(R"("version": 1)", R"("version": 2)"),
                      BackupProblem::newerVersion},
        DamagedBackup{"version zero", goodBackupWith(R"("version": 1)", R"("version": 0)"), BackupProblem::badVersion},
        DamagedBackup{"version as text", goodBackupWith(R"("version": 1)", R"("version": "1")"),
                      BackupProblem::damaged},
        DamagedBackup{"note text a number", goodBackupWith(R"("text": "plain")", R"("text": 7)"),
                      BackupProblem::damaged},
        DamagedBackup{"x as text", goodBackupWith(R"("x": 24.5)", R"("x": "24.5")"), BackupProblem::damaged},
        DamagedBackup{"entry without a date",
                      goodBackupWith(R"("date": "2026-03-01T00:00:00.000")", R"("date": "yesterday")"),
                      BackupProblem::damaged},
        DamagedBackup{"notes not a list", goodBackupWith(R"("notes": [)", R"("notes": "gone", "x": [)"),
                      BackupProblem::damaged},
        DamagedBackup{"a note that is a number", goodBackupWith(R"("notes": [)", R"("notes": [ 5,)"),
                      BackupProblem::damaged},
        DamagedBackup{"count not matching", goodBackupWith(R"("attachmentCount": 1)", R"("attachmentCount": 3)"),
                      BackupProblem::damaged},
        DamagedBackup{"no data", R"({"manifest": {"format": "kelp-app-backup", "version": 1,
                      "exportedAt": "2026-03-01T11:00:00.000Z", "attachmentCount": 0, "attachments": []}})",
                      BackupProblem::damaged}),
    [](const ::testing::TestParamInfo<DamagedBackup>& info) {
        // Test names allow only letters, digits and underscores, so "a note's JSON" becomes
        // a_note_s_JSON.
        std::string name = info.param.name;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

} // namespace
