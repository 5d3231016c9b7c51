#include "sync/varn_sync_controller.h"

#include "data/database/storage_errors.h"
#include "data/files/preferences_store.h"
#include "data/repositories/sqlite_kelp_store.h"
#include "sync/attachment_sync_service.h"
#include "sync/backend_errors.h"
#include "sync/check_in_join.h"
#include "sync/device_identity_store.h"
#include "sync/supabase_client.h"
#include "sync/supabase_sync_backend.h"
#include "sync/sync_engine.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QNetworkInformation>

#include <exception>

namespace varn {
namespace {

Q_LOGGING_CATEGORY(syncLog, "varn.sync")

class TimerDebounce final : public SyncDebounce {
public:
    TimerDebounce() { timer_.setSingleShot(true); }

    void start(std::chrono::milliseconds delay, std::function<void()> shot) override
    {
        timer_.disconnect();
        QObject::connect(&timer_, &QTimer::timeout, &timer_, std::move(shot));
        timer_.start(delay);
    }
    void cancel() override { timer_.stop(); }

private:
    QTimer timer_;
};

// An expired or revoked session: the user has to sign in again, unlike a
// network or server failure, which the next run may get past on its own. An
// Auth service that is down (5xx) or rate-limits a token refresh (429) is of
// the second kind: the session stays and the next run tries again.
bool isAuthenticationFailure(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const NetworkError&) {
        return false;
    } catch (const AuthError& e) {
        const std::optional<int> status = e.status();
        return !status || (*status != 429 && *status < 500);
    } catch (const HttpServiceError& e) {
        return e.status() == 401;
    } catch (...) {
        return false;
    }
}

// The root state may be gone when a reload is due; the callback checks.
void startReload(const RootSyncController::ReloadCallback& reload)
{
    if (reload)
        reload();
}

} // namespace

VarnSyncController::VarnSyncController(SupabaseClient& client, Options options, QObject* parent)
    : QObject(parent), client_(client), options_(std::move(options))
{
    if (!options_.debounce)
        options_.debounce = std::make_unique<TimerDebounce>();
}

VarnSyncController::~VarnSyncController()
{
    // Callers waiting for a follow-up wake and end.
    if (running_)
        emit idle();
}

QString VarnSyncController::statusText(VarnSyncStatus status, int photosNotMirrored)
{
    switch (status) {
    case VarnSyncStatus::localOnly:
        return QStringLiteral("Local-only — changes saved on this device");
    case VarnSyncStatus::syncing:
        return QStringLiteral("Syncing…");
    case VarnSyncStatus::synced:
        return QStringLiteral("✓ Synced");
    case VarnSyncStatus::offline:
        return QStringLiteral("Offline — changes saved locally");
    case VarnSyncStatus::needsAttention:
        break;
    }
    if (photosNotMirrored == 1)
        return QStringLiteral("Needs attention — 1 photo could not be sent or fetched");
    if (photosNotMirrored > 1)
        return QStringLiteral("Needs attention — %1 photos could not be sent or fetched").arg(photosNotMirrored);
    return QStringLiteral("Needs attention");
}

bool VarnSyncController::startsRun(AuthChangeEvent event)
{
    switch (event) {
    case AuthChangeEvent::initialSession:
    case AuthChangeEvent::signedIn:
    case AuthChangeEvent::passwordRecovery:
        return true;
    case AuthChangeEvent::tokenRefreshed:
    case AuthChangeEvent::userUpdated:
    case AuthChangeEvent::signedOut:
        break;
    }
    return false;
}

std::optional<AuthUser> VarnSyncController::user() const { return client_.auth().currentUser(); }

std::optional<QString> VarnSyncController::email() const
{
    const std::optional<AuthUser> current = user();
    return current ? current->email : std::nullopt;
}

void VarnSyncController::setStatus(VarnSyncStatus status, int photosNotMirrored)
{
    status_ = status;
    photosNotMirrored_ = photosNotMirrored;
    emit changed();
}

QCoro::Task<void> VarnSyncController::attach(SqliteKelpStore& store)
{
    QPointer<VarnSyncController> self(this);
    store_ = &store;
    directory_ = store.directory();
    DeviceIdentityStore identity(store.database(), options_.clock);
    const QString deviceId = co_await identity.getOrCreate();
    if (!self)
        co_return;
    backend_ = std::make_unique<SupabaseSyncBackend>(client_.rest());
    engine_ = std::make_unique<SyncEngine>(store.database(), *backend_, deviceId, options_.clock, options_.zone);
    attachments_ = std::make_unique<AttachmentSyncService>(client_, directory_);

    connect(&client_.auth(), &SupabaseAuth::authStateChanged, this,
            [this](AuthChangeEvent event, const std::optional<AuthSession>& session) {
                onAuthStateChanged(event, session);
            });
    if (options_.watchConnectivity)
        watchConnectivity();
    if (signedIn())
        syncNow(false);
}

void VarnSyncController::onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session)
{
    if (session) {
        if (startsRun(event))
            syncNow(false);
        return;
    }
    options_.debounce->cancel();
    setStatus(VarnSyncStatus::localOnly);
}

void VarnSyncController::watchConnectivity()
{
    if (watchingConnectivity_)
        return;
    // Without a backend for this platform there is simply no signal: the
    // other triggers still sync.
    if (!QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability))
        return;
    watchingConnectivity_ = true;
    connect(QNetworkInformation::instance(), &QNetworkInformation::reachabilityChanged, this,
            [this](QNetworkInformation::Reachability reachability) {
                if (reachability != QNetworkInformation::Reachability::Disconnected && signedIn())
                    syncNow(false);
            });
}

