// The backend client's parts destroyed while their coroutines wait (for the
// session storage, a token refresh or the token for a request), and what a
// failed timed refresh leaves in the log.
// Loopback only: a canned HTTP answer stands in for the service.
#include "canned_http_server.h"
#include "held_session_storage.h"
#include "sync/backend_errors.h"
#include "sync/supabase_auth.h"
#include "sync/supabase_functions.h"
#include "sync/supabase_http.h"
#include "sync/supabase_rest.h"
#include "sync/supabase_storage.h"

#include "../unit/await_task.h"
#include "../unit/test_printers.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTimer>

#include <sanitizer/asan_interface.h>

#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>

using namespace varn;
using namespace varn::test;

namespace {

constexpr std::int64_t startSeconds = 1'714'564'800; // 2024-05-01 12:00 UTC
constexpr std::int64_t expiresAt = startSeconds + 3600;

// Room for one object that the test destroys while coroutines of it wait.
// Its bytes are then scribbled over (and poisoned under AddressSanitizer), so
// a coroutine that touches it afterwards fails loudly rather than by chance.
template <typename T> class Doomed {
public:
    // The object is built with placement new inside bytes_, so its memory stays owned by the
    // Doomed after destroy(). A coroutine that reaches it later reads scribbled, poisoned bytes
    // there, not a heap block that may have been reused.
    template <typename... Args> explicit Doomed(Args&&... args) : object_(new (bytes_) T(std::forward<Args>(args)...))
    {
    }
    ~Doomed()
    {
        // The region must be unpoisoned before this storage goes away, or later code that reuses
        // the same memory would be reported by AddressSanitizer.
        ASAN_UNPOISON_MEMORY_REGION(bytes_, sizeof bytes_);
        // object_ is null after destroy(), so T's destructor runs here only for an object the test
        // never destroyed, and never twice.
        if (object_)
            object_->~T();
    }
    Doomed(const Doomed&) = delete;
    Doomed& operator=(const Doomed&) = delete;

    // Both return null, or a reference through null, once destroy() ran, so tests use them only
    // before destroying.
    T* operator->() const { return object_; }
    T& operator*() const { return *object_; }

    // Ends the object's life while coroutines may still point into it. It dereferences object_
    // unchecked, so it may be called at most once per Doomed.
    void destroy()
    {
        object_->~T();
        object_ = nullptr;
        // The fixed fill makes fields read after destruction hold garbage even in builds without
        // AddressSanitizer, where the poison macro expands to nothing.
        std::memset(bytes_, 0xa5, sizeof bytes_);
        ASAN_POISON_MEMORY_REGION(bytes_, sizeof bytes_);
    }

private:
    // Sized and aligned for exactly one T. Copying is deleted, so the in-place object never moves
    // away from the addresses its coroutines hold.
    alignas(T) unsigned char bytes_[sizeof(T)];
    T* object_;
};

// A task the test lets run while it does other things, and then asks whether
// it ended (running the event loop for up to five seconds) and how.
template <typename T> class Watched {
public:
    // task_, out_ and loop_ are declared before collecting_, so they exist when collect receives
    // their addresses. They are also destroyed after it. ended() and error() later read what ends
    // up in out_.
    explicit Watched(QCoro::Task<T> task) : task_(std::move(task)), collecting_(collect(&task_, &out_, &loop_)) {}
    Watched(const Watched&) = delete;
    Watched& operator=(const Watched&) = delete;

    bool ended()
    {
        // A finished task returns at once without running the loop. Otherwise the loop runs until
        // something quits it or the five-second timer fires, so a hung coroutine fails the test
        // instead of blocking it.
        if (!out_.finished) {
            QTimer::singleShot(5'000, &loop_, &QEventLoop::quit);
            loop_.exec();
        }
        return out_.finished;
    }
    const std::exception_ptr& error() const { return out_.error; }

private:
    QCoro::Task<T> task_;
    Awaited<T> out_;
    QEventLoop loop_;
    QCoro::Task<void> collecting_;
};

// Turns a task with a result into Task<void>. The value is dropped, but an exception of the
// awaited task still reaches the awaiter, so operations of any result type fit one std::function
// signature.
template <typename T> QCoro::Task<void> discard(QCoro::Task<T> task) { co_await task; }

// Runs the event loop until `done()` holds (or five seconds passed).
bool waitUntil(const std::function<bool()>& done)
{
    // Each pass blocks at most 50 ms before done() is checked again. The final call reports the
    // real state even when the deadline ended the loop.
    const QDeadlineTimer deadline(5'000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    return done();
}

// Waits until the next request of `network` finished and the code waiting for
// it ran.
bool waitForAnswer(QNetworkAccessManager& network)
{
    bool finished = false;
    QEventLoop loop;
    // Queued and tied to `loop`: the quit runs in a later pass of the event loop, not inside the
    // emission of finished. Handlers run by that emission therefore get to finish first, and the
    // connection goes away with `loop`.
    QObject::connect(
        &network, &QNetworkAccessManager::finished, &loop,
        [&] {
            finished = true;
            loop.quit();
        },
        Qt::QueuedConnection);
    QTimer::singleShot(5'000, &loop, &QEventLoop::quit);
    loop.exec();
    return finished;
}

// Builds a token endpoint body. With the defaults, tokenAnswer("a", "r") describes a session with
// a 3600-second lifetime ending at expiresAt, one hour after startSeconds.
QByteArray tokenAnswer(const char* accessToken, const char* refreshToken, std::int64_t expiry = expiresAt,
                       std::int64_t lifetime = 3600)
{
    const Json answer{{"access_token", accessToken}, {"token_type", "bearer"},        {"expires_in", lifetime},
                      {"expires_at", expiry},        {"refresh_token", refreshToken}, {"user", {{"id", "user-1"}}}};
    return QByteArray::fromStdString(encodeJson(answer));
}

// The stored session text is the same JSON as a token answer, so the storage and the service hold
// identical fields.
QString storedSession(const char* accessToken, const char* refreshToken)
{
    return QString::fromUtf8(tokenAnswer(accessToken, refreshToken));
}

// Fails the test unless `error` is the failure of a client destroyed meanwhile.
void expectClientClosed(const std::exception_ptr& error)
{
    // An ASSERT in a void helper returns only from this helper, so the calling test goes on after
    // the failure is recorded.
    ASSERT_TRUE(error) << "the caller was answered as if the client still lived";
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError& closed) {
        // Only a NetworkError whose message starts with this text passes. Other std::exception
        // types are recorded as failures.
        EXPECT_TRUE(QString::fromUtf8(closed.what()).startsWith("The backend client closed")) << closed.what();
    } catch (const std::exception& other) {
        ADD_FAILURE() << other.what();
    }
}

class AuthLifetimeTest : public ::testing::Test {
protected:
    CannedHttpServer backend;
    QNetworkAccessManager network;
    SupabaseHttp http{{.url = QStringLiteral("http://127.0.0.1:%1").arg(backend.port()), .anonKey = "anon"},
                      &network,
                      std::chrono::seconds(5)};
    // Shared with every clock() lambda, so tests move time by assigning *now and each read sees
    // the new value.
    std::shared_ptr<std::int64_t> now = std::make_shared<std::int64_t>(startSeconds);

    Clock::Source clock() const
    {
        // The lambda holds its own copy of the shared_ptr and reads *now on every call, scaling
        // seconds to microseconds; startSeconds becomes 1'714'564'800'000'000.
        return [now = now] { return Instant::fromMicrosSinceEpoch(*now * 1'000'000, true); };
    }

    // Starts `operation` on a service of its own while its token must first
    // be refreshed, destroys the service meanwhile and expects the operation
    // to fail with the client closed once the token came.
    template <typename Service>
    void destroyWhileWaitingForTheToken(std::function<QCoro::Task<void>(Service&)> operation)
    {
        *now = startSeconds;
        HeldSessionStorage storage;
        storage.session = storedSession("access-1", "refresh-1");
        SupabaseAuth auth(http, &storage, clock(), false);
        Watched<void> restore(auth.initialize());
        ASSERT_TRUE(restore.ended());
        // The answer extends the expiry by an hour. Holding answers keeps it back until release(),
        // so the refresh, and the operation waiting on it, stay suspended.
        backend.answerWith(200, tokenAnswer("access-2", "refresh-2", expiresAt + 3600));
        backend.holdAnswers = true;
        // Counting requests before the operation lets waitUntil detect the refresh it triggers,
        // ignoring the earlier restore.
        const int requestsBefore = backend.requests().size();
        *now = expiresAt - 30;

        // With the clock 30 seconds before expiry, the operation has to wait for a refresh before
        // its own request. http and auth outlive the service.
        Doomed<Service> service(http, auth);
        Watched<void> running(operation(*service));
        ASSERT_TRUE(waitUntil([&] { return backend.requests().size() > requestsBefore; }));
        // Destroyed only once the refresh request reached the server, so the operation is
        // suspended on its token, not yet on its own request.
        service.destroy();
        // The released answer resumes the refresh. The operation must then fail as closed without
        // touching the scribbled service.
        backend.release();

        ASSERT_TRUE(running.ended());
        expectClientClosed(running.error());
        // auth survives the service, so the refresh still completes and keeps the new token.
        EXPECT_EQ(auth.currentSession()->accessToken, "access-2");
    }
};

TEST_F(AuthLifetimeTest, DestroyedWhileWaitingForItsStorageEndsWithoutTouchingIt)
{
    using Operation = std::function<QCoro::Task<void>(SupabaseAuth&)>;
    const Operation start = [](SupabaseAuth& auth) { return auth.initialize(); };
    const Operation signIn = [](SupabaseAuth& auth) { return discard(auth.signInWithPassword("a@b.test", "pw")); };
    const Operation signOut = [](SupabaseAuth& auth) { return auth.signOut(); };
    const Operation resetPassword = [](SupabaseAuth& auth) {
        return auth.resetPasswordForEmail("a@b.test", "https://varn.test/reset");
    };
    // holdAt names the storage call at which HeldSessionStorage pauses. unfinished says whether
    // the caller must hear the closed error; the other cases must end without an error.
    const struct {
        const char* what;
        std::optional<QString> stored;
        bool signedInFirst;
        const char* holdAt; // none: the service's answer is held instead
        Operation operation;
        bool unfinished; // so its caller hears that the client closed
    } cases[] = {
        {"start, opening the storage", storedSession("access-1", "refresh-1"), false, "initialize", start, false},
        {"start, asking for a session", storedSession("access-1", "refresh-1"), false, "hasAccessToken", start, false},
        {"start, reading the session", storedSession("access-1", "refresh-1"), false, "accessToken", start, false},
        {"start, removing unreadable text", QString("not json"), false, "removePersistedSession", start, false},
        {"sign-in, storing the session", std::nullopt, false, "persistSession", signIn, true},
        {"sign-out, telling the service", storedSession("access-1", "refresh-1"), true, nullptr, signOut, true},
        // The session is gone from the storage by the time the sign-out goes on.
        {"sign-out, removing the session", storedSession("access-1", "refresh-1"), true, "removePersistedSession",
         signOut, false},
        {"password reset, keeping the verifier", std::nullopt, false, "persistCodeVerifier", resetPassword, true},
    };
    // The answer to every request: a session (the sign-out ignores it).
    backend.answerWith(200, tokenAnswer("access-2", "refresh-2"));
    // Each case builds its own storage and Doomed auth, so a destroyed client never carries into
    // the next case. backend, http and network are shared.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        HeldSessionStorage storage;
        storage.session = c.stored;
        Doomed<SupabaseAuth> auth(http, &storage, clock(), false);
        if (c.signedInFirst) {
            Watched<void> restore(auth->initialize());
            ASSERT_TRUE(restore.ended());
            ASSERT_TRUE(auth->currentSession());
        }
        // A null holdAt becomes a null QString here. holdAnswers is set only when no storage call
        // is named, so each case pauses in exactly one place.
        storage.holdAt = QString::fromLatin1(c.holdAt);
        backend.holdAnswers = !c.holdAt;
        const int requestsBefore = backend.requests().size();

        Watched<void> operation(c.operation(*auth));
        // Waits until the chosen pause is reached, either the storage holding or a new request at
        // the server, so destroy() strikes mid-suspension.
        ASSERT_TRUE(
            waitUntil([&] { return c.holdAt ? storage.holding() : backend.requests().size() > requestsBefore; }));
        auth.destroy();
        // Both are released after the destroy; only the one set above is holding.
        storage.release();
        backend.release();

        ASSERT_TRUE(operation.ended());
        if (c.unfinished)
            expectClientClosed(operation.error());
        else
            EXPECT_FALSE(operation.error());
    }
}

TEST_F(AuthLifetimeTest, DestroyedDuringATimedRefreshEndsItAndItsWaiters)
{
    const struct {
        const char* what;
        bool onTheNetwork; // else while storing the new session
    } cases[] = {{"waiting for the service", true}, {"storing the new session", false}};
    backend.answerWith(200, tokenAnswer("access-2", "refresh-2", expiresAt + 3600));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *now = startSeconds;
        HeldSessionStorage storage;
        storage.session = storedSession("access-1", "refresh-1");
        Doomed<SupabaseAuth> auth(http, &storage, clock(), true);
        Watched<void> restore(auth->initialize());
        ASSERT_TRUE(restore.ended());

        // One case pauses the server's answer, the other pauses persistSession, so the refresh is
        // caught either before or after the new session arrived.
        backend.holdAnswers = c.onTheNetwork;
        storage.holdAt = c.onTheNetwork ? QString() : QStringLiteral("persistSession");
        const int requestsBefore = backend.requests().size();
        *now = expiresAt - 30;
        auth->startAutoRefresh(); // due now
        ASSERT_TRUE(
            waitUntil([&] { return c.onTheNetwork ? backend.requests().size() > requestsBefore : storage.holding(); }));
        // A request needs the refresh in flight and waits for it.
        Watched<QString> waiter(auth->bearerToken());
        // Both the timed refresh and the waiter are suspended when auth goes. The waiter must get
        // the closed error rather than a token.
        auth.destroy();
        if (c.onTheNetwork) {
            backend.release();
            // The test waits until the held reply has been handled, so the refresh coroutine has
            // resumed against the destroyed auth before the waiter is checked.
            ASSERT_TRUE(waitForAnswer(network));
        } else {
            storage.release();
        }

        ASSERT_TRUE(waiter.ended());
        expectClientClosed(waiter.error());
    }
}

TEST_F(AuthLifetimeTest, ServiceDestroyedWhileWaitingForItsTokenEndsWithoutTouchingIt)
{
    {
        SCOPED_TRACE("select");
        // Five operations on three service types go through the same helper, each under its own
        // trace name.
        destroyWhileWaitingForTheToken<SupabaseRest>([](SupabaseRest& rest) {
            return discard(rest.select("varn_entities", {{"select", "*"}}));
        });
    }
    {
        SCOPED_TRACE("rpc");
        destroyWhileWaitingForTheToken<SupabaseRest>(
            [](SupabaseRest& rest) { return discard(rest.rpc("varn_upsert_entity", Json::object())); });
    }
    {
        SCOPED_TRACE("upload");
        destroyWhileWaitingForTheToken<SupabaseStorage>(
            [](SupabaseStorage& storage) { return storage.upload("varn-attachments", "u/a/f.jpg", "x", {}); });
    }
    {
        SCOPED_TRACE("download");
        destroyWhileWaitingForTheToken<SupabaseStorage>(
            [](SupabaseStorage& storage) { return discard(storage.download("varn-attachments", "u/a/f.jpg")); });
    }
    {
        SCOPED_TRACE("invoke");
        destroyWhileWaitingForTheToken<SupabaseFunctions>(
            [](SupabaseFunctions& functions) { return discard(functions.invoke("delete-account")); });
    }
}

// Collects what is logged while it lives.
class LogCapture {
public:
    struct Entry {
        QString category;
        QtMsgType type;
        QString message;
    };

