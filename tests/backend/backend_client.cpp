/*
 * Implements the test client on top of an HTTP library. Every request goes through send, which
 * opens a fresh connection, dispatches on the method name and turns the response into a Reply
 * holding status, body, headers and the body parsed as JSON, or null if it is not JSON. get and
 * post add the public key and an optional bearer token before calling send. The account, sync and
 * storage helpers are thin wrappers over those calls, and confirmedAccount chains signUp,
 * mailedCode and verify into a signed-in account. Transport errors and failed setup steps throw
 * std::runtime_error.
 */
#include "backend_client.h"

#include <atomic>
#include <stdexcept>

namespace varn::test {

// Returns an empty string when the header is absent, so an absent header and an empty one look
// alike.
std::string Reply::header(const std::string& name) const
{
    const auto found = headers.find(name); // the header map compares names case-insensitively
    return found == headers.end() ? std::string() : found->second;
}

// Keeps letters, digits and - _ . ~ and writes every other byte as % followed by two uppercase hex
// digits: '@' becomes "%40" and a space becomes "%20". Multi-byte characters are encoded byte by
// byte.
std::string urlEncode(const std::string& text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    // Reading bytes as unsigned char keeps isalnum away from negative values and makes c >> 4 and
    // c & 15 both index 0 to 15.
    for (const unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out.push_back(static_cast<char>(c));
        } else {
            out += '%';
            out += digits[c >> 4];
            out += digits[c & 15];
        }
    }
    return out;
}

BackendClient::BackendClient(const ServerProcess& server)
    : anonKey_(server.anonKey()), serviceRoleKey_(server.serviceRoleKey())
{
    const auto url = server.url();
    const auto hostStart = url.find("://") + 3;
    const auto colon = url.rfind(':');
    host_ = url.substr(hostStart, colon - hostStart);
    port_ = std::stoi(url.substr(colon + 1));
}

Reply BackendClient::send(const std::string& method, const std::string& path, const std::string& body,
                          const std::string& contentType, httplib::Headers headers) const
{
    // A new client for each call, so no connection or state carries over between requests.
    httplib::Client client(host_, port_);
    client.set_read_timeout(std::chrono::seconds(60));
    // Starts as a failed result, so a method name not listed below falls through to the throw.
    httplib::Result result{nullptr, httplib::Error::Unknown};
    if (method == "GET")
        result = client.Get(path, headers);
    else if (method == "POST")
        result = client.Post(path, headers, body, contentType);
    else if (method == "PUT")
        result = client.Put(path, headers, body, contentType);
    else if (method == "PATCH")
        result = client.Patch(path, headers, body, contentType);
    else if (method == "DELETE")
        result = client.Delete(path, headers, body, contentType);
    if (!result)
        throw std::runtime_error(method + " " + path + " failed: " + httplib::to_string(result.error()));
    Reply reply;
    reply.status = result->status;
    reply.text = result->body;
    reply.headers = result->headers;
    // With exceptions off, parsing returns a discarded value on bad or empty JSON, such as a 204
    // body. It is then stored as null.
    reply.json = Json::parse(reply.text, nullptr, false);
    if (reply.json.is_discarded())
        reply.json = nullptr;
    return reply;
}

Reply BackendClient::get(const std::string& path, const std::string& token, httplib::Headers extra) const
{
    // emplace adds to the multimap, so these headers go alongside any the caller passed in extra.
    extra.emplace("apikey", anonKey_);
    if (!token.empty())
        extra.emplace("Authorization", "Bearer " + token);
    return send("GET", path, {}, {}, extra);
}

Reply BackendClient::post(const std::string& path, const Json& body, const std::string& token,
                          httplib::Headers extra) const
{
    extra.emplace("apikey", anonKey_);
    if (!token.empty())
        extra.emplace("Authorization", "Bearer " + token);
    return send("POST", path, body.dump(), "application/json", extra);
}

std::string BackendClient::uniqueEmail(const std::string& label)
{
    // The counter makes addresses unique within the process and the process id makes them unique
    // across processes: uniqueEmail("x") gives "x-1-" followed by the pid and "@example.com".
    static std::atomic<int> counter{0};
    return label + "-" + std::to_string(++counter) + "-" + std::to_string(::getpid()) + "@example.com";
}

