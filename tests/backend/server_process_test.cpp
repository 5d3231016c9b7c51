// The server as a program: its ready line, its options, its data folder across runs and its
// shutdown. Runs as root on CI, where PostgreSQL must run as another user.
#include "server_process.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "backend_client.h"
#include "jwt.h"

namespace varn::test {
namespace {

class TemporaryDir {
public:
    // mkdtemp fills in the X's inside the string's own buffer, so the pattern is passed as
    // writable data and path_ takes the directory name it created.
    TemporaryDir()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "varn-backend-test-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TemporaryDir()
    {
        std::error_code ignored;
        // remove_all with an error_code does not throw, as a destructor requires, and it deletes
        // the data folder together with everything the server wrote into it.
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

TEST(ServerProgram, RejectsUnknownArgumentsAndBadNumbers)
{
    for (const auto& arguments : std::vector<std::vector<std::string>>{
             {"--bogus"}, {"--port"}, {"--port", "http"}, {"--jwt-expiry", "0"}, {"--token-refresh-rate-limit", "0"}}) {
        // Each argument list is wrong in one way: an unknown flag, a flag with no value, a port
        // that is not a number, or a zero expiry or zero rate limit. Every one must end the
        // program with exit code 2.
        EXPECT_EQ(runServerExpectingFailure(arguments), 2) << arguments.front();
    }
}

TEST(ServerProgram, KeepsAccountsInItsDataFolderAcrossRuns)
{
    TemporaryDir dataDir;
    // Both runs get the same secret, so tokens issued by the first run still verify in the second.
    // It also lets the test check the keys itself with verifyJwt.
    const std::string secret = "a development secret of at least thirty-two characters";
    const std::map<std::string, std::string> environment = {{"VARN_LOCAL_JWT_SECRET", secret}};
    Account account;
    {
        ServerProcess first({"--dev", "--port", "0", "--data-dir", dataDir.path().string(), "--jwt-expiry", "5",
                             "--email-rate-window", "0"},
                            environment);
        // The ready line holds exactly three keys; url, anonKey and serviceRoleKey are all read
        // below through accessors that throw when a key is missing.
        EXPECT_EQ(first.readyLine().size(), 3u);
        // rfind with a start of 0 is a prefix test: the server listens on loopback at the port it
        // chose for "--port 0".
        EXPECT_EQ(first.url().rfind("http://127.0.0.1:", 0), 0u);
        const auto anon = varn::local::verifyJwt(first.anonKey(), secret, 0);
        ASSERT_EQ(anon.problem, varn::local::JwtProblem::None);
        EXPECT_EQ(anon.claims["role"], "anon");
        EXPECT_EQ(varn::local::verifyJwt(first.serviceRoleKey(), secret, 0).claims["role"], "service_role");

        const BackendClient backend(first);
        // Without a rate window a code can be sent again at once.
        const auto waiting = BackendClient::uniqueEmail("no-window");
        ASSERT_EQ(backend.signUp(waiting, "correct horse battery").status, 200);
        EXPECT_EQ(backend.post("/auth/v1/resend", {{"type", "signup"}, {"email", waiting}}).status, 200);
        account = backend.confirmedAccount("persisted");
        const auto session = backend.signIn(account.email, account.password);
        // "--jwt-expiry 5" shows up as expires_in 5, and expires_at is exactly 5 seconds after the
        // access token's iat claim.
        EXPECT_EQ(session.json["expires_in"], 5);
        EXPECT_EQ(session.json["expires_at"].get<long long>()
                      - varn::local::verifyJwt(session.json["access_token"], secret, 0).claims["iat"].get<long long>(),
                  5);
        ASSERT_EQ(backend.upsert(account.accessToken, "sticky_task", "kept", {{"id", "kept"}}).status, 200);
        EXPECT_EQ(first.stop(), 0);
    }
    // After a SIGTERM stop that exits 0, PostgreSQL's pid file is gone from the data folder. This
    // shows the database shut down and lets the second run start on the same folder.
    EXPECT_FALSE(std::filesystem::exists(dataDir.path() / "pgdata" / "postmaster.pid"));

    ServerProcess second({"--port", "0", "--data-dir", dataDir.path().string()}, environment);
    const BackendClient backend(second);
    // Without --dev there are no development routes.
    EXPECT_EQ(backend.send("GET", "/__dev/mailbox?email=x%40example.com", {}, {}, {}).status, 404);
    const auto signedIn = backend.signIn(account.email, account.password);
    ASSERT_EQ(signedIn.status, 200) << signedIn.text;
    // Without --jwt-expiry the second run issues tokens that last an hour. The refresh token from
    // the first run still works there, and so does the row written in that run.
    EXPECT_EQ(signedIn.json["expires_in"], 3600);
    EXPECT_EQ(backend.refresh(account.refreshToken).status, 200);
    const auto rows = backend.pull(signedIn.json["access_token"], 0);
    ASSERT_EQ(rows.json.size(), 1u);
    EXPECT_EQ(rows.json[0]["entity_id"], "kept");
    EXPECT_EQ(second.stop(), 0);
}

} // namespace
} // namespace varn::test
