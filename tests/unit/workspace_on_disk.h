#pragma once

#include "await_task.h"
#include "notebook_on_disk.h"
#include "refused_writes.h"
#include "ui/journal/journal_controller.h"
#include "ui/kelp_app_state.h"
#include "ui/workspace/workspace_controller.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace varn::test {

// The program's own root state over a real notebook in a temporary folder,
// and the workspace over it with the journal's photos in the same folder:
// every page saves through the real save.
struct WorkspaceOnDisk {
    static constexpr int timeoutMs = 10000;

    QTemporaryDir folder;
    std::unique_ptr<KelpAppState> app;
    std::unique_ptr<WorkspaceController> workspace;

    // 15 March 2026, 10:00 local time, unless told otherwise.
    explicit WorkspaceOnDisk(const AppData& data = {}, RuntimeDateProvider dates = RuntimeDateProvider([] {
                                                           return Instant::local(2026, 3, 15, 10);
                                                       }))
    {
        writeNotebook(folder.path(), data);
        app = rootStateOver(folder.path());
        app->start();
        EXPECT_TRUE(QTest::qWaitFor([&] { return app->loaded(); }, timeoutMs));
        workspace =
            std::make_unique<WorkspaceController>(std::move(dates), [root = folder.path()] { return mediaAt(root); });
        workspace->setApp(app.get());
    }
    ~WorkspaceOnDisk()
    {
        workspace.reset();
        app.reset();
    }
    WorkspaceOnDisk(const WorkspaceOnDisk&) = delete;
    WorkspaceOnDisk& operator=(const WorkspaceOnDisk&) = delete;

    static QCoro::Task<JournalMediaRepository> mediaAt(QString root) { co_return JournalMediaRepository(root); }

    // Opens the journal and waits for its photo store.
    void openJournal()
    {
        workspace->selectTab(pages::Page::Journal);
        EXPECT_TRUE(QTest::qWaitFor([&] { return workspace->journal()->mediaReady(); }, timeoutMs));
    }
    // What a restart would find. While the program's connection holds the
    // file a read fails, and is tried again.
    AppData stored() const
    {
        AppData read;
        const bool done = QTest::qWaitFor(
            [&] {
                try {
                    auto opening = SqliteKelpStore::open(folder.path());
                    auto store = await(opening);
                    auto reading = store->read();
                    read = await(reading);
                } catch (const std::exception&) {
                    return false;
                }
                return true;
            },
            timeoutMs);
        EXPECT_TRUE(done) << "the notebook could not be read";
        return read;
    }
    void refuseWrites() const { test::refuseWrites(folder.path()); }
    void allowWrites() const { test::allowWrites(folder.path()); }
    QString snack() const { return workspace->snackMessage(); }
};

} // namespace varn::test
