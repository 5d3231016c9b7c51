// The local backend's hot paths, each against the floor of the same statements run directly in
// PostgreSQL through libpq in the same run: upserts through the procedure (REST RPC over
// loopback, one account, one device) and pulls of 1000 rows through the table read.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>

#include "backend_client.h"
#include "crypto.h"
#include "pg.h"
#include "postgres_cluster.h"
#include "server_process.h"

namespace {

using varn::test::Json;
using Clock = std::chrono::steady_clock;

// Page size of each pull and the number of seed rows. It is also the item count of one pull, so
// pull rates come out in rows per second. The SQL in directPull and the REST limit both spell 1000
// and must stay equal to it.
constexpr int kPullRows = 1000;

// State shared by every benchmark of the run: setUp builds all of it before any benchmark and
// tearDown drops it after the ratios print.
struct World {
    std::filesystem::path dir;
    std::unique_ptr<varn::local::PostgresCluster> cluster;
    std::unique_ptr<varn::test::ServerProcess> server;
    std::unique_ptr<varn::local::PgConnection> direct;
    std::unique_ptr<httplib::Client> http;
    httplib::Headers headers;
    // The decoded middle part of the access token, set as request.jwt.claims so direct statements
    // see the same caller as the server's calls.
    std::string claims;
    std::map<std::string, double> rates; // benchmark → items per second of its last run
    // Gives every upsert, REST or direct, an entity id not used before in the run.
    long long nextId = 0;
};

// Global because the registered benchmarks are plain functions with no other way to reach the
// run's state.
World world;

// One fixed payload for both paths, so their rates differ only in the way the call travels.
const Json kPayload = Json::parse(
    R"({"id":"n","text":"Call the plumber about the kitchen tap","status":"todo","x":120.5,"y":80,"archived":false,"category":"home","emoji":"🔧","paperColor":4294967295})");

// The RPC body names every procedure parameter; parent, position and deletion are null and restore
// is false, matching directUpsert's arguments.
std::string upsertBody(const std::string& id)
{
    return Json{{"p_entity_type", "sticky_task"}, {"p_entity_id", id},
                {"p_payload", kPayload},          {"p_source_device_id", "bench-device"},
                {"p_parent_id", nullptr},         {"p_position", nullptr},
                {"p_deleted_at", nullptr},        {"p_restore", false}}
        .dump();
}

// The statements the server runs for one call, as the signed-in role.
template <typename Statement> std::string asUser(Statement statement)
{
    // SET LOCAL and set_config with true as its third argument both last only until COMMIT, so the
    // connection is back in its own role after each call. Both need the open transaction to take
    // effect.
    world.direct->exec("BEGIN");
    world.direct->exec("SET LOCAL ROLE authenticated");
    world.direct->execParams("SELECT set_config('request.jwt.claims', $1, true)", {world.claims});
    auto text = statement();
    world.direct->exec("COMMIT");
    return text;
}

std::string directUpsert(const std::string& id)
{
    // Named arguments with text parameters cast in SQL; nullopt goes as SQL NULL. The procedure's
    // rows come back as one JSON array text read from row 0, column 0.
    return asUser([&] {
        return world.direct
            ->execParams(
                "SELECT coalesce(json_agg(_t), '[]')::text FROM public.\"varn_upsert_entity\"("
                "\"p_entity_type\" := $1::text, \"p_entity_id\" := $2::text, \"p_payload\" := "
                "$3::json, "
                "\"p_source_device_id\" := $4::text, \"p_parent_id\" := $5::text, \"p_position\" := "
                "$6::integer, "
                "\"p_deleted_at\" := $7::timestamptz, \"p_restore\" := $8::boolean) _t",
                {"sticky_task", id, kPayload.dump(), "bench-device", std::nullopt, std::nullopt, std::nullopt, "false"})
            .text(0, 0);
    });
}

std::string directPull()
{
    // The first 1000 rows with change_seq above 0, in change order, folded into one JSON array
    // text. count(*) is computed but only column 0 is read.
    return asUser([] {
        return world.direct
            ->execParams("SELECT coalesce(json_agg(_t), '[]')::text, count(*) FROM (SELECT * FROM "
                         "public.\"varn_entities\" "
                         "WHERE \"change_seq\" > $1 ORDER BY \"change_seq\" ASC NULLS LAST LIMIT 1000 OFFSET 0) "
                         "_t",
                         {"0"})
            .text(0, 0);
    });
}

// Times the whole loop with its own steady clock and stores iterations × items ÷ seconds under
// name for printRatios. For example, 2000 upserts in 4 s give 500/s, and 100 pulls of 1000 rows in
// 2 s give 50,000 rows/s. A zero duration stores nothing, and printRatios then reads 0.
template <typename Body> void measure(benchmark::State& state, const char* name, int itemsPerIteration, Body body)
{
    const auto start = Clock::now();
    for (auto _ : state)
        body();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    state.SetItemsProcessed(state.iterations() * itemsPerIteration);
    if (seconds > 0)
        world.rates[name] = static_cast<double>(state.iterations()) * itemsPerIteration / seconds;
}

void upsertThroughRest(benchmark::State& state)
{
    measure(state, "upsert_rest", 1, [] {
        // A failed transport or any status other than 200 throws, so a failed call is never
        // counted as a fast one.
        const auto reply = world.http->Post("/rest/v1/rpc/varn_upsert_entity", world.headers,
                                            upsertBody("rest-" + std::to_string(world.nextId++)), "application/json");
        if (!reply || reply->status != 200)
            throw std::runtime_error("upsert failed");
        benchmark::DoNotOptimize(reply->body);
    });
}

void upsertDirect(benchmark::State& state)
{
    measure(state, "upsert_direct", 1,
            [] { benchmark::DoNotOptimize(directUpsert("direct-" + std::to_string(world.nextId++))); });
}

void pullThroughRest(benchmark::State& state)
{
    measure(state, "pull_rest", kPullRows, [] {
        // The same filter, order and limit as directPull, in the REST query syntax.
        const auto reply = world.http->Get(
            "/rest/v1/varn_entities?select=*&change_seq=gt.0&order=change_seq.asc.nullslast&limit=1000", world.headers);
        if (!reply || reply->status != 200)
            throw std::runtime_error("pull failed");
        benchmark::DoNotOptimize(reply->body);
    });
}

void pullDirect(benchmark::State& state)
{
    measure(state, "pull_direct", kPullRows, [] { benchmark::DoNotOptimize(directPull()); });
}

void setUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "varn-backend-bench-XXXXXX").string();
    // mkdtemp fills in the XXXXXX and creates the folder in place, which is why the pattern is a
    // mutable string passed through data().
    world.dir = mkdtemp(pattern.data());
    varn::local::handToPostgresUser(world.dir);
    world.cluster = std::make_unique<varn::local::PostgresCluster>(world.dir / "pgdata", world.dir, true);
    // Port 0 lets the server pick a free port; url() reports the one it got.
    world.server = std::make_unique<varn::test::ServerProcess>(
        std::vector<std::string>{"--dev", "--port", "0", "--postgres-url", world.cluster->conninfo()});
    const varn::test::BackendClient backend(*world.server);
    const auto account = backend.confirmedAccount("bench");

    // The token's claims are the base64url text between its first and second dots.
    const auto firstDot = account.accessToken.find('.');
    const auto secondDot = account.accessToken.find('.', firstDot + 1);
    varn::local::base64UrlDecode(account.accessToken.substr(firstDot + 1, secondDot - firstDot - 1), world.claims);
    world.direct = std::make_unique<varn::local::PgConnection>(world.cluster->conninfo());

    const auto url = world.server->url();
    world.http = std::make_unique<httplib::Client>(url);
    // Keep-alive and no-delay make every REST call reuse one loopback connection and send small
    // requests at once, so connection setup is not what gets measured.
    world.http->set_keep_alive(true);
    world.http->set_tcp_nodelay(true);
    // The anon key plus the signed-in token: every REST call acts as the same account.
    world.headers = {{"apikey", world.server->anonKey()}, {"Authorization", "Bearer " + account.accessToken}};
    // Enough rows for every pull to read a full page of 1000.
    for (int i = 0; i < kPullRows; ++i)
        directUpsert("seed-" + std::to_string(i));
}

