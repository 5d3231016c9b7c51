// The Insights and Archive pages on the real root scene, on a wide and a
// narrow window: the values shown, searching, sorting and restoring a note,
// which reaches the database.
#include "scene_test.h"
#include "ui/archive/archive_controller.h"
#include "ui/workspace/workspace_controller.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

constexpr int timeoutMs = sceneTimeoutMs;
const QSize wide(1280, 720);
const QSize narrow(600, 900);

// An archived note with the given text and status, with `steps` completed steps whose ids are made
// from the note's id.
StickyNote archivedNote(const QString& id, const QString& text, NoteStatus status, int steps = 0)
{
    StickyNote note = stickyNote(id, status, 40, 120);
    note.text = text;
    note.archived = true;
    for (int i = 0; i < steps; ++i)
        note.steps.append(TaskStep{.id = id + "-step-" + QString::number(i), .text = "Step", .completed = true});
    return note;
}

// Three archived notes (one a copy with a prefixed id, created between the
// other two), one on the board, and three journal days.
AppData notebookWithArchive()
{
    AppData data = notebookWith({
        archivedNote("1734000000000000", "Water the ferns", NoteStatus::todo),
        stickyNote("1737000000000000", NoteStatus::doing, 40, 120),
        archivedNote("note-1735000000000000-1", "Finished report", NoteStatus::done, 2),
        archivedNote("1736000000000000", "Return library books", NoteStatus::doing),
    });
    // Day two is low and the other two are calm, so calm is the most common mood.
    for (int day = 1; day <= 3; ++day)
        data.entries.append(
            JournalEntry{.date = Instant::local(2026, 3, day), .mood = day == 2 ? Mood::low : Mood::calm});
    return data;
}

class OverviewSceneTest : public SceneTest {
protected:
    WorkspaceController* workspace() const { return qobject_cast<WorkspaceController*>(controller()); }
    ArchiveController* archive() const { return workspace()->archive(); }
    // A missing item gives an empty string, so a text check fails instead of reading through a
    // null item.
    QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    QString snack() const { return workspace()->snackMessage(); }
    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, timeoutMs); }
    // The row order comes from the controller's model, not from the scene.
    QStringList wideRows() const
    {
        QStringList ids;
        for (const StickyNote& note : archive()->rows()->notes())
            ids.append(note.id);
        return ids;
    }
    // Through the "More" sheet, once it has gone (a closing sheet still takes clicks).
    void openFromMoreSheet(Page target)
    {
        click("mobile-more");
        // Each entry in the sheet is named by its page's index.
        const QString entry = "mobile-more-" + QString::number(pageIndex(target));
        ASSERT_TRUE(waitFor([&] { return shown(entry); }));
        click(entry);
        // The wait also covers the sheet's closing, so the next click does not land on it.
        ASSERT_TRUE(waitFor([&] { return page() == target && !shown("mobile-more-sheet"); }));
    }
    // Clicks the field to focus it, then sends each character as its Latin-1 code, which is why
    // the tests type plain ASCII.
    void type(const QString& name, const QString& typed)
    {
        click(name);
        for (const QChar character : typed)
            QTest::keyClick(&window, character.toLatin1());
    }
};

} // namespace

TEST_F(OverviewSceneTest, WideInsightsShowTheNotebooksPatterns)
{
    show(notebookWithArchive(), wide);
    click("nav-Insights");
    ASSERT_TRUE(waitFor([&] { return shown("insights-reference-composition"); }));

    // One active note, because three of the four notes are archived.
    EXPECT_EQ(text("insights-v3-real-summary"), "3 journal entries · 1 active notes · 0 tasks done");
    EXPECT_EQ(text("insights-emoji-visuals"), "😌");
    EXPECT_EQ(text("insights-v3-headline"), "Your most common mood is Calm. Keep noticing what supports it.");
    EXPECT_EQ(text("insights-notes-collected-count"), "1");
    for (const char* key :
         {"insights-v3-growth-hero", "insights-v3-mood-summary", "insights-v3-workspace", "insights-v3-common-mood",
          "insights-v3-notes-collected", "insights-mood-bar-low", "insights-mood-bar-calm"})
        EXPECT_NE(laidOut(key), nullptr) << key;
    EXPECT_FALSE(item("insights-all-time")->isEnabled());
    EXPECT_EQ(unnamedControls(), QStringList());
}

