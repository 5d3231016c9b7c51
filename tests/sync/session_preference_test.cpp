// The "Keep me logged in" choice, the session storage that obeys it, the move
// of a session out of preferences.json, and the cloud that wires them to the
// backend client. Secrets live in a map here; loopback only (a canned HTTP
// answer stands in for the service).
#include "canned_http_server.h"
#include "data/database/storage_errors.h"
#include "data/files/preferences_store.h"
#include "memory_secret_store.h"
#include "sync/varn_cloud.h"
#include "sync/varn_session_local_storage.h"
#include "sync/varn_session_preference.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>
#include <optional>
#include <string>

using namespace varn;
using namespace varn::test;

namespace {

// Every cloud built in these tests reads this instant through fixedClock, and tokenAnswer's
// default expiry lies 3600 s after it. A default answer is therefore an hour from expiry, and a
// test that needs a session due for refresh passes startSeconds + 30 instead.
constexpr std::int64_t startSeconds = 1'714'564'800; // 2024-05-01 12:00 UTC
// Used only by the cloud test that reads the stored choice back; the other cases spell the key out
// in their JSON text.
const char* const keyName = VarnSessionPreference::preferenceKey;

// Returns the same instant on every call, so anything a cloud derives from its clock during a test
// is measured from startSeconds.
Clock::Source fixedClock()
{
    return [] { return Instant::fromMicrosSinceEpoch(startSeconds * 1'000'000, true); };
}

// Builds the body of a successful token answer. The refresh token is the access token plus
// "-refresh": "access-1" gives "access-1-refresh". The user is always user-1.
QByteArray tokenAnswer(const char* accessToken, std::int64_t expiresAt = startSeconds + 3600)
{
    const Json answer{{"access_token", accessToken},
                      {"token_type", "bearer"},
                      {"expires_in", 3600},
                      {"expires_at", expiresAt},
                      {"refresh_token", std::string(accessToken) + "-refresh"},
                      {"user", {{"id", "user-1"}, {"email", "kept@varn.test"}}}};
    return QByteArray::fromStdString(encodeJson(answer));
}

// The same JSON as text, used to put a stored session straight into the secret store, as a
// previous run would have left it.
QString sessionText(const char* accessToken, std::int64_t expiresAt = startSeconds + 3600)
{
    return QString::fromUtf8(tokenAnswer(accessToken, expiresAt));
}

// preferences.json as it is on disk, or none when there is no file.
std::optional<Json> preferencesFile(const QString& directory)
{
    // A missing file gives nullopt rather than an empty object, so the tests can tell "never
    // written" from "written with nothing left in it".
    QFile file(QDir(directory).filePath(PreferencesStore::fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return parseJson(bytes.toStdString());
}

void writePreferencesFile(const QString& directory, const QByteArray& text)
{
    // The fixture's support folder does not exist in a fresh temporary directory, so it is created
    // before the file is opened.
    QDir().mkpath(directory);
    QFile file(QDir(directory).filePath(PreferencesStore::fileName));
    // An ASSERT in a void helper returns only from the helper, so the calling test goes on and
    // fails later on the missing content. Truncate makes a shorter text fully replace a longer one
    // from an earlier case.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

std::optional<QString> valueOf(const MemorySecretStore& secrets, const QString& key)
{
    const auto found = secrets.values.find(key);
    // nullopt when the key is absent, so an absent secret is not confused with one stored as an
    // empty string.
    return found == secrets.values.end() ? std::nullopt : std::optional<QString>(found->second);
}

} // namespace

// --- The choice ----------------------------------------------------------

class SessionPreferenceTest : public ::testing::Test {
protected:
    // Each test gets its own temporary folder, so preference files never leak between tests;
    // within a test's loop the cases clean up themselves.
    QTemporaryDir folder;
    QString directory() const { return folder.filePath("support"); }
};

TEST_F(SessionPreferenceTest, LoadsTheStoredChoiceAndKeepsTheSessionWhenNoneIsStored)
{
    const struct {
        const char* name;
        std::optional<QByteArray> file;
        bool expected;
    } cases[] = {
        {"no file", std::nullopt, true},
        {"no key", R"({"varn-sync-account":"user-1"})", true},
        {"stored true", R"({"varn-keep-me-logged-in":true})", true},
        {"stored false", R"({"varn-keep-me-logged-in":false})", false},
        {"not a boolean", R"({"varn-keep-me-logged-in":"false"})", true},
    };
    // The cases share one fixture folder, so each one deletes it first and starts from a state
    // with no preferences file.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(directory()).removeRecursively();
        if (c.file)
            writePreferencesFile(directory(), *c.file);
        // A fresh instance per case, so nothing cached by the previous case carries over.
        VarnSessionPreference preference(directory());
        EXPECT_EQ(preference.cached(), std::nullopt);
        // Only a stored JSON boolean false turns the choice off. A missing file, a missing key, or
        // the string "false" all give true.
        EXPECT_EQ(preference.load(), c.expected);
        EXPECT_EQ(preference.cached(), c.expected);
        // Loading writes nothing.
        EXPECT_EQ(QFile::exists(QDir(directory()).filePath(PreferencesStore::fileName)), c.file.has_value());
    }
}

TEST_F(SessionPreferenceTest, IsReadOnceAndSavedChoicesCountAtOnceAndAfterARestart)
{
    VarnSessionPreference preference(directory());
    // With no file, this first load gives true and caches it.
    EXPECT_TRUE(preference.load());
    // Read once per run: a change of the file behind its back is not seen.
    writePreferencesFile(directory(), R"({"other":1,"varn-keep-me-logged-in":false})");
    // The cached value answers; the false written by hand just before is not read.
    EXPECT_TRUE(preference.load());

    // save merges into the file: the unrelated "other" entry written above survives next to the
    // key.
    preference.save(true);
    EXPECT_EQ(preferencesFile(directory()), Json::parse(R"({"other":1,"varn-keep-me-logged-in":true})"));
    preference.save(false);
    // save also updates the cache, so load returns the saved false without rereading the file.
    EXPECT_FALSE(preference.load());
    EXPECT_EQ(preferencesFile(directory()), Json::parse(R"({"other":1,"varn-keep-me-logged-in":false})"));
    // A new instance has no cache and reads the file, which shows the choice outlives a restart.
    EXPECT_FALSE(VarnSessionPreference(directory()).load());
}

TEST_F(SessionPreferenceTest, ACachedChoiceCountsForThisRunOnly)
{
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored true" : "stored false");
        // A throwaway instance writes the stored value, so the instance under test starts with an
        // empty cache.
        VarnSessionPreference(directory()).save(stored);
        const std::optional<Json> before = preferencesFile(directory());

        VarnSessionPreference preference(directory());
        // The opposite of what is on disk, to show setCached writes nothing.
        preference.setCached(!stored);
        EXPECT_EQ(preference.load(), !stored);
        EXPECT_EQ(preferencesFile(directory()), before);
        // A new instance still reads the value saved at the top of the loop.
        EXPECT_EQ(VarnSessionPreference(directory()).load(), stored);
    }
}

TEST_F(SessionPreferenceTest, FailuresOfThePreferencesFileReachTheCaller)
{
    // Valid JSON, but an array rather than an object, so loading fails with a format error instead
    // of falling back to true.
    writePreferencesFile(directory(), "[1, 2]");
    VarnSessionPreference unreadable(directory());
    EXPECT_THROW(unreadable.load(), FormatError);
    // The failed load leaves the cache unset.
    EXPECT_EQ(unreadable.cached(), std::nullopt);

    // A file where the folder should be: nothing can be written there.
    const QString blocked = folder.filePath("blocked");
    // A regular file named "blocked" means blocked/support cannot be made a folder, so save has
    // nowhere to write.
    QFile blocker(blocked);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    VarnSessionPreference unwritable(blocked + "/support");
    EXPECT_THROW(unwritable.save(false), FileSystemError);
    // Held for this run all the same: the user's choice is obeyed.
    EXPECT_EQ(unwritable.cached(), false);
}

// --- The session storage -------------------------------------------------

class SessionLocalStorageTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    QString directory() const { return folder.filePath("support"); }
    // The storage is given only sessionKey. The cases expect the flow verifier under the same name
    // with "-code-verifier" appended.
    const QString sessionKey = "sb-abcd-auth-token";
    const QString verifierKey = "sb-abcd-auth-token-code-verifier";
};

