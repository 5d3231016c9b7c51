/*
 * Unit tests for the app's file layer: how the per-user support folder is found, how the JSON
 * preferences store reads, rewrites and rejects its file, and how the journal media repository
 * names, resolves, copies and removes attachment files. Fixtures that write files work inside a
 * QTemporaryDir. Process-wide state that a test changes is saved and put back around it:
 * application names, XDG_DATA_HOME, the file-size limit and the SIGXFSZ disposition. The journal
 * media fixture pins the clock and gives its repository its own id source, so the first import's
 * id and stored file name are fixed. Parameterised suites carry a name field that PrintTo prints
 * and that also becomes the test name.
 */
#include "await_task.h"
#include "data/database/storage_errors.h"
#include "data/database/varn_database.h"
#include "data/files/journal_media_repository.h"
#include "data/files/preferences_store.h"
#include "data/files/runtime_paths.h"
#include "data/repositories/varn_repository.h"
#include "model/clock.h"
#include "test_printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/resource.h>
#endif

using namespace varn;

namespace {

// Creates any missing parent folders first. Because it uses ASSERT, a failure ends only this
// helper, so the calling test goes on and fails at its own checks.
void writeFile(const QString& path, const QByteArray& bytes)
{
    ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Returns a marker text instead of throwing when the file cannot be opened, so an expected content
// never matches a missing or unreadable file. This includes an empty expected content.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return "<unreadable>";
    return file.readAll();
}

// Every file and folder below `root`, relative and sorted.
QStringList treeOf(const QString& root)
{
    QStringList entries;
    const QDir base(root);
    // recursive_directory_iterator throws if root does not exist, so callers only list folders
    // that the test has already seen created.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root.toStdString()))
        entries << base.relativeFilePath(QString::fromStdString(entry.path().string()));
    // The iteration order of the file system is unspecified, so the list is sorted to make
    // comparisons with literal lists stable.
    entries.sort();
    return entries;
}

// Relative paths are written with "/" in the tables and stored with the platform's separator.
QString native(const char* path) { return QDir::toNativeSeparators(QString::fromUtf8(path)); }

// 09:30:15.123456 in Berlin on 1 March 2026.
Instant importTime() { return Instant::local(2026, 3, 1, 9, 30, 15, 123456); }
// The id that the first import receives while the clock is overridden to importTime. The stored
// file names in the import tests start with it.
const QString importId = QStringLiteral("1772353815123456");

// ---------------------------------------------------------------------------
// Runtime paths

struct AppNames {
    // Passed to QCoreApplication::setOrganizationName; may be empty.
    const char* organisation;
    // Passed to QCoreApplication::setApplicationName.
    const char* application;
    const char* dataHomeSuffix; // appended to the temporary XDG_DATA_HOME

    // Lets gtest print the parameter as the two quoted names instead of raw bytes.
    friend void PrintTo(const AppNames& names, std::ostream* out)
    {
        *out << '"' << names.organisation << "\" \"" << names.application << '"';
    }
};

// The application names and XDG_DATA_HOME belong to the whole process, so the fixture captures
// them before each test and restores them afterwards. Later tests then see the original values.
class AppSupportDirectoryTest : public ::testing::TestWithParam<AppNames> {
protected:
    // Runs before the test body, so it captures the values as they were before GetParam's names
    // are applied.
    AppSupportDirectoryTest()
        : organisation_(QCoreApplication::organizationName()), application_(QCoreApplication::applicationName()),
          dataHome_(qgetenv("XDG_DATA_HOME")), hadDataHome_(qEnvironmentVariableIsSet("XDG_DATA_HOME"))
    {
    }

    // hadDataHome_ separates an unset variable from an empty one, so an unset variable is unset
    // again rather than left set to an empty value.
    ~AppSupportDirectoryTest() override
    {
        QCoreApplication::setOrganizationName(organisation_);
        QCoreApplication::setApplicationName(application_);
        if (hadDataHome_)
            qputenv("XDG_DATA_HOME", dataHome_);
        else
            qunsetenv("XDG_DATA_HOME");
    }

