// The backend client where no backend answers: settings, "not configured",
// PKCE, and failures to reach the service. Loopback only.
#include "counting_network.h"
#include "sync/backend_errors.h"
#include "sync/pkce.h"
#include "sync/supabase_client.h"
#include "sync/supabase_sync_backend.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QRegularExpression>
#include <QTcpServer>
#include <QTcpSocket>

#include <functional>
#include <vector>

using namespace varn;
using varn::test::await;

namespace {

// Awaits a task and drops its value, so every operation fits the one Task<void> signature.
template <typename T> QCoro::Task<void> discard(QCoro::Task<T> task) { co_await task; }

using Operation = std::function<QCoro::Task<void>(SupabaseClient&)>;

// Every operation of the client, each with throwaway arguments.
std::vector<std::pair<const char*, Operation>> everyOperation()
{
    return {
        {"sign up", [](SupabaseClient& c) { return discard(c.auth().signUp("a@b.test", "password1")); }},
        {"sign in", [](SupabaseClient& c) { return discard(c.auth().signInWithPassword("a@b.test", "password1")); }},
        {"verify",
         [](SupabaseClient& c) { return discard(c.auth().verifyOtp(EmailOtpType::signup, "a@b.test", "123456")); }},
        {"resend", [](SupabaseClient& c) { return c.auth().resend(EmailOtpType::signup, "a@b.test"); }},
        {"recover",
         [](SupabaseClient& c) { return c.auth().resetPasswordForEmail("a@b.test", "https://varn.test/r"); }},
        {"exchange", [](SupabaseClient& c) { return discard(c.auth().exchangeCodeForSession("code")); }},
        {"user", [](SupabaseClient& c) { return discard(c.auth().getUser()); }},
        {"refresh", [](SupabaseClient& c) { return discard(c.auth().refreshSession()); }},
        {"sign out", [](SupabaseClient& c) { return c.auth().signOut(); }},
        {"select",
         [](SupabaseClient& c) {
             return discard(c.rest().select("varn_entities", {{"select", "*"}}));
         }},
        {"rpc", [](SupabaseClient& c) { return discard(c.rest().rpc("varn_upsert_entity", Json::object())); }},
        {"upload", [](SupabaseClient& c) { return c.storage().upload("varn-attachments", "u/a/f.jpg", "x", {}); }},
        {"download", [](SupabaseClient& c) { return discard(c.storage().download("varn-attachments", "u/a/f.jpg")); }},
        {"invoke", [](SupabaseClient& c) { return discard(c.functions().invoke("delete-account")); }},
        {"pull", [](SupabaseClient& c) { return discard(SupabaseSyncBackend(c.rest()).pull(0)); }},
        {"push",
         [](SupabaseClient& c) {
             return discard(SupabaseSyncBackend(c.rest()).push({.entityType = "brain_node", .entityId = "b"}, "d"));
         }},
    };
}

TEST(SupabaseSettingsTest, EnvironmentOverridesOnlyWhatItSets)
{
    // The built-in settings. Each variable below replaces only its own field.
    const SupabaseSettings built{
        .url = "https://built.supabase.co", .anonKey = "built-key", .passwordResetRedirect = ""};
    const struct {
        std::vector<std::pair<QString, QString>> environment;
        SupabaseSettings expected;
    } cases[] = {
        {{}, built},
        {{{"VARN_SUPABASE_URL", "http://127.0.0.1:5000"}},
         {.url = "http://127.0.0.1:5000", .anonKey = "built-key", .passwordResetRedirect = ""}},
        {{{"VARN_SUPABASE_ANON_KEY", "dev-key"}, {"VARN_PASSWORD_RESET_REDIRECT", "https://varn.test/reset"}},
         {.url = "https://built.supabase.co",
          .anonKey = "dev-key",
          .passwordResetRedirect = "https://varn.test/reset"}},
        // Set but empty (or blank) is no override.
        {{{"VARN_SUPABASE_URL", ""}, {"VARN_SUPABASE_ANON_KEY", "  "}}, built},
    };
    for (const auto& c : cases) {
        QProcessEnvironment environment;
        for (const auto& [name, value] : c.environment)
            environment.insert(name, value);
        // toStringList gives NAME=VALUE pairs, so a failing case shows which variables it set.
        SCOPED_TRACE(environment.toStringList().join(' ').toStdString());
        const SupabaseSettings resolved = SupabaseSettings::resolve(built, environment);
        EXPECT_EQ(resolved.url, c.expected.url);
        EXPECT_EQ(resolved.anonKey, c.expected.anonKey);
        EXPECT_EQ(resolved.passwordResetRedirect, c.expected.passwordResetRedirect);
    }
}

TEST(SupabaseSettingsTest, ConfiguredNeedsAnHttpUrlWithAHostAndAKey)
{
    // A missing URL is reported even when the key is also missing. A URL with a scheme but no host
    // counts as not http(s).
    const struct {
        const char* url;
        const char* key;
        const char* reasonPart; // none: configured
    } cases[] = {
        {"", "", "no backend project URL"},
        {"", "key", "no backend project URL"},
        {"ftp://abcd.supabase.co", "key", "not an http(s) address"},
        {"https://", "key", "not an http(s) address"},
        {"https://abcd.supabase.co", "", "no public client key"},
        {"https://abcd.supabase.co", "key", nullptr},
        {"http://127.0.0.1:54321", "key", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.url) + " / " + c.key);
        const SupabaseSettings settings{.url = c.url, .anonKey = c.key};
        const std::optional<QString> reason = settings.notConfiguredReason();
        if (!c.reasonPart) {
            EXPECT_TRUE(settings.isConfigured()) << reason->toStdString();
            continue;
        }
        // ASSERT stops the case here, so the contains check never reads an empty optional.
        ASSERT_TRUE(reason);
        EXPECT_TRUE(reason->contains(QLatin1String(c.reasonPart))) << reason->toStdString();
    }
}

