// Reading rows of the remote table and answers of the upsert procedure; no server needed.
#include "sync/supabase_sync_backend.h"

#include "../unit/test_printers.h"

#include <gtest/gtest.h>

using namespace varn;

namespace {

// Runs fromRow on the row and returns the FormatError message, or the word "read" when the row is
// accepted. Only FormatError is caught, so any other exception escapes and fails the calling test
// instead of being reported as a message.
std::string failureOf(const Json& row)
{
    try {
        SupabaseSyncBackend::fromRow(row);
    } catch (const FormatError& error) {
        return error.what();
    }
    return "read";
}

TEST(SyncRowTest, CompleteRowIsReadWithPayloadKeysInTheirOrder)
{
    // The payload keys are deliberately out of alphabetical order, so the exact string compared
    // below shows that the read keeps their order rather than sorting them. updated_at holds a
    // string that is no timestamp, yet the row still reads, so fromRow does not check that column.
    const Json row = Json::parse(R"({"id":"9f1","user_id":"u1","entity_type":"sticky_step","entity_id":"s1",
        "payload":{"text":"Buy milk","id":"s1","completed":false},"parent_id":"n1","position":2,
        "revision":4,"change_seq":17,"deleted_at":"2025-03-04T10:15:02.123456+01:00","updated_at":"x"})");

    const SyncEntity entity = SupabaseSyncBackend::fromRow(row);

    EXPECT_EQ(entity.entityType, "sticky_step");
    EXPECT_EQ(entity.entityId, "s1");
    EXPECT_EQ(encodeJson(entity.payload), R"({"text":"Buy milk","id":"s1","completed":false})");
    EXPECT_EQ(entity.parentId, QString("n1"));
    EXPECT_EQ(entity.position, 2);
    EXPECT_EQ(entity.revision, 4);
    EXPECT_EQ(entity.changeSeq, 17);
    // The +01:00 offset is folded into UTC: 10:15:02 local minus one hour gives 09:15:02. All six
    // fractional digits survive as 123456 microseconds.
    EXPECT_EQ(entity.deletedAt, Instant::utc(2025, 3, 4, 9, 15, 2, 123456));
}

TEST(SyncRowTest, AbsentAndNullColumnsTakeTheirDefaults)
{
    // Both rows must give the same entity, so a missing column and an explicit JSON null are read
    // alike. The payload becomes an empty object, the optional columns stay empty, and revision
    // and change_seq become 0.
    for (const char* text : {R"({"entity_type":"brain_node","entity_id":"b1"})",
                             R"({"entity_type":"brain_node","entity_id":"b1","payload":null,"parent_id":null,
                                 "position":null,"revision":null,"change_seq":null,"deleted_at":null})"}) {
        SCOPED_TRACE(text);
        const SyncEntity entity = SupabaseSyncBackend::fromRow(Json::parse(text));
        EXPECT_EQ(entity.payload, Json::object());
        EXPECT_EQ(entity.parentId, std::nullopt);
        EXPECT_EQ(entity.position, std::nullopt);
        EXPECT_EQ(entity.revision, 0);
        EXPECT_EQ(entity.changeSeq, 0);
        EXPECT_EQ(entity.deletedAt, std::nullopt);
    }
}

TEST(SyncRowTest, DeletionTimeWithoutZoneIsLocalTimeConvertedToUtc)
{
    // deleted_at carries no offset, so it is read as local time in the Europe/Berlin zone that the
    // test main fixes. Noon on 1 July falls in summer time, UTC+2, and so becomes 10:00 UTC.
    const SyncEntity entity = SupabaseSyncBackend::fromRow(
        Json::parse(R"({"entity_type":"memory_entry","entity_id":"m1","deleted_at":"2025-07-01T12:00:00"})"));
    ASSERT_TRUE(entity.deletedAt);
    EXPECT_TRUE(entity.deletedAt->isUtc());
    EXPECT_EQ(*entity.deletedAt, Instant::local(2025, 7, 1, 12).toUtc());
}