    // The temporary data home the test points XDG_DATA_HOME at. It is not the saved variable
    // dataHome_.
    QTemporaryDir dataHome;

private:
    QString organisation_;
    QString application_;
    QByteArray dataHome_;
    // Whether XDG_DATA_HOME existed at all before the test.
    bool hadDataHome_;
};

#ifdef Q_OS_LINUX
// Whatever organisation and application names are set, the support folder must be "Varn" directly
// below XDG_DATA_HOME. The media repository's default root must be that same folder.
TEST_P(AppSupportDirectoryTest, IsVarnInTheDataHomeWhateverTheProcessIsCalled)
{
    ASSERT_TRUE(dataHome.isValid());
    const AppNames names = GetParam();
    QCoreApplication::setOrganizationName(QString::fromUtf8(names.organisation));
    QCoreApplication::setApplicationName(QString::fromUtf8(names.application));
    // The suffix lets one case give the data home with a trailing "/", which must not change the
    // result.
    qputenv("XDG_DATA_HOME", (dataHome.path() + QString::fromUtf8(names.dataHomeSuffix)).toUtf8());

    // Built without a trailing separator, so the case with a "/" suffix also checks that the
    // repeated separator disappears.
    const QString expected = dataHome.path() + "/Varn";
    EXPECT_EQ(VarnRuntimePaths::appSupportDirectory(), expected);
    EXPECT_EQ(JournalMediaRepository::inAppSupportDirectory().rootDirectory(), expected);
    // Finding the folder does not create it.
    EXPECT_FALSE(QFileInfo::exists(expected));
}

// Covers an empty organisation, an organisation with a space, a process name unrelated to "Varn",
// and a data home ending in "/".
INSTANTIATE_TEST_SUITE_P(Names, AppSupportDirectoryTest,
                         ::testing::Values(AppNames{"", "Varn", ""}, AppNames{"Varn Labs", "Varn", ""},
                                           AppNames{"Acme", "varn_unit_tests", ""}, AppNames{"", "Other", "/"}));
#endif

// ---------------------------------------------------------------------------
// Preferences

class PreferencesStoreTest : public ::testing::Test {
protected:
    // Every test writes below temp, so an invalid temporary folder stops the test before anything
    // is touched.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // The "support" folder is not created here; open and the first write must cope with it being
    // absent.
    QString directory() const { return temp.filePath("support"); }
    QString file() const { return directory() + "/preferences.json"; }

    QTemporaryDir temp;
};

// Overwriting a key keeps its first position, removing a key that was never set is a no-op, and
// every change is on disk by the time another store opens the folder.
TEST_F(PreferencesStoreTest, ValuesSurviveReopeningInTheOrderTheyWereFirstSet)
{
    PreferencesStore store = PreferencesStore::open(directory()); // the folder does not exist yet
    EXPECT_EQ(store.string("varn-session"), std::nullopt);

    store.setString("varn-session", QStringLiteral("tøken ☀"));
    store.setBoolean("varn-keep-me-logged-in", true);
    store.setString("kelp-app-data-v2", QStringLiteral("{\"notes\":[]}"));
    store.setString("varn-session", QStringLiteral("second")); // keeps its place
    store.setBoolean("varn-keep-me-logged-in", false);

    const PreferencesStore reopened = PreferencesStore::open(directory());
    EXPECT_EQ(reopened.string("varn-session"), QStringLiteral("second"));
    EXPECT_EQ(reopened.boolean("varn-keep-me-logged-in"), false);
    EXPECT_EQ(reopened.string("kelp-app-data-v2"), QStringLiteral("{\"notes\":[]}"));

    // The keys are read in file order, so this checks both the first-set order and that
    // "varn-session" kept first place after its second set.
    const Json onDisk = parseJson(readFile(file()).toStdString());
    std::vector<std::string> keys;
    for (auto it = onDisk.begin(); it != onDisk.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"varn-session", "varn-keep-me-logged-in", "kelp-app-data-v2"}));

    store.remove("varn-keep-me-logged-in");
    // Must not throw and must not disturb the other keys; the reopened store below still finds
    // "kelp-app-data-v2".
    store.remove("never-set");
    const PreferencesStore afterRemove = PreferencesStore::open(directory());
    EXPECT_EQ(afterRemove.boolean("varn-keep-me-logged-in"), std::nullopt);
    EXPECT_EQ(afterRemove.string("kelp-app-data-v2"), QStringLiteral("{\"notes\":[]}"));
}

// A typed getter returns nullopt when the stored JSON value has another type, including null,
// numbers and objects. A write keeps such values and their order untouched.
TEST_F(PreferencesStoreTest, ReadsOnlyValuesOfTheAskedTypeAndKeepsTheOthersWhenWriting)
{
    writeFile(file(),
              R"({"legacy": {"notes": [1, 2.5, null]}, "text": "x", "flag": true, "number": 1, "nothing": null})");
    PreferencesStore store = PreferencesStore::open(directory());

    EXPECT_EQ(store.string("text"), QStringLiteral("x"));
    EXPECT_EQ(store.boolean("flag"), true);
    EXPECT_EQ(store.string("flag"), std::nullopt);
    EXPECT_EQ(store.boolean("text"), std::nullopt);
    EXPECT_EQ(store.string("number"), std::nullopt);
    EXPECT_EQ(store.boolean("nothing"), std::nullopt);
    EXPECT_EQ(store.string("legacy"), std::nullopt);

    store.setBoolean("flag", false);
    // Comparing the compact re-encoding shows that only "flag" changed and that the nested object,
    // the numbers and null kept their values and places.
    EXPECT_EQ(encodeJson(parseJson(readFile(file()).toStdString())),
              R"({"legacy":{"notes":[1,2.5,null]},"text":"x","flag":false,"number":1,"nothing":null})");
}

