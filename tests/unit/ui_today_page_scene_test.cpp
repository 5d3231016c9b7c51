// The Today page on the real root scene: the hero and panels on a wide and a
// narrow window, a memory added and deleted, the weekly reset archiving a
// note changed by sync meanwhile, and the quick actions and links.
#include "data/repositories/sqlite_kelp_store.h"
#include "shown_notebook.h"
#include "test_printers.h"
#include "ui/journal/journal_controller.h"
#include "ui/today/today_controller.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// Notes, journal entries, pages, ideas and two memories; 14 December 2026 is
// day 20,801 since 1970, so with two memories the second is the one of the day.
AppData fullNotebook()
{
    AppData data;
    for (const char* id : {"a", "b", "c", "d"})
        data.notes.append({.id = id, .text = QStringLiteral("Note %1").arg(id)});
    data.notes.append({.id = "done", .text = "Finished", .status = NoteStatus::done});
    data.entries = {{.date = at(2026, 12, 10), .text = "Frost on the window", .mood = Mood::calm},
                    {.date = at(2026, 12, 12), .text = "Market morning", .mood = Mood::bright}};
    data.notebookNotes = {NotebookNote{.id = "p1", .title = "Draft"}};
    data.brainNodes = {BrainNode{.id = "n1", .text = "Plant herbs"}, BrainNode{.id = "n2", .text = "Repaint door"}};
    data.memories = {{.id = "m1", .text = "Lake swim", .createdAt = at(2026, 8, 1, 9), .mood = Mood::joyful},
                     {.id = "m2", .text = "First snow", .createdAt = at(2026, 12, 12, 8), .mood = Mood::calm}};
    return data;
}

// The program over the notebook in `folder`, shown on the Today page.
struct ShownToday : ShownNotebook {
    ShownToday(const QString& folder, QSize size) : ShownNotebook(folder, size)
    {
        EXPECT_TRUE(waitFor([&] { return app->loaded(); }));
        workspace()->selectTab(Page::Today);
        EXPECT_TRUE(waitFor([&] { return shown("today-hero") && shown("today-glance"); }));
    }
    TodayController* today() const { return workspace()->today(); }
};

class TodayPageSceneTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Monday 14 December 2026, mid-morning.
    Clock::Override clock{[] { return at(2026, 12, 14, 10); }};

    void SetUp() override { writeNotebook(folder.path(), fullNotebook()); }

    // The stored notebook once it holds what the screen shows.
    AppData storedOnceEqual(const AppData& expected)
    {
        AppData stored;
        static_cast<void>(QTest::qWaitFor(
            [&] {
                try {
                    auto opening = SqliteKelpStore::open(folder.path());
                    auto store = await(opening);
                    auto reading = store->read();
                    stored = await(reading);
                } catch (const std::exception&) {
                    return false;
                }
                return stored.memories == expected.memories && stored.notes == expected.notes;
            },
            ShownNotebook::timeoutMs));
        return stored;
    }
};

