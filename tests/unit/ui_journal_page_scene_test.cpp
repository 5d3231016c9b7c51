// The journal page on the real root scene: writing a day with its mood,
// drafts across days, saving across a restart, photos, deleting a day and
// searching the history, on a wide and a narrow window.
#include "host_window.h"
#include "journal_controller.h"
#include "journal_history_model.h"
#include "journal_photo_provider.h"
#include "kelp_app_state.h"
#include "notebook_on_disk.h"
#include "page.h"
#include "scene.h"
#include "scene_driver.h"
#include "shown_notebook.h"
#include "sqlite_kelp_store.h"
#include "test_printers.h"
#include "workspace_controller.h"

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

const QSize wide(1280, 720);
const QSize narrow(600, 900);

Instant at(int year, int month, int dayOfMonth, int hour = 0) { return Instant::local(year, month, dayOfMonth, hour); }

// The journal's run of the program: the journal page opened from the navigation.
struct ShownJournal : ShownNotebook {
    using ShownNotebook::ShownNotebook;

    JournalController* journal() const { return workspace()->journal(); }
    void openJournal()
    {
        workspace()->selectTab(Page::Journal);
        EXPECT_TRUE(waitFor([&] { return shown("journal-editor-field"); }));
    }
};

class JournalPageSceneTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    // Wednesday 15 March 2026, mid-morning.
    Clock::Override clock{[] { return at(2026, 3, 15, 10); }};
};

TEST_F(JournalPageSceneTest, AWrittenDayWithItsMoodSurvivesADayTripAndARestart)
{
    {
        ShownJournal notebook(folder.path(), wide);
        notebook.openJournal();
        EXPECT_EQ(notebook.text("journal-editor-heading"), "Today");
        notebook.type("journal-editor-field", "Slow morning");
        notebook.click("journal-mood-button");
        notebook.click("journal-mood-option-😴");
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.journal()->moodEmoji() == "😴"; }));
        EXPECT_EQ(notebook.journal()->moodLabel(), "Low");

        notebook.click("journal-day-2026-03-14");
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.text("journal-editor-heading") == "14 March 2026"; }));
        EXPECT_EQ(notebook.text("journal-editor-field"), "");
        notebook.click("journal-day-2026-03-15");
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.text("journal-editor-field") == "Slow morning"; }));
        EXPECT_TRUE(notebook.journal()->dirty());

        notebook.click("journal-save-entry");
        ASSERT_TRUE(notebook.waitFor([&] { return notebook.snack() == "Journal entry saved."; }));
        EXPECT_EQ(scene::unnamedControls(*notebook.window), QStringList());
    }
    ShownJournal restarted(folder.path(), wide);
    restarted.openJournal();
    EXPECT_EQ(restarted.text("journal-editor-field"), "Slow morning");
    EXPECT_EQ(restarted.journal()->moodEmoji(), "😴");
    EXPECT_EQ(restarted.journal()->subheading(), "Your saved check-in.");
}

TEST_F(JournalPageSceneTest, OnANarrowWindowPhotosComeAndGoAndTheHistoryFindsAndDeletesADay)
{
    AppData notebook;
    notebook.entries.append({.date = at(2026, 3, 2), .text = "Tea and steady rain", .mood = Mood::calm});
    notebook.entries.append({.date = at(2026, 3, 9), .text = "Long walk", .mood = Mood::bright});
    writeNotebook(folder.path(), notebook);
    ShownJournal shown(folder.path(), narrow);
    shown.openJournal();
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->mediaReady(); }));
    EXPECT_EQ(shown.text("journal-media-note"), "Photos are copied into this app profile and stay local.");

    // A real photo, as the file picker hands it over.
    QImage image(1200, 800, QImage::Format_RGB32);
    image.fill(QColor(200, 120, 60));
    const QString picked = folder.filePath("beach.jpg");
    ASSERT_TRUE(image.save(picked, "JPG"));
    shown.type("journal-editor-field", "Beach");
    shown.journal()->addPhoto(QUrl::fromLocalFile(picked));
    ASSERT_TRUE(shown.waitFor([&] { return shown.snack() == "Photo added to this entry."; }));
    ASSERT_EQ(shown.journal()->photos().size(), 1);
    const QVariantMap added = shown.journal()->photos().at(0).toMap();
    const QString thumbnail = "journal-photo-" + added.value("id").toString();
    ASSERT_TRUE(
        shown.waitFor([&] { return shown.item(thumbnail) && shown.item(thumbnail)->property("ready").toBool(); }));
    const QString stored = added.value("path").toString();
    EXPECT_TRUE(QFile::exists(stored));

    shown.click("journal-thumbnail-remove");
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->photos().isEmpty(); }));
    EXPECT_FALSE(QFile::exists(stored));

    // The history finds a word inside another and deletes a day after asking.
    shown.type("journal-mobile-search", "tea");

    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->history()->count() == 1; }));
    EXPECT_EQ(shown.journal()->history()->data(shown.journal()->history()->index(0), JournalHistoryModel::TextRole),
              "Tea and steady rain");
    const QString key = "delete-journal-" + at(2026, 3, 2).toIso8601();
    shown.click(key);
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("journal-delete-confirm"); }));
    shown.click("journal-delete-confirm");
    ASSERT_TRUE(shown.waitFor([&] { return shown.snack() == "Journal entry deleted."; }));
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->history()->count() == 0; }));
    EXPECT_FALSE(shown.journal()->entryFor(at(2026, 3, 2)));
    EXPECT_TRUE(shown.journal()->entryFor(at(2026, 3, 9)));
}

TEST_F(JournalPageSceneTest, TypingGoesOnWhileAPhotoDecodes)
{
    ShownJournal shown(folder.path(), wide);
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
    provider->pool().setMaxThreadCount(1);
    provider->pool().start([hold] { hold->acquire(); });

    QImage image(3000, 2000, QImage::Format_RGB32);
    image.fill(QColor(60, 120, 200));
    const QString picked = folder.filePath("lake.jpg");
    ASSERT_TRUE(image.save(picked, "JPG"));
    shown.journal()->addPhoto(QUrl::fromLocalFile(picked));
    ASSERT_TRUE(shown.waitFor([&] { return shown.journal()->photos().size() == 1; }));
    const QString thumbnail = "journal-photo-" + shown.journal()->photos().at(0).toMap().value("id").toString();
    ASSERT_TRUE(shown.waitFor([&] { return shown.item(thumbnail) != nullptr; }));

    shown.type("journal-editor-field", "Calm lake");
    EXPECT_EQ(shown.text("journal-editor-field"), "Calm lake");
    EXPECT_EQ(shown.journal()->editorText(), "Calm lake");
    EXPECT_FALSE(shown.item(thumbnail)->property("ready").toBool());

    hold->release();
    EXPECT_TRUE(shown.waitFor([&] { return shown.item(thumbnail)->property("ready").toBool(); }));
}

} // namespace