// The hard link gives the old file a second name. A rewrite in place would change the bytes seen
// through both names; writing a new file and moving it over the name leaves the old link with the
// first content.
TEST_F(PreferencesStoreTest, AChangeReplacesTheFileInsteadOfRewritingItInPlace)
{
    PreferencesStore store = PreferencesStore::open(directory());
    store.setString("varn-session", QStringLiteral("first"));
    const QByteArray before = readFile(file());

    // A second name for the old file: an in-place rewrite would change it too.
    const QString oldName = directory() + "/old.json";
    // Hard links need both names on one file system, which holds here because both are in the same
    // folder.
    std::filesystem::create_hard_link(file().toStdString(), oldName.toStdString());
    store.setString("varn-session", QStringLiteral("second"));

    EXPECT_EQ(readFile(oldName), before);
    EXPECT_EQ(PreferencesStore::open(directory()).string("varn-session"), QStringLiteral("second"));
    // No temporary file is left next to it.
    EXPECT_EQ(treeOf(directory()), (QStringList{"old.json", "preferences.json"}));
}

// Aggregate order is name, content, problem; PrintTo is a friend function, not a data member, so
// it takes no initialiser.
struct BrokenPreferences {
    const char* name;
    friend void PrintTo(const BrokenPreferences& c, std::ostream* out) { *out << c.name; }
    QByteArray content;
    const char* problem;
};

// Inherits the temporary folder and paths of PreferencesStoreTest and adds a parameter.
class BrokenPreferencesTest : public PreferencesStoreTest, public ::testing::WithParamInterface<BrokenPreferences> {};

// A malformed file makes open throw FormatError whose message holds the native file path and the
// kind of problem. The file keeps its bytes and no backup or temporary file appears next to it.
TEST_P(BrokenPreferencesTest, IsAFormatErrorNamingTheFileAndStaysUntouched)
{
    writeFile(file(), GetParam().content);

    try {
        PreferencesStore::open(directory());
        // Reached only if open returned; any other exception type escapes the catch and fails the
        // test as well.
        FAIL() << "opened a broken preferences file";
    } catch (const FormatError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(QDir::toNativeSeparators(file()).toStdString()), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().problem), std::string::npos) << message;
    }
    EXPECT_EQ(readFile(file()), GetParam().content);
    EXPECT_EQ(treeOf(directory()), QStringList{"preferences.json"});
}

