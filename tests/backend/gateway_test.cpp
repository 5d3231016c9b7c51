// The gateway in front of every service, and the development aids.
#include <gtest/gtest.h>

#include "shared_server.h"

namespace varn::test {
namespace {

TEST(Gateway, EveryServiceNeedsTheProjectsKey)
{
    const auto backend = sharedBackend();
    // One request for each service prefix behind the gateway: auth, REST, the procedure, storage
    // and functions.
    const std::vector<std::pair<std::string, std::string>> requests = {
        {"GET", "/auth/v1/user"},
        {"POST", "/auth/v1/signup"},
        {"GET", "/rest/v1/varn_entities?select=*"},
        {"POST", "/rest/v1/rpc/varn_upsert_entity"},
        {"GET", "/storage/v1/object/varn-attachments/a/b.jpg"},
        {"POST", "/functions/v1/delete-account"},
    };
    for (const auto& [method, path] : requests) {
        SCOPED_TRACE(method + " " + path);
        // Sent with no headers at all, so the gateway answers before the request reaches any
        // service.
        const auto missing = backend.send(method, path, "{}", "application/json", {});
        EXPECT_EQ(missing.status, 401);
        EXPECT_EQ(missing.json, (Json{{"message", "No API key found in request"},
                                      {"hint", "No `apikey` request header or url param was found."}}));
        const auto wrong = backend.send(method, path, "{}", "application/json", {{"apikey", "not-a-key"}});
        EXPECT_EQ(wrong.status, 401);
        EXPECT_EQ(wrong.json["message"], "Invalid API key");
    }
    // The public key as the bearer token alone is enough for anonymous calls.
    const auto anonymous =
        backend.send("POST", "/auth/v1/recover", Json{{"email", BackendClient::uniqueEmail("anon")}}.dump(),
                     "application/json", {{"Authorization", "Bearer " + backend.anonKey()}});
    EXPECT_EQ(anonymous.status, 200) << anonymous.text;
    // Anonymous callers cannot read the sync table at all.
    const auto anonymousRead = backend.get("/rest/v1/varn_entities?select=*", backend.anonKey());
    EXPECT_EQ(anonymousRead.status, 401);
    EXPECT_EQ(anonymousRead.json["code"], "42501");
}

TEST(DevTools, InjectedFailuresAnswerTheGivenStatusForTheGivenCount)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("failures");
    const auto inject = [&](const Json& body) {
        return backend.send("POST", "/__dev/fail", body.dump(), "application/json", {});
    };
    // The next two /rest/v1 requests answer 503, and requests to other prefixes are not counted.
    ASSERT_EQ(inject({{"status", 503}, {"count", 2}, {"path_prefix", "/rest/v1"}}).status, 200);
    EXPECT_EQ(backend.get("/auth/v1/user", account.accessToken).status, 200); // other prefixes pass
    EXPECT_EQ(backend.pull(account.accessToken, 0).status, 503);
    EXPECT_EQ(backend.pull(account.accessToken, 0).status, 503);
    // The count is spent after two failures, so the third pull reaches the REST service again.
    EXPECT_EQ(backend.pull(account.accessToken, 0).status, 200);

    // A count of -1 keeps the failure in place; the loop checks three requests in a row.
    ASSERT_EQ(inject({{"status", 500}, {"count", -1}, {"path_prefix", "/storage/v1"}}).status, 200);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(backend.download(account.accessToken, account.userId + "/x").status, 500);
    // Status 0 clears the injection, so the next download reaches storage and gets its own
    // not-found answer, with the status as a string.
    ASSERT_EQ(inject({{"status", 0}}).status, 200);
    EXPECT_EQ(backend.download(account.accessToken, account.userId + "/x").json["statusCode"], "404");
}

TEST(DevTools, TheMailboxAnswersNotFoundBeforeAnyMail)
{
    const auto backend = sharedBackend();
    const auto reply =
        backend.send("GET", "/__dev/mailbox?email=" + urlEncode(BackendClient::uniqueEmail("quiet")), {}, {}, {});
    EXPECT_EQ(reply.status, 404);
}

} // namespace
} // namespace varn::test
