// The journal page on the real root scene: writing a day with its mood,
// drafts across days, saving across a restart, photos, deleting a day and
// searching the history, on a wide and a narrow window.
#include "data/repositories/sqlite_kelp_store.h"
#include "host_window.h"
#include "notebook_on_disk.h"
#include "refused_writes.h"
#include "scene_driver.h"
#include "shown_notebook.h"
#include "test_printers.h"
#include "ui/journal/journal_controller.h"
#include "ui/journal/journal_draft_file.h"
#include "ui/journal/journal_history_model.h"
#include "ui/journal/journal_photo_provider.h"
#include "ui/kelp_app_state.h"
#include "ui/kit/page.h"
#include "ui/scene.h"
#include "ui/workspace/workspace_controller.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSemaphore>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// Each test gets its own temporary folder for the notebook, and the clock override fixes "now", so
// "Today" and the day keys are the same on every run.
class JournalPageSceneTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Wednesday 15 March 2026, mid-morning.
    Clock::Override clock{[] { return at(2026, 3, 15, 10); }};
};

TEST_F(JournalPageSceneTest, AWrittenDayWithItsMoodSurvivesADayTripAndARestart)
{
    {
        ShownNotebook notebook(folder.path(), wideWindow);
        notebook.openJournal();
        EXPECT_EQ(notebook.text("journal-editor-heading"), "Today");
        notebook.type("journal-editor-field", "Slow morning");
        notebook.click("journal-mood-button");
        notebook.click("journal-mood-option-😴");
        // waitFor retries the condition until it holds or times out, so the mood is read through
        // it rather than straight after the click.
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.journal()->moodEmoji() == "😴"; }));
        EXPECT_EQ(notebook.journal()->moodLabel(), "Low");

        // Going to the previous day shows an empty field; coming back brings the typed text back
        // still dirty, so moving between days keeps an unsaved draft per day.
        notebook.click("journal-day-2026-03-14");
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.text("journal-editor-heading") == "14 March 2026"; }));
        EXPECT_EQ(notebook.text("journal-editor-field"), "");
        notebook.click("journal-day-2026-03-15");
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.text("journal-editor-field") == "Slow morning"; }));
        EXPECT_TRUE(notebook.journal()->dirty());

        notebook.click("journal-save-entry");
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.snack() == "Journal entry saved."; }));
        // After the save, the check expects unnamedControls to report no control in the window.
        EXPECT_EQ(scene::unnamedControls(*notebook.window), QStringList());
    }
    ShownNotebook restarted(folder.path(), wideWindow);
    restarted.openJournal();
    EXPECT_EQ(restarted.text("journal-editor-field"), "Slow morning");
    EXPECT_EQ(restarted.journal()->moodEmoji(), "😴");
    // After the restart, text, mood and the saved-entry subheading come from what was stored, not
    // from a draft.
    EXPECT_EQ(restarted.journal()->subheading(), "Your saved check-in.");
}

TEST_F(JournalPageSceneTest, OnANarrowWindowPhotosComeAndGoAndTheHistoryFindsAndDeletesADay)
{
    AppData notebook;
    notebook.entries.append({.date = at(2026, 3, 2), .text = "Tea and steady rain", .mood = Mood::calm});
    notebook.entries.append({.date = at(2026, 3, 9), .text = "Long walk", .mood = Mood::bright});
    // The notebook is written to disk before the window opens, so the page starts with two stored
    // entries.
    writeNotebook(folder.path(), notebook);
    ShownNotebook shown(folder.path(), narrowWindow);
    shown.openJournal();
    // The test waits for mediaReady and the media note before adding a photo.
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->mediaReady(); }));
    EXPECT_EQ(shown.text("journal-media-note"), "Photos are copied into this app profile and stay local.");

    // A real photo, as the file picker hands it over.
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 60));
    const QString picked = folder.filePath("beach.jpg");
    ASSERT_TRUE(image.save(picked, "JPG"));
    shown.type("journal-editor-field", "Beach");
    // addPhoto takes a file URL as a picker gives it; `stored` is the path of the copy the
    // notebook keeps, not the picked file.
    shown.journal()->addPhoto(QUrl::fromLocalFile(picked));
    ASSERT_TRUE(shown.waitFor([&] { return shown.snack() == "Photo added to this entry."; }));
    ASSERT_EQ(shown.journal()->photos().size(), 1);
    const JournalPhotoItem added = shown.journal()->photos().at(0);
    const QString thumbnail = "journal-photo-" + added.id;
    ASSERT_TRUE(
        shown.waitFor([&] { return shown.item(thumbnail) && shown.item(thumbnail)->property("ready").toBool(); }));
    // The copy is expected to be deleted once the removal is stored, so the test waits for the
    // file to go.
    const QString stored = added.path;
    EXPECT_TRUE(QFile::exists(stored));

    shown.click("journal-thumbnail-remove");
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->photos().isEmpty(); }));
    // The file goes once the removal is stored.
    EXPECT_TRUE(shown.waitFor([&] { return !QFile::exists(stored); }));

    // The history finds a word inside another and deletes a day after asking.
    shown.type("journal-mobile-search", "tea");

    // Of the two entries only "Tea and steady rain" contains "tea"; "Long walk" drops out.
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->history()->count() == 1; }));
    EXPECT_EQ(shown.journal()->history()->data(shown.journal()->history()->index(0), JournalHistoryModel::TextRole),
              "Tea and steady rain");
    // The delete button's object name is built from the ISO form of the day's instant, so each
    // day's button has its own name.
    const QString key = "delete-journal-" + at(2026, 3, 2).toIso8601();
    shown.click(key);
    // The first click only asks; the entry stays until the confirmation is clicked.
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("journal-delete-confirm"); }));
    shown.click("journal-delete-confirm");
    ASSERT_TRUE(shown.waitFor([&] { return shown.snack() == "Journal entry deleted."; }));
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->history()->count() == 0; }));
    // Only the confirmed day is deleted; the other entry remains.
    EXPECT_FALSE(shown.journal()->entryFor(at(2026, 3, 2)));
    EXPECT_TRUE(shown.journal()->entryFor(at(2026, 3, 9)));
}