// Valid JSON that is not an object gives "not a JSON object". Unparseable, truncated or empty
// content gives "not valid JSON".
INSTANTIATE_TEST_SUITE_P(Contents, BrokenPreferencesTest,
                         ::testing::Values(BrokenPreferences{"Array", "[1,2]", "not a JSON object"},
                                           BrokenPreferences{"Text", "\"varn\"", "not a JSON object"},
                                           BrokenPreferences{"Garbage", "garbage {", "not valid JSON"},
                                           BrokenPreferences{"Truncated", "{\"varn-session\": \"abc", "not valid JSON"},
                                           BrokenPreferences{"Empty", "", "not valid JSON"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PreferencesStoreTest, AFileThatCannotBeReadIsAFileSystemError)
{
    // A folder with the file's name can be found but not read as a file, which must be a
    // FileSystemError rather than a FormatError.
    ASSERT_TRUE(QDir().mkpath(file())); // a folder where the file should be
    EXPECT_THROW(PreferencesStore::open(directory()), FileSystemError);
}

// The write fails because a parent of the support folder is a regular file. The store must not
// keep the value in memory, and the blocking file must stay as it was.
TEST_F(PreferencesStoreTest, AFailedWriteChangesNeitherTheStoreNorTheDisk)
{
    const QString blocker = temp.filePath("blocked");
    writeFile(blocker, "a file, not a folder");
    // Opening succeeds since there is no file to read yet; the failure only shows on the first
    // write.
    PreferencesStore store = PreferencesStore::open(blocker + "/support");

    EXPECT_THROW(store.setBoolean("varn-keep-me-logged-in", true), FileSystemError);
    // A read after the failed write must not see the value that could not be saved.
    EXPECT_EQ(store.boolean("varn-keep-me-logged-in"), std::nullopt);
    EXPECT_EQ(readFile(blocker), "a file, not a folder");
}

// ---------------------------------------------------------------------------
// Journal media: paths

struct RelativePathCase {
    // Test name and printed label.
    const char* name;
    friend void PrintTo(const RelativePathCase& c, std::ostream* out) { *out << c.name; }
    // Attachment id; becomes the start of the stored file name.
    QString id;
    // Entry key; becomes the folder below journal-media.
    QString entryKey;
    // Picked name, possibly a full path; only its last segment is kept.
    QString fileName;
    const char* expected; // with "/" for the platform's separator
};

class AttachmentRelativePathTest : public ::testing::TestWithParam<RelativePathCase> {};

// attachmentRelativePath only builds a string; it does not refuse anything. Refusal happens when
// the path is resolved.
TEST_P(AttachmentRelativePathTest, BuildsSafeSegments)
{
    const RelativePathCase& c = GetParam();
    EXPECT_EQ(JournalMediaRepository::attachmentRelativePath(c.id, c.entryKey, c.fileName), native(c.expected));
}

// Traced: id, "_", then the file name with each unlisted character replaced by "_". For "Holiday
// 2026.jpg" the space becomes "_". Letters, digits, ".", "-" and "_" are kept. An empty id becomes
// "attachment", an empty key "entry", an empty name "image". "/" and "\" in the key become "_", so
// the key is always one folder. ".." survives here and is refused later by resolveAttachmentPath,
// as the EntryKeyClimbsOut import case shows.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttachmentRelativePathTest,
    ::testing::Values(RelativePathCase{"SpaceBecomesUnderscore", importId, "2026-03-01", "Holiday 2026.jpg",
                                       "journal-media/2026-03-01/1772353815123456_Holiday_2026.jpg"},
                      // One "_" per UTF-16 code unit: the emoji is a surrogate pair, é is one unit.
                      RelativePathCase{"EmojiIsTwoUnits", "7", "2026-03-01", QString::fromUtf8("😀😀"),
                                       "journal-media/2026-03-01/7_____"},
                      RelativePathCase{"AccentIsOneUnit", "7", "2026-03-01", QString::fromUtf8("Café.png"),
                                       "journal-media/2026-03-01/7_Caf_.png"},
                      RelativePathCase{"OnlyAnEmptyNameFallsBack", "7", "2026-03-01", "",
                                       "journal-media/2026-03-01/7_image"},
                      RelativePathCase{"EmptyEntryAndId", "", "", "a.jpg", "journal-media/entry/attachment_a.jpg"},
                      RelativePathCase{"BaseNameOfAWindowsPath", "7", "2026-03-01", "C:\\Users\\me\\Pictures\\a b.jpg",
                                       "journal-media/2026-03-01/7_a_b.jpg"},
                      RelativePathCase{"BaseNameOfAPosixPath", "7", "2026-03-01", "/home/me/x.jpg",
                                       "journal-media/2026-03-01/7_x.jpg"},
                      RelativePathCase{"SeparatorsInTheKeyMakeNoFolders", "7", "2026/03\\01", "x.jpg",
                                       "journal-media/2026_03_01/7_x.jpg"},
                      RelativePathCase{"DotsAreKept", "7", "..", "x.y-z_1.jpg", "journal-media/../7_x.y-z_1.jpg"}),
    [](const auto& info) { return std::string(info.param.name); });

// Exercises the static resolver directly, with a root that is never created.
class ResolveAttachmentPathTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    QString root() const { return temp.filePath("support"); }
    // Shortcut that always resolves against root().
    std::optional<QString> resolved(const QString& relative) const
    {
        return JournalMediaRepository::resolveAttachmentPath(root(), relative);
    }

    QTemporaryDir temp;
};

// A path is refused when it is blank or whitespace only, absolute even inside the root, or holds
// any ".." segment, even one that would stay below the root. Backslash-separated ".." segments are
// refused on every platform.
TEST_F(ResolveAttachmentPathTest, RefusesPathsThatAreBlankAbsoluteOrClimb)
{
    const QStringList refused = {
        "",
        "   ",
        "\t\n",
        "../../outside.jpg",
        "journal-media/../../outside.jpg",
        "journal-media/../inside-but-climbing.jpg",
        "journal-media\\..\\..\\outside.jpg",
        "journal-media/2026-03-01\\..\\x.jpg",
        root() + "/journal-media/2026-03-01/x.jpg", // absolute, even though inside
        QDir::rootPath() + "etc/passwd",
    };
    // The path is streamed with each failure so the failing entry is named.
    for (const QString& relative : refused)
        EXPECT_EQ(resolved(relative), std::nullopt) << relative.toStdString();
}