TEST_F(SessionLocalStorageTest, EveryOperationObeysTheChoiceExceptTheFlowVerifier)
{
    using Operation = std::function<QString(VarnSessionLocalStorage&)>;
    // Maps an absent value to "none", so reads can be compared as plain strings in the table.
    const auto text = [](const std::optional<QString>& value) { return value.value_or("none"); };
    // Each operation is wrapped to return a string. Operations that only write return an empty
    // string, and their effect is checked through the secret store.
    const Operation hasToken = [](VarnSessionLocalStorage& s) { return await(s.hasAccessToken()) ? "yes" : "no"; };
    const Operation token = [&](VarnSessionLocalStorage& s) { return text(await(s.accessToken())); };
    const Operation persist = [](VarnSessionLocalStorage& s) {
        await(s.persistSession("new-session"));
        return QString();
    };
    const Operation removeSession = [](VarnSessionLocalStorage& s) {
        await(s.removePersistedSession());
        return QString();
    };
    const Operation verifier = [&](VarnSessionLocalStorage& s) { return text(await(s.codeVerifier())); };
    const Operation persistVerifier = [](VarnSessionLocalStorage& s) {
        await(s.persistCodeVerifier("new-verifier"));
        return QString();
    };
    const Operation removeVerifier = [](VarnSessionLocalStorage& s) {
        await(s.removeCodeVerifier());
        return QString();
    };
    const Operation initialize = [](VarnSessionLocalStorage& s) {
        await(s.initialize());
        return QString();
    };

    const std::optional<QString> none;
    const struct {
        const char* name;
        Operation operation;
        bool keep;
        bool storedBefore; // a session and a verifier are stored
        QString result;
        std::optional<QString> session;
        // In these cases, when the choice is off, session reads report nothing and drop a stored
        // session, and a persist stores nothing. Verifier operations behave the same either way,
        // and initialize leaves both values as they were.
        std::optional<QString> verifier;
    } cases[] = {
        {"hasAccessToken, kept", hasToken, true, true, "yes", "old-session", "old-verifier"},
        {"hasAccessToken, kept, nothing stored", hasToken, true, false, "no", none, none},
        {"hasAccessToken, not kept", hasToken, false, true, "no", none, "old-verifier"},
        {"accessToken, kept", token, true, true, "old-session", "old-session", "old-verifier"},
        {"accessToken, kept, nothing stored", token, true, false, "none", none, none},
        {"accessToken, not kept", token, false, true, "none", none, "old-verifier"},
        {"persistSession, kept", persist, true, true, "", "new-session", "old-verifier"},
        {"persistSession, not kept", persist, false, true, "", none, "old-verifier"},
        {"persistSession, not kept, nothing stored", persist, false, false, "", none, none},
        {"removePersistedSession, kept", removeSession, true, true, "", none, "old-verifier"},
        {"removePersistedSession, not kept", removeSession, false, true, "", none, "old-verifier"},
        {"codeVerifier, kept", verifier, true, true, "old-verifier", "old-session", "old-verifier"},
        {"codeVerifier, not kept", verifier, false, true, "old-verifier", "old-session", "old-verifier"},
        {"persistCodeVerifier, not kept", persistVerifier, false, false, "", none, "new-verifier"},
        {"persistCodeVerifier, kept", persistVerifier, true, true, "", "old-session", "new-verifier"},
        {"removeCodeVerifier, not kept", removeVerifier, false, true, "", "old-session", none},
        {"initialize, kept", initialize, true, true, "", "old-session", "old-verifier"},
        {"initialize, not kept", initialize, false, true, "", "old-session", "old-verifier"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new secret store per case, seeded with both values only when storedBefore is set.
        MemorySecretStore secrets;
        if (c.storedBefore)
            secrets.values = {{sessionKey, "old-session"}, {verifierKey, "old-verifier"}};
        VarnSessionPreference preference(directory());
        // The choice is set in the cache, so no preferences file is read or written.
        preference.setCached(c.keep);
        VarnSessionLocalStorage storage(secrets, preference, sessionKey);

        EXPECT_EQ(c.operation(storage), c.result);
        EXPECT_EQ(valueOf(secrets, sessionKey), c.session);
        EXPECT_EQ(valueOf(secrets, verifierKey), c.verifier);
        // The count check catches any extra key the operation might have written beside the two
        // expected ones.
        EXPECT_EQ(secrets.values.size(), std::size_t(c.session.has_value() + c.verifier.has_value()));
    }
}

TEST_F(SessionLocalStorageTest, ChangingTheChoiceCountsAtTheNextOperation)
{
    MemorySecretStore secrets;
    // No preferences file exists, so the first operation finds the choice on (true) and the
    // session is stored.
    VarnSessionPreference preference(directory());
    VarnSessionLocalStorage storage(secrets, preference, sessionKey);

    await(storage.persistSession("first"));
    EXPECT_EQ(valueOf(secrets, sessionKey), "first");
    // Turning the choice off also removes the session already stored ("first"), not just the new
    // one.
    preference.save(false);
    await(storage.persistSession("second"));
    EXPECT_EQ(valueOf(secrets, sessionKey), std::nullopt);
    // A cached true with nothing written to disk counts at once, even though the file still says
    // false.
    preference.setCached(true);
    await(storage.persistSession("third"));
    EXPECT_EQ(valueOf(secrets, sessionKey), "third");
}

TEST_F(SessionLocalStorageTest, ASessionLeftInThePreferencesFileMovesIntoTheSecretStore)
{
    // The cases cover these moves. A kept session moves into the secret store and leaves the file,
    // and other entries stay. With the choice off, the session is dropped from the file without
    // being stored. A non-text value is dropped and not stored. A key for another project is left
    // alone.
    const struct {
        const char* name;
        QByteArray file;
        std::optional<QString> kept;
        Json fileAfter;
    } cases[] = {
        {"kept", R"({"theme":"dark","sb-abcd-auth-token":"legacy-session","other":2})", "legacy-session",
         Json::parse(R"({"theme":"dark","other":2})")},
        {"not kept", R"({"varn-keep-me-logged-in":false,"sb-abcd-auth-token":"legacy-session"})", std::nullopt,
         Json::parse(R"({"varn-keep-me-logged-in":false})")},
        {"not a text", R"({"sb-abcd-auth-token":{"access_token":"a"}})", std::nullopt, Json::object()},
        {"another project's", R"({"sb-other-auth-token":"legacy-session"})", std::nullopt,
         Json::parse(R"({"sb-other-auth-token":"legacy-session"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The same folder is reused across cases; the truncating write replaces the previous
        // case's file entirely.
        writePreferencesFile(directory(), c.file);
        MemorySecretStore secrets;
        VarnSessionPreference preference(directory());
        VarnSessionLocalStorage storage(secrets, preference, sessionKey);

        await(storage.initialize());
        EXPECT_EQ(valueOf(secrets, sessionKey), c.kept);
        EXPECT_EQ(preferencesFile(directory()), c.fileAfter);
        // After the move, reads go through the secret store and agree with it.
        EXPECT_EQ(await(storage.accessToken()), c.kept);
    }
}

TEST_F(SessionLocalStorageTest, ASessionTheSecretStoreRefusesStillLeavesThePreferencesFile)
{
    writePreferencesFile(directory(), R"({"sb-abcd-auth-token":"legacy-session"})");
    MemorySecretStore secrets;
    // The secret store throws on every write, so the moved session has nowhere to go.
    secrets.refuseWrites = true;
    VarnSessionPreference preference(directory());
    VarnSessionLocalStorage storage(secrets, preference, sessionKey);

    EXPECT_THROW(await(storage.initialize()), SecretStoreError);
    // The session is taken out of the preferences file all the same, even though initialize throws
    // and the store stays empty.
    EXPECT_EQ(preferencesFile(directory()), Json::object());
    EXPECT_TRUE(secrets.values.empty());
}

// --- The cloud -----------------------------------------------------------

class CloudSessionTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    CannedHttpServer backend;
    // One secret store for the whole test, so a cloud created later, standing in for a restart,
    // sees what an earlier one stored.
    MemorySecretStore secrets;

    QString directory() const { return folder.filePath("support"); }
    SupabaseSettings settings() const
    {
        // Points the client at the canned server's loopback port. sessionKey is derived from these
        // same settings, so the tests and the cloud agree on it.
        return {.url = QStringLiteral("http://127.0.0.1:%1").arg(backend.port()), .anonKey = "anon"};
    }
    QString sessionKey() const { return settings().sessionStorageKey(); }

    std::unique_ptr<VarnCloud> newCloud(SupabaseSettings with)
    {
        // Both clocks are fixed, automatic token refresh and connectivity watching are switched
        // off, and the preferences and secrets go to the fixture's folder and map.
        return std::make_unique<VarnCloud>(std::move(with),
                                           SupabaseClientOptions{.clock = fixedClock(), .autoRefreshToken = false},
                                           SyncControllerOptions{.clock = fixedClock(), .watchConnectivity = false},
                                           VarnCloudOptions{.preferencesDirectory = directory(), .secrets = &secrets});
    }
    std::unique_ptr<VarnCloud> newCloud() { return newCloud(settings()); }

    int logoutRequests() const
    {
        // The server records requests for its whole life, so callers compare counts before and
        // after instead of using the total.
        int count = 0;
        for (const QByteArray& line : backend.requests())
            count += line.startsWith("POST /auth/v1/logout");
        return count;
    }
};

TEST_F(CloudSessionTest, ASignInSurvivesARestartOnlyWhenTheUserKeepsIt)
{
    for (const bool keep : {true, false}) {
        SCOPED_TRACE(keep ? "kept" : "not kept");
        // The fixture outlives each loop pass, so both the secrets and the preferences folder are
        // reset for the second choice.
        secrets.values.clear();
        QDir(directory()).removeRecursively();
        {
            // The inner block destroys the first cloud before the restarted one is made.
            auto cloud = newCloud();
            await(cloud->initialize());
            // What the sign-in dialog does: the choice counts for the sign-in it
            // submits, and is stored once signed in.
            cloud->sessionPreference().setCached(keep);
            backend.answerWith(200, tokenAnswer("access-1"));
            await(cloud->client().auth().signInWithPassword("kept@varn.test", "password1"));
            cloud->sessionPreference().save(keep);
            EXPECT_TRUE(cloud->client().auth().currentSession());
            // With the choice off, the sign-in leaves nothing in the secret store.
            EXPECT_EQ(valueOf(secrets, sessionKey()).has_value(), keep);
        }
        auto restarted = newCloud();
        await(restarted->initialize());
        const auto& session = restarted->client().auth().currentSession();
        ASSERT_EQ(session.has_value(), keep);
        if (keep) {
            EXPECT_EQ(session->accessToken, "access-1");
        }
        // The default passed to value is the opposite of the expected result, so a missing key
        // fails the check instead of passing by chance.
        EXPECT_EQ(preferencesFile(directory())->value(keyName, !keep), keep);
        // In both cases the restarted cloud reports false here.
        EXPECT_FALSE(restarted->sessionKeptInMemoryOnly());
    }
}

TEST_F(CloudSessionTest, AStartWithTheChoiceOffRestoresNothingAndForgetsTheKeptSession)
{
    // A session from an earlier run, stored while the choice was on.
    secrets.values[sessionKey()] = sessionText("left-over");
    VarnSessionPreference(directory()).save(false);
    auto cloud = newCloud();
    await(cloud->initialize());
    EXPECT_FALSE(cloud->client().auth().currentSession());
    EXPECT_TRUE(secrets.values.empty());
    // The left-over session is dropped without contacting the service, not even for a logout.
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(CloudSessionTest, AStartRestoresASessionAnOlderBuildLeftInThePreferencesFile)
{
    Json file = Json::object();
    // The preferences key is the one derived from the settings, so the cloud recognizes it as this
    // project's session.
    file[sessionKey().toStdString()] = sessionText("legacy").toStdString();
    file["theme"] = "dark";
    writePreferencesFile(directory(), QByteArray::fromStdString(encodeJson(file)));

    auto cloud = newCloud();
    await(cloud->initialize());
    ASSERT_TRUE(cloud->client().auth().currentSession());
    EXPECT_EQ(cloud->client().auth().currentSession()->accessToken, "legacy");
    // The text moves into the secret store unchanged, and the theme entry stays in the file.
    EXPECT_EQ(valueOf(secrets, sessionKey()), sessionText("legacy"));
    EXPECT_EQ(preferencesFile(directory()), Json::parse(R"({"theme":"dark"})"));
}

TEST_F(CloudSessionTest, EnforcingEndsASessionOnlyWhenTheUserDidNotKeepIt)
{
    // Only an off choice with a restored session signs out, with one logout request. An on choice,
    // or having no session, does nothing.
    const struct {
        bool keep;
        bool signedIn;
        bool signedOut;
    } cases[] = {
        {true, true, false},
        {false, true, true},
        {false, false, false},
        {true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "keep " << c.keep << ", signed in " << c.signedIn);
        secrets.values.clear();
        if (c.signedIn)
            secrets.values[sessionKey()] = sessionText("restored");
        auto cloud = newCloud();
        await(cloud->initialize());
        ASSERT_EQ(cloud->client().auth().currentSession().has_value(), c.signedIn);
        const int logoutsBefore = logoutRequests();
        // The answer for a logout request, in case one is sent.
        backend.answerWith(204, {});

        cloud->sessionPreference().setCached(c.keep);
        await(cloud->sessionPreference().enforce(cloud->client().auth()));
        EXPECT_EQ(cloud->client().auth().currentSession().has_value(), c.signedIn && !c.signedOut);
        EXPECT_EQ(logoutRequests() - logoutsBefore, c.signedOut ? 1 : 0);
        // A signed-out session is also removed from the secret store.
        EXPECT_EQ(valueOf(secrets, sessionKey()).has_value(), c.signedIn && !c.signedOut);
    }
}

TEST_F(CloudSessionTest, AChoiceTurnedOffWhileTheSessionIsRestoredEndsItOnStartUp)
{
    // Due for a refresh, so the start-up waits for the service.
    secrets.values[sessionKey()] = sessionText("restored", startSeconds + 30);
    auto cloud = newCloud();
    backend.answerWith(200, tokenAnswer("refreshed"));
    // The server holds its answers, so start-up stays suspended in the refresh while the test
    // turns the choice off.
    backend.holdAnswers = true;
    QCoro::Task<void> starting = cloud->initialize();
    // Waits until the refresh request has arrived, so the change below happens during start-up and
    // not before it.
    ASSERT_TRUE(backend.waitForRequests(1));

    cloud->sessionPreference().setCached(false);
    backend.holdAnswers = false;
    backend.release();
    await(starting);
    EXPECT_FALSE(cloud->client().auth().currentSession());
    // The refreshed session is not kept: start-up ends it with one logout, and nothing stays in
    // the secret store.
    EXPECT_EQ(logoutRequests(), 1);
    EXPECT_TRUE(secrets.values.empty());
}

TEST_F(CloudSessionTest, WithoutABackendProjectNeitherSecretsNorPreferencesAreTouched)
{
    // Default settings with no backend project.
    auto cloud = newCloud(SupabaseSettings{});
    await(cloud->initialize());
    EXPECT_TRUE(secrets.calls.isEmpty());
    // Not even the support folder is created.
    EXPECT_FALSE(QFile::exists(directory()));
    EXPECT_FALSE(cloud->sessionKeptInMemoryOnly());
    EXPECT_FALSE(cloud->client().auth().currentSession());
}
