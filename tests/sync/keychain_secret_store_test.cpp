// The operating system's credential store, for real. CTest runs this suite
// twice through tests/run_with_secret_service.sh, in throwaway folders: once
// against a Secret Service of its own (VARN_KEYCHAIN_TEST_MODE=secret-service)
// and once with no session bus at all (no-bus), where secrets must stay in
// memory for the run. Without the variable the suite skips: it would
// otherwise use the developer's own keyring.
#include "canned_http_server.h"
#include "sync/keychain_secret_store.h"
#include "sync/varn_cloud.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <chrono>
#include <mutex>
#include <optional>
#include <vector>

using namespace varn;
using namespace varn::test;

namespace {

enum class Mode { secretService, noBus };

std::optional<Mode> modeOfThisRun()
{
    const QString mode = qEnvironmentVariable("VARN_KEYCHAIN_TEST_MODE");
    if (mode == QLatin1String("secret-service"))
        return Mode::secretService;
    if (mode == QLatin1String("no-bus"))
        return Mode::noBus;
    return std::nullopt;
}

constexpr std::int64_t startSeconds = 1'714'564'800; // 2024-05-01 12:00 UTC

// A service name of the tests' own, so no entry of the application is hit.
const QString service = QStringLiteral("VarnTests");

// A session as the auth client writes it: a few kilobytes of JSON.
QString largeSession()
{
    QString text = QStringLiteral(R"({"access_token":")");
    for (int i = 0; i < 200; ++i)
        text += QStringLiteral("eyJhbGciOiJIUzI1NiJ9.%1.").arg(i);
    return text + QStringLiteral(R"(","refresh_token":"r-1"})");
}

// Everything the process logs while it lives, so a test can look for secrets.
class LogCapture {
public:
    LogCapture() { previous_ = qInstallMessageHandler(&LogCapture::handle); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static QStringList lines()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    static void clear()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        lines_.clear();
    }

private:
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        lines_.append(QString::fromLatin1(context.category ? context.category : "") + ": " + message);
    }

    static inline std::mutex mutex_;
    static inline QStringList lines_;
    QtMessageHandler previous_ = nullptr;
};

// Files under the user's folders of this run that hold `text` as it is.
QStringList filesHolding(const QString& text)
{
    QSet<QString> found;
    const QByteArray needle = text.toUtf8();
    for (const char* variable : {"HOME", "XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"}) {
        const QString root = qEnvironmentVariable(variable);
        if (root.isEmpty())
            continue;
        QDirIterator files(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            QFile file(files.next());
            if (file.open(QIODevice::ReadOnly) && file.readAll().contains(needle))
                found.insert(QFileInfo(file).canonicalFilePath());
        }
    }
    return found.values();
}

class KeychainSecretStoreTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!mode)
            GTEST_SKIP() << "runs under CTest only (tests/run_with_secret_service.sh), with VARN_KEYCHAIN_TEST_MODE";
        LogCapture::clear();
    }

    // Whether what is written outlives the store that wrote it.
    bool persistent() const { return mode == Mode::secretService; }
    // A key no other test uses.
    static QString key(const char* name)
    {
        return QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name()) + "/" + name;
    }

    const std::optional<Mode> mode = modeOfThisRun();
    LogCapture log;
};

} // namespace

TEST_F(KeychainSecretStoreTest, WrittenValuesRoundTripAndRemovingForgetsThem)
{
    KeychainSecretStore store(service);
    QSignalSpy switched(&store, &KeychainSecretStore::inMemoryOnlyChanged);
    const QString session = key("session");

    QElapsedTimer timer;
    timer.start();
    EXPECT_EQ(await(store.read(session)), std::nullopt);
    // No credential store must not mean waiting for a D-Bus time-out.
    EXPECT_LT(timer.elapsed(), 3'000);
    EXPECT_EQ(store.inMemoryOnly(), !persistent());
    EXPECT_EQ(switched.count(), persistent() ? 0 : 1);

    await(store.write(session, "first"));
    EXPECT_EQ(await(store.read(session)), "first");
    await(store.write(session, largeSession()));
    EXPECT_EQ(await(store.read(session)), largeSession());
    await(store.remove(session));
    EXPECT_EQ(await(store.read(session)), std::nullopt);
    // Removing what is not there is no failure.
    await(store.remove(session));
    await(store.remove(key("never written")));
    EXPECT_EQ(switched.count(), persistent() ? 0 : 1);
}

TEST_F(KeychainSecretStoreTest, ANewStoreFindsWhatTheCredentialStoreKept)
{
    const std::vector<std::pair<QString, QString>> secrets = {
        {key("plain"), "plain value"},
        {key("session"), largeSession()},
        {key("unicode"), QStringLiteral("Schlüssel ✓ 🗝️")},
    };
    {
        KeychainSecretStore first(service);
        for (const auto& [name, value] : secrets)
            await(first.write(name, value));
        for (const auto& [name, value] : secrets)
            EXPECT_EQ(await(first.read(name)), value);
    }

    // A restart: a store of its own reads what the first one left.
    KeychainSecretStore second(service);
    for (const auto& [name, value] : secrets) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(await(second.read(name)), persistent() ? std::optional<QString>(value) : std::nullopt);
    }
    EXPECT_EQ(second.inMemoryOnly(), !persistent());
    // Another service's entries are not this one's.
    KeychainSecretStore other(service + "-other");
    EXPECT_EQ(await(other.read(secrets.front().first)), std::nullopt);

    for (const auto& [name, value] : secrets)
        await(second.remove(name));
    KeychainSecretStore third(service);
    for (const auto& [name, value] : secrets)
        EXPECT_EQ(await(third.read(name)), std::nullopt);
}

