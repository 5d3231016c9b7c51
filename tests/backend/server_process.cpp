/*
 * Starts the server binary as a child with posix_spawn and waits up to a minute for the first
 * newline-terminated line on its stdout, which it parses as the JSON ready line. The child's
 * stdout goes to a pipe the parent reads, and its stderr goes to a temporary log file that log()
 * reads back and the destructor deletes. The constructor holds the child's pid until stop() or the
 * destructor sends SIGTERM and reaps it. runServerExpectingFailure spawns the same binary with all
 * output discarded and answers only the exit code. The helpers in the anonymous namespace build
 * the null-terminated argv and environment arrays that posix_spawn takes, and reap a child even
 * when a signal interrupts the wait.
 */
#include "server_process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

extern char** environ;

namespace varn::test {
namespace {

// Copies this process's environ but drops any entry whose name is overridden, then appends the
// overrides, so no name appears twice. For example, with extra {"A":"1"} and environ holding A=0
// and B=2, the result is B=2 then A=1.
std::vector<std::string> mergedEnvironment(const std::map<std::string, std::string>& extra)
{
    std::vector<std::string> entries;
    for (char** entry = environ; *entry != nullptr; ++entry) {
        const std::string text = *entry;
        const auto name = text.substr(0, text.find('='));
        if (extra.count(name) == 0)
            entries.push_back(text);
    }
    for (const auto& [name, value] : extra)
        entries.push_back(name + "=" + value);
    return entries;
}

// The answered pointers point into `texts`, so that vector must outlive them and must not grow.
// The trailing nullptr is the terminator posix_spawn expects for both argv and envp.
std::vector<char*> pointers(std::vector<std::string>& texts)
{
    std::vector<char*> out;
    for (auto& text : texts)
        out.push_back(text.data());
    out.push_back(nullptr);
    return out;
}

// Calls waitpid again when a signal interrupts it. Answers the exit code for a normal exit, and -1
// for a death by signal or any other waitpid failure.
int waitForExit(pid_t pid)
{
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace

// The path is fixed at compile time by a macro the build defines.
std::string serverExecutable() { return VARN_LOCAL_SUPABASE_PATH; }

ServerProcess::ServerProcess(std::vector<std::string> arguments, std::map<std::string, std::string> environment)
{
    // mkstemp writes the real name over the six X's in place, so the template must be a writable
    // array, and logPath_ is read from it afterwards.
    char logTemplate[] = "/tmp/varn-server-log-XXXXXX";
    const int logFd = mkstemp(logTemplate);
    if (logFd < 0)
        throw std::runtime_error("cannot make a log file");
    logPath_ = logTemplate;
    int pipeFds[2];
    // O_CLOEXEC keeps the pipe ends from passing into the child except as the stdout made by dup2,
    // because dup2 does not copy the close-on-exec flag to the new descriptor.
    if (pipe2(pipeFds, O_CLOEXEC) != 0)
        throw std::runtime_error("cannot make a pipe");

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, logFd, STDERR_FILENO);
    std::vector<std::string> argv = {serverExecutable()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto env = mergedEnvironment(environment);
    auto argvPointers = pointers(argv);
    auto envPointers = pointers(env);
    const int spawned = posix_spawn(&pid_, argv[0].c_str(), &actions, nullptr, argvPointers.data(), envPointers.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent closes its copy of the write end so that read sees end of file once the child
    // exits, instead of blocking. The log descriptor is needed only by the child.
    close(pipeFds[1]);
    close(logFd);
    if (spawned != 0) {
        close(pipeFds[0]);
        throw std::runtime_error("cannot start " + argv[0]);
    }

    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    // Keeps reading until a newline has arrived, the minute is used up, or the pipe ends. The time
    // left is recomputed on each pass, so several short reads share one deadline.
    while (line.find('\n') == std::string::npos) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
        pollfd readable{pipeFds[0], POLLIN, 0};
        if (left <= 0 || poll(&readable, 1, static_cast<int>(left)) <= 0)
            break;
        char buffer[4096];
        const auto got = read(pipeFds[0], buffer, sizeof buffer);
        if (got <= 0)
            break;
        line.append(buffer, static_cast<std::size_t>(got));
    }
    close(pipeFds[0]);
    // Without a full line the server is taken to have failed or hung. It is killed and reaped
    // before the throw, so no child outlives the object, and its stderr log goes into the message.
    if (line.find('\n') == std::string::npos) {
        kill(pid_, SIGKILL);
        waitForExit(pid_);
        pid_ = -1;
        throw std::runtime_error("the server printed no ready line:\n" + log());
    }
    // Only the text before the first newline is parsed; anything that came after it in the same
    // read is dropped.
    ready_ = nlohmann::json::parse(line.substr(0, line.find('\n')));
}

ServerProcess::~ServerProcess()
{
    stop();
    // Passing an error_code makes removal failures silent, which a destructor needs because it
    // must not throw.
    std::error_code ignored;
    std::filesystem::remove(logPath_, ignored);
}

std::string ServerProcess::log() const
{
    std::ifstream in(logPath_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int ServerProcess::stop()
{
    // pid_ is -1 after a stop or a failed start, so a second stop, or the destructor after stop(),
    // answers -1 and signals nothing.
    if (pid_ <= 0)
        return -1;
    kill(pid_, SIGTERM);
    const int status = waitForExit(pid_);
    pid_ = -1;
    return status;
}

int runServerExpectingFailure(const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv = {serverExecutable()};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    auto argvPointers = pointers(argv);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both output streams go to /dev/null so the expected error text stays out of the test log.
    // Unlike the constructor, this passes this process's environment unchanged.
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    const int spawned = posix_spawn(&pid, argv[0].c_str(), &actions, nullptr, argvPointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0)
        throw std::runtime_error("cannot start " + argv[0]);
    return waitForExit(pid);
}

} // namespace varn::test