TEST_F(OverviewSceneTest, WideArchiveSearchesSortsAndRestores)
{
    show(notebookWithArchive(), wide);
    click("nav-Archive");
    ASSERT_TRUE(waitFor([&] { return shown("archive-reference-composition"); }));
    ASSERT_NE(laidOut("archive-row-1736000000000000"), nullptr);
    EXPECT_EQ(text("archive-count"), "3");
    // The default sort is newest first.
    EXPECT_EQ(wideRows(), QStringList({"1736000000000000", "note-1735000000000000-1", "1734000000000000"}));
    EXPECT_EQ(text("archive-detail-note-1735000000000000-1"), "Archived from Done · 2 steps");
    EXPECT_NE(laidOut("archive-closing-card"), nullptr);
    EXPECT_EQ(unnamedControls(), QStringList());

    // The search matches "Finished report" despite the capitals and the leading space.
    type("archive-search", " REPORT");
    ASSERT_TRUE(waitFor([&] { return text("archive-count") == "1"; }));
    EXPECT_EQ(wideRows(), QStringList({"note-1735000000000000-1"}));
    type("archive-search", "zzz");
    ASSERT_TRUE(waitFor([&] { return shown("archive-empty"); }));
    EXPECT_EQ(item("archive-empty")->property("title").toString(), "No matching notes");
    click("archive-search");
    // Select all, then Backspace, empties the search and brings back all three rows.
    QTest::keyClick(&window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(&window, Qt::Key_Backspace);
    ASSERT_TRUE(waitFor([&] { return text("archive-count") == "3"; }));

    // Each click toggles the sort between oldest and newest first.
    click("archive-sort");
    ASSERT_TRUE(waitFor([&] { return text("archive-sort") == "Sort by: Oldest"; }));
    EXPECT_EQ(wideRows().first(), "1734000000000000");
    click("archive-sort");
    ASSERT_TRUE(waitFor([&] { return text("archive-sort") == "Sort by: Newest"; }));
    EXPECT_EQ(wideRows().first(), "1736000000000000");

    // A note archived from Done comes back to To do.
    click("archive-restore-note-1735000000000000-1");
    ASSERT_TRUE(waitFor([&] { return snack() == "Restored to To do."; }));
    ASSERT_TRUE(waitFor([&] { return item("archive-row-note-1735000000000000-1") == nullptr; }));
    EXPECT_EQ(text("archive-count"), "2");
    const StickyNote* restored = noteNamed("note-1735000000000000-1");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->status, NoteStatus::todo);
    EXPECT_FALSE(restored->archived);
    const QList<StickyNote> stored = storedNotes();
    // The restore reaches the database: the store still holds all four notes.
    EXPECT_EQ(stored.size(), 4);
}

TEST_F(OverviewSceneTest, NarrowPagesShowInsightsAndRestoreFromThePlainList)
{
    show(notebookWithArchive(), narrow);
    openFromMoreSheet(Page::Insights);
    ASSERT_TRUE(waitFor([&] { return shown("insights-mobile-layout"); }));
    EXPECT_NE(laidOut("insights-mobile-mood-bar-calm"), nullptr);
    EXPECT_EQ(unnamedControls(), QStringList());

    openFromMoreSheet(Page::Archive);
    ASSERT_TRUE(waitFor([&] { return shown("archive-mobile-layout"); }));
    ASSERT_NE(laidOut("archive-mobile-row-note-1735000000000000-1"), nullptr);
    EXPECT_EQ(text("archive-mobile-count"), "3");
    // The narrow archive has no search field.
    EXPECT_EQ(item("archive-search"), nullptr);
    EXPECT_EQ(unnamedControls(), QStringList());

    click("archive-restore-note-1735000000000000-1");
    ASSERT_TRUE(waitFor([&] { return snack() == "Restored to To do."; }));
    ASSERT_TRUE(waitFor([&] { return item("archive-mobile-row-note-1735000000000000-1") == nullptr; }));
    EXPECT_EQ(text("archive-mobile-count"), "2");
    const StickyNote* restored = noteNamed("note-1735000000000000-1");
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->status, NoteStatus::todo);
    EXPECT_FALSE(restored->archived);
    storedNotes();
}

TEST_F(OverviewSceneTest, EmptyArchiveSaysTheBasketIsEmptyInBothLayouts)
{
    show(AppData{}, wide);
    click("nav-Archive");
    ASSERT_TRUE(waitFor([&] { return shown("archive-empty"); }));
    EXPECT_EQ(text("archive-count"), "0");
    EXPECT_EQ(item("archive-empty")->property("title").toString(), "Your basket is empty");

    // Resizing the open window switches it to the narrow layout without a restart; the narrow
    // empty title ends with a full stop.
    window.resize(narrow);
    ASSERT_TRUE(waitFor([&] { return shown("archive-mobile-empty"); }));
    EXPECT_EQ(item("archive-mobile-empty")->property("title").toString(), "Your basket is empty.");
}