    // Clears the static list so each capture starts empty. qInstallMessageHandler takes a plain
    // function pointer, so the lambda cannot capture and writes to a static vector instead of a
    // member.
    LogCapture()
    {
        entries().clear();
        previous_ =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& message) {
                entries().push_back({QString::fromLatin1(context.category), type, message});
            });
    }
    // Puts back the handler that was active before. Entries stay in the static list until the next
    // capture clears it.
    ~LogCapture() { qInstallMessageHandler(previous_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    static std::vector<Entry>& entries()
    {
        static std::vector<Entry> captured;
        return captured;
    }

private:
    QtMessageHandler previous_;
};

TEST_F(AuthLifetimeTest, TimedRefreshFailureThatIsNotRetriedIsLoggedWithoutSecrets)
{
    // Every token of both sessions counts as secret, and so does the storage failure text below.
    // No captured message of any category may contain one.
    const char* const secrets[] = {"secret-access-1", "secret-refresh-1", "secret-access-2", "secret-refresh-2"};
    const QByteArray refusal =
        R"({"code":400,"error_code":"refresh_token_already_used","msg":"Invalid Refresh Token: secret-refresh-1"})";
    const struct {
        const char* what;
        int status;
        QByteArray answer;
        const char* failAt; // in the storage
        std::size_t warnings;
        std::vector<const char*> logged; // parts of the warnings
        const char* accessTokenAfter;    // none: signed out
    } cases[] = {
        {"refused",
         400,
         refusal,
         "",
         1,
         {"timed token refresh failed", "AuthError", "HTTP 400", "code refresh_token_already_used"},
         nullptr},
        {"refused, and the storage keeps the session",
         400,
         refusal,
         "removePersistedSession",
         2,
         {"timed token refresh failed", "HTTP 400", "Removing a refused session", "runtime_error"},
         nullptr},
        {"answer without a session",
         200,
         R"({"access_token":"secret-access-2","user":{"id":"user-1"}})",
         "",
         1,
         {"timed token refresh failed", "FormatError"},
         "secret-access-1"},
        {"new session not stored",
         200,
         tokenAnswer("secret-access-2", "secret-refresh-2", expiresAt + 3600),
         "persistSession",
         1,
         {"timed token refresh failed", "runtime_error"},
         "secret-access-2"},
        {"service unavailable (retried)",
         503,
         R"({"msg":"secret-refresh-1 rejected for now"})",
         "",
         0,
         {},
         "secret-access-1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        *now = startSeconds;
        HeldSessionStorage storage;
        storage.session = storedSession("secret-access-1", "secret-refresh-1");
        // The failure text itself carries tokens, so the check also catches an exception message
        // copied into a log.
        storage.failure = "cannot write secret-access-2 secret-refresh-2";
        SupabaseAuth auth(http, &storage, clock(), true);
        Watched<void> restore(auth.initialize());
        ASSERT_TRUE(restore.ended());
        backend.answerWith(c.status, c.answer);
        // failAt names the storage call that fails with the text above.
        storage.failAt = QString::fromLatin1(c.failAt);

        // The capture starts after initialize, so only messages from the timed refresh are
        // examined.
        const LogCapture log;
        *now = expiresAt - 30;
        auth.startAutoRefresh(); // due now
        // Waits until the refresh reply has been handled, by which point its warnings are logged.
        ASSERT_TRUE(waitForAnswer(network));

        QStringList warnings;
        for (const LogCapture::Entry& entry : LogCapture::entries()) {
            for (const char* secret : secrets)
                EXPECT_FALSE(entry.message.contains(QLatin1String(secret))) << entry.message.toStdString();
            // The secret check covers every entry, but only warnings in the varn.sync.auth
            // category count toward c.warnings. A refused refresh whose session removal also fails
            // gives two: the refresh failure and the removal.
            if (entry.category == QLatin1String("varn.sync.auth") && entry.type == QtWarningMsg)
                warnings.append(entry.message);
        }
        EXPECT_EQ(std::size_t(warnings.size()), c.warnings) << warnings.join('\n').toStdString();
        for (const char* part : c.logged)
            EXPECT_TRUE(warnings.join('\n').contains(QLatin1String(part))) << part;
        // A refused refresh token signs the client out. An answer without a session keeps the old
        // one, and an unstored session is kept in memory. The retried 503 logs no warning and
        // keeps the old session.
        if (c.accessTokenAfter) {
            ASSERT_TRUE(auth.currentSession());
            EXPECT_EQ(auth.currentSession()->accessToken, c.accessTokenAfter);
        } else {
            EXPECT_FALSE(auth.currentSession());
        }
        // No refresh is left unsettled: the next one ends (well or not)
        // instead of waiting for it for good.
        Watched<AuthSession> next(auth.refreshSession());
        // ended() bounds the wait to five seconds, so a refresh left pending would fail here
        // instead of hanging the test.
        EXPECT_TRUE(next.ended());
    }
}

TEST_F(AuthLifetimeTest, TimedRefreshStaysOnScheduleWhenItsNewSessionCouldNotBeStored)
{
    HeldSessionStorage storage;
    storage.session = storedSession("access-1", "refresh-1");
    SupabaseAuth auth(http, &storage, clock(), true);
    Watched<void> restore(auth.initialize());
    ASSERT_TRUE(restore.ended());
    // The new session lives two seconds, so it is due again after one.
    const std::int64_t refreshAt = expiresAt - 30;
    // The canned answer is the same for every request, so the second refresh returns this session
    // too.
    backend.answerWith(200, tokenAnswer("access-2", "refresh-2", refreshAt + 2, 2));
    // Writing the first new session fails, so the refresh succeeds in memory only.
    storage.failAt = QStringLiteral("persistSession");

    const LogCapture log;
    *now = refreshAt;
    auth.startAutoRefresh(); // due now
    ASSERT_TRUE(waitForAnswer(network));
    // Only one request so far: the storage failure did not cause an immediate retry.
    ASSERT_EQ(backend.requests().size(), 1);
    EXPECT_EQ(auth.currentSession()->accessToken, "access-2");
    // auth already uses access-2, while the storage still has the first session because persisting
    // failed.
    EXPECT_EQ(storage.session, storedSession("access-1", "refresh-1"));

    // A second request arrives only if the timer was scheduled from the new session despite the
    // failed write.
    ASSERT_TRUE(backend.waitForRequests(2)) << "the timer stopped with the failure";
    ASSERT_TRUE(waitForAnswer(network));
    // After the second refresh, the storage holds the canned session text.
    EXPECT_EQ(storage.session, QString::fromUtf8(tokenAnswer("access-2", "refresh-2", refreshAt + 2, 2)));
}

} // namespace
