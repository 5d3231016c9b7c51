#pragma once

#include "model/app_models.h"
#include "sync/root_sync_controller.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace varn {

class SqliteKelpStore;

// The root state: the only owner of the notebook snapshot for the whole run.
// It opens the store, shows the loading state until the first read arrives,
// and takes every changed snapshot back: swapped in at once, then written,
// then handed to sync.
class KelpAppState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The root state is created by the application.")
    Q_PROPERTY(bool loaded READ loaded NOTIFY loadedChanged)
    Q_PROPERTY(QString loadFailure READ loadFailure NOTIFY loadFailureChanged)
    Q_PROPERTY(QString loadFailureAdvice READ loadFailureAdvice NOTIFY loadFailureChanged)
    Q_PROPERTY(QString storageFailure READ storageFailure NOTIFY storageFailureChanged)
    Q_PROPERTY(bool darkMode READ darkMode NOTIFY snapshotChanged)
    Q_PROPERTY(bool animationsEnabled READ animationsEnabled NOTIFY snapshotChanged)
    Q_PROPERTY(QString paperTone READ paperToneName NOTIFY snapshotChanged)
    Q_PROPERTY(QString writingStyle READ writingStyleName NOTIFY snapshotChanged)
    Q_PROPERTY(int initialPageIndex READ initialPageIndex CONSTANT)

public:
    using StoreOpener = std::function<QCoro::Task<std::unique_ptr<SqliteKelpStore>>()>;

    // `sync` may be null while the application has no sync controller;
    // `notebookLocation` is the folder shown when the notebook cannot be opened.
    KelpAppState(StoreOpener openStore, RootSyncController* sync, QString notebookLocation, int initialPageIndex = 1,
                 QObject* parent = nullptr);
    ~KelpAppState() override;

    // Starts observing the application's lifecycle and loading the notebook.
    void start();

    const AppData& snapshot() const { return snapshot_; }
    bool loaded() const { return loaded_; }
    int initialPageIndex() const { return initialPageIndex_; }
    // The folder the notebook is kept in; "" when it could not be found.
    const QString& notebookLocation() const { return notebookLocation_; }

    // The change callback of the workspace: true once the change is stored.
    // A failed write gives false and keeps the change on screen, and the next
    // successful save stores it. While a whole replacement is being written
    // the change is refused (false, the notebook unchanged) and the user is told.
    QCoro::Task<bool> save(AppData data);
    // A change that must happen whole or not at all (a restored backup): true
    // once it is stored; when the write fails, the notebook on screen goes
    // back to what it was and false is returned.
    QCoro::Task<bool> saveOrRevert(AppData data);
    // Whether a whole replacement is being written.
    bool replacing() const { return replacing_; }
    // Whether this notebook has been synced with an account (false without sync).
    bool linkedToAccount() const { return sync_ && sync_->linkedToAccount(); }
    // Replaces the snapshot with a fresh read of the whole store (after sync),
    // unless a save came after the read began.
    QCoro::Task<void> reloadFromStore();

    // The paper tone that is applied: tones that are no longer offered show as cream.
    PaperTone effectivePaperTone() const;
    bool darkMode() const { return snapshot_.darkMode; }
    // The application's own setting wins over the platform's reduced-motion flag.
    bool animationsEnabled() const { return snapshot_.motionStyle != MotionStyle::reduced; }

    // What the user is told when the notebook could not be opened; empty otherwise.
    QString loadFailure() const { return loadFailure_; }
    // What to do about it, and that nothing was changed.
    QString loadFailureAdvice() const;
    // What the user is told about the last failed write of a change; empty
    // once a later write succeeds.
    QString storageFailure() const { return storageFailure_; }

signals:
    void snapshotChanged();
    void loadedChanged();
    void loadFailureChanged();
    void storageFailureChanged();

private:
    QCoro::Task<void> load();
    QCoro::Task<bool> write(AppData data, bool revertOnFailure);
    void replaceSnapshot(AppData data);
    void onApplicationStateChanged(Qt::ApplicationState state);
    void setStorageFailure(const QString& failure);
    QString paperToneName() const;
    QString writingStyleName() const;

    StoreOpener openStore_;
    RootSyncController* sync_;
    QString notebookLocation_;
    int initialPageIndex_;
    std::unique_ptr<SqliteKelpStore> store_;
    AppData snapshot_;
    // Saves handed to the store so far; a reload compares it.
    std::uint64_t savesIssued_ = 0;
    // The sync merges the snapshot on screen has seen.
    std::uint64_t seenOutsideWrites_ = 0;
    // Where the change of a failed write began, until a later save stores it.
    std::optional<AppData> failedSaveBase_;
    bool loaded_ = false;
    bool replacing_ = false;
    QString loadFailure_;
    QString storageFailure_;
    Qt::ApplicationState lastApplicationState_ = Qt::ApplicationInactive;
};

} // namespace varn