// "." segments and doubled separators vanish. ".." counts only as a whole segment, and leading
// spaces are kept because the path is not blank.
TEST_F(ResolveAttachmentPathTest, GivesTheNormalisedPathBelowTheRoot)
{
    const struct {
        const char* relative;
        const char* below;
    } cases[] = {
        {"journal-media/2026-03-01/7_a.jpg", "/journal-media/2026-03-01/7_a.jpg"},
        {"./journal-media//2026-03-01/./7_a.jpg", "/journal-media/2026-03-01/7_a.jpg"},
        {"journal-media/a..b/..c", "/journal-media/a..b/..c"}, // ".." only as a whole segment
        {" x.jpg", "/ x.jpg"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(resolved(c.relative), root() + c.below) << c.relative;

    // A trailing separator on the root changes nothing.
    EXPECT_EQ(JournalMediaRepository::resolveAttachmentPath(root() + "/", "journal-media/x.jpg"),
              root() + "/journal-media/x.jpg");
}

// On Windows a backslash is a separator and results use "/". Elsewhere a backslash between
// ordinary names stays in one file name. Backslashes around ".." are still refused, as the refused
// list shows.
TEST_F(ResolveAttachmentPathTest, BackslashesFollowThePlatform)
{
#ifdef Q_OS_WIN
    EXPECT_EQ(resolved("journal-media/2026-03-01/7_a.jpg"), resolved("journal-media\\2026-03-01\\7_a.jpg"));
    EXPECT_EQ(resolved("journal-media\\2026-03-01\\7_a.jpg"), root() + "/journal-media/2026-03-01/7_a.jpg");
#else
    // An ordinary character of a file name here.
    EXPECT_EQ(resolved("journal-media\\2026-03-01\\7_a.jpg"), root() + "/journal-media\\2026-03-01\\7_a.jpg");
#endif
}

// ---------------------------------------------------------------------------
// Journal media: import and remove

class JournalMediaRepositoryTest : public ::testing::Test {
protected:
    // All files, including the support root and the picked sources, live in temp.
    void SetUp() override { ASSERT_TRUE(temp.isValid()); }

    // The repository root; it does not exist until an import creates it.
    QString root() const { return temp.filePath("support"); }
    // Picked sources sit beside the root, not inside it, so a copy is never confused with its
    // source.
    QString picked(const QString& name) const { return temp.filePath("picked/" + name); }

    QTemporaryDir temp;
    // Declared before the repository so that the override is in place when the repository reads
    // Clock::now. While the fixture lives, every call returns importTime.
    Clock::Override clock{[] { return importTime(); }};
    // A source of its own, so the ids do not depend on the imports of other tests.
    JournalMediaRepository repository{root(), &Clock::now, std::make_shared<AttachmentIdSource>()};
};

// Binary bytes over several copy chunks.
QByteArray photoBytes()
{
    // 200,000 bytes, which is more than the 100,000-byte file-size limit of the WriteStopsHalfway
    // case.
    QByteArray bytes;
    for (int i = 0; i < 200'000; ++i)
        bytes.append(char((i * 7 + i / 256) % 256));
    return bytes;
}

// The copy gets the clock's id, the sanitised stored name inside the day folder and the same bytes
// as the source. The source file stays in place.
TEST_F(JournalMediaRepositoryTest, ImportCopiesThePickedFileIntoTheDayFolder)
{
    writeFile(picked("Holiday 2026.jpg"), photoBytes());

    const JournalAttachment attachment =
        test::await(repository.importFile("2026-03-01", picked("Holiday 2026.jpg"), "Holiday 2026.jpg"));

    // addedAt is importTime written in UTC and without its sub-second part. No MIME type is
    // guessed from the extension.
    EXPECT_EQ(attachment, (JournalAttachment{
                              .id = importId,
                              .fileName = "Holiday 2026.jpg",
                              .relativePath = native("journal-media/2026-03-01/1772353815123456_Holiday_2026.jpg"),
                              .addedAt = Instant::utc(2026, 3, 1, 8, 30, 15),
                              .mimeType = std::nullopt,
                          }));
    const QString stored = root() + "/journal-media/2026-03-01/1772353815123456_Holiday_2026.jpg";
    // resolve turns the stored relative path back into an absolute path below the root.
    EXPECT_EQ(repository.resolve(attachment), stored);
    EXPECT_EQ(readFile(stored), photoBytes());
    EXPECT_EQ(readFile(picked("Holiday 2026.jpg")), photoBytes());
}

// The stored name is built from the picked path's file name, while fileName keeps the display name
// unchanged, including its space and symbol.
TEST_F(JournalMediaRepositoryTest, TheStoredNameComesFromThePathAndTheShownNameFromTheDisplayName)
{
    writeFile(picked("IMG_0001.jpg"), "jpeg");

    const JournalAttachment attachment =
        test::await(repository.importFile("2026-03-01", picked("IMG_0001.jpg"), QString::fromUtf8("Strand ☀.jpg")));

    EXPECT_EQ(attachment.relativePath, native("journal-media/2026-03-01/1772353815123456_IMG_0001.jpg"));
    EXPECT_EQ(attachment.fileName, QString::fromUtf8("Strand ☀.jpg"));
}

// The clock returns the same instant for both imports, so the id source must bump the second id.
// The longer first content shows that the second copy did not overwrite the first file.
TEST_F(JournalMediaRepositoryTest, ImportsInTheSameMicrosecondGetTheirOwnIdsAndFiles)
{
    writeFile(picked("a.jpg"), "a much longer first version");
    const JournalAttachment first = test::await(repository.importFile("2026-03-01", picked("a.jpg"), "a.jpg"));
    writeFile(picked("a.jpg"), "second");
    const JournalAttachment second = test::await(repository.importFile("2026-03-01", picked("a.jpg"), "a.jpg"));

    EXPECT_EQ(first.id, importId);
    // Ids are decimal strings; comparing them as numbers checks the order.
    EXPECT_GT(second.id.toLongLong(), first.id.toLongLong());
    EXPECT_EQ(readFile(*repository.resolve(first)), "a much longer first version");
    EXPECT_EQ(readFile(*repository.resolve(second)), "second");
    // Exactly two files in the day folder, one per import.
    EXPECT_EQ(treeOf(root() + "/journal-media/2026-03-01").size(), 2);
}

// Both repositories are built with only a root, and the test requires them to give different ids
// for imports at the same instant.
TEST_F(JournalMediaRepositoryTest, RepositoriesOfOneProcessNeverShareAnId)
{
    writeFile(picked("a.jpg"), "jpeg");
    const JournalMediaRepository one(root());
    const JournalMediaRepository other(root());

    const JournalAttachment first = test::await(one.importFile("2026-03-01", picked("a.jpg"), "a.jpg"));
    const JournalAttachment second = test::await(other.importFile("2026-03-01", picked("a.jpg"), "a.jpg"));

    EXPECT_NE(first.id, second.id);
    EXPECT_TRUE(QFileInfo::exists(*one.resolve(first)));
    EXPECT_TRUE(QFileInfo::exists(*other.resolve(second)));
}

// Clock values 100, 100, 100, 50, 500, 499 give 100 first, then each id is above the one before. A
// clock that went back (50) or stands still still gets a higher id, and 500 is used again once the
// clock moves past the last id.
TEST(AttachmentIdSource, IncreasesStrictlyWhateverTheClockSays)
{
    AttachmentIdSource ids;
    std::vector<std::int64_t> given;
    for (const std::int64_t now : {100, 100, 100, 50, 500, 499})
        given.push_back(ids.next(now));

    EXPECT_EQ(given.front(), 100);
    EXPECT_EQ(given[4], 500) << "a later clock is followed again";
    for (std::size_t i = 1; i < given.size(); ++i)
        EXPECT_GT(given[i], given[i - 1]) << i;
}

// A file already sits under the exact name the import will choose. The import must fail with a
// message containing "exists", keep that file's bytes and add no second file.
TEST_F(JournalMediaRepositoryTest, AnExistingFileIsNeverReplaced)
{
    const QString occupied = root() + "/journal-media/2026-03-01/1772353815123456_a.jpg";
    writeFile(occupied, "another photo");
    writeFile(picked("a.jpg"), "jpeg");

    try {
        test::await(repository.importFile("2026-03-01", picked("a.jpg"), "a.jpg"));
        FAIL() << "imported over another file";
    } catch (const FileSystemError& error) {
        EXPECT_NE(std::string(error.what()).find("exists"), std::string::npos) << error.what();
    }
    EXPECT_EQ(readFile(occupied), "another photo");
    EXPECT_EQ(treeOf(root() + "/journal-media/2026-03-01"), QStringList{"1772353815123456_a.jpg"});
}

// An imported attachment is written into a new database through VarnRepository and read back. It
// must be equal as a value and also give the same JSON text.
TEST_F(JournalMediaRepositoryTest, AnImportedAttachmentReadsBackFromTheDatabaseAsItWasMade)
{
    writeFile(picked("a.jpg"), "jpeg");
    const JournalAttachment attachment = test::await(repository.importFile("2026-03-01", picked("a.jpg"), "a.jpg"));
    AppData data;
    data.entries.append(JournalEntry{.date = Instant::localDay(QDate(2026, 3, 1)), .attachments = {attachment}});

    // The database folder comes from the lambda, so it lives in temp, next to the media root.
    VarnDatabase database([folder = temp.filePath("database")] { return folder; });
    VarnRepository notebook(database);
    test::await(notebook.write(data));
    const AppData read = test::await(notebook.read());

    ASSERT_EQ(read.entries.size(), 1);
    ASSERT_EQ(read.entries[0].attachments.size(), 1);
    EXPECT_EQ(read.entries[0].attachments[0], attachment);
    // Equal JSON text also catches fields that the equality operator might ignore.
    EXPECT_EQ(read.entries[0].attachments[0].toJsonText(), attachment.toJsonText());
}

#ifdef Q_OS_LINUX
// A copy that breaks off after the target side was opened: the picked file
// fails to read, or the disk refuses more bytes halfway through.
struct BrokenCopy {
    // Test name and printed label.
    const char* name;
    friend void PrintTo(const BrokenCopy& c, std::ostream* out) { *out << c.name; }
    // Runs before the import; may change process limits and returns the path to import.
    std::function<QString(const QString& picked)> prepare; // gives the picked path
    // Runs right after the import, before any check.
    std::function<void()> restore;
};

// Shared between the prepare and restore of WriteStopsHalfway; their lambdas capture nothing, so
// the saved limit lives here.
rlimit savedFileSizeLimit{};

class BrokenCopyTest : public JournalMediaRepositoryTest, public ::testing::WithParamInterface<BrokenCopy> {};

// A copy that fails after its target was opened must leave no file at all below the root, neither
// a partial target nor a temporary file.
TEST_P(BrokenCopyTest, LeavesNeitherTheTargetNorATemporaryFile)
{
    writeFile(picked("a.jpg"), photoBytes());
    const QString pickedPath = GetParam().prepare(picked("a.jpg"));
    bool failed = false;
    try {
        test::await(repository.importFile("2026-03-01", pickedPath, "a.jpg"));
    } catch (const FileSystemError&) {
        failed = true;
    }
    // Called straight after the import, so the lowered limit and the ignored signal affect only
    // that import.
    GetParam().restore();

    EXPECT_TRUE(failed);
    QStringList files;
    // Only files are collected; day folders created before the copy broke may remain.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root().toStdString()))
        if (!entry.is_directory())
            files << QString::fromStdString(entry.path().string());
    EXPECT_EQ(files, QStringList());
}

// Both cases are Linux-only because they rely on /proc and on RLIMIT_FSIZE.
INSTANTIATE_TEST_SUITE_P(Causes, BrokenCopyTest,
                         ::testing::Values(
                             // Opens like a file but every read fails (nothing is mapped at address 0).
                             BrokenCopy{"ReadError", [](const QString&) { return QStringLiteral("/proc/self/mem"); },
                                        [] {}},
                             // Files of this process may not grow past 100,000 bytes: the second chunk fails.
                             BrokenCopy{"WriteStopsHalfway",
                                        [](const QString& picked) {
                                            // Going past RLIMIT_FSIZE sends SIGXFSZ, which by
                                            // default ends the process. Ignoring it makes the
                                            // write fail with an error instead.
                                            std::signal(SIGXFSZ, SIG_IGN);
                                            // The old limit is saved so restore can put it back
                                            // unchanged.
                                            getrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
                                            rlimit limit = savedFileSizeLimit;
                                            // Only the soft limit is lowered; the hard limit is
                                            // kept, so restoring the saved values is allowed.
                                            limit.rlim_cur = 100'000;
                                            setrlimit(RLIMIT_FSIZE, &limit);
                                            return picked;
                                        },
                                        [] {
                                            // Restore the limit first, then the signal's default
                                            // action.
                                            setrlimit(RLIMIT_FSIZE, &savedFileSizeLimit);
                                            std::signal(SIGXFSZ, SIG_DFL);
                                        }}),
                         [](const auto& info) { return std::string(info.param.name); });
#endif

// Test name and printed label.
struct FailedImport {
    const char* name;
    friend void PrintTo(const FailedImport& c, std::ostream* out) { *out << c.name; }
    // Entry key passed to importFile.
    const char* entryKey;
    // Receives the temporary folder and the repository root; files it creates count as already
    // there.
    std::function<QString(const QString& temp, const QString& root)> prepare; // gives the picked path
    // Compared as a substring of the error text after "%path" is replaced.
    const char* message; // contained in the error; "%path" stands for the picked path
};

// Shares the fixed clock and id source of JournalMediaRepositoryTest.
class FailedImportTest : public JournalMediaRepositoryTest, public ::testing::WithParamInterface<FailedImport> {};

// Each cause must throw FileSystemError naming the problem, and the whole temporary tree, not only
// the root, must look the same afterwards.
TEST_P(FailedImportTest, FailsWithAFileSystemErrorAndAddsNothing)
{
    const QString pickedPath = GetParam().prepare(temp.path(), root());
    // Taken after prepare, so the files and folders made by prepare are part of the expected tree.
    const QStringList before = treeOf(temp.path());

    try {
        test::await(repository.importFile(GetParam().entryKey, pickedPath, "a.jpg"));
        FAIL() << "imported";
    } catch (const FileSystemError& error) {
        // The path in the message uses native separators, so the expected text is converted the
        // same way.
        const std::string expected =
            QString::fromUtf8(GetParam().message).replace("%path", QDir::toNativeSeparators(pickedPath)).toStdString();
        EXPECT_NE(std::string(error.what()).find(expected), std::string::npos) << error.what();
    }
    EXPECT_EQ(treeOf(temp.path()), before);
}

// EntryKeyClimbsOut gives a relative path with a ".." segment, which the resolver refuses.
// MissingSource and SourceIsAFolder must name the picked path. MediaFolderCannotBeCreated puts a
// regular file where the journal-media folder belongs.
INSTANTIATE_TEST_SUITE_P(Causes, FailedImportTest,
                         ::testing::Values(FailedImport{"EntryKeyClimbsOut", "..",
                                                        [](const QString& temp, const QString&) {
                                                            writeFile(temp + "/picked/a.jpg", "jpeg");
                                                            return temp + "/picked/a.jpg";
                                                        },
                                                        "Unsafe journal attachment path."},
                                           FailedImport{"MissingSource", "2026-03-01",
                                                        [](const QString& temp, const QString&) {
                                                            return temp + "/picked/gone.jpg";
                                                        },
                                                        "%path"},
                                           FailedImport{"SourceIsAFolder", "2026-03-01",
                                                        [](const QString& temp, const QString&) {
                                                            QDir().mkpath(temp + "/picked/folder.jpg");
                                                            return temp + "/picked/folder.jpg";
                                                        },
                                                        "%path"},
                                           FailedImport{"MediaFolderCannotBeCreated", "2026-03-01",
                                                        [](const QString& temp, const QString& root) {
                                                            writeFile(root + "/journal-media", "a file, not a folder");
                                                            writeFile(temp + "/picked/a.jpg", "jpeg");
                                                            return temp + "/picked/a.jpg";
                                                        },
                                                        "journal-media"}),
                         [](const auto& info) { return std::string(info.param.name); });

// The first remove deletes only a's file. The second remove finds nothing and must still complete
// without error, leaving b in place.
TEST_F(JournalMediaRepositoryTest, RemovingTwiceDeletesOnceThenDoesNothing)
{
    writeFile(picked("a.jpg"), "jpeg");
    writeFile(picked("b.jpg"), "jpeg");
    const JournalAttachment a = test::await(repository.importFile("2026-03-01", picked("a.jpg"), "a.jpg"));
    const JournalAttachment b = test::await(repository.importFile("2026-03-01", picked("b.jpg"), "b.jpg"));

    test::await(repository.remove(a));
    EXPECT_FALSE(QFileInfo::exists(*repository.resolve(a)));
    EXPECT_TRUE(QFileInfo::exists(*repository.resolve(b)));

    EXPECT_NO_THROW(test::await(repository.remove(a)));
    EXPECT_TRUE(QFileInfo::exists(*repository.resolve(b)));
}

// Paths that climb, are absolute, name a folder or are "." are ignored without error. The file
// outside the root and the files inside the named folders stay.
TEST_F(JournalMediaRepositoryTest, RemoveLeavesEverythingOutsideTheRootAndFoldersAlone)
{
    const QString victim = temp.filePath("victim.jpg");
    writeFile(victim, "keep me");
    writeFile(root() + "/journal-media/2026-03-01/7_a.jpg", "jpeg");

    for (const QString& relative : {QStringLiteral("../victim.jpg"), victim, QStringLiteral("journal-media"),
                                    QStringLiteral("journal-media/2026-03-01"), QStringLiteral(".")})
        EXPECT_NO_THROW(test::await(repository.remove(JournalAttachment{.id = "7", .relativePath = relative})))
            << relative.toStdString();

    EXPECT_EQ(readFile(victim), "keep me");
    EXPECT_EQ(readFile(root() + "/journal-media/2026-03-01/7_a.jpg"), "jpeg");
}

} // namespace
