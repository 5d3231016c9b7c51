// A change made on an older snapshot, applied to what sync has stored since.
#include "data/repositories/snapshot_rebase.h"
#include "test_printers.h"

#include <gtest/gtest.h>

using namespace varn;

namespace {

// The helpers build snapshots that contain only sticky notes, so each case compares a single list.
StickyNote note(const char* id, const char* text) { return StickyNote{.id = id, .text = text}; }

// Everything except notes keeps AppData's defaults in base, changed and current alike.
AppData notes(std::initializer_list<StickyNote> list)
{
    AppData data;
    data.notes = QList<StickyNote>(list);
    return data;
}

// rebaseChange(base, changed, current) takes the records the user changed between base and changed
// and applies them to current. Every other record keeps current's form.
TEST(SnapshotRebaseTest, TheUsersChangeWinsAndEverythingElseKeepsItsStoredForm)
{
    // Each case gives the snapshot the user started from, the user's edit, what sync has stored
    // since and the expected merge.
    const struct {
        const char* name;
        AppData base;
        AppData changed;
        AppData current;
        AppData expected;
    } cases[] = {
        {"an edit over another device's edit of another note", notes({note("a", "a"), note("b", "b")}),
         notes({note("a", "a2"), note("b", "b")}), notes({note("a", "a"), note("b", "b-remote")}),
         notes({note("a", "a2"), note("b", "b-remote")})},
        {"a note added elsewhere follows", notes({note("a", "a")}), notes({note("a", "a2")}),
         notes({note("a", "a"), note("r", "remote")}), notes({note("a", "a2"), note("r", "remote")})},
        {"a note deleted elsewhere stays deleted", notes({note("a", "a"), note("b", "b")}),
         notes({note("a", "a2"), note("b", "b")}), notes({note("a", "a")}), notes({note("a", "a2")})},
        {"the user's deletion wins", notes({note("a", "a"), note("b", "b")}), notes({note("a", "a")}),
         notes({note("a", "a-remote"), note("b", "b-remote")}), notes({note("a", "a-remote")})},
        {"the user's edit of a note deleted elsewhere keeps it", notes({note("a", "a")}), notes({note("a", "a2")}),
         notes({}), notes({note("a", "a2")})},
        {"a note the user added keeps its place", notes({note("a", "a")}), notes({note("n", "new"), note("a", "a")}),
         notes({note("a", "a-remote")}), notes({note("n", "new"), note("a", "a-remote")})},
    };
    // The case name is printed with any failure, since one loop covers all six cases.
    for (const auto& c : cases)
        EXPECT_EQ(rebaseChange(c.base, c.changed, c.current), c.expected) << c.name;
}

// Steps are compared by their own ids, separately from the note that holds them, so edits to a
// note and to its steps merge.
TEST(SnapshotRebaseTest, StepsCountApartFromTheirNote)
{
    // Every snapshot holds one note with id n, so only its text and its steps vary.
    const auto withSteps = [](const char* text, QList<TaskStep> steps) {
        AppData data;
        data.notes.append(StickyNote{.id = "n", .text = text, .steps = std::move(steps)});
        return data;
    };
    const TaskStep kept{.id = "kept", .text = "kept"};
    const TaskStep gone{.id = "gone", .text = "gone"};
    // This step exists only in current, as if another device had added it.
    const TaskStep added{.id = "added", .text = "added elsewhere"};

    // The user edits the note's text; meanwhile sync removed one step and added another.
    const AppData base = withSteps("note", {kept, gone});
    // Sync dropped gone and added added. The user changed only the text, so the steps follow
    // current.
    const AppData current = withSteps("note", {kept, added});
    // Result: the user's text with current's steps. The user's copy of gone is not kept, because
    // the user did not change it.
    EXPECT_EQ(rebaseChange(base, withSteps("note, edited", {kept, gone}), current),
              withSteps("note, edited", {kept, added}));

    // The user ticks a step; meanwhile sync changed the note's text.
    TaskStep ticked = kept;
    // Ticking changes only this step's completed flag. The note's own text is left as in base.
    ticked.completed = true;
    // The ticked step wins over current's unticked one, while the note text remote text from
    // current stands.
    EXPECT_EQ(rebaseChange(base, withSteps("note", {ticked, gone}), withSteps("remote text", {kept, gone})),
              withSteps("remote text", {ticked, gone}));
}

// Journal entries, brain edges, notebook pages and the appearance settings follow the same rule as
// notes.
TEST(SnapshotRebaseTest, RecordsOfEveryKindAndTheAppearanceRebaseAlike)
{
    // base holds one record of three kinds, and current and changed start as copies of it.
    AppData base;
    base.entries.append(JournalEntry{.date = Instant::local(2026, 3, 1, 12, 0), .text = "day one"});
    base.brainEdges.append(BrainEdge{.from = "x", .to = "y"});
    base.notebookNotes.append(NotebookNote{.id = "p", .title = "page"});

    // current stands for what sync stored: an entry edited, every edge removed and dark mode
    // switched on.
    AppData current = base;
    current.entries[0].text = QStringLiteral("day one, elsewhere");
    current.brainEdges.clear();
    current.darkMode = true;

    // The user changed only the page title, so everything else must come out as in current.
    AppData changed = base;
    changed.notebookNotes[0].title = QStringLiteral("page, edited");
    AppData expected = current;
    expected.notebookNotes[0].title = QStringLiteral("page, edited");
    // The user left darkMode as in base, so current's true stands in the result.
    EXPECT_EQ(rebaseChange(base, changed, current), expected) << "appearance untouched: the stored one stands";
}

// Each appearance field is merged on its own. A field the user changed from base takes the user's
// value; any other field keeps current's.
TEST(SnapshotRebaseTest, EachAppearanceSettingIsRebasedOnItsOwn)
{
    // Default member values mirror AppData's defaults, so a case lists only the settings that
    // differ from them.
    struct Appearance {
        bool darkMode = false;
        PaperTone paperTone = PaperTone::cream;
        WritingStyle writingStyle = WritingStyle::handwritten;
        MotionStyle motionStyle = MotionStyle::kelp;
        SidebarStyle sidebarStyle = SidebarStyle::normal;
        bool autoArchiveDone = false;

        // Copies the six settings into an otherwise empty AppData, so only appearance differs
        // between base, changed and current.
        AppData data() const
        {
            AppData result;
            result.darkMode = darkMode;
            result.paperTone = paperTone;
            result.writingStyle = writingStyle;
            result.motionStyle = motionStyle;
            result.sidebarStyle = sidebarStyle;
            result.autoArchiveDone = autoArchiveDone;
            return result;
        }
    };
    // Each case gives the user's choices, what sync stored and the expected merge.
    const struct {
        const char* name;
        Appearance changed;
        Appearance current;
        Appearance expected;
    } cases[] = {
        {"dark mode switched while sync stored a paper tone",
         {.darkMode = true},
         {.paperTone = PaperTone::sage},
         {.darkMode = true, .paperTone = PaperTone::sage}},
        {"a paper tone chosen while sync stored a writing style",
         {.paperTone = PaperTone::peach},
         {.paperTone = PaperTone::sage, .writingStyle = WritingStyle::clean},
         {.paperTone = PaperTone::peach, .writingStyle = WritingStyle::clean}},
        {"motion and sidebar chosen while dark mode was switched elsewhere",
         {.motionStyle = MotionStyle::reduced, .sidebarStyle = SidebarStyle::compact},
         {.darkMode = true, .autoArchiveDone = true},
         {.darkMode = true,
          .motionStyle = MotionStyle::reduced,
          .sidebarStyle = SidebarStyle::compact,
          .autoArchiveDone = true}},
        {"nothing chosen: every stored setting stands",
         {},
         {.darkMode = true, .paperTone = PaperTone::berryTea, .writingStyle = WritingStyle::clean},
         {.darkMode = true, .paperTone = PaperTone::berryTea, .writingStyle = WritingStyle::clean}},
    };
    // base is all defaults, so any non-default field in changed counts as the user's choice. For
    // example, in the first case darkMode true is taken from changed and paperTone sage from
    // current.
    const AppData base = Appearance{}.data();
    for (const auto& c : cases)
        EXPECT_EQ(rebaseChange(base, c.changed.data(), c.current.data()), c.expected.data()) << c.name;
}

} // namespace