TEST_F(KeychainSecretStoreTest, SecretsNeverReachTheDiskInPlainTextNorTheLog)
{
    const QString secret = QStringLiteral("secret-%1-never-on-disk").arg(int(*mode));
    KeychainSecretStore store(service);
    await(store.write(key("secret"), secret));
    await(store.write(key("secret"), secret + "-again"));
    EXPECT_EQ(await(store.read(key("secret"))), secret + "-again");

    EXPECT_EQ(filesHolding(secret), QStringList());
    const QStringList lines = LogCapture::lines();
    for (const QString& line : lines)
        EXPECT_FALSE(line.contains(secret)) << line.toStdString();
    // Without a credential store the user's sign-in is not kept, and the log
    // says why, once.
    EXPECT_EQ(lines.filter("No credential store can be reached").size(), persistent() ? 0 : 1);
    await(store.remove(key("secret")));
}

TEST_F(KeychainSecretStoreTest, TheCloudKeepsTheSessionInTheCredentialStore)
{
    CannedHttpServer backend;
    QTemporaryDir folder;
    const Clock::Source fixedClock = [] { return Instant::fromMicrosSinceEpoch(startSeconds * 1'000'000, true); };
    const SupabaseSettings settings{.url = QStringLiteral("http://127.0.0.1:%1").arg(backend.port()),
                                    .anonKey = "anon"};
    const auto newCloud = [&](const SupabaseSettings& with) {
        return std::make_unique<VarnCloud>(with, SupabaseClientOptions{.clock = fixedClock, .autoRefreshToken = false},
                                           SyncControllerOptions{.clock = fixedClock, .watchConnectivity = false},
                                           VarnCloudOptions{.preferencesDirectory = folder.path()});
    };

    // Without a backend project the credential store is not asked, so it
    // cannot be found missing either.
    auto localOnly = newCloud(SupabaseSettings{});
    await(localOnly->initialize());
    EXPECT_FALSE(localOnly->sessionKeptInMemoryOnly());

    const Json answer{{"access_token", "access-1"},   {"token_type", "bearer"},
                      {"expires_in", 3600},           {"expires_at", startSeconds + 3600},
                      {"refresh_token", "refresh-1"}, {"user", {{"id", "user-1"}}}};
    backend.answerWith(200, QByteArray::fromStdString(encodeJson(answer)));
    {
        auto cloud = newCloud(settings);
        QSignalSpy switched(cloud.get(), &VarnCloud::sessionKeptInMemoryOnlyChanged);
        await(cloud->initialize());
        EXPECT_EQ(cloud->sessionKeptInMemoryOnly(), !persistent());
        EXPECT_EQ(switched.count(), persistent() ? 0 : 1);
        await(cloud->client().auth().signInWithPassword("kept@varn.test", "password1"));
    }
    auto restarted = newCloud(settings);
    await(restarted->initialize());
    EXPECT_EQ(restarted->client().auth().currentSession().has_value(), persistent());
    await(restarted->client().auth().signOut());
}

// Locking the keyring lasts for the rest of the process, so this suite runs
// in a process of its own.
class LockedKeyringTest : public KeychainSecretStoreTest {};

// A keyring the user keeps locked refuses a write: that is the user's answer,
// not a missing store, so the write fails and nothing falls back to memory.
TEST_F(LockedKeyringTest, ARefusedWriteFailsWithoutFallingBackToMemory)
{
    if (mode != Mode::secretService)
        GTEST_SKIP() << "needs a Secret Service";
    QProcess lock;
    lock.start("dbus-send",
               {"--session", "--dest=org.freedesktop.secrets", "--print-reply", "/org/freedesktop/secrets",
                "org.freedesktop.Secret.Service.Lock", "array:objpath:/org/freedesktop/secrets/collection/login"});
    ASSERT_TRUE(lock.waitForFinished(10'000));
    ASSERT_EQ(lock.exitCode(), 0) << lock.readAllStandardError().toStdString();

    KeychainSecretStore store(service);
    const QString secret = QStringLiteral("refused-secret");
    try {
        await(store.write(key("locked"), secret));
        ADD_FAILURE() << "a locked keyring took the secret";
    } catch (const SecretStoreError& error) {
        EXPECT_EQ(error.reason(), SecretStoreError::Reason::accessDenied);
        const QString message = QString::fromUtf8(error.what());
        EXPECT_TRUE(message.contains(key("locked"))) << error.what();
        EXPECT_FALSE(message.contains(secret)) << error.what();
    }
    EXPECT_FALSE(store.inMemoryOnly());
    EXPECT_EQ(await(store.read(key("locked"))), std::nullopt);
}