TEST_F(JournalPageSceneTest, TypingGoesOnWhileAPhotoDecodes)
{
    ShownNotebook shown(folder.path(), wideWindow);
    shown.openJournal();
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->mediaReady(); }));
    // The decoding threads are held: a thumbnail cannot be finished until the test lets go.
    auto* provider =
        static_cast<JournalPhotoProvider*>(shown.window->engine()->imageProvider(JournalPhotoProvider::id));
    ASSERT_NE(provider, nullptr);
    // Shared with the held thread, which may still be waking when the test ends.
    const auto hold = std::make_shared<QSemaphore>();
    // Let go also when an assertion ends the test early: the window waits for its decoders.
    const std::shared_ptr<void> letGo(nullptr, [hold](void*) { hold->release(); });
    // With one thread, the blocking task started next takes the pool's only thread, and every
    // thumbnail decode queues behind it.
    provider->pool().setMaxThreadCount(1);
    provider->pool().start([hold] { hold->acquire(); });

    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(QColor(60, 120, 200));
    const QString picked = folder.filePath("lake.jpg");
    ASSERT_TRUE(image.save(picked, "JPG"));
    shown.journal()->addPhoto(QUrl::fromLocalFile(picked));
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->photos().size() == 1; }));
    const QString thumbnail = "journal-photo-" + shown.journal()->photos().at(0).id;
    ASSERT_TRUE(shown.waitFor([&] { return shown.item(thumbnail) != nullptr; }));

    // While the decode is held, typed text reaches both the field and the controller, and the
    // thumbnail stays not ready.
    shown.type("journal-editor-field", "Calm lake");
    EXPECT_EQ(shown.text("journal-editor-field"), "Calm lake");
    EXPECT_EQ(shown.journal()->editorText(), "Calm lake");
    EXPECT_FALSE(shown.item(thumbnail)->property("ready").toBool());

    // Releasing lets the queued decode run, and the thumbnail becomes ready.
    hold->release();
    EXPECT_TRUE(shown.waitFor([&] { return shown.item(thumbnail)->property("ready").toBool(); }));
}

// Where the caret of the journal's field is, in window coordinates, and whether
// it lies inside the part of the field that is drawn.
struct CaretView {
    QRectF inWindow;
    bool insideField = false;
};

// Maps the caret rectangle of the field's text area, reached through its "area" property, into the
// scroller's coordinates to test it against the scroller's visible height, and into scene
// coordinates for the window check.
CaretView journalCaret(ShownNotebook& shown)
{
    QQuickItem* field = shown.item("journal-editor-field");
    QQuickItem* scroller = shown.item("journal-editor-field-scroller");
    auto* area = qobject_cast<QQuickItem*>(field->property("area").value<QObject*>());
    const QRectF caret = area->property("cursorRectangle").toRectF();
    const QRectF inField = area->mapRectToItem(scroller, caret);
    return {.inWindow = area->mapRectToScene(caret),
            .insideField = inField.top() >= 0 && inField.bottom() <= scroller->height()};
}

