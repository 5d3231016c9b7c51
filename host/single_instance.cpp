#include "single_instance.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QThread>

#include <algorithm>

namespace varn::host {
namespace {

// One line each way: the request, and the running copy's answer once its window is in front.
constexpr char kShowRequest[] = "show\n";
constexpr char kShownAnswer[] = "shown\n";
// Between attempts to reach a copy that holds the lock but may not listen yet.
constexpr std::chrono::milliseconds kRetryInterval{50};
// Longer than any request line; a peer that sends more is not a copy of Varn.
constexpr qint64 kLongestLine = 64;

int remainingMs(const QDeadlineTimer& deadline) { return int(std::max<qint64>(deadline.remainingTime(), 0)); }

} // namespace

SingleInstance::SingleInstance(QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), lock_(QDir(folder_).filePath(QLatin1String(lockFileName)))
{
    // A running copy holds its lock for as long as it runs; only a lock whose process is gone is
    // stale, however old it is.
    lock_.setStaleLockTime(0);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = server_.nextPendingConnection())
            serve(socket);
    });
}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::claim()
{
    if (!QDir().mkpath(folder_))
        return Claim::unavailable;
    if (!lock_.tryLock())
        return lock_.error() == QLockFile::LockFailedError ? Claim::heldByRunningCopy : Claim::unavailable;
    const QString name = serverName(folder_);
    // The lock is this process's, so a socket of that name was left by a copy that crashed.
    QLocalServer::removeServer(name);
    if (!server_.listen(name))
        qWarning("Varn cannot listen for later starts of itself: %ls", qUtf16Printable(server_.errorString()));
    return Claim::taken;
}

bool SingleInstance::askRunningCopyToShow(std::chrono::milliseconds timeout) const
{
    const QString name = serverName(folder_);
    const QDeadlineTimer deadline(timeout);
    do {
        QLocalSocket socket;
        socket.connectToServer(name);
        if (socket.waitForConnected(remainingMs(deadline))) {
            socket.write(kShowRequest);
            socket.waitForBytesWritten(remainingMs(deadline));
            while (!socket.canReadLine() && socket.waitForReadyRead(remainingMs(deadline))) {
            }
            return socket.readLine(kLongestLine) == kShownAnswer;
        }
        // The running copy takes its lock a moment before it listens.
        QThread::msleep(std::min<unsigned long>(kRetryInterval.count(), remainingMs(deadline)));
    } while (!deadline.hasExpired());
    return false;
}

QString SingleInstance::serverName(const QString& folder)
{
    const QFileInfo info(folder);
    QString path = info.exists() ? info.canonicalFilePath() : QDir::cleanPath(info.absoluteFilePath());
#ifdef Q_OS_WIN
    // Paths differ only in case on Windows name one folder.
    path = path.toCaseFolded();
#endif
    const QByteArray digest = QCryptographicHash::hash(path.toUtf8(), QCryptographicHash::Sha256).toHex();
    // Short enough for a Unix socket path in the temporary folder.
    return QStringLiteral("varn-") + QString::fromLatin1(digest.left(32));
}

void SingleInstance::serve(QLocalSocket* socket)
{
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    connect(socket, &QLocalSocket::readyRead, socket, [this, socket] {
        if (!socket->canReadLine()) {
            if (socket->bytesAvailable() > kLongestLine)
                socket->abort();
            return;
        }
        if (socket->readLine(kLongestLine) == kShowRequest) {
            emit showRequested();
            socket->write(kShownAnswer);
        }
        socket->disconnectFromServer();
    });
}

} // namespace varn::host
