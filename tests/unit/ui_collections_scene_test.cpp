// The Collections page on the real root scene: a collection is created, given
// a sticky note and a journal day, pinned, reached again through its edge tab
// and deleted, on a wide and a narrow window; what is stored follows.
#include "notebook_on_disk.h"
#include "scene_driver.h"
#include "shown_notebook.h"
#include "test_printers.h"
#include "ui/collections/collections_controller.h"
#include "ui/kit/page.h"

#include <gtest/gtest.h>

#include <QQuickItem>
#include <QTemporaryDir>
#include <QTest>

using namespace varn;
using namespace varn::test;

namespace {

// The wide size shows cards under the "collection-card-" prefix and edge tabs. The narrow size
// uses "collection-mobile-card-" and shows no edge tabs.
const QSize wide(1280, 720);
const QSize narrow(600, 900);

Instant at(int dayOfMonth, int hour) { return Instant::local(2026, 3, dayOfMonth, hour); }

// The Collections page of a shown notebook.
struct CollectionsNotebook : ShownNotebook {
    using ShownNotebook::ShownNotebook;

    // Read from the running app's snapshot, so it reflects what the scene has handed over so far.
    const QList<KelpCollection>& collections() const { return app->snapshot().collections; }

    // A popup has gone once its content is hidden: until then it still takes clicks.
    bool hidden(const QString& name) const { return !shown(name); }

    // Waits until the name field is shown and has focus before typing. After clicking create, it
    // waits until the field is hidden and a collection is in the snapshot, so callers can read the
    // new id at once.
    void createCollection(const QString& name)
    {
        click("collections-add");
        ASSERT_TRUE(waitFor([&] { return shown("collections-new-name"); }));
        ASSERT_TRUE(waitFor([&] { return item("collections-new-name")->hasActiveFocus(); }));
        type("collections-new-name", name);
        click("collections-new-create");
        ASSERT_TRUE(waitFor([&] { return hidden("collections-new-name") && !collections().isEmpty(); }));
    }
    // Links the candidate of `row` through the card's link dialog.
    void link(const QString& collectionId, int row)
    {
        click("collection-link-" + collectionId);
        ASSERT_TRUE(waitFor([&] { return shown("collections-link-list"); }));
        click("collections-link-candidate-" + QString::number(row));
        ASSERT_TRUE(waitFor([&] { return hidden("collections-link-list"); }));
    }
    // Opens the card's menu, clicks `entry` once it is shown, and waits until the menu has gone.
    void menuEntry(const QString& collectionId, const QString& entry)
    {
        click("collection-menu-" + collectionId);
        ASSERT_TRUE(waitFor([&] { return shown(entry); }));
        click(entry);
        ASSERT_TRUE(waitFor([&] { return hidden(entry); }));
    }
};

class CollectionsSceneTest : public ::testing::Test {
protected:
    // Each test gets its own folder, which becomes the notebook on disk.
    QTemporaryDir folder;
    Clock::Override clock{[] { return at(15, 10); }};

    // One note and one journal entry, with no ideas, so the link dialog offers the note at row 0
    // and the journal day at row 1.
    void SetUp() override
    {
        writeNotebook(folder.path(), AppData{.notes = {StickyNote{.id = "n1", .text = "Buy paint"}},
                                             .entries = {JournalEntry{.date = at(2, 9), .text = "Rainy walk"}}});
    }

    // Creates "Garden" with the note and the journal day, pins it and checks its card.
    void createLinkAndPin(CollectionsNotebook& shown, const QString& cardPrefix)
    {
        shown.workspace()->selectTab(Page::Collections);
        ASSERT_TRUE(shown.waitFor([&] { return shown.shown("collections-first-divider"); }));
        shown.createCollection("Garden");
        const QString id = shown.collections().first().id;
        ASSERT_TRUE(shown.waitFor([&] { return shown.shown(cardPrefix + id); }));
        EXPECT_FALSE(shown.shown("collections-first-divider"));
        EXPECT_EQ(shown.collections().first().name, "Garden");
        // No collections existed before, so the new one takes the palette's colour for count 0.
        EXPECT_EQ(shown.collections().first().color, 0xFF6B7F6Au);

        shown.link(id, 0); // the sticky note
        shown.link(id, 1); // the journal day
        const QList<CollectionReference> linked{{CollectionSource::stickyNote, "n1"},
                                                {CollectionSource::journalEntry, at(2, 9).toIso8601()}};
        EXPECT_EQ(shown.collections().first().references, linked);
        // The count label is read from the scene, so the test waits until it shows the new value.
        // The unlink control for the second reference must exist too.
        ASSERT_TRUE(shown.waitFor([&] { return shown.text("collection-count-" + id) == "2 linked pages"; }));
        EXPECT_TRUE(shown.shown("collection-unlink-" + id + "-1"));

        shown.menuEntry(id, "collection-menu-pin");
        EXPECT_TRUE(shown.collections().first().pinned);
        // Once the dialogs and menu have closed, scene::unnamedControls must return an empty list
        // for the window.
        EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());
    }
};

