#pragma once

#include <sys/types.h>

#include <filesystem>
#include <string>

// A PostgreSQL 15 server owned by this process: created with initdb when its data folder is
// empty, listening only on a unix socket in a private folder, stopped with the process. When the
// process runs as root, PostgreSQL (which refuses root) runs as the "postgres" system user.
namespace varn::local {

class PostgresCluster {
public:
    // `throwaway` trades durability for speed (no fsync): for data removed after the run.
    PostgresCluster(std::filesystem::path dataDir, std::filesystem::path socketDir, bool throwaway);
    ~PostgresCluster();
    PostgresCluster(const PostgresCluster&) = delete;
    PostgresCluster& operator=(const PostgresCluster&) = delete;

    std::string conninfo() const;
    void stop();

private:
    std::filesystem::path dataDir_;
    std::filesystem::path socketDir_;
    pid_t postmaster_ = -1;
};

// The folder of the PostgreSQL 15 programs (VARN_PG_BINDIR overrides).
std::filesystem::path postgresBinDir();

// Makes `dir` usable by the user PostgreSQL runs as (a no-op unless running as root).
void handToPostgresUser(const std::filesystem::path& dir);

} // namespace varn::local
