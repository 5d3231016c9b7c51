#pragma once

#include "model/app_models.h"
#include "model/clock.h"
#include "sync/lifetime.h"
#include "sync/sync_entity.h"

#include <QCoroTask>
#include <QSet>
#include <QString>
#include <QTimeZone>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

namespace varn {

class SupabaseSyncBackend;
class VarnDatabase;

// Keeps the local database and the backend in step, entity by entity:
// capture queues what changed in the outbox, push sends the outbox, pull
// merges what changed on the backend since the cursor. All bookkeeping lives
// in the sync tables, so the engine may be dropped and made again at any time.
//
// Nothing of the user's is ever lost to an overlap: a push only clears the
// outbox row it actually sent, and a pull keeps the local form of every
// entity that has a change not yet on the backend.
class SyncEngine {
public:
    // Minutes before an automatic run tries a failed row again, by attempt.
    static constexpr std::array<int, 3> retryDelayMinutes{1, 5, 15};
    // The failure an outbox row records when the backend refused it for its
    // data (other failures record the kind of their error).
    static constexpr const char* refusedKind = "Refused";
    // Entities per request to the backend.
    static constexpr std::size_t pushBatchSize = 500;
    // Pulled entities merged in one transaction at most (pages go on until an empty one).
    static constexpr std::size_t pullEntitiesPerTransaction = 20'000;

    // The zone this device names new journal days in for sync; empty: the local zone.
    using ZoneSource = std::function<QTimeZone()>;

    SyncEngine(VarnDatabase& database, SupabaseSyncBackend& backend, QString deviceId, Clock::Source clock = Clock::now,
               ZoneSource zone = {});

    // Queues every entity of `data` that differs from what was last queued or
    // pulled, and a tombstone for every entity that is gone; one transaction.
    // When a pull has merged since `data` was written (the store had seen
    // `outsideWritesAtWrite` merges then), what is stored now is captured
    // instead: `data` would take the merge's changes back.
    QCoro::Task<void> captureLocal(AppData data, std::optional<std::uint64_t> outsideWritesAtWrite = std::nullopt);
    // Push, then pull, then record the time of the run (an account new to the
    // notebook: pull, then push). Fails with the first failure of the push or
    // the pull, except a change the backend refuses for its data: that one
    // records its failure and waits for its retry, and the run goes on. Answers how many queued changes the backend has
    // refused (tried in this run or waiting for their retry).
    QCoro::Task<std::size_t> syncNow(bool force);
    // Captures the notebook as stored, read in the same transaction, so no
    // save or merge can come between the read and the capture.
    QCoro::Task<void> captureStored();
    // Readies the bookkeeping for an account other than the one it was kept
    // for; one transaction. The next run pulls that account first: its forms
    // replace what this device had synced elsewhere, what this device has not
    // sent anywhere stays queued, and then the account gets what it lacks.
    QCoro::Task<void> switchAccount();

    // How many times runs have joined two check-ins of one day since the
    // last call.
    int takeJoinedCheckIns() { return std::exchange(joinedCheckIns_, 0); }

    // The delay before the next automatic try after `attempts` failures.
    static std::int64_t retryDelaySeconds(std::int64_t attempts);
    // Whether the backend refused a call for what it carried (a 4xx about
    // the data), which the same call without the offending row gets past;
    // the network, the server or the session failing is something else.
    static bool refusedForItsData(const std::exception_ptr& error);

private:
    // `withMoves`: also the changes of nothing but a position. `refused`:
    // the changes the backend refused in this run, left out, and added to.
    QCoro::Task<void> push(bool force, bool withMoves, QSet<QString>& refused);
    QCoro::Task<void> pull();
    std::int64_t nowSeconds() const;
    std::optional<QTimeZone> zone() const;

    VarnDatabase& database_;
    SupabaseSyncBackend& backend_;
    QString deviceId_;
    Clock::Source clock_;
    ZoneSource zone_;
    int joinedCheckIns_ = 0;
    Lifetime lifetime_;
};

} // namespace varn