TEST_F(CollectionsSceneTest, OnAWideWindowACollectionIsMadeLinkedPinnedReachedByItsTabAndDeleted)
{
    CollectionsNotebook shown(folder.path(), wide);
    createLinkAndPin(shown, "collection-card-");
    const QString id = shown.collections().first().id;
    // Pinning gives the collection an edge tab on a wide window.
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("collection-edge-" + id); }));

    // On another page the card item no longer exists. Clicking the edge tab brings back the
    // Collections page and highlights that collection.
    shown.workspace()->selectTab(Page::Stickyboard);
    ASSERT_TRUE(shown.waitFor([&] { return shown.item("collection-card-" + id) == nullptr; }));
    shown.click("collection-edge-" + id);
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("collection-card-" + id); }));
    EXPECT_EQ(shown.workspace()->selectedPageIndex(), Page::Collections);
    EXPECT_EQ(shown.workspace()->collections()->highlightedId(), id);

    shown.menuEntry(id, "collection-menu-delete");
    EXPECT_TRUE(shown.collections().isEmpty());
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("collections-first-divider"); }));
    // Deleting the collection also removes its edge tab.
    EXPECT_FALSE(shown.shown("collection-edge-" + id));
    EXPECT_EQ(scene::unnamedControls(*shown.window), QStringList());
    // The linked records themselves are untouched.
    EXPECT_EQ(shown.app->snapshot().notes.size(), 1);
    EXPECT_EQ(shown.app->snapshot().entries.size(), 1);
}

// Forty collections with only the last one pinned, so the only edge tab leads to a card far below
// the first screen.
TEST_F(CollectionsSceneTest, AnEdgeTabScrollsItsCollectionIntoView)
{
    AppData many;
    for (int i = 0; i < 40; ++i)
        many.collections.append(KelpCollection{.id = "c" + QString::number(i), .name = "Binder " + QString::number(i)});
    many.collections.last().pinned = true;
    writeNotebook(folder.path(), many);
    CollectionsNotebook shown(folder.path(), wide);
    shown.workspace()->selectTab(Page::Collections);
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("collection-card-c0"); }));
    // Only the rows on screen are made.
    EXPECT_EQ(shown.item("collection-card-c39"), nullptr);
    shown.workspace()->selectTab(Page::Journal);

    shown.click("collection-edge-c39");
    ASSERT_TRUE(shown.waitFor([&] { return shown.shown("collection-card-c39"); }));
    QQuickItem* list = shown.item("collections-notebook-page");
    QQuickItem* card = shown.item("collection-card-c39");
    // The card counts as in view once its bounds, mapped into the page list, lie between the
    // list's top and its height.
    ASSERT_TRUE(shown.waitFor([&] {
        const QRectF inList = card->mapRectToItem(list, card->boundingRect());
        return inList.top() >= 0 && inList.bottom() <= list->height();
    }));
    EXPECT_EQ(shown.workspace()->collections()->highlightedId(), "c39");
}

TEST_F(CollectionsSceneTest, OnANarrowWindowTheCardsRunFullWidthAndWhatIsDoneIsStored)
{
    QString id;
    {
        CollectionsNotebook shown(folder.path(), narrow);
        createLinkAndPin(shown, "collection-mobile-card-");
        id = shown.collections().first().id;
        QQuickItem* card = shown.item("collection-mobile-card-" + id);
        EXPECT_EQ(card->width(), shown.item("collections-notebook-page")->width());
        // No edge tabs on a narrow window.
        EXPECT_FALSE(shown.shown("collection-edge-" + id));

        // Unlink row 0 is the sticky note, which leaves only the journal day. The restart checks
        // that state.
        shown.click("collection-unlink-" + id + "-0");
        ASSERT_TRUE(shown.waitFor([&] { return shown.text("collection-count-" + id) == "1 linked pages"; }));
    }
    CollectionsNotebook restarted(folder.path(), narrow);
    ASSERT_EQ(restarted.collections().size(), 1);
    const KelpCollection& stored = restarted.collections().first();
    EXPECT_EQ(stored.id, id);
    EXPECT_TRUE(stored.pinned);
    const QList<CollectionReference> kept{{CollectionSource::journalEntry, at(2, 9).toIso8601()}};
    EXPECT_EQ(stored.references, kept);
}

} // namespace
