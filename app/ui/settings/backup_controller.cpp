/*
 * Drives the Settings page's backup card: saving the current notebook to a file, opening a backup
 * for review, and restoring it. Opening a backup fills `pending_`, which the confirmation view
 * reads through the pending getters; `restoringBackup` consumes it and `cancelRestore` drops it.
 * The `saving_` and `restoring_` flags block overlapping runs and announce `busyChanged`. Each
 * coroutine checks after every await that the controller still exists, and every outcome reaches
 * the user as a snack on the page host.
 */
#include "ui/settings/backup_controller.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QPointer>
#include <QStandardPaths>

namespace varn {

namespace {

// Uses the singular word only for a count of exactly one: 1 gives "1 memory", while 0 or 2 give "0
// memories" or "2 memories".
QString counted(qsizetype count, const char* one, const char* many)
{
    return QStringLiteral("%1 %2").arg(count).arg(QString::fromUtf8(count == 1 ? one : many));
}

} // namespace

BackupController::BackupController(RuntimeDateProvider dates, PageHost& host, BackupPlaces places, QObject* parent)
    : PageController(host, parent), dates_(std::move(dates)), places_(std::move(places))
{
}

QStringList BackupController::contentsOf(const AppData& data)
{
    // The photo count is the sum of every journal entry's attachments; entries with 2 and 3
    // attachments give "5 journal photos".
    qsizetype photos = 0;
    for (const JournalEntry& entry : data.entries)
        photos += entry.attachments.size();
    return {
        counted(data.notes.size(), "sticky note", "sticky notes"),
        counted(data.entries.size(), "journal entry", "journal entries"),
        counted(photos, "journal photo", "journal photos"),
        counted(data.notebookNotes.size(), "notebook page", "notebook pages"),
        counted(data.brainNodes.size(), "brain node", "brain nodes"),
        counted(data.brainEdges.size(), "link", "links"),
        counted(data.memories.size(), "memory", "memories"),
        counted(data.collections.size(), "collection", "collections"),
    };
}

QStringList BackupController::pendingContents() const
{
    return pending_ ? contentsOf(pending_->opened.backup.data) : QStringList();
}

QString BackupController::pendingMadeAt() const
{
    if (!pending_)
        return {};
    // The manifest's export instant is shown in local time, formatted in US English whatever the
    // system locale; hour 15 and minute 7 read "3:07 PM".
    const Instant made = pending_->opened.backup.manifest.exportedAt.toLocal();
    const CivilTime civil = made.civil();
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    return QStringLiteral("Saved on %1 at %2.")
        .arg(english.toString(made.date(), QStringLiteral("MMMM d, yyyy")),
             english.toString(QTime(civil.hour, civil.minute), QStringLiteral("h:mm AP")));
}

QString BackupController::pendingMissingPhotos() const
{
    return pending_ ? missingPhotosMessage(pending_->opened.missingPhotos) : QString();
}

QString BackupController::pendingWarning() const
{
    return pending_ ? confirmationText(pending_->linkedToAccount, pending_->safetyFolder) : QString();
}

QString BackupController::missingPhotosMessage(int missing)
{
    // Zero or a negative count means there is nothing to warn about. One photo gets the singular
    // sentence, and 3 read "3 photos in this backup are not on this device."
    if (missing <= 0)
        return {};
    if (missing == 1)
        return QStringLiteral("1 photo in this backup is not on this device.");
    return QStringLiteral("%1 photos in this backup are not on this device.").arg(missing);
}

QString BackupController::defaultFileName() const { return defaultBackupFileName(dates_.today().date()); }

QUrl BackupController::defaultFileUrl() const
{
    // Proposes the date-based default name inside the user's Documents folder, as a local-file
    // URL.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QUrl::fromLocalFile(QDir(folder).filePath(defaultFileName()));
}

QString BackupController::confirmationText(bool linkedToAccount, const QString& safetyFolder)
{
    // Built from three parts: what is replaced, what is removed, and where the safety copy goes.
    // The account-linked wording adds the synced notebook and the other devices.
    const QString replaced =
        linkedToAccount ? QStringLiteral("This replaces the notebook on this device and the notebook synced to your "
                                         "Varn account with the backup: at the next sync, or at your next sign-in "
                                         "when you are signed out. ")
                        : QStringLiteral("This replaces the notebook on this device with the backup. ");
    const QString removed = linkedToAccount ? QStringLiteral("Anything that is not in the backup is removed here and "
                                                             "from your other devices. ")
                                            : QStringLiteral("Anything that is not in the backup is removed. ");
    return replaced + removed
           + QStringLiteral("First, Varn saves the notebook you have now as a backup file in %1; restoring that "
                            "file undoes this.")
                 .arg(QDir::toNativeSeparators(safetyFolder));
}

QString BackupController::problemMessage(BackupProblem problem, const QString& detail)
{
    // Every message ends by saying nothing was changed. The truncated and newer-version cases
    // replace the choose-a-backup advice with their own next step.
    const QString chooseOne = QStringLiteral("Choose a backup made with “Save backup…”.");
    const QString unchanged = QStringLiteral(" Nothing was changed.");
    switch (problem) {
    case BackupProblem::empty:
        return QStringLiteral("This file is empty, so there is nothing to restore. ") + chooseOne + unchanged;
    case BackupProblem::notText:
        return QStringLiteral("This file is not a Varn backup: it is not text. ") + chooseOne + unchanged;
    case BackupProblem::tooLarge:
        return QStringLiteral("This file is too large to be a Varn backup. ") + chooseOne + unchanged;
    case BackupProblem::notJson:
        return QStringLiteral("This file is not a Varn backup: it is not JSON text. ") + chooseOne + unchanged;
    case BackupProblem::truncated:
        return QStringLiteral("This backup is incomplete: the file ends too early, as after an interrupted copy. "
                              "Copy it again from where you keep it, or choose another backup.")
               + unchanged;
    case BackupProblem::notBackup:
        return QStringLiteral("This JSON file is not a Varn backup. ") + chooseOne + unchanged;
    case BackupProblem::newerVersion:
        return QStringLiteral("This backup was made by a newer version of Varn (%1). Update Varn, then restore it.")
                   .arg(detail)
               + unchanged;
    case BackupProblem::badVersion:
        return QStringLiteral("This backup has a version Varn does not know (%1). ").arg(detail) + chooseOne
               + unchanged;
    case BackupProblem::damaged:
        // Damaged shares the closing message, as does any value outside the enumerators.
        break;
    }
    return QStringLiteral("This backup is damaged and cannot be restored (%1). Choose another backup.").arg(detail)
           + unchanged;
}

QString BackupController::openFailureMessage(const std::exception_ptr& failure)
{
    // Rethrows the captured failure so the handlers, tried in order, pick its kind. A backup error
    // gets its problem's message, a file error gets a read message, any other std::exception gets
    // its text, and anything else gets a generic sentence.
    try {
        std::rethrow_exception(failure);
    } catch (const BackupError& error) {
        return problemMessage(error.problem(), QString::fromUtf8(error.what()));
    } catch (const BackupFileError& error) {
        return QStringLiteral("Could not read the backup file: %1. Nothing was changed.")
            .arg(QString::fromUtf8(error.what()));
    } catch (const std::exception& error) {
        return QStringLiteral("Could not open the backup: %1. Nothing was changed.")
            .arg(QString::fromUtf8(error.what()));
    } catch (...) {
    }
    return QStringLiteral("Could not open the backup. Nothing was changed.");
}

void BackupController::setSaving(bool on)
{
    // Both flags share `busyChanged`, so the view's busy state covers both saving and restoring.
    saving_ = on;
    emit busyChanged();
}

void BackupController::setRestoring(bool on)
{
    restoring_ = on;
    emit busyChanged();
}

void BackupController::cancelRestore()
{
    // With nothing pending, no signal is sent, so the view is not told of a change that did not
    // happen.
    if (!pending_)
        return;
    pending_.reset();
    emit pendingChanged();
}

QCoro::Task<void> BackupController::savingBackup(QUrl file)
{
    if (saving_)
        co_return;
    const QPointer<BackupController> self(this);
    const QString path = file.toLocalFile();
    setSaving(true);
    QString failure;
    try {
        // The notebook is captured before the background write starts, so later edits are not in
        // this file.
        QCoro::Task<void> saving = saveBackupInBackground(snapshot(), path);
        co_await saving;
    } catch (const std::exception& error) {
        failure = QString::fromUtf8(error.what());
    } catch (...) {
        failure = QStringLiteral("an unexpected error");
    }
    // If the controller was destroyed during the write, resetting the flag and showing the snack
    // are skipped along with it.
    if (!self)
        co_return;
    setSaving(false);
    if (failure.isEmpty())
        host().snack(QStringLiteral("Backup saved to %1.").arg(QFileInfo(path).fileName()));
    else
        host().snack(QStringLiteral("Could not save the backup: %1. No file was written; choose another folder "
                                    "or free some disk space, then try again.")
                         .arg(failure));
}

QCoro::Task<void> BackupController::openingBackup(QUrl file)
{
    // Refuses while a restore runs or a backup already awaits confirmation, so only one opened
    // backup is under review at a time.
    if (restoring_ || pending_)
        co_return;
    const QPointer<BackupController> self(this);
    const QString path = file.toLocalFile();
    setRestoring(true);
    std::optional<OpenedBackup> opened;
    QString dataFolder;
    std::exception_ptr failure;
    try {
        QCoro::Task<JournalMediaRepository> media = places_.mediaRepository();
        // The media repository's root is the data folder: the backup is opened against it, and the
        // safety copies go in a subfolder of it.
        const JournalMediaRepository repository = co_await media;
        dataFolder = repository.rootDirectory();
        QCoro::Task<OpenedBackup> opening = openBackupInBackground(path, dataFolder);
        opened = co_await opening;
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    setRestoring(false);
    // Without an opened backup, the captured exception decides the message.
    if (!opened) {
        host().snack(openFailureMessage(failure));
        co_return;
    }
    // Whether the notebook is linked to an account is read now and stored with the pending backup,
    // so the warning keeps the wording that was shown.
    pending_ = Pending{.opened = std::move(*opened),
                       .safetyFolder = QDir(dataFolder).filePath(QString::fromLatin1(safetyCopyFolder)),
                       .linkedToAccount = places_.linkedToAccount()};
    emit pendingChanged();
}

QCoro::Task<void> BackupController::restoringBackup()
{
    if (!pending_ || restoring_)
        co_return;
    const QPointer<BackupController> self(this);
    // Moved out and cleared before any await, so the confirmation closes and a second call finds
    // nothing pending.
    Pending pending = std::move(*pending_);
    pending_.reset();
    emit pendingChanged();
    setRestoring(true);
    // The notebook as it is goes to disk first; a change made while the copy
    // is written is copied too, so the copy holds exactly what is replaced.
    QString safetyCopy;
    QString copyFailure;
    AppData copied = snapshot();
    try {
        // Writes a copy, then compares the notebook with what was copied. If it changed in the
        // meantime, it copies the newer notebook and checks again. Each copy is stamped with the
        // time it began, and `safetyCopy` ends as the path of the last copy written.
        for (;;) {
            QCoro::Task<QString> copying =
                saveSafetyCopyInBackground(copied, pending.safetyFolder, dates_.now().toLocal().civil());
            safetyCopy = co_await copying;
            if (!self || snapshot() == copied)
                break;
            copied = snapshot();
        }
    } catch (const std::exception& error) {
        copyFailure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    // A failed safety copy stops the restore before the notebook is touched.
    if (!copyFailure.isEmpty()) {
        setRestoring(false);
        host().snack(QStringLiteral("Could not restore the backup: the copy of your notebook as it is could not "
                                    "be saved first (%1), so nothing was changed. Check that the disk has free "
                                    "space, then try again.")
                         .arg(copyFailure));
        co_return;
    }
    bool stored = false;
    QString syncFailure;
    try {
        // The whole snapshot is replaced, so the one on screen now is not needed.
        QCoro::Task<bool> replacing = host().persistOrRevert(
            [restored = std::move(pending.opened.backup.data)](const AppData&) { return restored; });
        stored = co_await replacing;
    } catch (const std::exception& error) {
        // The write itself reports failure by its answer: this came after it,
        // from handing the stored notebook to sync.
        stored = true;
        syncFailure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    setRestoring(false);
    // A false answer from the write ends the restore with the restore-failed message.
    if (!stored) {
        host().snack(QString::fromUtf8(restoreFailedMessage));
        co_return;
    }
    // The success snack grows in this order: the restored message, any sync-preparation problem,
    // any missing photos, then where the old notebook was kept.
    QString message = QString::fromUtf8(restoredMessage);
    if (!syncFailure.isEmpty())
        message +=
            QStringLiteral(" It could not be prepared for sync yet (%1); your next change sends it.").arg(syncFailure);
    if (const QString missing = missingPhotosMessage(pending.opened.missingPhotos); !missing.isEmpty())
        message += QLatin1Char(' ') + missing;
    message += QStringLiteral(" Your notebook as it was is kept in %1.").arg(QDir::toNativeSeparators(safetyCopy));
    host().snack(message);
}

} // namespace varn