TEST(SyncRowTest, ColumnsOfTheWrongTypeFailTheRead)
{
    // Each case pairs a bad row with the column its error must name. Absent optional columns are
    // accepted, as the test above shows, so most cases fail only because a value of the wrong JSON
    // type is present: a numeric string for position, 1.5 for revision, a bool for change_seq, and
    // an epoch number or free text for deleted_at. entity_type and entity_id must be present
    // strings, and a null entity_id fails.
    const struct {
        const char* row;
        const char* column;
    } cases[] = {
        {R"({"entity_id":"x"})", "entity_type"},
        {R"({"entity_type":7,"entity_id":"x"})", "entity_type"},
        {R"({"entity_type":"t","entity_id":null})", "entity_id"},
        {R"({"entity_type":"t","entity_id":"x","payload":[1]})", "payload"},
        {R"({"entity_type":"t","entity_id":"x","payload":"{}"})", "payload"},
        {R"({"entity_type":"t","entity_id":"x","parent_id":5})", "parent_id"},
        {R"({"entity_type":"t","entity_id":"x","position":"1"})", "position"},
        {R"({"entity_type":"t","entity_id":"x","revision":1.5})", "revision"},
        {R"({"entity_type":"t","entity_id":"x","change_seq":true})", "change_seq"},
        {R"({"entity_type":"t","entity_id":"x","deleted_at":"yesterday"})", "deleted_at"},
        {R"({"entity_type":"t","entity_id":"x","deleted_at":1700000000})", "deleted_at"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        // The message must contain the column as ".name:", so the error names the column in that
        // exact form. The whole message is streamed on a mismatch, so a failure shows what was
        // produced.
        EXPECT_NE(failureOf(Json::parse(c.row)).find(std::string(".") + c.column + ":"), std::string::npos)
            << failureOf(Json::parse(c.row));
    }
    // A top-level array is no object, so the read must fail, but no particular column is required
    // in its message.
    EXPECT_NE(failureOf(Json::array()), "read");
}

TEST(SyncRowTest, UpsertAnswerIsTheStoredRowAloneOrFirstInAList)
{
    const Json row = Json::parse(R"({"entity_type":"collection","entity_id":"c1","revision":3,"change_seq":9})");
    const Json other = Json::parse(R"({"entity_type":"collection","entity_id":"c2","revision":1,"change_seq":10})");

    // storedRow accepts either a bare object or a list, and from a list it takes the first
    // element. The c2 row in the third answer is never read.
    for (const Json& answer : {row, Json::array({row}), Json::array({row, other})}) {
        SCOPED_TRACE(answer.dump());
        const SyncEntity stored = SupabaseSyncBackend::storedRow(answer);
        EXPECT_EQ(stored.entityId, "c1");
        EXPECT_EQ(stored.revision, 3);
        EXPECT_EQ(stored.changeSeq, 9);
    }
}

TEST(SyncRowTest, UpsertAnswerWithoutARowFails)
{
    const Json row = Json::parse(R"({"entity_type":"collection","entity_id":"c1"})");
    // An empty list, JSON null, a bare number, and a list that starts with a string all count as
    // no row. A list whose first element is null also fails even though a valid row follows it, so
    // only the first element is looked at.
    for (const Json& answer : {Json::array(), Json(), Json::array({Json(), row}), Json(42), Json::array({"c1"})}) {
        SCOPED_TRACE(answer.dump());
        try {
            SupabaseSyncBackend::storedRow(answer);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), "Varn sync mutation returned no row.");
        }
    }
}

TEST(SyncRowTest, UpsertParametersAreTheEightNamedOnesInOrder)
{
    // This entity has no deletedAt or revision. The exact encoding checked below fixes the eight
    // keys and their order, and p_restore is sent as false.
    const SyncEntity step{.entityType = "sticky_step",
                          .entityId = "s1",
                          .payload = Json::parse(R"({"id":"s1","text":"t","completed":true})"),
                          .parentId = QString("n1"),
                          .position = 0};
    EXPECT_EQ(
        encodeJson(SupabaseSyncBackend::upsertParameters(step, "dev-1")),
        R"({"p_entity_type":"sticky_step","p_entity_id":"s1","p_payload":{"id":"s1","text":"t","completed":true},)"
        R"("p_source_device_id":"dev-1","p_parent_id":"n1","p_position":0,"p_deleted_at":null,"p_restore":false})");

    // The entity id holds a NUL character between "a" and "b", and it must go out percent-encoded
    // as "a%00b". The deletion time of 10:15:02.123000 in Berlin winter time (UTC+1) is sent as
    // 09:15:02.123Z, with milliseconds only.
    const SyncEntity tombstone{.entityType = "brain_edge",
                               .entityId = QString("a") + QChar(0) + "b",
                               .deletedAt = Instant::local(2025, 3, 4, 10, 15, 2, 123000)};
    const Json parameters = SupabaseSyncBackend::upsertParameters(tombstone, "dev-1");
    EXPECT_EQ(parameters["p_entity_id"].get<std::string>(), std::string("a%00b"));
    // A missing payload is sent as an empty object, while a missing parentId and position are sent
    // as JSON null.
    EXPECT_EQ(parameters["p_payload"], Json::object());
    EXPECT_EQ(parameters["p_parent_id"], Json());
    EXPECT_EQ(parameters["p_position"], Json());
    EXPECT_EQ(parameters["p_deleted_at"], "2025-03-04T09:15:02.123Z");
}

