// The table read and the function call take names only from the database's catalog and bind every
// value, so request text never becomes SQL; what they do support answers as PostgREST does.
#include <gtest/gtest.h>

#include "shared_server.h"

namespace varn::test {
namespace {

TEST(RestQueries, FiltersAndOrderSelectTheAccountsRows)
{
    // sharedBackend talks to the single server started for the whole run, so each test creates its
    // own confirmed account to keep its rows apart from those of other tests.
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("filters");
    // Four upserts, three of them brain_node. The sticky_task row in between gives the entity_type
    // filter something to leave out.
    for (const auto& [type, id] : std::vector<std::pair<std::string, std::string>>{
             {"brain_node", "b1"}, {"sticky_task", "s1"}, {"brain_node", "b2"}, {"brain_node", "b3"}}) {
        ASSERT_EQ(backend.upsert(account.accessToken, type, id, {{"id", id}}).status, 200);
    }
    // Filters to brain_node, sorts by change_seq descending and limits the answer to two rows.
    // Because b1, b2 and b3 were written in that order, the two newest are b3 and then b2.
    const auto rows =
        backend.get("/rest/v1/"
                    "varn_entities?select=entity_id,change_seq&entity_type=eq.brain_node&order=change_seq.desc&"
                    "limit=2",
                    account.accessToken);
    ASSERT_EQ(rows.status, 200) << rows.text;
    ASSERT_EQ(rows.json.size(), 2u);
    EXPECT_EQ(rows.json[0]["entity_id"], "b3");
    EXPECT_EQ(rows.json[1]["entity_id"], "b2");
    EXPECT_EQ(rows.json[0].size(), 2u); // only the selected columns
    EXPECT_EQ(rows.header("Content-Range"), "0-1/*");
}

TEST(RestQueries, RequestTextOutsideTheCatalogIsRefused)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("injection");
    struct Case {
        const char* what;
        std::string method;
        std::string path;
        Json body;
        int status;
        const char* code;
    };
    // Builds a valid varn_upsert_entity argument object and lets each case add or overwrite one
    // key, so every RPC case differs from a good call in just that key.
    const auto upsertWith = [](const Json& extra) {
        Json body = {{"p_entity_type", "sticky_task"},
                     {"p_entity_id", "x"},
                     {"p_payload", Json::object()},
                     {"p_source_device_id", "d"}};
        for (const auto& [key, value] : extra.items())
            body[key] = value;
        return body;
    };
    // Codes starting with PGRST come from the REST layer; the others are PostgreSQL SQLSTATE
    // codes. Each case therefore also pins down which kind of refusal it gets. For example, a
    // whole select or order text that contains a statement is looked up as a single column name,
    // and a filter value is bound and must parse as the column's type.
    const std::vector<Case> cases = {
        {"statement in select",
         "GET",
         "/rest/v1/varn_entities?select=" + urlEncode("payload;drop table auth.users"),
         {},
         400,
         "42703"},
        {"statement in order",
         "GET",
         "/rest/v1/varn_entities?order=" + urlEncode("change_seq;drop table auth.users"),
         {},
         400,
         "42703"},
        {"expression as filter column",
         "GET",
         "/rest/v1/varn_entities?" + urlEncode("user_id is not null or true") + "=eq.1",
         {},
         400,
         "42703"},
        {"expression as filter value",
         "GET",
         "/rest/v1/varn_entities?change_seq=gt." + urlEncode("0 or 1=1"),
         {},
         400,
         "22P02"},
        {"unknown operator", "GET", "/rest/v1/varn_entities?change_seq=like.1", {}, 400, "PGRST100"},
        {"negative limit", "GET", "/rest/v1/varn_entities?limit=-1", {}, 400, "PGRST100"},
        {"unknown table", "GET", "/rest/v1/pg_authid", {}, 404, "PGRST205"},
        {"unknown function", "POST", "/rest/v1/rpc/pg_terminate_backend", Json{{"pid", 1}}, 404, "PGRST202"},
        {"unknown parameter", "POST", "/rest/v1/rpc/varn_upsert_entity", upsertWith({{"p_owner", "someone"}}), 404,
         "PGRST202"},
        {"payload that is no object", "POST", "/rest/v1/rpc/varn_upsert_entity",
         upsertWith({{"p_payload", Json::array({1})}}), 400, "22023"},
        {"empty entity id", "POST", "/rest/v1/rpc/varn_upsert_entity", upsertWith({{"p_entity_id", ""}}), 400, "22023"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.what);
        // Only GET and POST appear in the cases, so any case that is not GET is posted with its
        // body.
        const auto reply = refused.method == "GET" ? backend.get(refused.path, account.accessToken)
                                                   : backend.post(refused.path, refused.body, account.accessToken);
        EXPECT_EQ(reply.status, refused.status) << reply.text;
        EXPECT_EQ(reply.json.value("code", ""), refused.code) << reply.text;
    }
    // After every refusal the account's pull is still empty and its sign-in still works. None of
    // the refused texts, including those naming auth.users, changed the account's rows or its
    // login.
    EXPECT_EQ(backend.pull(account.accessToken, 0).json, Json::array());
    EXPECT_EQ(backend.signIn(account.email, account.password).status, 200);
}

} // namespace
} // namespace varn::test
