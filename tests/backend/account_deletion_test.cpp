// The "delete-account" function removes the caller's rows, stored objects and user, and nothing
// of anyone else's.
#include <gtest/gtest.h>

#include "shared_server.h"

namespace varn::test {
namespace {

TEST(DeleteAccount, RemovesTheCallersRowsObjectsAndUserOnly)
{
    const auto backend = sharedBackend();
    const auto leaving = backend.confirmedAccount("leaving");
    const auto staying = backend.confirmedAccount("staying");
    // Both accounts store a row with the same id and an object at the same path under their own
    // user id, so the checks below show that deletion tells them apart by owner.
    for (const auto* account : {&leaving, &staying}) {
        ASSERT_EQ(backend.upsert(account->accessToken, "sticky_task", "t1", {{"id", "t1"}}).status, 200);
        ASSERT_EQ(
            backend.upload(account->accessToken, account->userId + "/a/p.jpg", "bytes", "image/jpeg", true).status,
            200);
    }

    // The body is empty, so the bearer token alone names the account to delete.
    const auto deleted = backend.post("/functions/v1/delete-account", Json::object(), leaving.accessToken);
    ASSERT_EQ(deleted.status, 200) << deleted.text;

    EXPECT_EQ(backend.signIn(leaving.email, leaving.password).json["error_code"], "invalid_credentials");
    // The access token issued before deletion is now refused.
    EXPECT_EQ(backend.get("/auth/v1/user", leaving.accessToken).status, 403);
    // The checks below authenticate with the service-role key, so they do not rely on the deleted
    // user's token.
    httplib::Headers asService = {{"apikey", backend.serviceRoleKey()},
                                  {"Authorization", "Bearer " + backend.serviceRoleKey()}};
    const auto rows =
        backend.send("GET", "/rest/v1/varn_entities?select=user_id&user_id=eq." + leaving.userId, {}, {}, asService);
    EXPECT_EQ(rows.json, Json::array());
    const auto object = backend.send(
        "GET", "/storage/v1/object/authenticated/varn-attachments/" + leaving.userId + "/a/p.jpg", {}, {}, asService);
    // Storage reports a missing object through a string statusCode in the JSON body.
    EXPECT_EQ(object.json["statusCode"], "404");

    // Pulling from 0 returns the staying account's one row.
    EXPECT_EQ(backend.pull(staying.accessToken, 0).json.size(), 1u);
    EXPECT_EQ(backend.download(staying.accessToken, staying.userId + "/a/p.jpg").text, "bytes");
}

TEST(DeleteAccount, NeedsASignedInCaller)
{
    const auto backend = sharedBackend();
    EXPECT_EQ(backend.post("/functions/v1/delete-account", Json::object()).status, 401);
    // The anon key as bearer counts as no signed-in caller.
    EXPECT_EQ(backend.post("/functions/v1/delete-account", Json::object(), backend.anonKey()).status, 401);
}

} // namespace
} // namespace varn::test
