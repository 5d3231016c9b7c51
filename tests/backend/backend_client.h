#pragma once

#include <httplib.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "server_process.h"

// A small HTTP client for the local server, speaking to it as the application does.
namespace varn::test {

using Json = nlohmann::ordered_json;

struct Reply {
    int status = 0;
    std::string text;
    Json json; // null when the body is not JSON
    httplib::Headers headers;
    std::string header(const std::string& name) const;
};

struct Account {
    std::string email;
    std::string password;
    std::string userId;
    std::string accessToken;
    std::string refreshToken;
};

class BackendClient {
public:
    explicit BackendClient(const ServerProcess& server);

    // Requests with the public key in the apikey header and, when given, a bearer token.
    Reply get(const std::string& path, const std::string& token = {}, httplib::Headers extra = {}) const;
    Reply post(const std::string& path, const Json& body, const std::string& token = {},
               httplib::Headers extra = {}) const;
    Reply send(const std::string& method, const std::string& path, const std::string& body,
               const std::string& contentType, httplib::Headers headers) const;

    const std::string& anonKey() const { return anonKey_; }
    const std::string& serviceRoleKey() const { return serviceRoleKey_; }

    // Accounts.
    static std::string uniqueEmail(const std::string& label);
    Reply signUp(const std::string& email, const std::string& password) const;
    std::string mailedCode(const std::string& email) const;
    Reply verify(const std::string& email, const std::string& code) const;
    Reply signIn(const std::string& email, const std::string& password) const;
    Reply refresh(const std::string& refreshToken) const;
    Account confirmedAccount(const std::string& label) const;
    void advanceClock(long long seconds) const;

    // The sync table and procedure.
    Reply upsert(const std::string& token, const std::string& type, const std::string& id, const Json& payload,
                 const std::optional<std::string>& deletedAt = std::nullopt, bool restore = false) const;
    Reply pull(const std::string& token, long long cursor) const;

    // Storage of the attachments bucket.
    Reply upload(const std::string& token, const std::string& objectPath, const std::string& bytes,
                 const std::string& contentType, bool upsert) const;
    Reply download(const std::string& token, const std::string& objectPath) const;

private:
    std::string host_;
    int port_ = 0;
    std::string anonKey_;
    std::string serviceRoleKey_;
};

std::string urlEncode(const std::string& text);

} // namespace varn::test
