#pragma once

#include "data/files/journal_media_repository.h"
#include "model/app_models.h"
#include "model/dates.h"
#include "ui/kit/page_controller.h"
#include "ui/settings/backup_files.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <exception>
#include <functional>
#include <optional>

namespace varn {

// What saving and restoring a backup need beyond the notebook itself. The
// backup replaces the notebook through the host's whole-or-nothing change,
// which throws only after storing, when the notebook could not be handed to sync.
struct BackupPlaces {
    // The journal's media folder, where the backup's photos would be; its
    // root is the data folder, which keeps the safety copies too.
    std::function<QCoro::Task<JournalMediaRepository>()> mediaRepository;
    // Whether this notebook has been synced with an account.
    std::function<bool()> linkedToAccount;
};

// "Save backup…" and "Restore from backup…" on the Settings page. Saving
// writes the backup text of the snapshot to a chosen file; restoring reads
// one, checks it, shows what it holds and, once the user confirms, first
// keeps the notebook as it is as a safety copy in the data folder, then makes
// the backup the notebook, whole or not at all. Encoding, writing, reading and
// decoding run on a worker thread; the buttons show that they are busy meanwhile.
class BackupController : public varn::PageController {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the workspace.")
    Q_PROPERTY(bool saving READ saving NOTIFY busyChanged)
    Q_PROPERTY(bool restoring READ restoring NOTIFY busyChanged)
    // A checked backup waits for the user's answer.
    Q_PROPERTY(bool confirming READ confirming NOTIFY pendingChanged)
    // What the waiting backup holds, one line per kind ("12 sticky notes").
    Q_PROPERTY(QStringList pendingContents READ pendingContents NOTIFY pendingChanged)
    // When it was made, in local time.
    Q_PROPERTY(QString pendingMadeAt READ pendingMadeAt NOTIFY pendingChanged)
    // The photos it lists that this device does not have; empty when none.
    Q_PROPERTY(QString pendingMissingPhotos READ pendingMissingPhotos NOTIFY pendingChanged)
    // What a restore replaces, and where the safety copy goes.
    Q_PROPERTY(QString pendingWarning READ pendingWarning NOTIFY pendingChanged)
    Q_PROPERTY(QString confirmationTitle READ confirmationTitleText CONSTANT)
    Q_PROPERTY(QString confirmActionLabel READ confirmActionText CONSTANT)

public:
    static constexpr const char* confirmationTitle = "Replace your notebook with this backup?";
    static constexpr const char* confirmAction = "Replace notebook";
    static constexpr const char* restoredMessage = "Backup restored.";
    static constexpr const char* restoreFailedMessage =
        "Could not restore the backup: the notebook could not be saved, so nothing was changed. Check that the disk "
        "has free space, then try again.";

    BackupController(RuntimeDateProvider dates, PageHost& host, BackupPlaces places, QObject* parent = nullptr);

    bool saving() const { return saving_; }
    bool restoring() const { return restoring_; }
    bool confirming() const { return pending_.has_value(); }
    QStringList pendingContents() const;
    QString pendingMadeAt() const;
    QString pendingMissingPhotos() const;
    QString pendingWarning() const;
    static QString confirmationTitleText() { return QString::fromUtf8(confirmationTitle); }
    static QString confirmActionText() { return QString::fromUtf8(confirmAction); }

    // "varn-backup-YYYY-MM-DD.json" with today's local date.
    Q_INVOKABLE QString defaultFileName() const;
    // The default name in the user's documents folder, for the save dialog.
    Q_INVOKABLE QUrl defaultFileUrl() const;
    // The confirmation's text: it replaces this device's notebook and, when
    // the notebook has been synced, the account's one (signed in or not);
    // the notebook as it is goes to a safety copy in `safetyFolder` first.
    static QString confirmationText(bool linkedToAccount, const QString& safetyFolder);

    Q_INVOKABLE void saveBackup(const QUrl& file) { savingBackup(file); }
    Q_INVOKABLE void openBackup(const QUrl& file) { openingBackup(file); }
    Q_INVOKABLE void confirmRestore() { restoringBackup(); }
    Q_INVOKABLE void cancelRestore();

    QCoro::Task<void> savingBackup(QUrl file);
    // Reads and checks the file; a backup that can be restored waits for confirmRestore.
    QCoro::Task<void> openingBackup(QUrl file);
    QCoro::Task<void> restoringBackup();

    // What the user is told about a file that cannot be restored.
    static QString problemMessage(BackupProblem problem, const QString& detail);
    // "3 photos in this backup are not on this device."; empty for none.
    static QString missingPhotosMessage(int missing);
    // One line per kind of record the snapshot holds, with its count.
    static QStringList contentsOf(const AppData& data);

signals:
    void busyChanged();
    void pendingChanged();

private:
    // The message for a failed read of a backup file.
    static QString openFailureMessage(const std::exception_ptr& failure);
    void setSaving(bool on);
    void setRestoring(bool on);

    RuntimeDateProvider dates_;
    BackupPlaces places_;
    bool saving_ = false;
    bool restoring_ = false;
    // The checked backup waiting for the user's answer, and what its
    // confirmation says.
    struct Pending {
        OpenedBackup opened;
        QString safetyFolder;
        bool linkedToAccount = false;
    };
    std::optional<Pending> pending_;
};

} // namespace varn