void tearDown()
{
    // Released in reverse order of creation, so the client and the direct connection close before
    // the server and cluster they talk to. A failure to remove the folder is ignored.
    world.http.reset();
    world.direct.reset();
    world.server.reset();
    world.cluster.reset();
    std::error_code ignored;
    std::filesystem::remove_all(world.dir, ignored);
}

void printRatios()
{
    // The ratio is direct rate ÷ server rate. For example, 2000/s direct and 500/s through the
    // server print 4.00x; a server rate of 0 prints 0.
    std::printf("\n%-8s %18s %18s %8s\n", "path", "through server/s", "direct libpq/s", "ratio");
    for (const auto& [label, rest, direct] :
         {std::tuple{"upsert", "upsert_rest", "upsert_direct"}, std::tuple{"pull rows", "pull_rest", "pull_direct"}}) {
        const double server = world.rates[rest];
        const double floor = world.rates[direct];
        std::printf("%-8s %18.0f %18.0f %7.2fx\n", label, server, floor, server > 0 ? floor / server : 0.0);
    }
    std::printf("(ratio: how many times slower the server path is than the same statements run directly)\n");
}

} // namespace

int main(int argc, char** argv)
{
    // Initialize takes the benchmark flags out of argv first. setUp runs before registration so
    // the seed rows exist before any pull.
    benchmark::Initialize(&argc, argv);
    setUp();
    // Fixed iteration counts run each path exactly that often. Real time is used because most of
    // the work happens in the server and PostgreSQL processes, which this process's CPU time would
    // miss.
    benchmark::RegisterBenchmark("upsert/rest_rpc", upsertThroughRest)->Iterations(2000)->UseRealTime();
    benchmark::RegisterBenchmark("upsert/direct_libpq", upsertDirect)->Iterations(2000)->UseRealTime();
    benchmark::RegisterBenchmark("pull_1000_rows/rest", pullThroughRest)->Iterations(100)->UseRealTime();
    benchmark::RegisterBenchmark("pull_1000_rows/direct_libpq", pullDirect)->Iterations(100)->UseRealTime();
    benchmark::RunSpecifiedBenchmarks();
    printRatios();
    benchmark::Shutdown();
    tearDown();
    return 0;
}
