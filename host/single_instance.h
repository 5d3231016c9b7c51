#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QString>

#include <chrono>

class QLocalSocket;

namespace varn::host {

// Keeps Varn to one running copy per data folder: two copies would each write whole snapshots of
// the notebook over the other's. The copy that starts first holds a lock file in the folder and
// listens on a local socket named after the folder; a later copy finds the lock held, asks the
// running copy to show its window, and stops.
class SingleInstance : public QObject {
    Q_OBJECT

public:
    enum class Claim {
        taken,             // this process is the folder's one running copy
        heldByRunningCopy, // a live process holds the folder
        unavailable,       // no lock can be made there (a folder that cannot be written)
    };

    static constexpr char lockFileName[] = "varn.lock";

    explicit SingleInstance(QString folder, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the folder for this process, creating it when missing. A lock left by a copy that
    // crashed is taken over, and so is the socket it left.
    Claim claim();

    // Asks the copy that holds the folder to show its window, and waits for its answer. True once
    // it answered; false when none did within `timeout`. Blocks: a copy that claimed nothing
    // has no events of its own to serve meanwhile.
    bool askRunningCopyToShow(std::chrono::milliseconds timeout) const;

    // The name of the folder's local socket: the same for every spelling of an existing folder's
    // path, and for no other folder.
    static QString serverName(const QString& folder);

signals:
    // A later copy asked to see the window.
    void showRequested();

private:
    void serve(QLocalSocket* socket);

    QString folder_;
    QLockFile lock_;
    QLocalServer server_;
};

} // namespace varn::host