TEST(SupabaseSettingsTest, SessionKeyNamesTheFirstLabelOfTheHost)
{
    // The key is "sb-", then the host's first dot label, then "-auth-token". A trailing slash or a
    // port does not change it; for example, proj.eu.example.org gives proj.
    const std::pair<const char*, const char*> cases[] = {
        {"https://abcdefgh.supabase.co", "sb-abcdefgh-auth-token"},
        {"https://proj.eu.example.org/", "sb-proj-auth-token"},
        {"http://localhost:54321", "sb-localhost-auth-token"},
    };
    for (const auto& [url, key] : cases)
        EXPECT_EQ(SupabaseSettings{.url = url}.sessionStorageKey(), key) << url;
}

TEST(SupabaseClientOfflineTest, NotConfiguredFailsEveryOperationWithoutSendingAnything)
{
    // Three unconfigured settings: nothing set, a URL without a key, and a key with a URL that
    // lacks a scheme.
    for (const SupabaseSettings& settings : {SupabaseSettings{}, SupabaseSettings{.url = "https://abcd.supabase.co"},
                                             SupabaseSettings{.url = "abcd.supabase.co", .anonKey = "key"}}) {
        // A new counting network for each settings value, so the check below covers that value
        // alone.
        test::CountingNetwork network;
        SupabaseClient client(settings, {.autoRefreshToken = false, .network = &network});
        EXPECT_FALSE(client.isConfigured());
        for (const auto& [name, operation] : everyOperation()) {
            SCOPED_TRACE(std::string(name) + " with URL '" + settings.url.toStdString() + "'");
            try {
                // Each operation must throw SyncNotConfiguredError; any other exception escapes
                // the catch and fails the test.
                await(operation(client));
                ADD_FAILURE() << "succeeded";
            } catch (const SyncNotConfiguredError& error) {
                EXPECT_TRUE(QString::fromUtf8(error.what()).startsWith("Sync is not configured: ")) << error.what();
                EXPECT_STREQ(error.kind(), "SyncNotConfiguredError");
            }
        }
        // Not one request was created, so the configuration check comes before the network manager
        // is used.
        EXPECT_EQ(network.started, 0);
    }
}

