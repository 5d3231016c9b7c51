// The attachments bucket: each account reads and writes only below its own user id.
#include <gtest/gtest.h>

#include "shared_server.h"

namespace varn::test {
namespace {

TEST(AttachmentStorage, AnOwnObjectRoundTripsWithItsContentTypeAndCacheControl)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("storage-own");
    // The explicit length of 16 keeps the bytes after the embedded \0, which the C-string
    // constructor would drop. This makes the round trip check binary content.
    const std::string bytes("\x89PNG\r\n\x1a\n\0binary", 16);
    const auto path = account.userId + "/attachment-1/photo.png";
    const auto uploaded = backend.upload(account.accessToken, path, bytes, "image/png", true);
    ASSERT_EQ(uploaded.status, 200) << uploaded.text;
    // The Key in the answer is the bucket name, a slash, and then the object path.
    EXPECT_EQ(uploaded.json["Key"], "varn-attachments/" + path);

    const auto downloaded = backend.download(account.accessToken, path);
    ASSERT_EQ(downloaded.status, 200) << downloaded.text;
    EXPECT_EQ(downloaded.text, bytes);
    EXPECT_EQ(downloaded.header("Content-Type"), "image/png");
    // For this upload the Cache-Control comes back as a bare number. The multipart upload in the
    // next test answers "max-age=3600" instead.
    EXPECT_EQ(downloaded.header("Cache-Control"), "3600");
    // The short form of the download path answers the same.
    EXPECT_EQ(backend.get("/storage/v1/object/varn-attachments/" + path, account.accessToken).text, bytes);
}

TEST(AttachmentStorage, AFormUploadKeepsItsPartsTypeAndCacheSeconds)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("storage-form");
    const auto path = account.userId + "/attachment-2/scan.jpg";
    // The multipart form is sent with a plain httplib client, so the apikey and bearer headers are
    // set by hand here.
    httplib::Client client(sharedServer().url());
    // Each item is name, content, file name and content type. The first part sets cacheControl as
    // a plain field. The second, unnamed part carries the file, and its content type becomes the
    // object's Content-Type.
    const httplib::MultipartFormDataItems form = {{"cacheControl", "3600", "", ""},
                                                  {"", "jpeg bytes", "scan.jpg", "image/jpeg"}};
    const auto uploaded =
        client.Post("/storage/v1/object/varn-attachments/" + path,
                    {{"apikey", backend.anonKey()}, {"Authorization", "Bearer " + account.accessToken}}, form);
    ASSERT_TRUE(uploaded);
    ASSERT_EQ(uploaded->status, 200) << uploaded->body;
    const auto downloaded = backend.download(account.accessToken, path);
    EXPECT_EQ(downloaded.text, "jpeg bytes");
    EXPECT_EQ(downloaded.header("Content-Type"), "image/jpeg");
    EXPECT_EQ(downloaded.header("Cache-Control"), "max-age=3600");
}

TEST(AttachmentStorage, PoliciesRefuseWritesOutsideTheCallersFolder)
{
    const auto backend = sharedBackend();
    const auto owner = backend.confirmedAccount("storage-owner");
    const auto other = backend.confirmedAccount("storage-other");
    struct Case {
        const char* what;
        std::string token;
        std::string path;
    };
    // Each case breaks the folder rule in a different way: another user's folder, no folder at
    // all, a folder that only starts with the user id, and the anon key with no user.
    const std::vector<Case> cases = {
        {"another user's folder", other.accessToken, owner.userId + "/a/photo.jpg"},
        {"no user folder", owner.accessToken, "photo.jpg"},
        {"a folder that only starts with the user id", owner.accessToken, owner.userId + "x/a/photo.jpg"},
        {"no signed-in user", backend.anonKey(), owner.userId + "/a/photo.jpg"},
    };
    for (const auto& refused : cases) {
        SCOPED_TRACE(refused.what);
        const auto reply = backend.upload(refused.token, refused.path, "bytes", "image/jpeg", true);
        // The HTTP status is 400, and the refusal itself is the body's statusCode string "403".
        // The whole body object is compared, so its error and message must match exactly.
        EXPECT_EQ(reply.status, 400);
        EXPECT_EQ(reply.json, (Json{{"statusCode", "403"},
                                    {"error", "Unauthorized"},
                                    {"message", "new row violates row-level security policy"}}));
    }
}

TEST(AttachmentStorage, AnotherUsersObjectCannotBeReadOrReplaced)
{
    const auto backend = sharedBackend();
    const auto owner = backend.confirmedAccount("storage-private");
    const auto other = backend.confirmedAccount("storage-snoop");
    const auto path = owner.userId + "/a/private.jpg";
    ASSERT_EQ(backend.upload(owner.accessToken, path, "secret", "image/jpeg", false).status, 200);

    // Reading another user's object gets the same 404 body as a missing object (see the last
    // test), so the answer does not show whether the object exists.
    const auto read = backend.download(other.accessToken, path);
    EXPECT_EQ(read.status, 400);
    EXPECT_EQ(read.json["statusCode"], "404");
    EXPECT_EQ(read.json["message"], "Object not found");
    // The attempt to replace the object is refused with 403, and the last line shows the owner's
    // bytes are still there.
    EXPECT_EQ(backend.upload(other.accessToken, path, "overwritten", "image/jpeg", true).json["statusCode"], "403");
    EXPECT_EQ(backend.download(owner.accessToken, path).text, "secret");
}

TEST(AttachmentStorage, AnExistingObjectIsReplacedOnlyWithUpsert)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("storage-upsert");
    const auto path = account.userId + "/a/photo.jpg";
    ASSERT_EQ(backend.upload(account.accessToken, path, "first", "image/jpeg", false).status, 200);

    // Without upsert, a second upload to the same path is refused with 409 in the body, and the
    // first bytes stay. With upsert, both the content and the content type are replaced.
    const auto duplicate = backend.upload(account.accessToken, path, "second", "image/png", false);
    EXPECT_EQ(duplicate.status, 400);
    EXPECT_EQ(duplicate.json,
              (Json{{"statusCode", "409"}, {"error", "Duplicate"}, {"message", "The resource already exists"}}));
    EXPECT_EQ(backend.download(account.accessToken, path).text, "first");

    ASSERT_EQ(backend.upload(account.accessToken, path, "second", "image/png", true).status, 200);
    const auto replaced = backend.download(account.accessToken, path);
    EXPECT_EQ(replaced.text, "second");
    EXPECT_EQ(replaced.header("Content-Type"), "image/png");

    // A PUT to the object path also replaces an existing object, with no upsert flag given.
    const auto updated =
        backend.send("PUT", "/storage/v1/object/varn-attachments/" + path, "third", "image/jpeg",
                     {{"apikey", backend.anonKey()}, {"Authorization", "Bearer " + account.accessToken}});
    EXPECT_EQ(updated.status, 200) << updated.text;
    EXPECT_EQ(backend.download(account.accessToken, path).text, "third");
}

TEST(AttachmentStorage, AMissingObjectIsNotFound)
{
    const auto backend = sharedBackend();
    const auto account = backend.confirmedAccount("storage-missing");
    const auto reply = backend.download(account.accessToken, account.userId + "/none/photo.jpg");
    EXPECT_EQ(reply.status, 400);
    EXPECT_EQ(reply.json, (Json{{"statusCode", "404"}, {"error", "not_found"}, {"message", "Object not found"}}));
}

} // namespace
} // namespace varn::test
