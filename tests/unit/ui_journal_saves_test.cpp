// The journal over the program's own root state and workspace, with the
// notebook's database refusing writes: what the user is told, what stays
// typed and which files stay, and what a restart finds.
#include "journal_fixtures.h"
#include "ui/journal/journal_controller.h"
#include "ui/settings/settings_controller.h"
#include "workspace_on_disk.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include <functional>

using namespace varn;
using namespace varn::test;

namespace {

TEST(JournalOverTheRealSave, AFailedSaveSaysSoKeepsTheDraftAndTheNextSaveStoresIt)
{
    WorkspaceOnDisk disk;
    disk.openJournal();
    JournalController& journal = *disk.workspace->journal();
    journal.editText("Rain on the window");

    // Writes are refused only after the edit, so the draft exists in memory and the save is what
    // fails.
    disk.refuseWrites();
    // await runs the save to completion, so the snack and the stored state can be checked right
    // after it.
    await(journal.saveEntry());
    EXPECT_EQ(disk.snack(), "Could not save this journal entry yet.");
    EXPECT_TRUE(journal.dirty());
    // The draft is looked up under 15 March 2026, so the edit is expected to belong to that day.
    ASSERT_TRUE(journal.draftOf(day(2026, 3, 15)));
    EXPECT_EQ(journal.draftOf(day(2026, 3, 15))->text, "Rain on the window");
    EXPECT_FALSE(disk.app->storageFailure().isEmpty()) << "the banner and the page tell the same story";
    EXPECT_TRUE(disk.stored().entries.isEmpty()) << "a restart finds nothing stored";

    // Nothing is typed again: the dirty draft from before is what the second save stores.
    disk.allowWrites();
    await(journal.saveEntry());
    EXPECT_EQ(disk.snack(), "Journal entry saved.");
    EXPECT_FALSE(journal.dirty());
    ASSERT_EQ(disk.stored().entries.size(), 1);
    EXPECT_EQ(disk.stored().entries[0].text, "Rain on the window");
}

TEST(JournalOverTheRealSave, APhotoFileIsDeletedOnlyOnceItsRemovalIsStored)
{
    // Each case pairs a change that drops the photo with the snack the user sees when storing that
    // change fails. apply returns the change's task so that it can be awaited.
    const struct {
        const char* change;
        std::function<QCoro::Task<void>(JournalController&, const QString& photoId)> apply;
        const char* failure;
    } cases[] = {
        {"delete the day", [](JournalController& j, const QString&) { return j.deleteEntryOf(day(2026, 3, 15)); },
         "Could not delete this journal entry yet."},
        {"remove the photo", [](JournalController& j, const QString& id) { return j.removePhotoById(id); },
         "Could not remove that photo yet."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        // Every case gets a fresh workspace, so no case sees the files or state of another.
        WorkspaceOnDisk disk;
        disk.openJournal();
        JournalController& journal = *disk.workspace->journal();
        journal.editText("Picnic");
        // The file only needs to exist at the picked path. Its bytes are not a real image.
        QFile picked(disk.folder.filePath("picked.jpg"));
        ASSERT_TRUE(picked.open(QIODevice::WriteOnly));
        picked.write("jpeg bytes");
        picked.close();
        await(journal.addPhotoFile(picked.fileName()));
        ASSERT_EQ(disk.snack(), "Photo added to this entry.");
        // The photo is read from stored state, which proves the add was stored before writes were
        // refused. resolve gives the path of the photo's media file.
        const JournalAttachment photo = disk.stored().entries.at(0).attachments.at(0);
        const QString file = *disk.workspace->journal()->mediaRepository()->resolve(photo);
        ASSERT_TRUE(QFile::exists(file));

        disk.refuseWrites();
        await(c.apply(journal, photo.id));
        EXPECT_EQ(disk.snack(), c.failure);
        EXPECT_TRUE(QFile::exists(file)) << "the stored entry still shows this photo";
        ASSERT_EQ(disk.stored().entries.size(), 1);
        EXPECT_EQ(disk.stored().entries[0].attachments, QList{photo});
        // The app's snapshot is what the screen shows, and it must hold the photo again after the
        // failed change.
        ASSERT_EQ(disk.app->snapshot().entries.size(), 1) << "taken back on screen";
        EXPECT_EQ(disk.app->snapshot().entries[0].attachments, QList{photo});

        // Any later save stores the notebook as shown: never the removal
        // without its file.
        disk.allowWrites();
        // Switching dark mode makes the app store its state. Waiting until darkMode is stored
        // shows that this later save has landed before the photo is checked.
        disk.workspace->settings()->setDarkMode(true);
        EXPECT_TRUE(QTest::qWaitFor([&] { return disk.stored().darkMode; }, WorkspaceOnDisk::timeoutMs));
        ASSERT_EQ(disk.stored().entries.size(), 1);
        EXPECT_EQ(disk.stored().entries[0].attachments, QList{photo});
        EXPECT_TRUE(QFile::exists(file));
    }
}

} // namespace
