#pragma once

#include <sys/types.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// Runs varn_local_supabase as a child process, as the application's developers do, and reads
// its ready line.
namespace varn::test {

class ServerProcess {
public:
    // Starts the server with `arguments` (plus `environment` on top of this process's) and waits
    // for the ready line. Throws when the server exits or prints nothing within a minute.
    explicit ServerProcess(std::vector<std::string> arguments, std::map<std::string, std::string> environment = {});
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    const nlohmann::json& readyLine() const { return ready_; }
    std::string url() const { return ready_.at("url"); }
    std::string anonKey() const { return ready_.at("anonKey"); }
    std::string serviceRoleKey() const { return ready_.at("serviceRoleKey"); }
    std::string log() const; // what the server wrote to stderr

    // Sends SIGTERM and answers the exit status (-1 when it did not exit normally).
    int stop();

private:
    pid_t pid_ = -1;
    std::filesystem::path logPath_;
    nlohmann::json ready_;
};

// The path of the built server.
std::string serverExecutable();

// Runs the server with arguments that make it fail; answers its exit status.
int runServerExpectingFailure(const std::vector<std::string>& arguments);

} // namespace varn::test
