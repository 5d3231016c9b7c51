// The sync table and its procedure, through REST as the application calls them: payload text,
// revisions, change sequences, cursor pages, tombstones, account separation and concurrency.
#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "shared_server.h"

namespace varn::test {
namespace {

// Answers the first element of an array reply, or a static null Json when the reply is an error
// object or an empty array. Callers copy the result into a local auto, so the reference into a
// temporary reply is read before that reply is destroyed.
const Json& firstRow(const Reply& reply)
{
    static const Json none;
    return reply.json.is_array() && !reply.json.empty() ? reply.json[0] : none;
}

TEST(SyncTable, PayloadKeysKeepTheOrderTheyWereSentIn)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("order");
    // The payload mixes nested objects and arrays, non-ASCII text, a float and null, and its keys
    // are not in sorted order.
    const auto payload =
        Json::parse(R"({"zeta":1,"alpha":{"y":true,"b":[3,1,2]},"mid":"Ünïcode ✓","x":80.5,"emoji":"🌿","a":null})");
    const auto stored = backend.upsert(account.accessToken, "notebook_note", "n1", payload);
    ASSERT_EQ(stored.status, 200) << stored.text;
    EXPECT_EQ(firstRow(stored)["payload"].dump(), payload.dump());

    const auto pulled = backend.pull(account.accessToken, 0);
    ASSERT_EQ(pulled.status, 200) << pulled.text;
    EXPECT_EQ(firstRow(pulled)["payload"].dump(), payload.dump());
    // The text itself, not only the parsed object, comes back as sent.
    EXPECT_NE(pulled.text.find(payload.dump()), std::string::npos) << pulled.text;
}

TEST(SyncTable, EachUpsertRaisesTheRevisionByOneAndTakesTheNextChangeSeq)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("revision");
    long long lastSeq = 0;
    // The expected revision counts writes per entity id: task-1 reaches 3 over its three writes
    // and task-2 reaches 2. change_seq must rise across all five writes, whatever the id.
    const std::vector<std::pair<std::string, long long>> writes = {
        {"task-1", 1}, {"task-1", 2}, {"task-2", 1}, {"task-1", 3}, {"task-2", 2}};
    for (const auto& [id, revision] : writes) {
        const auto row = firstRow(backend.upsert(account.accessToken, "sticky_task", id, {{"id", id}}));
        EXPECT_EQ(row["revision"], revision) << id;
        EXPECT_GT(row["change_seq"].get<long long>(), lastSeq);
        lastSeq = row["change_seq"];
    }
    // A pull from cursor 0 answers one row per entity, so two rows. The second row carries the
    // latest change_seq, the one from the final write, to task-2.
    const auto pulled = backend.pull(account.accessToken, 0);
    ASSERT_EQ(pulled.json.size(), 2u);
    EXPECT_EQ(pulled.json[1]["change_seq"], lastSeq);
}

TEST(SyncTable, PullsPageThroughChangesAThousandAtATime)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("pages");
    constexpr int kChanges = 1500;
    for (int i = 0; i < kChanges; ++i) {
        ASSERT_EQ(backend.upsert(account.accessToken, "brain_node", "node-" + std::to_string(i), {{"id", i}}).status,
                  200);
    }
    // Each pull continues after the last change_seq seen, until a page comes back empty. Every row
    // must be above the cursor, so no row can come twice. 1500 changes give pages of 1000 and then
    // 500.
    long long cursor = 0;
    std::vector<std::size_t> pageSizes;
    std::set<std::string> seen;
    while (true) {
        const auto page = backend.pull(account.accessToken, cursor);
        ASSERT_EQ(page.status, 200) << page.text;
        if (page.json.empty())
            break;
        pageSizes.push_back(page.json.size());
        for (const auto& row : page.json) {
            EXPECT_GT(row["change_seq"].get<long long>(), cursor);
            cursor = row["change_seq"];
            seen.insert(row["entity_id"].get<std::string>());
        }
    }
    EXPECT_EQ(pageSizes, (std::vector<std::size_t>{1000, 500}));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kChanges));
    // A larger limit is capped as on the hosted service.
    const auto capped = backend.get("/rest/v1/varn_entities?select=entity_id&limit=5000", account.accessToken);
    EXPECT_EQ(capped.json.size(), 1000u);
}

TEST(SyncTable, ADeletionTimeLeavesATombstoneThatPullsReturn)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("tombstone");
    const auto live = firstRow(backend.upsert(account.accessToken, "memory_entry", "m1", {{"id", "m1"}}));
    ASSERT_TRUE(live["deleted_at"].is_null());

    // Passing a deletion time keeps the row, with the empty payload sent, and raises its revision
    // to 2. The timestamp comes back with +00:00 where Z was sent.
    const auto deleted =
        firstRow(backend.upsert(account.accessToken, "memory_entry", "m1", Json::object(), "2025-03-04T09:15:02.123Z"));
    EXPECT_EQ(deleted["deleted_at"], "2025-03-04T09:15:02.123+00:00");
    EXPECT_EQ(deleted["revision"], 2);
    // Pulling from the live row's change_seq answers only the tombstone, which shows the deletion
    // took a new change_seq.
    const auto pulled = backend.pull(account.accessToken, live["change_seq"]);
    ASSERT_EQ(pulled.json.size(), 1u);
    EXPECT_EQ(pulled.json[0]["entity_id"], "m1");
    EXPECT_EQ(pulled.json[0]["deleted_at"], deleted["deleted_at"]);
    EXPECT_EQ(pulled.json[0]["payload"], Json::object());

    // The same entity written again is live again (a day's journal entry made anew).
    const auto again = firstRow(backend.upsert(account.accessToken, "memory_entry", "m1", {{"id", "m1"}}));
    EXPECT_TRUE(again["deleted_at"].is_null());
    // This call passes the same deletion time with its last argument set to true, and the row
    // still comes back live.
    const auto restored = firstRow(
        backend.upsert(account.accessToken, "memory_entry", "m1", {{"id", "m1"}}, "2025-03-04T09:15:02.123Z", true));
    EXPECT_TRUE(restored["deleted_at"].is_null());
}

