/*
 * Runs all backend tests against one server process. A global test environment starts it in
 * development mode on a port it picks itself before the first test and destroys it after the last,
 * and sharedServer and sharedBackend hand it to tests in between.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>

#include "shared_server.h"

namespace varn::test {
namespace {

std::unique_ptr<ServerProcess> server;

class SharedServerEnvironment : public testing::Environment {
public:
    void SetUp() override
    {
        server = std::make_unique<ServerProcess>(std::vector<std::string>{"--dev", "--port", "0"});
    }
    void TearDown() override { server.reset(); }
};

} // namespace

const ServerProcess& sharedServer() { return *server; }
BackendClient sharedBackend() { return BackendClient(*server); }

} // namespace varn::test

int main(int argc, char** argv)
{
    // A fixed zone; the server itself answers in UTC.
    setenv("TZ", "Europe/Berlin", 1);
    // Applies the TZ set just above, so local-time conversions in this process use that zone.
    tzset();
    testing::InitGoogleTest(&argc, argv);
    // The test framework takes ownership of the environment.
    testing::AddGlobalTestEnvironment(new varn::test::SharedServerEnvironment);
    return RUN_ALL_TESTS();
}
