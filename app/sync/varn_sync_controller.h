#pragma once

#include "model/clock.h"
#include "sync/auth_session.h"
#include "sync/root_sync_controller.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimeZone>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace varn {

enum class AuthChangeEvent;
class AttachmentSyncService;
class SupabaseClient;
class SupabaseSyncBackend;
class SyncEngine;

// The one-shot timer behind the sync that follows a burst of saves; tests
// give one they fire themselves.
class SyncDebounce {
public:
    virtual ~SyncDebounce() = default;
    // Replaces any pending shot.
    virtual void start(std::chrono::milliseconds delay, std::function<void()> shot) = 0;
    virtual void cancel() = 0;
};

struct SyncControllerOptions {
    Clock::Source clock = Clock::now;
    // Null: a QTimer.
    std::unique_ptr<SyncDebounce> debounce;
    // Subscribe to the platform's connectivity changes (off in tests).
    bool watchConnectivity = true;
    // The zone new journal days are named in for sync; empty: the local zone.
    std::function<QTimeZone()> zone;
};

// Decides when to sync and what the user is told about it: it owns the
// engine and the photo mirror once the store is open, reacts to saves,
// sign-in and sign-out, regained connectivity and the return to the
// foreground, and asks the root state to reload after a run.
//
// Runs never overlap: one requested while another is under way becomes one
// follow-up run after it. The bookkeeping belongs to one account; when
// another account signs in on this notebook, that account's forms replace the
// copies synced elsewhere, and it gets what it lacks.
class VarnSyncController : public QObject, public RootSyncController {
    Q_OBJECT
    Q_PROPERTY(VarnSyncStatus status READ status NOTIFY changed)
    Q_PROPERTY(QString statusText READ statusText NOTIFY changed)
    Q_PROPERTY(bool signedIn READ signedIn NOTIFY changed)
    Q_PROPERTY(QString email READ emailText NOTIFY changed)

public:
    // What the user is told about sync, in this order.
    enum class VarnSyncStatus { localOnly, syncing, synced, offline, needsAttention };
    Q_ENUM(VarnSyncStatus)

    static constexpr std::chrono::milliseconds debounceDelay{2000};
    // The preference that names the account the bookkeeping belongs to.
    static constexpr const char* accountPreference = "varn-sync-account";
    static constexpr const char* noAccountMessage = "No authenticated Varn account.";
    static constexpr const char* deleteAccountFunction = "delete-account";

    using Options = SyncControllerOptions;

    explicit VarnSyncController(SupabaseClient& client, Options options = {}, QObject* parent = nullptr);
    ~VarnSyncController() override;

    QCoro::Task<void> attach(SqliteKelpStore& store) override;
    void setReloadCallback(ReloadCallback callback) override { reload_ = std::move(callback); }
    // Drops the engine and the mirror before the store closes; a run under
    // way ends at its next step.
    void detach() override;
    QCoro::Task<void> captureLocal(AppData data, std::optional<std::uint64_t> outsideWritesAtWrite) override;
    // Never fails: a failure becomes the status. Asked during a run, it
    // makes one follow-up run and finishes when that has.
    QCoro::Task<void> syncNow(bool force = true) override;
    bool linkedToAccount() const override;
    // Ends the session on this device, also offline. Fails only when its
    // stored copy could not be removed (the session has ended all the same).
    QCoro::Task<void> signOut();
    // Fails with StateError when nobody is signed in, and with the failure of
    // the server's function (the status then stays). Once the function has
    // deleted the account it succeeds: the session ends here even if the
    // sign-out stumbles.
    QCoro::Task<void> deleteAccount();

    VarnSyncStatus status() const { return status_; }
    QString statusText() const { return statusText(status_, photosNotMirrored_); }
    // The text shown for a status; `photosNotMirrored` photos that the last run
    // could not send or fetch are named after "Needs attention".
    static QString statusText(VarnSyncStatus status, int photosNotMirrored = 0);
    // Photos the last finished run could not send or fetch (the next run tries them again).
    int photosNotMirrored() const { return photosNotMirrored_; }
    // Whether an auth change starts a run: a session that begins does; a
    // refreshed token brings nothing new to sync, so it does not.
    static bool startsRun(AuthChangeEvent event);
    std::optional<AuthUser> user() const;
    bool signedIn() const { return user().has_value(); }
    std::optional<QString> email() const;

    // Whether a run is under way.
    bool running() const { return running_; }

signals:
    void changed();
    // No run is under way any more (also when the controller goes).
    void idle();
    // Something a run did that the user should hear of (two check-ins of one
    // day joined).
    void notice(const QString& message);

private:
    QCoro::Task<void> runOnce(bool force);
    QCoro::Task<void> captureForAccount(QString userId);
    void onAuthStateChanged(AuthChangeEvent event, const std::optional<AuthSession>& session);
    void watchConnectivity();
    // Every status change notifies the listeners.
    void setStatus(VarnSyncStatus status, int photosNotMirrored = 0);
    QString emailText() const { return email().value_or(QString()); }

    SupabaseClient& client_;
    Options options_;
    VarnSyncStatus status_ = VarnSyncStatus::localOnly;
    int photosNotMirrored_ = 0;
    SqliteKelpStore* store_ = nullptr;
    QString directory_;
    std::unique_ptr<SupabaseSyncBackend> backend_;
    std::unique_ptr<SyncEngine> engine_;
    std::unique_ptr<AttachmentSyncService> attachments_;
    ReloadCallback reload_;
    bool running_ = false;
    bool followUp_ = false;
    bool followUpForced_ = false;
    bool watchingConnectivity_ = false;
};

using VarnSyncStatus = VarnSyncController::VarnSyncStatus;

} // namespace varn
