#pragma once

#include <httplib.h>

#include <cstdint>
#include <optional>
#include <string>

#include "http_support.h"
#include "rate_limits.h"
#include "server_context.h"

// /auth/v1: e-mail and password accounts with confirmation codes, sessions with rotating refresh
// tokens, and GoTrue's answers and error codes.
namespace varn::local {

struct UserRecord {
    std::string id;
    std::string email;
    std::string passwordHash;
    bool confirmed = false;
    Json json; // the user as the API shows it
};

// The signed-in user behind a request, or the GoTrue error that refuses it.
struct SessionCheck {
    std::optional<UserRecord> user;
    CallerIdentity caller;
    int status = 0;
    std::string errorCode;
    std::string message;
};

// A code e-mailed again: its mailbox type, the kind of one-time token it is
// stored as, and the statement recording when it was sent.
struct CodeMail {
    const char* type;
    const char* tokenType;
    const char* markSent;
};

class AuthService {
public:
    explicit AuthService(ServerContext& context);
    void registerRoutes(httplib::Server& server);

    // Checks the bearer token, its session and its user.
    SessionCheck checkSession(const httplib::Request& req, PgConnection& connection) const;

private:
    void signup(const httplib::Request& req, httplib::Response& res);
    void token(const httplib::Request& req, httplib::Response& res);
    void passwordGrant(const httplib::Request& req, httplib::Response& res, const Json& body);
    void refreshGrant(const httplib::Request& req, httplib::Response& res, const Json& body);
    void verify(const httplib::Request& req, httplib::Response& res);
    void resend(const httplib::Request& req, httplib::Response& res);
    void recover(const httplib::Request& req, httplib::Response& res);
    void user(const httplib::Request& req, httplib::Response& res);
    // PUT /user: the signed-in user's new password.
    void updateUser(const httplib::Request& req, httplib::Response& res);
    void logout(const httplib::Request& req, httplib::Response& res);

    Json createSession(PgConnection& connection, const UserRecord& user, const std::string& method);
    Json sessionJson(const UserRecord& user, const std::string& sessionId, const std::string& refreshToken,
                     const std::string& method) const;
    void storeCode(PgConnection& connection, const std::string& userId, const std::string& tokenType,
                   const std::string& email, const std::string& code);
    // Stores a new code and e-mails it, unless the address's send window is
    // still closed: then nothing happens and the seconds left are returned.
    std::int64_t mailCode(PgConnection& connection, const std::string& userId, const std::string& email,
                          const CodeMail& mail, std::optional<std::string> redirectTo);

    ServerContext& context_;
    EmailSendWindow emailWindow_;
    AttemptLimiter attempts_;
    RefreshBucket refreshes_;
    std::string decoyPasswordHash_; // checked when no user matches, so timing reveals nothing
};

} // namespace varn::local