Reply BackendClient::signUp(const std::string& email, const std::string& password) const
{
    return post("/auth/v1/signup", {{"email", email}, {"password", password}});
}

std::string BackendClient::mailedCode(const std::string& email) const
{
    // The mailbox needs no key, so send is called directly. A non-200 answer throws, and at throws
    // if the mail has no code.
    const auto mail = send("GET", "/__dev/mailbox?email=" + urlEncode(email), {}, {}, {});
    if (mail.status != 200)
        throw std::runtime_error("no mail to " + email);
    return mail.json.at("code");
}

Reply BackendClient::verify(const std::string& email, const std::string& code) const
{
    // Always verifies as a sign-up. Other code types have to be sent through post.
    return post("/auth/v1/verify", {{"type", "signup"}, {"email", email}, {"token", code}});
}

Reply BackendClient::signIn(const std::string& email, const std::string& password) const
{
    return post("/auth/v1/token?grant_type=password", {{"email", email}, {"password", password}});
}

Reply BackendClient::refresh(const std::string& refreshToken) const
{
    return post("/auth/v1/token?grant_type=refresh_token", {{"refresh_token", refreshToken}});
}

Account BackendClient::confirmedAccount(const std::string& label) const
{
    // The id and tokens stay empty until verification succeeds below.
    Account account{uniqueEmail(label), "correct horse battery", {}, {}, {}};
    const auto created = signUp(account.email, account.password);
    if (created.status != 200)
        throw std::runtime_error("sign-up failed: " + created.text);
    // Verifying the mailed code both confirms the address and returns the first session.
    const auto session = verify(account.email, mailedCode(account.email));
    if (session.status != 200)
        throw std::runtime_error("verification failed: " + session.text);
    account.userId = session.json.at("user").at("id");
    account.accessToken = session.json.at("access_token");
    account.refreshToken = session.json.at("refresh_token");
    return account;
}

void BackendClient::advanceClock(long long seconds) const
{
    // Moves the server clock forward by seconds relative to where it is now, and throws if the
    // server refuses.
    const auto moved = send("POST", "/__dev/clock", Json{{"advance_seconds", seconds}}.dump(), "application/json", {});
    if (moved.status != 200)
        throw std::runtime_error("cannot move the clock: " + moved.text);
}

Reply BackendClient::upsert(const std::string& token, const std::string& type, const std::string& id,
                            const Json& payload, const std::optional<std::string>& deletedAt, bool restore) const
{
    // Calls the procedure with a fixed source device and no parent or position. deletedAt, when
    // given, marks the entity deleted.
    return post("/rest/v1/rpc/varn_upsert_entity",
                {{"p_entity_type", type},
                 {"p_entity_id", id},
                 {"p_payload", payload},
                 {"p_source_device_id", "device-a"},
                 {"p_parent_id", nullptr},
                 {"p_position", nullptr},
                 {"p_deleted_at", deletedAt ? Json(*deletedAt) : Json(nullptr)},
                 {"p_restore", restore}},
                token);
}

Reply BackendClient::pull(const std::string& token, long long cursor) const
{
    // Pulls rows whose change_seq is above the cursor, in ascending order, at most 1000 per call.
    return get("/rest/v1/varn_entities?select=*&change_seq=gt." + std::to_string(cursor)
                   + "&order=change_seq.asc.nullslast&limit=1000",
               token);
}

Reply BackendClient::upload(const std::string& token, const std::string& objectPath, const std::string& bytes,
                            const std::string& contentType, bool upsert) const
{
    // Builds the headers itself rather than going through post, so the bearer header is always
    // sent and x-upsert controls whether an existing object may be replaced.
    httplib::Headers headers = {{"apikey", anonKey_},
                                {"Authorization", "Bearer " + token},
                                {"cache-control", "3600"},
                                {"x-upsert", upsert ? "true" : "false"}};
    return send("POST", "/storage/v1/object/varn-attachments/" + objectPath, bytes, contentType, headers);
}

Reply BackendClient::download(const std::string& token, const std::string& objectPath) const
{
    return get("/storage/v1/object/authenticated/varn-attachments/" + objectPath, token);
}

} // namespace varn::test