void VarnSyncController::detach()
{
    options_.debounce->cancel();
    reload_ = {};
    attachments_.reset();
    engine_.reset();
    backend_.reset();
    store_ = nullptr;
    const bool wasRunning = running_;
    running_ = false;
    followUp_ = false;
    followUpForced_ = false;
    if (wasRunning)
        emit idle();
}

QCoro::Task<void> VarnSyncController::captureLocal(AppData data, std::optional<std::uint64_t> outsideWritesAtWrite)
{
    if (!engine_)
        co_return;
    QPointer<VarnSyncController> self(this);
    co_await engine_->captureLocal(std::move(data), outsideWritesAtWrite);
    if (!self || !engine_)
        co_return;
    if (!signedIn()) {
        setStatus(VarnSyncStatus::localOnly);
        co_return;
    }
    options_.debounce->start(debounceDelay, [self] {
        if (self)
            self->syncNow(false);
    });
}

QCoro::Task<void> VarnSyncController::syncNow(bool force)
{
    if (!engine_ || !signedIn())
        co_return;
    if (running_) {
        followUp_ = true;
        followUpForced_ = followUpForced_ || force;
        // Done when the follow-up it asked for is: the sign-in dialog waits
        // for the run that brings the notebook.
        co_await qCoro(this, &VarnSyncController::idle);
        co_return;
    }
    QPointer<VarnSyncController> self(this);
    running_ = true;
    bool forced = force;
    for (;;) {
        co_await runOnce(forced);
        if (!self)
            co_return;
        if (!engine_ || !followUp_ || !signedIn())
            break;
        forced = followUpForced_;
        followUp_ = false;
        followUpForced_ = false;
    }
    running_ = false;
    followUp_ = false;
    followUpForced_ = false;
    emit idle();
}

QCoro::Task<void> VarnSyncController::captureForAccount(QString userId)
{
    QPointer<VarnSyncController> self(this);
    PreferencesStore preferences = PreferencesStore::open(directory_);
    const std::optional<QString> owner = preferences.string(accountPreference);
    if (owner && *owner != userId) {
        // The bookkeeping was another account's: this one is pulled first,
        // then sent what it lacks.
        co_await engine_->switchAccount();
    } else {
        co_await engine_->captureStored();
    }
    if (!self || !engine_ || owner == userId)
        co_return;
    PreferencesStore::open(directory_).setString(accountPreference, userId);
}

bool VarnSyncController::linkedToAccount() const
{
    // The first capture for an account names it; only a capture for another
    // account starts the bookkeeping afresh.
    if (directory_.isEmpty())
        return false;
    try {
        return PreferencesStore::open(directory_).string(accountPreference).has_value();
    } catch (...) {
        qCWarning(syncLog).noquote() << "The sync account could not be read:"
                                     << failureMessage(std::current_exception());
    }
    return false;
}

QCoro::Task<void> VarnSyncController::runOnce(bool force)
{
    QPointer<VarnSyncController> self(this);
    setStatus(VarnSyncStatus::syncing);

    std::exception_ptr failure;
    AttachmentSyncResult photos;
    std::size_t refused = 0;
    try {
        const std::optional<AuthUser> account = user();
        if (!account)
            throw StateError(noAccountMessage);
        co_await captureForAccount(account->id);
        if (!self || !engine_)
            co_return;
        refused = co_await engine_->syncNow(force);
        if (!self || !engine_)
            co_return;
        const AppData merged = co_await store_->read();
        if (!self || !engine_)
            co_return;
        photos = co_await attachments_->reconcile(merged);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self || !engine_)
        co_return;
    // Said once per run, also when the run failed after the join was stored.
    if (engine_->takeJoinedCheckIns() > 0)
        emit notice(QString::fromUtf8(checkins::joinedMessage));
    if (failure) {
        qCWarning(syncLog).noquote() << "Sync run failed:" << failureMessage(failure);
        setStatus(isAuthenticationFailure(failure) ? VarnSyncStatus::needsAttention : VarnSyncStatus::offline);
    } else {
        // The notebook is in step either way; a change the backend refused
        // has not reached it, and photos that could not be sent or fetched
        // are said so. The next run tries them again.
        if (refused > 0 || photos.failed > 0)
            setStatus(VarnSyncStatus::needsAttention, photos.failed);
        else
            setStatus(VarnSyncStatus::synced);
        startReload(reload_);
    }
}

QCoro::Task<void> VarnSyncController::signOut()
{
    QPointer<VarnSyncController> self(this);
    options_.debounce->cancel();
    // The client forgets the session whatever happens; only removing its
    // stored copy can fail, and that failure is the caller's to show.
    std::exception_ptr failure;
    try {
        co_await client_.auth().signOut();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setStatus(VarnSyncStatus::localOnly);
    if (failure)
        std::rethrow_exception(failure);
}

QCoro::Task<void> VarnSyncController::deleteAccount()
{
    if (!signedIn())
        throw StateError(noAccountMessage);
    QPointer<VarnSyncController> self(this);
    co_await client_.functions().invoke(QString::fromLatin1(deleteAccountFunction));
    if (!self)
        co_return;
    // The account is gone: from here on the deletion has succeeded, and the
    // session ends on this device even if the sign-out stumbles.
    std::exception_ptr signOutFailure;
    try {
        co_await signOut();
    } catch (...) {
        signOutFailure = std::current_exception();
    }
    if (!self)
        co_return;
    if (signOutFailure)
        qCWarning(syncLog).noquote() << "The account was deleted; ending its session here failed:"
                                     << failureMessage(signOutFailure);
    setStatus(VarnSyncStatus::localOnly);
}

} // namespace varn
