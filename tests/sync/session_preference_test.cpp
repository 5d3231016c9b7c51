// The "Keep me logged in" choice, the session storage that obeys it, and the
// move of a session out of preferences.json. Secrets live in a map here.
#include "memory_secret_store.h"
#include "preferences_store.h"
#include "storage_errors.h"
#include "varn_session_local_storage.h"
#include "varn_session_preference.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <optional>
#include <string>

using namespace varn;
using namespace varn::test;

namespace {

// preferences.json as it is on disk, or none when there is no file.
std::optional<Json> preferencesFile(const QString& directory)
{
    QFile file(QDir(directory).filePath(PreferencesStore::fileName));
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    return parseJson(bytes.toStdString());
}

void writePreferencesFile(const QString& directory, const QByteArray& text)
{
    QDir().mkpath(directory);
    QFile file(QDir(directory).filePath(PreferencesStore::fileName));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

std::optional<QString> valueOf(const MemorySecretStore& secrets, const QString& key)
{
    const auto found = secrets.values.find(key);
    return found == secrets.values.end() ? std::nullopt : std::optional<QString>(found->second);
}

} // namespace

// --- The choice ----------------------------------------------------------

class SessionPreferenceTest : public ::testing::Test {
protected:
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
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(directory()).removeRecursively();
        if (c.file)
            writePreferencesFile(directory(), *c.file);
        VarnSessionPreference preference(directory());
        EXPECT_EQ(preference.cached(), std::nullopt);
        EXPECT_EQ(preference.load(), c.expected);
        EXPECT_EQ(preference.cached(), c.expected);
        // Loading writes nothing.
        EXPECT_EQ(QFile::exists(QDir(directory()).filePath(PreferencesStore::fileName)), c.file.has_value());
    }
}

TEST_F(SessionPreferenceTest, IsReadOnceAndSavedChoicesCountAtOnceAndAfterARestart)
{
    VarnSessionPreference preference(directory());
    EXPECT_TRUE(preference.load());
    // Read once per run: a change of the file behind its back is not seen.
    writePreferencesFile(directory(), R"({"other":1,"varn-keep-me-logged-in":false})");
    EXPECT_TRUE(preference.load());

    preference.save(true);
    EXPECT_EQ(preferencesFile(directory()), Json::parse(R"({"other":1,"varn-keep-me-logged-in":true})"));
    preference.save(false);
    EXPECT_FALSE(preference.load());
    EXPECT_EQ(preferencesFile(directory()), Json::parse(R"({"other":1,"varn-keep-me-logged-in":false})"));
    EXPECT_FALSE(VarnSessionPreference(directory()).load());
}

TEST_F(SessionPreferenceTest, ACachedChoiceCountsForThisRunOnly)
{
    for (const bool stored : {true, false}) {
        SCOPED_TRACE(stored ? "stored true" : "stored false");
        VarnSessionPreference(directory()).save(stored);
        const std::optional<Json> before = preferencesFile(directory());

        VarnSessionPreference preference(directory());
        preference.setCached(!stored);
        EXPECT_EQ(preference.load(), !stored);
        EXPECT_EQ(preferencesFile(directory()), before);
        EXPECT_EQ(VarnSessionPreference(directory()).load(), stored);
    }
}

TEST_F(SessionPreferenceTest, FailuresOfThePreferencesFileReachTheCaller)
{
    writePreferencesFile(directory(), "[1, 2]");
    VarnSessionPreference unreadable(directory());
    EXPECT_THROW(unreadable.load(), FormatError);
    EXPECT_EQ(unreadable.cached(), std::nullopt);

    // A file where the folder should be: nothing can be written there.
    const QString blocked = folder.filePath("blocked");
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
    const QString sessionKey = "sb-abcd-auth-token";
    const QString verifierKey = "sb-abcd-auth-token-code-verifier";
};

TEST_F(SessionLocalStorageTest, EveryOperationObeysTheChoiceExceptTheFlowVerifier)
{
    using Operation = std::function<QString(VarnSessionLocalStorage&)>;
    const auto text = [](const std::optional<QString>& value) { return value.value_or("none"); };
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
        MemorySecretStore secrets;
        if (c.storedBefore)
            secrets.values = {{sessionKey, "old-session"}, {verifierKey, "old-verifier"}};
        VarnSessionPreference preference(directory());
        preference.setCached(c.keep);
        VarnSessionLocalStorage storage(secrets, preference, sessionKey);

        EXPECT_EQ(c.operation(storage), c.result);
        EXPECT_EQ(valueOf(secrets, sessionKey), c.session);
        EXPECT_EQ(valueOf(secrets, verifierKey), c.verifier);
        EXPECT_EQ(secrets.values.size(), std::size_t(c.session.has_value() + c.verifier.has_value()));
    }
}

TEST_F(SessionLocalStorageTest, ChangingTheChoiceCountsAtTheNextOperation)
{
    MemorySecretStore secrets;
    VarnSessionPreference preference(directory());
    VarnSessionLocalStorage storage(secrets, preference, sessionKey);

    await(storage.persistSession("first"));
    EXPECT_EQ(valueOf(secrets, sessionKey), "first");
    preference.save(false);
    await(storage.persistSession("second"));
    EXPECT_EQ(valueOf(secrets, sessionKey), std::nullopt);
    preference.setCached(true);
    await(storage.persistSession("third"));
    EXPECT_EQ(valueOf(secrets, sessionKey), "third");
}

TEST_F(SessionLocalStorageTest, ASessionLeftInThePreferencesFileMovesIntoTheSecretStore)
{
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
        writePreferencesFile(directory(), c.file);
        MemorySecretStore secrets;
        VarnSessionPreference preference(directory());
        VarnSessionLocalStorage storage(secrets, preference, sessionKey);

        await(storage.initialize());
        EXPECT_EQ(valueOf(secrets, sessionKey), c.kept);
        EXPECT_EQ(preferencesFile(directory()), c.fileAfter);
        EXPECT_EQ(await(storage.accessToken()), c.kept);
    }
}

TEST_F(SessionLocalStorageTest, ASessionTheSecretStoreRefusesStillLeavesThePreferencesFile)
{
    writePreferencesFile(directory(), R"({"sb-abcd-auth-token":"legacy-session"})");
    MemorySecretStore secrets;
    secrets.refuseWrites = true;
    VarnSessionPreference preference(directory());
    VarnSessionLocalStorage storage(secrets, preference, sessionKey);

    EXPECT_THROW(await(storage.initialize()), SecretStoreError);
    EXPECT_EQ(preferencesFile(directory()), Json::object());
    EXPECT_TRUE(secrets.values.empty());
}