TEST(SyncRowTest, BatchParametersListTheEntitiesInOrder)
{
    const SyncEntity step{.entityType = "sticky_step",
                          .entityId = "s1",
                          .payload = Json::parse(R"({"id":"s1","text":"t","completed":true})"),
                          .parentId = QString("n1"),
                          .position = 0};
    // This tombstone carries a payload, yet the expected batch entry holds payload {}, so a
    // deleted entity's payload is emptied when it is sent. Batch entries use unprefixed keys and
    // carry neither revision nor restore. Only p_entities and p_source_device_id carry the p_
    // prefix.
    const SyncEntity tombstone{.entityType = "brain_node",
                               .entityId = "b1",
                               .payload = Json::parse(R"({"text":"left behind"})"),
                               .deletedAt = Instant::local(2025, 3, 4, 10, 15, 2, 123000)};
    EXPECT_EQ(encodeJson(SupabaseSyncBackend::batchParameters({step, tombstone}, "dev-1")),
              R"({"p_entities":[)"
              R"({"entity_type":"sticky_step","entity_id":"s1","payload":{"id":"s1","text":"t","completed":true},)"
              R"("parent_id":"n1","position":0,"deleted_at":null},)"
              R"({"entity_type":"brain_node","entity_id":"b1","payload":{},)"
              R"("parent_id":null,"position":null,"deleted_at":"2025-03-04T09:15:02.123Z"}],)"
              R"("p_source_device_id":"dev-1"})");
}

TEST(SyncRowTest, BatchAnswerHoldsTheRowsOfTheFirstEntitiesSent)
{
    const Json row = Json::parse(R"({"entity_type":"collection","entity_id":"c1","revision":3,"change_seq":9})");
    const Json other = Json::parse(R"({"entity_type":"collection","entity_id":"c2","revision":1,"change_seq":10})");
    const SyncEntity c1{.entityType = "collection", .entityId = "c1"};
    const SyncEntity c2{.entityType = "collection", .entityId = "c2"};
    // Answer rows are matched to the sent entities by position, so the second row must belong to
    // c2.
    const std::vector<SyncEntity> rows = SupabaseSyncBackend::storedRows(Json::array({row, other}), {c1, c2});
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].entityId, "c1");
    EXPECT_EQ(rows[1].entityId, "c2");
    // An answer cut short by the server's row cap holds the first rows.
    const std::vector<SyncEntity> cut = SupabaseSyncBackend::storedRows(Json::array({row}), {c1, c2});
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].revision, 3);

    // Unlike storedRow, a bare object or a null counts as zero rows here. More rows than entities
    // also fail, and the message gives both counts. A row in the wrong place fails and names the
    // type and id of both the row and the entity.
    const struct {
        Json answer;
        std::vector<SyncEntity> sent;
        const char* message;
    } cases[] = {
        {Json::array({row, other}), {c1}, "Varn sync batch returned 2 rows for 1 entities."},
        {Json::array(), {c1}, "Varn sync batch returned 0 rows for 1 entities."},
        {row, {c1}, "Varn sync batch returned 0 rows for 1 entities."},
        {Json(), {c1}, "Varn sync batch returned 0 rows for 1 entities."},
        {Json::array({other, row}), {c1, c2}, "Varn sync batch answered collection c2 in the place of collection c1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer.dump());
        try {
            SupabaseSyncBackend::storedRows(c.answer, c.sent);
            ADD_FAILURE() << "accepted";
        } catch (const FormatError& error) {
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

} // namespace
