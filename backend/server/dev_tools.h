#pragma once

#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

// Development aids: the mailbox that receives the server's e-mails, and injected failures.
namespace varn::local {

struct DevMail {
    std::string email;
    std::string code;
    std::string type; // "signup" or "recovery"
    std::optional<std::string> redirectTo;
};

// The last mail per address. Every mail is also written to the server's log (stderr).
class DevMailbox {
public:
    void deliver(const DevMail& mail);
    std::optional<DevMail> lastTo(const std::string& email) const;

private:
    mutable std::mutex mutex_;
    std::map<std::string, DevMail> last_;
};

struct InjectedFailure {
    int status = 0;
    nlohmann::ordered_json body;
};

// Makes the next `count` requests under a path prefix fail with a status (count -1: until
// cleared with status 0).
class FailureInjector {
public:
    void set(int status, int count, std::string pathPrefix);
    std::optional<InjectedFailure> take(const std::string& path);

private:
    std::mutex mutex_;
    int status_ = 0;
    int remaining_ = 0;
    std::string prefix_;
};

} // namespace varn::local
