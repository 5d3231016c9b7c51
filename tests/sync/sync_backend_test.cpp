// SupabaseSyncBackend against the local server's table and procedure.
#include "server_fixture.h"

#include "sync/supabase_sync_backend.h"

#include <set>

using namespace varn;
using namespace varn::test;

namespace {

// Checks the sync backend against the local server's table and batch procedure, each test through
// a new client and a freshly signed-up account. A push answers the row as stored, with a per-row
// revision and a change sequence assigned by the server. A pull takes the last change sequence
// seen and returns later rows in change order, at most a thousand at a time. The tests also cover
// per-account separation, whole-batch rejection, revision-bound writes and how errors surface.
class SyncBackendTest : public ServerTest {
protected:
    static void SetUpTestSuite() { startServer(); }

    // Builds a brain node with the given id and a payload parsed from JSON text. Parent and
    // position are left unset.
    static SyncEntity node(const QString& id, const char* payload)
    {
        return {.entityType = "brain_node", .entityId = id, .payload = Json::parse(payload)};
    }
};

TEST_F(SyncBackendTest, PullsPagesOfAThousandInChangeOrder)
{
    auto client = newClient();
    createAccount(*client, freshEmail("pages"));
    SupabaseSyncBackend backend(client->rest());

    // A few writes in flight at a time, as fast as the server takes them.
    std::set<QString> pushed;
    constexpr int total = 1500;
    constexpr int inFlight = 8;
    // Up to eight pushes run concurrently and are all awaited before the next group starts. 1500
    // is not a multiple of 8: 187 full groups cover 1496 ids and the last group holds 4.
    for (int start = 0; start < total; start += inFlight) {
        std::vector<QCoro::Task<SyncEntity>> batch;
        for (int i = start; i < std::min(total, start + inFlight); ++i) {
            const QString id = QStringLiteral("node-%1").arg(i);
            pushed.insert(id);
            batch.push_back(backend.push(node(id, R"({"text":"idea"})"), "device-a"));
        }
        for (auto& task : batch)
            await(task);
    }

    // A pull from 0 returns the first 1000 rows. Passing the last row's change sequence returns
    // the remaining 500, and a third pull from there returns nothing. This is how a caller pages
    // through the table.
    const std::vector<SyncEntity> first = await(backend.pull(0));
    ASSERT_EQ(first.size(), 1000u);
    const std::vector<SyncEntity> second = await(backend.pull(first.back().changeSeq));
    ASSERT_EQ(second.size(), 500u);
    EXPECT_TRUE(await(backend.pull(second.back().changeSeq)).empty());

    std::set<QString> pulled;
    std::int64_t previous = 0;
    // Change sequences must rise strictly across both pages, and together the pages must hold
    // exactly the pushed ids, with no id missing or repeated.
    for (const auto* page : {&first, &second})
        for (const SyncEntity& entity : *page) {
            EXPECT_GT(entity.changeSeq, previous);
            previous = entity.changeSeq;
            pulled.insert(entity.entityId);
        }
    EXPECT_EQ(pulled, pushed);
}

TEST_F(SyncBackendTest, PushAnswersTheStoredRowAndTombstonesComeBackInPulls)
{
    auto client = newClient();
    createAccount(*client, freshEmail("rows"));
    SupabaseSyncBackend backend(client->rest());

    const SyncEntity step{.entityType = "sticky_step",
                          .entityId = "s1",
                          .payload = Json::parse(R"({"id":"s1","text":"Call Mo","completed":false})"),
                          .parentId = QString("n1"),
                          .position = 2};
    const SyncEntity stored = await(backend.push(step, "device-a"));
    EXPECT_EQ(stored.entityType, step.entityType);
    EXPECT_EQ(stored.entityId, step.entityId);
    EXPECT_EQ(encodeJson(stored.payload), encodeJson(step.payload));
    EXPECT_EQ(stored.parentId, step.parentId);
    EXPECT_EQ(stored.position, step.position);
    // The first write of a row gets revision 1 and a positive change sequence.
    EXPECT_EQ(stored.revision, 1);
    EXPECT_GT(stored.changeSeq, 0);
    EXPECT_EQ(stored.deletedAt, std::nullopt);

    // A tombstone is a push with deletedAt set and an empty payload. It bumps the same row to
    // revision 2 with a later change sequence, and its deletion time must come back to the
    // millisecond.
    SyncEntity tombstone{.entityType = "sticky_step", .entityId = "s1", .payload = Json::object()};
    tombstone.deletedAt = Instant::utc(2025, 3, 4, 9, 15, 2, 123000);
    const SyncEntity deleted = await(backend.push(tombstone, "device-a"));
    EXPECT_EQ(deleted.revision, 2);
    EXPECT_GT(deleted.changeSeq, stored.changeSeq);
    EXPECT_EQ(deleted.deletedAt, tombstone.deletedAt);
    EXPECT_EQ(deleted.payload, Json::object());

    // Pulling from just below the first write's sequence still returns one row, because the table
    // keeps only the latest state and the tombstone replaced the first write.
    const std::vector<SyncEntity> pulled = await(backend.pull(stored.changeSeq - 1));
    ASSERT_EQ(pulled.size(), 1u); // the row's latest state only
    EXPECT_EQ(pulled[0], deleted);
}

TEST_F(SyncBackendTest, IdsJoinedByZeroCharactersComeBackWhole)
{
    auto client = newClient();
    createAccount(*client, freshEmail("joined-ids"));
    SupabaseSyncBackend backend(client->rest());

    // The ids hold zero characters, which are the codec's joiner for edge and collection-item ids,
    // and also literal percent text such as "%00". Both single pushes and batches must return them
    // unchanged rather than treating either as an escape.
    const QString edgeId = QStringLiteral("idea") + QChar(0) + QStringLiteral("50%");
    const SyncEntity edge{.entityType = "brain_edge", .entityId = edgeId, .payload = Json::parse(R"({"from":"idea"})")};
    const QString itemId = QStringLiteral("c1") + QChar(0) + QStringLiteral("stickyNote") + QChar(0) + "%00";
    const SyncEntity item{.entityType = "collection_item",
                          .entityId = itemId,
                          .payload = Json::parse(R"({"source":"stickyNote"})"),
                          .parentId = QString("c1"),
                          .position = 0};
    // The edge goes through the single push and the item through the batch, so both paths are
    // covered. The pull returns them in push order.
    EXPECT_EQ(await(backend.push(edge, "device-a")).entityId, edgeId);
    EXPECT_EQ(await(backend.pushBatch({item}, "device-a")).at(0).entityId, itemId);

    const std::vector<SyncEntity> pulled = await(backend.pull(0));
    ASSERT_EQ(pulled.size(), 2u);
    EXPECT_EQ(pulled[0].entityId, edgeId);
    EXPECT_EQ(pulled[1].entityId, itemId);
    EXPECT_EQ(pulled[1].parentId, "c1");
}

TEST_F(SyncBackendTest, PayloadKeysKeepTheirOrderBothWays)
{
    auto client = newClient();
    createAccount(*client, freshEmail("order"));
    SupabaseSyncBackend backend(client->rest());

    // Neither alphabetical nor by length: a store that sorts keys would show.
    const char* payload = R"({"zeta":1,"alpha":{"yy":2,"b":[3,{"z":null,"a":"é"}]},"mid":true,"x":80.5})";
    const SyncEntity stored = await(backend.push(node("ordered", payload), "device-a"));
    // Comparing encoded text rather than parsed values makes key order count. The stored answer
    // and a later pull must both give back the keys in the order sent.
    EXPECT_EQ(encodeJson(stored.payload), encodeJson(Json::parse(payload)));
    const std::vector<SyncEntity> pulled = await(backend.pull(0));
    ASSERT_EQ(pulled.size(), 1u);
    EXPECT_EQ(encodeJson(pulled[0].payload), encodeJson(Json::parse(payload)));
}

TEST_F(SyncBackendTest, AnotherAccountsRowsAreInvisible)
{
    auto alice = newClient();
    createAccount(*alice, freshEmail("alice"));
    auto bob = newClient();
    createAccount(*bob, freshEmail("bob"));
    SupabaseSyncBackend aliceBackend(alice->rest());
    SupabaseSyncBackend bobBackend(bob->rest());

    await(aliceBackend.push(node("shared-id", R"({"text":"alice"})"), "device-a"));
    // Rows are scoped to the signed-in account, so the second account sees nothing from the first.
    EXPECT_TRUE(await(bobBackend.pull(0)).empty());

    // The same type and id are a different row for another account.
    const SyncEntity bobs = await(bobBackend.push(node("shared-id", R"({"text":"bob"})"), "device-b"));
    // Revision 1 shows that the second account's push created a new row rather than updating the
    // first account's row with the same type and id.
    EXPECT_EQ(bobs.revision, 1);
    const std::vector<SyncEntity> alices = await(aliceBackend.pull(0));
    ASSERT_EQ(alices.size(), 1u);
    EXPECT_EQ(alices[0].payload["text"], "alice");
}

TEST_F(SyncBackendTest, BatchAnswersTheStoredRowsInTheOrderSent)
{
    auto client = newClient();
    createAccount(*client, freshEmail("batch"));
    SupabaseSyncBackend backend(client->rest());
    // Pushed first so that the tombstone in the batch meets an existing row: that is why "old"
    // expects revision 2 below while every other entity expects 1.
    const SyncEntity earlier = await(backend.push(node("old", R"({"text":"gone soon"})"), "device-a"));

    SyncEntity tombstone{.entityType = "brain_node", .entityId = "old"};
    tombstone.deletedAt = Instant::utc(2025, 3, 4, 9, 15, 2, 123000);
    const std::vector<SyncEntity> sent = {
        {.entityType = "sticky_step",
         .entityId = "s1",
         .payload = Json::parse(R"({"id":"s1","text":"Call Mo","completed":false})"),
         .parentId = QString("n1"),
         .position = 2},
        node("ordered", R"({"zeta":1,"alpha":{"yy":2,"b":[3,{"z":null,"a":"é"}]},"mid":true})"),
        tombstone,
        node("zz", R"({"text":"last"})"),
    };
    // The batch answers one stored row per entity, in the order sent. The change sequences rise in
    // that order, starting above the earlier single push.
    const std::vector<SyncEntity> stored = await(backend.pushBatch(sent, "device-a"));

    ASSERT_EQ(stored.size(), sent.size());
    std::int64_t previous = earlier.changeSeq;
    for (std::size_t i = 0; i < sent.size(); ++i) {
        SCOPED_TRACE(sent[i].entityId.toStdString());
        EXPECT_EQ(stored[i].entityType, sent[i].entityType);
        EXPECT_EQ(stored[i].entityId, sent[i].entityId);
        EXPECT_EQ(encodeJson(stored[i].payload), encodeJson(sent[i].payload));
        EXPECT_EQ(stored[i].parentId, sent[i].parentId);
        EXPECT_EQ(stored[i].position, sent[i].position);
        EXPECT_EQ(stored[i].deletedAt, sent[i].deletedAt);
        EXPECT_EQ(stored[i].revision, sent[i].entityId == "old" ? 2 : 1);
        EXPECT_GT(stored[i].changeSeq, previous);
        previous = stored[i].changeSeq;
    }
    // A pull sees the same rows, in change order.
    EXPECT_EQ(await(backend.pull(earlier.changeSeq)), stored);

    // The same entity twice is two writes, the later one winning.
    const std::vector<SyncEntity> twice =
        await(backend.pushBatch({node("n", R"({"v":1})"), node("n", R"({"v":2})")}, "device-a"));
    ASSERT_EQ(twice.size(), 2u);
    EXPECT_EQ(twice[0].revision, 1);
    EXPECT_EQ(twice[1].revision, 2);
    EXPECT_EQ(twice[1].payload, Json::parse(R"({"v":2})"));
    EXPECT_EQ(await(backend.pull(previous)), std::vector<SyncEntity>{twice[1]});

    // A write bound to a revision is stored only while the row still has it.
    SyncEntity bound = node("n", R"({"v":3})");
    // The row is at revision 2, so a write bound to revision 1 is not applied and the current row
    // is returned as it is. Bound to 2, the write goes through and produces revision 3.
    bound.onlyIfRevision = 1;
    const SyncEntity kept = await(backend.pushBatch({bound}, "device-a")).at(0);
    EXPECT_EQ(kept, twice[1]) << "the row at revision 2 is answered unchanged";
    bound.onlyIfRevision = 2;
    const SyncEntity written = await(backend.pushBatch({bound}, "device-a")).at(0);
    EXPECT_EQ(written.revision, 3);
    EXPECT_EQ(written.payload, Json::parse(R"({"v":3})"));
}

TEST_F(SyncBackendTest, BatchWithABadEntityStoresNothing)
{
    auto client = newClient();
    createAccount(*client, freshEmail("badbatch"));
    SupabaseSyncBackend backend(client->rest());

    // Three invalid entities: an empty id, an empty type, and a payload that is a JSON array
    // rather than an object.
    SyncEntity noId = node("", R"({"text":"no id"})");
    SyncEntity noType = node("t", "{}");
    noType.entityType.clear();
    SyncEntity listPayload = node("l", "[1,2]");
    for (const SyncEntity& bad : {noId, noType, listPayload}) {
        // Shows the request parameters for the failing case in the test output.
        SCOPED_TRACE(encodeJson(SupabaseSyncBackend::batchParameters({bad}, "device-a")));
        try {
            // Each bad entity follows a valid one in the same batch. The final empty pull proves
            // that the valid entity was not stored either, so a batch is kept whole or not at all.
            await(backend.pushBatch({node("good", R"({"text":"fine"})"), bad}, "device-a"));
            ADD_FAILURE() << "stored";
        } catch (const PostgrestError& error) {
            EXPECT_EQ(error.status(), 400);
            // The batch procedure's own validation error is expected: status 400 with this code,
            // as opposed to an HTTP-level failure.
            EXPECT_EQ(error.code(), QString("22023"));
        }
    }
    EXPECT_TRUE(await(backend.pull(0)).empty());
}

TEST_F(SyncBackendTest, AnotherAccountsBatchIsInvisible)
{
    auto alice = newClient();
    createAccount(*alice, freshEmail("alicebatch"));
    auto bob = newClient();
    createAccount(*bob, freshEmail("bobbatch"));
    SupabaseSyncBackend aliceBackend(alice->rest());
    SupabaseSyncBackend bobBackend(bob->rest());

    const std::vector<SyncEntity> alices =
        await(aliceBackend.pushBatch({node("shared-id", R"({"text":"alice"})"), node("a2", "{}")}, "device-a"));
    EXPECT_TRUE(await(bobBackend.pull(0)).empty());

    const std::vector<SyncEntity> bobs =
        await(bobBackend.pushBatch({node("shared-id", R"({"text":"bob"})")}, "device-b"));
    ASSERT_EQ(bobs.size(), 1u);
    EXPECT_EQ(bobs[0].revision, 1);
    // The first account's rows must be exactly what its batch answered, unchanged by the second
    // account's write with the same type and id.
    EXPECT_EQ(await(aliceBackend.pull(0)), alices);
}

TEST_F(SyncBackendTest, SignedOutCanNeitherReadNorWrite)
{
    auto client = newClient();
    // The client never creates an account, so every request goes out without a session.
    SupabaseSyncBackend backend(client->rest());
    const struct {
        const char* what;
        std::function<QCoro::Task<void>()> operation;
    } cases[] = {
        {"pull", [&] { return discard(backend.pull(0)); }},
        {"push", [&] { return discard(backend.push(node("n", "{}"), "device-a")); }},
        {"push batch", [&] { return discard(backend.pushBatch({node("n", "{}")}, "device-a")); }},
    };
    // Each operation must be refused with 401 and reported as a PostgrestError.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            await(c.operation());
            ADD_FAILURE() << "allowed without an account";
        } catch (const PostgrestError& error) {
            EXPECT_EQ(error.status(), 401);
            EXPECT_STREQ(error.kind(), "PostgrestError");
        }
    }
    // An empty batch makes no call, so nothing can refuse it.
    EXPECT_TRUE(await(backend.pushBatch({}, "device-a")).empty());
}

TEST_F(SyncBackendTest, ServerFailureIsAPostgrestErrorWithItsStatus)
{
    auto client = newClient();
    createAccount(*client, freshEmail("failing"));
    SupabaseSyncBackend backend(client->rest());

    // The server is told to fail the next two requests under the REST prefix with 503. The pull
    // and the push below expect that failure, and the final pull expects a normal answer.
    server().failNext(503, 2, "/rest/v1");
    for (const char* what : {"pull", "push"}) {
        SCOPED_TRACE(what);
        try {
            if (std::string(what) == "pull")
                await(backend.pull(0));
            else
                await(backend.push(node("n", "{}"), "device-a"));
            ADD_FAILURE() << "succeeded";
        } catch (const PostgrestError& error) {
            // The error must carry the server's status as it was sent.
            EXPECT_EQ(error.status(), 503);
        }
    }
    // The failed push stored nothing, so the account's table is still empty.
    EXPECT_TRUE(await(backend.pull(0)).empty());
}

} // namespace
