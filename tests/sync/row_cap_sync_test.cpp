// Sync against a server whose answers hold at most 100 rows (the REST
// interface's row cap), fewer than a push sends at once and a pull asks for.
#include "server_fixture.h"
#include "sync_device.h"

using namespace varn;
using namespace varn::test;

namespace {

constexpr int rowCap = 100;

class RowCapSyncTest : public ServerTest {
protected:
    static void SetUpTestSuite() { startServer({"--db-max-rows", QString::number(rowCap)}); }

    ManualClock clock;

    static std::vector<SyncEntity> nodes(const QString& prefix, int count)
    {
        std::vector<SyncEntity> entities;
        for (int i = 0; i < count; ++i)
            entities.push_back(
                {.entityType = "brain_node", .entityId = prefix + QString::number(i), .payload = Json{{"text", i}}});
        return entities;
    }
};

TEST_F(RowCapSyncTest, ABatchLargerThanAnAnswerIsStoredWholeAndLaterBatchesKeepToTheCap)
{
    auto client = newClient();
    createAccount(*client, freshEmail("cut-batch"));
    SupabaseSyncBackend backend(client->rest());

    const std::vector<SyncEntity> first = nodes("a", 250);
    const std::vector<SyncEntity> stored = await(backend.pushBatch(first, "device-a"));
    ASSERT_EQ(stored.size(), first.size());
    for (std::size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(stored[i].entityId, first[i].entityId);
        EXPECT_EQ(stored[i].payload, first[i].payload);
        // The rows cut from the first answer were stored once, like the
        // others: they are read back, never sent again.
        EXPECT_EQ(stored[i].revision, 1) << i;
    }
    EXPECT_EQ(backend.answerRowCap(), std::size_t(rowCap));

    // Now the calls keep to the cap: every row is stored once.
    for (const SyncEntity& row : await(backend.pushBatch(nodes("b", 250), "device-a")))
        EXPECT_EQ(row.revision, 1) << row.entityId.toStdString();
}

TEST_F(RowCapSyncTest, OneRunSendsAndAnotherDeviceReceivesTheWholeNotebook)
{
    const QString email = freshEmail("capped-notebook");
    auto clientA = newClient();
    createAccount(*clientA, email);
    SyncDevice a(std::move(clientA), clock.source());
    AppData data;
    for (int i = 0; i < 650; ++i)
        data.notes.append(StickyNote{.id = QStringLiteral("n%1").arg(i), .text = QStringLiteral("note %1").arg(i)});
    a.save(data);
    a.sync();
    EXPECT_EQ(a.integer("SELECT count(*) AS v FROM sync_outbox"), 0);
    EXPECT_EQ(a.integer("SELECT count(*) AS v FROM sync_metadata WHERE sync_status <> 'synced'"), 0);

    auto clientB = newClient();
    await(clientB->auth().signInWithPassword(email, password));
    SyncDevice b(std::move(clientB), clock.source());
    b.sync();
    EXPECT_EQ(b.read().notes, data.notes);
    EXPECT_EQ(b.integer("SELECT pull_cursor AS v FROM sync_state"),
              a.integer("SELECT pull_cursor AS v FROM sync_state"));
}

} // namespace