TEST_F(TodayPageSceneTest, OnAWideWindowAMemoryComesAndGoesAndTheWeeklyResetArchivesANote)
{
    ShownToday shown(folder.path(), wideWindow);
    EXPECT_FALSE(shown.today()->compact());
    EXPECT_TRUE(shown.shown("today-open-notes"));
    EXPECT_TRUE(shown.shown("today-last-journal"));
    EXPECT_EQ(shown.item("today-date")->property("text").toString(), "Monday, December 14");
    EXPECT_EQ(shown.item("today-memory")->property("title").toString(), "First snow");
    EXPECT_TRUE(shown.shown("today-note-c"));
    EXPECT_FALSE(shown.shown("today-note-d"));
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());

    // Three memories after this one: the third, the new one, is the memory of the day.
    shown.click("today-add-memory");
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("memory-jar-text"); }));
    shown.click("memory-jar-keep");
    EXPECT_TRUE(shown.shown("memory-jar-text"));
    shown.type("memory-jar-text", "Cocoa with Ana");
    shown.click("memory-jar-mood");
    shown.click("memory-jar-mood-0");
    ASSERT_TRUE(shown.waitFor([&] { return shown.text("memory-jar-mood") == "No mood"; }));
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());
    shown.click("memory-jar-keep");
    ASSERT_TRUE(shown.waitFor([&] { return shown.hidden("memory-jar-text"); }));
    ASSERT_EQ(shown.app->snapshot().memories.size(), 3);
    EXPECT_EQ(shown.app->snapshot().memories.last().mood, std::nullopt);
    ASSERT_TRUE(
        shown.waitFor([&] { return shown.item("today-memory")->property("title").toString() == "Cocoa with Ana"; }));
    EXPECT_EQ(storedOnceEqual(shown.app->snapshot()).memories, shown.app->snapshot().memories);

    shown.click("today-memory-delete");
    ASSERT_EQ(shown.app->snapshot().memories.size(), 2);
    EXPECT_EQ(shown.item("today-memory")->property("title").toString(), "First snow");
    EXPECT_EQ(storedOnceEqual(shown.app->snapshot()).memories.size(), 2);

    shown.click("today-weekly-reset");
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("weekly-reset-archive-b"); }));
    EXPECT_EQ(shown.item("weekly-reset-line-2")->property("text").toString(), "2 recent journal pages");
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());
    // Sync changes note b while the dialog is open.
    AppData synced = shown.app->snapshot();
    synced.notes[1].text = "Note b, edited elsewhere";
    shown.app->save(synced);
    shown.click("weekly-reset-archive-b");
    ASSERT_TRUE(shown.waitFor([&] { return shown.hidden("weekly-reset-close"); }));
    EXPECT_EQ(shown.workspace()->snackMessage(), "Moved to the archive.");
    const StickyNote& archived = shown.app->snapshot().notes.at(1);
    EXPECT_TRUE(archived.archived);
    EXPECT_EQ(archived.text, "Note b, edited elsewhere");
    EXPECT_EQ(storedOnceEqual(shown.app->snapshot()).notes, shown.app->snapshot().notes);
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("today-note-d"); }));

    // Lower than 700: the compact hero, without "Open Notes".
    shown.window->resize(1280, 690);
    ASSERT_TRUE(shown.waitFor([&] { return shown.today()->compact(); }));
    EXPECT_TRUE(shown.waitFor([&] { return !shown.shown("today-open-notes"); }));

    shown.click("today-quick-journal");
    ASSERT_TRUE(shown.waitFor([&] { return shown.page() == Page::Journal && shown.shown("journal-editor-field"); }));
    EXPECT_EQ(shown.workspace()->journal()->selectedDay(), at(2026, 12, 14));
    EXPECT_EQ(shown.workspace()->journal()->heading(), "Today");
    EXPECT_TRUE(shown.waitFor([&] { return shown.workspace()->journal()->mediaReady(); }));
}

TEST_F(TodayPageSceneTest, OnANarrowWindowTheQuickActionsAndLinksOpenTheirPages)
{
    ShownToday shown(folder.path(), narrowWindow);
    EXPECT_TRUE(shown.today()->compact());
    EXPECT_FALSE(shown.shown("today-open-notes"));
    EXPECT_TRUE(shown.shown("today-memory"));
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());

    // "Note": the task editor over Today.
    shown.click("today-quick-note");
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("task-editor-text"); }));
    shown.type("task-editor-text", "Call the plumber");
    shown.click("task-editor-save");
    ASSERT_TRUE(shown.waitFor([&] { return shown.hidden("task-editor-text"); }));
    EXPECT_EQ(shown.page(), Page::Today);
    ASSERT_EQ(shown.app->snapshot().notes.size(), 6);
    EXPECT_EQ(shown.app->snapshot().notes.last().text, "Call the plumber");

    // The journal snippet opens the latest entry's day.
    shown.click("today-snippet-journal");
    ASSERT_TRUE(shown.waitFor([&] { return shown.page() == Page::Journal; }));
    EXPECT_EQ(shown.workspace()->journal()->selectedDay(), at(2026, 12, 12));
    ASSERT_TRUE(shown.waitFor([&] { return shown.workspace()->journal()->editorText() == "Market morning"; }));

    // "Brain dump" opens the Brain Dump page with a new node's dialog.
    shown.workspace()->selectTab(Page::Today);
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("today-quick-brain"); }));
    shown.click("today-quick-brain");
    EXPECT_EQ(shown.page(), Page::BrainDump);
    EXPECT_TRUE(shown.waitFor([&] { return shown.shown("brain-node-text"); }));
    QTest::keyClick(shown.window.get(), Qt::Key_Escape);
    EXPECT_TRUE(shown.waitFor([&] { return !shown.shown("brain-node-text"); }));

    // A note of "On your page" opens in the board's editor.
    shown.workspace()->selectTab(Page::Today);
    shown.click("today-note-a");
    ASSERT_TRUE(shown.waitFor([&] { return shown.page() == Page::Stickyboard && shown.shown("task-editor-text"); }));
    EXPECT_EQ(shown.item("task-editor-text")->property("text").toString(), "Note a");
}

} // namespace
