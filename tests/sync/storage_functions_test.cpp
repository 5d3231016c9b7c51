// Storage objects and server-side functions against the local server.
#include "server_fixture.h"

using namespace varn;
using namespace varn::test;

namespace {

// Exercises object storage in one bucket and server-side functions against the local test server,
// each test through a new client and a freshly created account. Object paths begin with the
// account's user id, and the cross-account cases expect a client error when one account reads or
// writes under another's id. The server is started once before the first test of the suite.
constexpr const char* bucket = "varn-attachments";

class StorageFunctionsTest : public ServerTest {
protected:
    // Runs once for the whole suite, so all tests share one server and keep their data apart by
    // each signing up a new account.
    static void SetUpTestSuite() { startServer(); }

    // Just over 70,000 bytes of one fill byte, plus a three-byte tail whose length is passed
    // explicitly so the literal is kept whole past any zero byte. Different fill bytes give
    // contents of equal size, so a download returning the wrong version fails the equality check.
    static QByteArray photo(char fill) { return QByteArray(70'000, fill) + QByteArray("\x00\xff\x10", 3); }

    // Upsert is set, so uploading to a path that already holds an object replaces it instead of
    // being refused.
    static StorageUploadOptions replacing()
    {
        return {.contentType = "image/jpeg", .cacheControl = "3600", .upsert = true};
    }
};

TEST_F(StorageFunctionsTest, UploadedObjectDownloadsByteForByteAndCanBeReplaced)
{
    auto client = newClient();
    const QString user = createAccount(*client, freshEmail("photos")).user.id;
    // The path starts with the account's id and holds a space, so it must reach the server and
    // come back unchanged.
    const QString path = user + "/att-1/photo one.jpg";

    await(client->storage().upload(bucket, path, photo('a'), replacing()));
    EXPECT_EQ(await(client->storage().download(bucket, path)), photo('a'));

    await(client->storage().upload(bucket, path, photo('b'), replacing()));
    EXPECT_EQ(await(client->storage().download(bucket, path)), photo('b'));

    // Without x-upsert an existing object stays as it is.
    try {
        await(client->storage().upload(bucket, path, photo('c'), {.contentType = "image/jpeg"}));
        ADD_FAILURE() << "replaced";
    } catch (const StorageError& error) {
        EXPECT_GE(error.status(), 400);
    }
    // The refused upload must leave the second version in place.
    EXPECT_EQ(await(client->storage().download(bucket, path)), photo('b'));
}

TEST_F(StorageFunctionsTest, MissingAndForeignObjectsAreStorageErrors)
{
    auto owner = newClient();
    const QString ownerId = createAccount(*owner, freshEmail("owner")).user.id;
    await(owner->storage().upload(bucket, ownerId + "/att/p.png", "png", replacing()));
    auto other = newClient();
    const QString otherId = createAccount(*other, freshEmail("other")).user.id;

    const struct {
        const char* what;
        std::function<QCoro::Task<void>()> operation;
    } cases[] = {
        {"missing object", [&] { return discard(owner->storage().download(bucket, ownerId + "/att/none.png")); }},
        {"another account's object",
         [&] { return discard(other->storage().download(bucket, ownerId + "/att/p.png")); }},
        {"writing below another account",
         [&] { return other->storage().upload(bucket, ownerId + "/x/y.png", "y", replacing()); }},
        {"missing bucket", [&] { return discard(other->storage().download("no-such-bucket", otherId + "/a/b")); }},
    };
    // Each case must fail with a 4xx status and a non-empty body. A success, or an error of any
    // other type, fails the test.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            await(c.operation());
            ADD_FAILURE() << "succeeded";
        } catch (const StorageError& error) {
            EXPECT_GE(error.status(), 400);
            EXPECT_LT(error.status(), 500);
            EXPECT_FALSE(error.body().isEmpty());
        }
    }
    // None of the refused operations, including the write under the owner's id, may have changed
    // the owner's object.
    EXPECT_EQ(await(owner->storage().download(bucket, ownerId + "/att/p.png")), "png");
}

TEST_F(StorageFunctionsTest, DeleteAccountFunctionRemovesTheAccount)
{
    auto client = newClient();
    const QString email = freshEmail("leaving");
    createAccount(*client, email);

    await(client->functions().invoke("delete-account"));
    // After the sign-out no session is left, so the following sign-in depends only on stored
    // credentials, which the function must have removed.
    await(client->auth().signOut());

    expectAuthFailure(discard(client->auth().signInWithPassword(email, password)), 400, "invalid_credentials");
}

TEST_F(StorageFunctionsTest, FunctionsRefuseCallersWithoutASession)
{
    auto client = newClient();
    // With no session, a known function name and an unknown one must both be answered with a 4xx
    // status.
    for (const char* name : {"delete-account", "no-such-function"}) {
        SCOPED_TRACE(name);
        try {
            await(client->functions().invoke(name));
            ADD_FAILURE() << "answered";
        } catch (const FunctionsError& error) {
            EXPECT_GE(error.status(), 400);
            EXPECT_LT(error.status(), 500);
        }
    }
}

} // namespace
