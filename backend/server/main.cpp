// varn_local_supabase: a Supabase-compatible server for development and tests. It starts (or is
// pointed at) PostgreSQL, applies the project's migration, prints one ready line with its URL and
// keys, and serves on 127.0.0.1 until SIGTERM or SIGINT.
#include <pthread.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <thread>

#include "crypto.h"
#include "local_server.h"
#include "options.h"
#include "postgres_cluster.h"
#include "schema_setup.h"
#include "server_context.h"

namespace {

using namespace varn::local;

// Where the run's folder goes: the usual temporary folder, unless PostgreSQL could not use it —
// its socket path must stay short, and as root the postgres user must be able to pass through.
std::filesystem::path runtimeBase()
{
    const auto preferred = std::filesystem::temp_directory_path();
    struct stat info {};
    const bool othersMayEnter = ::stat(preferred.c_str(), &info) == 0 && (info.st_mode & S_IXOTH) != 0;
    if (preferred.string().size() > 60 || (::geteuid() == 0 && !othersMayEnter))
        return "/tmp";
    return preferred;
}

// A folder removed when the run ends.
class RuntimeDir {
public:
    RuntimeDir()
    {
        std::string pattern = (runtimeBase() / "varn-local-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            throw std::runtime_error("cannot make a temporary folder");
        path_ = pattern;
    }
    ~RuntimeDir()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

std::string jwtSecret()
{
    if (const char* secret = std::getenv("VARN_LOCAL_JWT_SECRET"); secret != nullptr && *secret != '\0') {
        if (std::string(secret).size() < 32) {
            throw std::invalid_argument("VARN_LOCAL_JWT_SECRET must be at least 32 characters long");
        }
        return secret;
    }
    return randomToken(48);
}

int run(const ServerOptions& options)
{
    // Signals are taken by one thread with sigwait; every thread started later inherits the mask.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGUSR1);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    signal(SIGPIPE, SIG_IGN);

    const auto secret = jwtSecret();
    RuntimeDir runtime;
    handToPostgresUser(runtime.path());
    const auto dataDir = options.dataDir ? std::filesystem::absolute(*options.dataDir) : runtime.path();
    std::filesystem::create_directories(dataDir);

    std::optional<PostgresCluster> cluster;
    std::string conninfo;
    if (options.postgresUrl) {
        conninfo = *options.postgresUrl;
    } else {
        // As root, PostgreSQL runs as the postgres user, who must be able to reach its data folder.
        if (options.dataDir)
            handToPostgresUser(dataDir);
        cluster.emplace(dataDir / "pgdata", runtime.path(), !options.dataDir.has_value());
        conninfo = cluster->conninfo();
    }
    applySchema(conninfo);

    int exitCode = 0;
    {
        ServerContext context(options, secret, conninfo, dataDir / "storage");
        LocalServer server(context);
        server.bind(options.port);

        std::atomic<bool> signalled{false};
        std::thread signalWaiter([&] {
            int received = 0;
            sigwait(&signals, &received);
            signalled = received != SIGUSR1;
            server.stop();
        });

        const nlohmann::ordered_json ready = {
            {"url", context.publicUrl}, {"anonKey", context.keys.anon}, {"serviceRoleKey", context.keys.serviceRole}};
        std::cout << ready.dump() << std::endl;

        server.serve();
        if (!signalled) {
            pthread_kill(signalWaiter.native_handle(), SIGUSR1);
            exitCode = 1;
            std::cerr << "varn_local_supabase: the HTTP server stopped unexpectedly" << std::endl;
        }
        signalWaiter.join();
    }
    if (cluster)
        cluster->stop();
    return exitCode;
}

} // namespace

int main(int argc, char** argv)
{
    ServerOptions options;
    try {
        options = parseOptions(argc, argv);
    } catch (const std::invalid_argument& error) {
        std::cerr << "varn_local_supabase: " << error.what() << "\n" << kUsage;
        return 2;
    }
    try {
        return run(options);
    } catch (const std::exception& error) {
        std::cerr << "varn_local_supabase: " << error.what() << std::endl;
        return 1;
    }
}
