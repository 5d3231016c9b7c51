// The row cap of the REST interface (PostgREST's db-max-rows): no answer holds more rows, neither
// a table read nor a function's set of rows, and a function still does all of its work.
#include <gtest/gtest.h>

#include <set>

#include "backend_client.h"

namespace varn::test {
namespace {

TEST(RowCap, CutsTableReadsAndFunctionAnswersButNotTheFunctionsWork)
{
    ServerProcess server({"--dev", "--port", "0", "--db-max-rows", "100"});
    const BackendClient backend(server);
    const auto account = backend.confirmedAccount("row-cap");

    constexpr int kEntities = 250;
    Json entities = Json::array();
    for (int i = 0; i < kEntities; ++i)
        entities.push_back({{"entity_type", "brain_node"}, {"entity_id", "node-" + std::to_string(i)}});
    const auto stored =
        backend.post("/rest/v1/rpc/varn_upsert_entities",
                     {{"p_entities", entities}, {"p_source_device_id", "device-a"}}, account.accessToken);
    ASSERT_EQ(stored.status, 200) << stored.text;
    ASSERT_EQ(stored.json.size(), 100u);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(stored.json[i]["entity_id"], "node-" + std::to_string(i));

    // Every entity was stored, and reads come a hundred at a time whatever the limit asked.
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
            cursor = row["change_seq"];
            seen.insert(row["entity_id"].get<std::string>());
        }
    }
    EXPECT_EQ(pageSizes, (std::vector<std::size_t>{100, 100, 50}));
    EXPECT_EQ(seen.size(), static_cast<std::size_t>(kEntities));
}

} // namespace
} // namespace varn::test
