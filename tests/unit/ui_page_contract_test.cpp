// What every page relies on: the host applies a change to the snapshot of the
// moment it is made, the workspace's one list of pages tells each of them of
// every snapshot and of whether it is shown, and a page can tell whether the
// lists it shows are new.
#include "await_task.h"
#include "test_printers.h"
#include "ui/kit/page_controller.h"
#include "ui/kit/seen_lists.h"
#include "workspace_on_disk.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <algorithm>
#include <memory>
#include <vector>

using namespace varn;
using namespace varn::test;

namespace {

QStringList noteIds(const AppData& data)
{
    QStringList ids;
    for (const StickyNote& note : data.notes)
        ids.append(note.id);
    return ids;
}

} // namespace

TEST(PageHost, AChangeIsBuiltFromTheSnapshotAsItIsWhenApplied)
{
    WorkspaceOnDisk disk(AppData{.notes = {StickyNote{.id = "first"}}});
    PageHost& host = *disk.workspace;
    const PageHost::Change addNote = [](AppData data) {
        data.notes.append(StickyNote{.id = "mine"});
        return data;
    };
    // After the page made its change, another one (as a sync brings) replaced the snapshot.
    AppData synced = host.snapshot();
    synced.darkMode = true;
    synced.notes.append(StickyNote{.id = "synced"});
    auto replacing = disk.app->save(synced);
    ASSERT_TRUE(await(replacing));

    auto persisting = host.persist(addNote);
    EXPECT_TRUE(await(persisting));
    EXPECT_EQ(noteIds(host.snapshot()), QStringList({"first", "synced", "mine"}));
    EXPECT_TRUE(host.snapshot().darkMode);
    EXPECT_EQ(disk.stored(), host.snapshot());

    // The same for a change that returns at once.
    host.update([](AppData data) {
        data.notes.removeFirst();
        return data;
    });
    EXPECT_EQ(noteIds(host.snapshot()), QStringList({"synced", "mine"}));
}

TEST(PageList, EveryPageHearsOfEachSnapshotAndOnlyTheSelectedOnesAreShown)
{
    WorkspaceOnDisk disk;
    const QList<WorkspaceController::ListedPage>& pages = disk.workspace->pages();
    for (int index = 0; index < pageCount; ++index) {
        EXPECT_TRUE(std::any_of(pages.cbegin(), pages.cend(),
                                [&](const auto& listed) { return pageIndex(listed.page) == index; }))
            << "no controller for page " << index;
    }
    std::vector<std::unique_ptr<QSignalSpy>> snapshots;
    for (const WorkspaceController::ListedPage& listed : pages)
        snapshots.push_back(std::make_unique<QSignalSpy>(listed.controller, &PageController::snapshotChanged));

    auto saving = disk.workspace->persist([](AppData data) { return data.copyWith({.darkMode = true}); });
    ASSERT_TRUE(await(saving));
    for (qsizetype i = 0; i < pages.size(); ++i)
        EXPECT_EQ(snapshots.at(std::size_t(i))->count(), 1) << pages.at(i).controller->metaObject()->className();

    for (int index = 0; index < pageCount; ++index) {
        const Page selected = *pageAt(index);
        disk.workspace->selectTab(selected);
        for (const WorkspaceController::ListedPage& listed : pages) {
            EXPECT_EQ(listed.controller->shown(), listed.page == selected)
                << listed.controller->metaObject()->className() << " with page " << index << " selected";
        }
    }
}

TEST(SeenLists, TellsWhetherAnyListIsAnotherThanTheOneSeenLast)
{
    const QList<int> a{1, 2, 3};
    const QList<QString> words{"one"};
    QList<int> changedA = a;
    changedA[0] = 9;
    struct Case {
        const char* name;
        QList<int> numbers;
        QList<QString> texts;
        bool changed;
    };
    const std::vector<Case> cases = {
        {"the first lists seen", a, words, true},
        {"the same lists again", a, words, false},
        {"a copy shares the list", QList<int>(a), QList<QString>(words), false},
        {"an equal list of its own", QList<int>{1, 2, 3}, words, true},
        {"back to the list before", a, words, true},
        {"one of them written to", changedA, words, true},
        {"the other one new", changedA, QList<QString>{"one"}, true},
        {"the other one emptied", changedA, QList<QString>{}, true},
    };
    SeenLists<QList<int>, QList<QString>> seen;
    for (const Case& c : cases)
        EXPECT_EQ(seen.changed(c.numbers, c.texts), c.changed) << c.name;
}

TEST(SeenLists, AListGoneElsewhereIsNeverTakenForANewOne)
{
    SeenLists<QList<int>> seen;
    {
        QList<int> gone{1, 2, 3};
        EXPECT_TRUE(seen.changed(gone));
    }
    // Held by the helper, the storage of the list gone cannot be reused by the next one.
    const QList<int> next{4, 5, 6};
    EXPECT_TRUE(seen.changed(next));
    EXPECT_FALSE(seen.changed(next));
}
