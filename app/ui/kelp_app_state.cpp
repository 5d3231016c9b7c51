#include "ui/kelp_app_state.h"

#include "data/database/storage_errors.h"
#include "data/repositories/sqlite_kelp_store.h"

#include <QGuiApplication>
#include <QPointer>

#include <exception>
#include <utility>

namespace varn {
namespace {

// The sync controller may ask for a reload after the root state has ended.
QCoro::Task<void> reloadIfShown(QPointer<KelpAppState> state)
{
    if (state)
        co_await state->reloadFromStore();
}

} // namespace

KelpAppState::KelpAppState(StoreOpener openStore, RootSyncController* sync, QString notebookLocation,
                           int initialPageIndex, QObject* parent)
    : QObject(parent), openStore_(std::move(openStore)), sync_(sync), notebookLocation_(std::move(notebookLocation)),
      initialPageIndex_(initialPageIndex)
{
}

KelpAppState::~KelpAppState()
{
    if (sync_ && store_)
        sync_->detach();
}

void KelpAppState::start()
{
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        lastApplicationState_ = application->applicationState();
        connect(application, &QGuiApplication::applicationStateChanged, this, &KelpAppState::onApplicationStateChanged);
    }
    load();
}

QCoro::Task<void> KelpAppState::load()
{
    QPointer<KelpAppState> self(this);
    std::exception_ptr failure;
    try {
        std::unique_ptr<SqliteKelpStore> store = co_await openStore_();
        if (!self)
            co_return;
        store_ = std::move(store);
        if (sync_) {
            co_await sync_->attach(*store_);
            if (!self)
                co_return;
            sync_->setReloadCallback([self] { return reloadIfShown(self); });
        }
        TrackedSnapshot read = co_await store_->readTracked();
        if (!self)
            co_return;
        seenOutsideWrites_ = read.outsideWrites;
        replaceSnapshot(std::move(read.data));
        loaded_ = true;
        emit loadedChanged();
        co_return;
    } catch (...) {
        failure = std::current_exception();
    }
    // The notebook stays on the loading screen; it says why instead of spinning forever.
    if (self) {
        loadFailure_ = failureMessage(failure);
        emit loadFailureChanged();
    }
}

QCoro::Task<bool> KelpAppState::save(AppData data) { return write(std::move(data), false); }

QCoro::Task<bool> KelpAppState::saveOrRevert(AppData data) { return write(std::move(data), true); }

QCoro::Task<bool> KelpAppState::write(AppData data, bool revertOnFailure)
{
    QPointer<KelpAppState> self(this);
    // Without an open notebook nothing can be kept: the change is not shown
    // as if it were, and the user is told.
    if (!store_) {
        setStorageFailure(QStringLiteral("Your last change could not be saved: the notebook is not open."));
        co_return false;
    }
    // A replacement is all or nothing: a change made on top of it would be
    // written with it even when the replacement fails, so it is refused.
    if (replacing_) {
        setStorageFailure(QStringLiteral("Your last change was not made: a backup is being restored. Try again once "
                                         "it is done."));
        co_return false;
    }
    replacing_ = revertOnFailure;
    // What the banner said before, for a replacement that is taken back.
    const QString failureBefore = storageFailure_;
    // Shown first: the screen never waits for the database.
    // The change runs from the snapshot on screen, or from before a write
    // that failed, whose change is still to be stored.
    AppData shownBefore = std::exchange(snapshot_, data);
    const std::optional<AppData> failedBefore = failedSaveBase_;
    AppData base = shownBefore;
    if (failedSaveBase_)
        base = *std::exchange(failedSaveBase_, std::nullopt);
    emit snapshotChanged();
    const std::uint64_t saveNumber = ++savesIssued_;
    std::uint64_t writtenAt = 0;
    std::exception_ptr failure;
    try {
        // A change made on a snapshot that sync has merged into meanwhile is
        // applied to what is stored, never written over it.
        WrittenChange written = co_await store_->writeChange(base, data, seenOutsideWrites_);
        writtenAt = written.outsideWrites;
        if (written.rebased) {
            data = std::move(*written.rebased);
            // Later saves were made on the older snapshot: they are rebased
            // in turn, and the last of them is shown.
            if (self && saveNumber == savesIssued_) {
                seenOutsideWrites_ = written.outsideWrites;
                replaceSnapshot(data);
            }
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return !failure;
    if (revertOnFailure)
        replacing_ = false;
    if (failure) {
        // Nothing was changed on top of a replacement meanwhile: the notebook
        // goes back whole, and the caller reports it.
        if (revertOnFailure) {
            failedSaveBase_ = failedBefore;
            replaceSnapshot(std::move(shownBefore));
            setStorageFailure(failureBefore);
            co_return false;
        }
        // The screen keeps the change; the next successful save writes it all again.
        if (!failedSaveBase_)
            failedSaveBase_ = std::move(base);
        setStorageFailure(QStringLiteral("Your last change could not be saved: %1").arg(failureMessage(failure)));
        co_return false;
    }
    setStorageFailure({});
    if (sync_)
        co_await sync_->captureLocal(std::move(data), writtenAt);
    co_return true;
}

QCoro::Task<void> KelpAppState::reloadFromStore()
{
    if (!store_)
        co_return;
    QPointer<KelpAppState> self(this);
    // A read that began before a later save would put the older notebook
    // back on screen (and the next save would write it): such a read is
    // dropped, and the store read again behind the writes queued since.
    for (;;) {
        const std::uint64_t savesBefore = savesIssued_;
        TrackedSnapshot read = co_await store_->readTracked();
        if (!self)
            co_return;
        if (savesBefore == savesIssued_) {
            seenOutsideWrites_ = read.outsideWrites;
            replaceSnapshot(std::move(read.data));
            co_return;
        }
    }
}

void KelpAppState::replaceSnapshot(AppData data)
{
    snapshot_ = std::move(data);
    emit snapshotChanged();
}

void KelpAppState::onApplicationStateChanged(Qt::ApplicationState state)
{
    const bool resumed = state == Qt::ApplicationActive && lastApplicationState_ != Qt::ApplicationActive;
    lastApplicationState_ = state;
    if (resumed && sync_)
        sync_->syncNow(false);
}

void KelpAppState::setStorageFailure(const QString& failure)
{
    if (storageFailure_ == failure)
        return;
    storageFailure_ = failure;
    emit storageFailureChanged();
}

QString KelpAppState::loadFailureAdvice() const
{
    if (loadFailure_.isEmpty())
        return {};
    if (notebookLocation_.isEmpty())
        return QStringLiteral("Nothing was changed. Varn keeps your notebook in your user account's folder for "
                              "application data; make sure that folder exists and can be written to (on Linux, "
                              "$XDG_DATA_HOME or ~/.local/share), then start Varn again.");
    return QStringLiteral("Nothing was changed: your notebook is still in %1. If a newer Varn opened it last, "
                          "use that version. Otherwise close Varn and start it again; if this keeps happening, "
                          "keep a copy of that folder before trying anything else.")
        .arg(notebookLocation_);
}

PaperTone KelpAppState::effectivePaperTone() const
{
    switch (snapshot_.paperTone) {
    case PaperTone::cream:
    case PaperTone::peach:
    case PaperTone::sage:
        return snapshot_.paperTone;
    case PaperTone::paperNocturne:
    case PaperTone::berryTea:
        break;
    }
    return PaperTone::cream;
}

QString KelpAppState::paperToneName() const { return QString::fromLatin1(enumName(effectivePaperTone())); }

QString KelpAppState::writingStyleName() const { return enumNameText(snapshot_.writingStyle); }

} // namespace varn