TEST(PkceTest, ChallengeIsTheUnpaddedBase64UrlOfTheVerifiersSha256)
{
    // The example of RFC 7636, appendix B.
    EXPECT_EQ(Pkce::challengeOf("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
              "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(PkceTest, VerifiersAreLongUnreservedAndFresh)
{
    const QByteArray first = Pkce::newVerifier();
    const QByteArray second = Pkce::newVerifier();
    // Between 43 and 128 characters, all letters, digits, '.', '_', '~' or '-'.
    const QRegularExpression allowed(QStringLiteral("^[A-Za-z0-9._~-]{43,128}$"));
    EXPECT_TRUE(allowed.match(QString::fromLatin1(first)).hasMatch()) << first.toStdString();
    EXPECT_TRUE(allowed.match(QString::fromLatin1(second)).hasMatch()) << second.toStdString();
    // Two calls in a row give different verifiers.
    EXPECT_NE(first, second);
}

// A loopback port that nobody listens on.
quint16 closedPort()
{
    // Binds a free port and closes it at once, so connecting there is refused.
    QTcpServer probe;
    EXPECT_TRUE(probe.listen(QHostAddress::LocalHost));
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

SupabaseSettings settingsFor(quint16 port)
{
    return {.url = QStringLiteral("http://127.0.0.1:%1").arg(port), .anonKey = "anon"};
}

TEST(SupabaseClientOfflineTest, UnreachableServiceIsANetworkError)
{
    SupabaseClient client(settingsFor(closedPort()), {.autoRefreshToken = false});
    for (const auto& [name, operation] : everyOperation()) {
        // These send nothing without a session or a waiting PKCE flow.
        if (std::string(name) == "user" || std::string(name) == "refresh" || std::string(name) == "exchange"
            || std::string(name) == "sign out")
            continue;
        SCOPED_TRACE(name);
        try {
            await(operation(client));
            ADD_FAILURE() << "succeeded";
        } catch (const NetworkError& error) {
            // A refused connection fails at once, so timedOut stays false.
            EXPECT_FALSE(error.timedOut());
            // Account operations also show as Auth failures, with a message
            // that says what happened and no status.
            if (const auto* auth = dynamic_cast<const AuthError*>(&error)) {
                EXPECT_EQ(auth->status(), std::nullopt);
                EXPECT_STREQ(error.kind(), "AuthNetworkError");
            } else {
                EXPECT_STREQ(error.kind(), "NetworkError");
            }
        }
    }
}

TEST(SupabaseClientOfflineTest, ServiceThatNeverAnswersTimesOut)
{
    QTcpServer silent; // accepts connections and says nothing
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    // Accepted sockets are kept so the connections stay open and unanswered.
    std::vector<QTcpSocket*> held;
    QObject::connect(&silent, &QTcpServer::newConnection, [&] { held.push_back(silent.nextPendingConnection()); });

    // The 300 ms timeout keeps the test short, and both requests below wait past it.
    SupabaseClient client(settingsFor(silent.serverPort()),
                          {.autoRefreshToken = false, .timeout = std::chrono::milliseconds(300)});
    try {
        await(client.rest().select("varn_entities", {{"select", "*"}}));
        ADD_FAILURE() << "answered";
    } catch (const NetworkError& error) {
        EXPECT_TRUE(error.timedOut());
        // A REST timeout is a plain NetworkError, not an AuthError.
        EXPECT_EQ(dynamic_cast<const AuthError*>(&error), nullptr);
    }
    try {
        await(client.auth().signInWithPassword("a@b.test", "password1"));
        ADD_FAILURE() << "answered";
    } catch (const AuthNetworkError& error) {
        EXPECT_TRUE(error.timedOut());
        // The auth timeout's message says the service did not answer in time.
        EXPECT_TRUE(error.message().contains("in time"));
    }
    // The client did connect, so the timeouts came from silence and not from a failed connection.
    EXPECT_FALSE(held.empty());
}

} // namespace