TEST(SyncTable, AnotherAccountsRowsAreNeitherVisibleNorWritable)
{
    const auto backend = sharedBackend();
    const auto alice = backend.confirmedAccount("alice");
    const auto bob = backend.confirmedAccount("bob");
    const auto alicesRow =
        firstRow(backend.upsert(alice.accessToken, "sticky_task", "shared-id", {{"owner", "alice"}}));

    // Even a filter naming Alice's user id answers an empty array for Bob: rows outside the
    // caller's account stay hidden whatever the filter asks for.
    EXPECT_EQ(backend.pull(bob.accessToken, 0).json, Json::array());
    const auto filtered = backend.get("/rest/v1/varn_entities?select=*&user_id=eq." + alice.userId, bob.accessToken);
    EXPECT_EQ(filtered.json, Json::array());

    // Bob's write of the same entity is Bob's own row; Alice's is untouched.
    const auto bobsRow = firstRow(backend.upsert(bob.accessToken, "sticky_task", "shared-id", {{"owner", "bob"}}));
    EXPECT_EQ(bobsRow["user_id"], bob.userId);
    EXPECT_EQ(bobsRow["revision"], 1);
    const auto alicesView = backend.pull(alice.accessToken, 0);
    ASSERT_EQ(alicesView.json.size(), 1u);
    EXPECT_EQ(alicesView.json[0], alicesRow);

    // No way around the procedure, and no writes without a signed-in user.
    const auto direct =
        backend.post("/rest/v1/varn_entities", {{"user_id", alice.userId}, {"entity_type", "x"}, {"entity_id", "y"}},
                     bob.accessToken);
    // A direct POST to the table is refused with 405, so rows are written only through the
    // procedure. The anon key alone is refused with 401.
    EXPECT_EQ(direct.status, 405);
    const auto anonymous = backend.upsert(backend.anonKey(), "sticky_task", "anon", Json::object());
    EXPECT_EQ(anonymous.status, 401);
    EXPECT_EQ(anonymous.json["code"], "42501");
}

TEST(SyncTable, ConcurrentWritersNeverLetAPullerSkipAChange)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("concurrent");
    constexpr int kWriters = 4;
    constexpr int kWritesEach = 120;

    // committed maps each entity id to the change_seq the writing thread got back. It is guarded
    // by the mutex because all writer threads insert into it.
    std::mutex mutex;
    std::map<std::string, long long> committed; // entity id → change_seq the procedure answered
    std::atomic<int> writersLeft{kWriters};
    std::vector<std::thread> writers;
    for (int writer = 0; writer < kWriters; ++writer) {
        writers.emplace_back([&, writer] {
            // Each thread uses its own BackendClient copy rather than sharing the test's backend.
            const BackendClient client = sharedBackend();
            for (int i = 0; i < kWritesEach; ++i) {
                const auto id = "w" + std::to_string(writer) + "-" + std::to_string(i);
                const auto reply = client.upsert(account.accessToken, "sticky_step", id, {{"id", id}});
                if (reply.status == 200) {
                    std::lock_guard lock(mutex);
                    committed[id] = reply.json[0]["change_seq"];
                }
            }
            // This counter drops only after a writer's last upsert has returned, so the pull loop
            // below keeps running while any writer is still writing.
            --writersLeft;
        });
    }

    std::map<std::string, long long> seen;
    std::vector<long long> order;
    long long cursor = 0;
    // Each pull continues from the highest change_seq seen so far and fails if an id comes twice.
    // A change committed with a change_seq below the cursor would never be pulled, and the final
    // seen == committed check catches that.
    const auto pullOnce = [&] {
        const auto page = backend.pull(account.accessToken, cursor);
        for (const auto& row : page.json) {
            const std::string id = row["entity_id"];
            EXPECT_EQ(seen.count(id), 0u) << id << " was pulled twice";
            seen[id] = row["change_seq"];
            order.push_back(row["change_seq"]);
            cursor = row["change_seq"];
        }
        return page.json.size();
    };
    while (writersLeft > 0)
        pullOnce();
    for (auto& writer : writers)
        writer.join();
    // Once every writer has joined, pulling until an empty page picks up whatever was committed
    // after the loop's last pull.
    while (pullOnce() > 0) {
    }

    // All 480 writes must have succeeded, because a failed write is simply missing from committed
    // and would otherwise weaken the comparison.
    ASSERT_EQ(committed.size(), static_cast<std::size_t>(kWriters * kWritesEach));
    EXPECT_EQ(seen, committed);
    // The change_seq values pulled across all pages must come in ascending order.
    EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));
}

} // namespace
} // namespace varn::test
