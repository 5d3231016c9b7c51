/*
 * Runs a private PostgreSQL server. spawn forks and execs its programs with output appended to a
 * log, switching to the postgres user when running as root, and runToEnd waits for one-shot
 * programs such as initdb. The constructor runs initdb only when the data folder lacks PG_VERSION,
 * then starts postgres on a unix socket with TCP listening off. It polls PQping every 50 ms for up
 * to 60 seconds and reports the log tail if the server exits or never answers. stop sends SIGINT,
 * waits, and clears the pid; the destructor calls it too.
 */
#include "postgres_cluster.h"

#include <fcntl.h>
#include <grp.h>
#include <libpq-fe.h>
#include <pwd.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>
#include <vector>

namespace varn::local {
namespace {

constexpr int kSocketPort = 5432; // only names the socket file; no TCP port is opened

// Whether children change user, and to which uid and gid; the defaults mean no switch.
struct RunAs {
    bool switchUser = false;
    uid_t uid = 0;
    gid_t gid = 0;
};

RunAs postgresUser()
{
    RunAs runAs;
    // Only root switches users; any other user runs PostgreSQL as itself.
    if (geteuid() != 0)
        return runAs;
    const passwd* entry = getpwnam("postgres");
    if (entry == nullptr) {
        throw std::runtime_error("running as root, but there is no \"postgres\" user to run PostgreSQL as "
                                 "(install the postgresql-15 package)");
    }
    runAs.switchUser = true;
    runAs.uid = entry->pw_uid;
    runAs.gid = entry->pw_gid;
    return runAs;
}

// Keeps the last 4000 characters of the log for error messages; a log that cannot be read yields
// empty text.
std::string tail(const std::filesystem::path& log)
{
    std::ifstream in(log);
    std::stringstream text;
    text << in.rdbuf();
    auto all = text.str();
    return all.size() > 4000 ? all.substr(all.size() - 4000) : all;
}

// Starts a program with stdout and stderr appended to `log`, as the PostgreSQL user.
pid_t spawn(const std::vector<std::string>& arguments, const std::filesystem::path& log, bool dieWithParent)
{
    // Looked up before fork, so the child makes no user-database calls.
    const auto runAs = postgresUser();
    std::vector<char*> argv;
    for (const auto& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    // O_CLOEXEC keeps this descriptor out of the exec'd program; the dup2 copies onto stdout and
    // stderr do not carry the flag, so those stay open.
    const int logFd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (logFd < 0)
        throw std::runtime_error("cannot write " + log.string());
    // This process creates the log, so as root it is given to the postgres user, who must append
    // to it after the switch.
    if (runAs.switchUser && ::fchown(logFd, runAs.uid, runAs.gid) != 0) {
        ::close(logFd);
        throw std::runtime_error("cannot hand " + log.string() + " to the postgres user");
    }
    // Recorded before fork, so the child can tell that its parent died before the death signal was
    // armed.
    const pid_t parent = ::getpid();
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(logFd);
        throw std::runtime_error("cannot start " + arguments.front());
    }
    if (child == 0) {
        // Only async-signal-safe calls from here to exec.
        sigset_t none;
        sigemptyset(&none);
        // Clears the mask inherited from main, which blocks SIGTERM, SIGINT and SIGUSR1, so the
        // program can receive its shutdown signal.
        sigprocmask(SIG_SETMASK, &none, nullptr);
        ::dup2(logFd, STDOUT_FILENO);
        ::dup2(logFd, STDERR_FILENO);
        const int nullFd = ::open("/dev/null", O_RDONLY);
        if (nullFd >= 0)
            ::dup2(nullFd, STDIN_FILENO);
        if (runAs.switchUser) {
            // Supplementary groups are dropped first and the gid is set before the uid, because
            // after setuid the process can no longer change its groups; any failure exits with 126
            // before exec.
            if (::setgroups(0, nullptr) != 0 || ::setgid(runAs.gid) != 0 || ::setuid(runAs.uid) != 0) {
                ::_exit(126);
            }
        }
        // Set after the user switch, which clears it: PostgreSQL shuts down if this server dies.
        if (dieWithParent) {
            ::prctl(PR_SET_PDEATHSIG, SIGINT);
            // If the parent is already gone, the death signal will never arrive, so the child
            // quits with 125.
            if (::getppid() != parent)
                ::_exit(125);
        }
        // The child does not stay in the parent's working folder, which the switched user may be
        // unable to enter.
        if (::chdir("/") != 0)
            ::_exit(126);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(logFd);
    return child;
}

void runToEnd(const std::vector<std::string>& arguments, const std::filesystem::path& log)
{
    const pid_t child = spawn(arguments, log, true);
    int status = 0;
    // Retries the wait while a signal interrupts it.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A child that was killed by a signal or that exits nonzero fails with the log tail; this
    // includes spawn's own 125, 126 and 127.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        throw std::runtime_error(arguments.front() + " failed:\n" + tail(log));
    }
}

} // namespace

std::filesystem::path postgresBinDir()
{
    // An empty VARN_PG_BINDIR counts as unset.
    if (const char* custom = std::getenv("VARN_PG_BINDIR"); custom != nullptr && *custom != '\0') {
        return custom;
    }
    return "/usr/lib/postgresql/15/bin";
}

void handToPostgresUser(const std::filesystem::path& dir)
{
    const auto runAs = postgresUser();
    if (!runAs.switchUser)
        return;
    // Only the folder itself changes owner; nothing inside it does.
    if (::chown(dir.c_str(), runAs.uid, runAs.gid) != 0) {
        throw std::runtime_error("cannot hand " + dir.string() + " to the postgres user");
    }
}

PostgresCluster::PostgresCluster(std::filesystem::path dataDir, std::filesystem::path socketDir, bool throwaway)
    : dataDir_(std::move(dataDir)), socketDir_(std::move(socketDir))
{
    const auto bin = postgresBinDir();
    const auto log = socketDir_ / "postgresql.log";
    // PG_VERSION marks an initialised cluster, so an existing data folder is reused and initdb
    // runs only for a new one.
    if (!std::filesystem::exists(dataDir_ / "PG_VERSION")) {
        std::filesystem::create_directories(dataDir_);
        // Mode 0700 replaces whatever the folder had; ownership then moves to the postgres user so
        // initdb, running as that user, can write into it.
        std::filesystem::permissions(dataDir_, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::replace);
        handToPostgresUser(dataDir_);
        // With trust authentication, conninfo connects as postgres without a password.
        runToEnd({(bin / "initdb").string(), "-D", dataDir_.string(), "-U", "postgres", "--auth=trust",
                  "--encoding=UTF8", "--no-locale", "--no-instructions"},
                 log);
    }
    // listen_addresses is empty, so only the unix socket in socketDir opens; its file name still
    // carries kSocketPort.
    std::vector<std::string> arguments = {(bin / "postgres").string(), "-D", dataDir_.string(),           "-k",
                                          socketDir_.string(),         "-p", std::to_string(kSocketPort), "-c",
                                          "listen_addresses=",         "-c", "max_connections=100"};
    // Only throwaway clusters drop fsync, synchronous commit and full-page writes. main passes
    // true when no data folder was given, so the data lives in the runtime folder that is removed
    // afterwards.
    if (throwaway) {
        for (const char* setting : {"fsync=off", "synchronous_commit=off", "full_page_writes=off"}) {
            arguments.insert(arguments.end(), {"-c", setting});
        }
    }
    postmaster_ = spawn(arguments, log, true);

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // PQping succeeds once the server accepts connections on the socket that conninfo names.
    while (PQping(conninfo().c_str()) != PQPING_OK) {
        int status = 0;
        // WNOHANG checks for an early exit without blocking; the pid is cleared so stop neither
        // signals nor waits on a process already reaped.
        if (::waitpid(postmaster_, &status, WNOHANG) == postmaster_) {
            postmaster_ = -1;
            throw std::runtime_error("PostgreSQL stopped while starting:\n" + tail(log));
        }
        if (std::chrono::steady_clock::now() > deadline) {
            // The destructor does not run when a constructor throws, so the server is stopped here
            // before the exception.
            stop();
            throw std::runtime_error("PostgreSQL did not start within 60 seconds:\n" + tail(log));
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

PostgresCluster::~PostgresCluster() { stop(); }

std::string PostgresCluster::conninfo() const
{
    // A socketDir of /tmp/varn-local-ab12Cd gives "host=/tmp/varn-local-ab12Cd port=5432
    // dbname=postgres user=postgres"; libpq reads a host that starts with / as a socket folder.
    return "host=" + socketDir_.string() + " port=" + std::to_string(kSocketPort) + " dbname=postgres user=postgres";
}

void PostgresCluster::stop()
{
    // A pid of -1 means never started, reaped while starting, or already stopped, so repeated
    // calls do nothing.
    if (postmaster_ <= 0)
        return;
    ::kill(postmaster_, SIGINT); // fast shutdown: ends sessions, writes a checkpoint
    int status = 0;
    while (::waitpid(postmaster_, &status, 0) < 0 && errno == EINTR) {
    }
    postmaster_ = -1;
}

} // namespace varn::local