TEST_F(JournalPageSceneTest, ThirtyTypedLinesKeepTheCaretInSightAndAreAllSaved)
{
    for (const QSize size : {wideWindow, narrowWindow}) {
        SCOPED_TRACE(size.width());
        // A temporary folder per window size, so the second run starts with an empty notebook.
        QTemporaryDir run;
        ShownNotebook shown(run.path(), size);
        shown.openJournal();
        shown.click("journal-editor-field");
        QStringList lines;
        for (int line = 1; line <= 30; ++line) {
            // Return is pressed between lines, not after the last, so the text is the lines joined
            // by '\n' with no trailing newline.
            if (line > 1)
                QTest::keyClick(shown.window.get(), Qt::Key_Return);
            lines.append(QStringLiteral("Line %1").arg(line));
            shown.keys(lines.last());
        }
        ASSERT_EQ(shown.text("journal-editor-field"), lines.join('\n'));
        // The caret sits after the last line: the field and the page follow it.
        const QRectF window(QPointF(0, 0), QSizeF(size));
        EXPECT_TRUE(shown.waitFor([&] {
            // grabWindow renders a frame, so layout and scrolling have run before the caret is
            // measured on each retry.
            shown.window->grabWindow();
            const CaretView caret = journalCaret(shown);
            return caret.insideField && window.contains(caret.inWindow);
        }));
        // The field scrolls inside itself rather than pushing the page ever longer.
        EXPECT_GT(shown.item("journal-editor-field-scroller")->property("contentY").toDouble(), 0);
        // The field may take at most half the window's height; the +1 allows for rounding.
        EXPECT_LE(shown.item("journal-editor-field")->height(), size.height() * 0.5 + 1);

        // Saved from the keyboard.
        QTest::keyClick(shown.window.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(shown.waitFor([&] { return shown.snack() == "Journal entry saved."; }));
        ASSERT_EQ(shown.app->snapshot().entries.size(), 1);
        // The helper is given the snapshot's entries and the timeout; its result must hold exactly
        // one entry with all thirty lines.
        const QList<JournalEntry> stored =
            storedOnceEqual(run.path(), &AppData::entries, shown.app->snapshot().entries, ShownNotebook::timeoutMs);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].text, lines.join('\n'));
    }
}

TEST_F(JournalPageSceneTest, ControlEnterInTheFieldSavesTheEntry)
{
    ShownNotebook shown(folder.path(), wideWindow);
    shown.openJournal();
    shown.type("journal-editor-field", "Short");
    QTest::keyClick(shown.window.get(), Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(shown.waitFor([&] { return shown.snack() == "Journal entry saved."; }));
    const std::optional<JournalEntry> saved = shown.journal()->entryFor(at(2026, 3, 15));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->text, "Short");
    EXPECT_EQ(shown.text("journal-editor-field"), "Short");
}

TEST_F(JournalPageSceneTest, ASaveTheNotebookRefusesKeepsTheTextAndSaysSo)
{
    for (const QSize size : {wideWindow, narrowWindow}) {
        SCOPED_TRACE(size.width());
        QTemporaryDir run;
        ShownNotebook shown(run.path(), size);
        shown.openJournal();
        shown.type("journal-editor-field", "Kept through a refused write");
        // Writes are refused only after typing, so the draft exists before the save fails.
        refuseWrites(run.path());
        QTest::keyClick(shown.window.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(shown.waitFor([&] {
            return shown.text("snack-bar-text") == "Could not save this journal entry yet.";
        })) << shown.text("snack-bar-text").toStdString();
        EXPECT_TRUE(shown.shown("storage-failure"));
        EXPECT_EQ(shown.text("journal-editor-field"), "Kept through a refused write");
        EXPECT_TRUE(shown.shown("journal-draft-note"));
        // Nothing is in the store after the refused save, while the text stays in the field and
        // the draft note shows.
        EXPECT_TRUE(storedOnceEqual(run.path(), &AppData::entries, {}, ShownNotebook::timeoutMs).isEmpty());

        // Once writes are allowed again, the same keyboard save succeeds and the storage-failure
        // banner goes.
        allowWrites(run.path());
        QTest::keyClick(shown.window.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(shown.waitFor([&] { return shown.text("snack-bar-text") == "Journal entry saved."; }));
        EXPECT_FALSE(shown.shown("storage-failure"));
        const QList<JournalEntry> stored =
            storedOnceEqual(run.path(), &AppData::entries, shown.app->snapshot().entries, ShownNotebook::timeoutMs);
        ASSERT_EQ(stored.size(), 1);
        EXPECT_EQ(stored[0].text, "Kept through a refused write");
    }
}

TEST_F(JournalPageSceneTest, ADraftSurvivesClosingTheWindowAndShowsAsUnsaved)
{
    {
        ShownNotebook notebook(folder.path(), wideWindow);
        notebook.openJournal();
        notebook.type("journal-editor-field", "Not saved yet");
        EXPECT_TRUE(notebook.shown("journal-draft-note"));
        // The window is closed without saving, so only the draft can carry the text to the
        // restart, which opens on a narrow window.
        notebook.window->close();
    }
    ShownNotebook restarted(folder.path(), narrowWindow);
    restarted.openJournal();
    EXPECT_EQ(restarted.text("journal-editor-field"), "Not saved yet");
    EXPECT_TRUE(restarted.journal()->dirty());
    EXPECT_TRUE(restarted.shown("journal-draft-note"));
    // Beside the notebook, not in it: nothing of it is stored for sync.
    EXPECT_TRUE(QFile::exists(folder.filePath(JournalDraftFile::fileName)));
    EXPECT_TRUE(storedOnceEqual(folder.path(), &AppData::entries, {}, ShownNotebook::timeoutMs).isEmpty());
}

} // namespace
