#pragma once

#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <utility>

namespace varn::test {

// The warnings logged while a test runs (QML warnings among them).
class WarningLog {
public:
    WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::record); }
    ~WarningLog() { qInstallMessageHandler(previous_); }
    WarningLog(const WarningLog&) = delete;
    WarningLog& operator=(const WarningLog&) = delete;

    QStringList take()
    {
        const QMutexLocker lock(&mutex());
        return std::exchange(lines(), {});
    }

private:
    static QMutex& mutex()
    {
        static QMutex shared;
        return shared;
    }
    static QStringList& lines()
    {
        static QStringList shared;
        return shared;
    }
    static void record(QtMsgType type, const QMessageLogContext&, const QString& message)
    {
        // The offscreen platform's own notices are not the scene's.
        if (type < QtWarningMsg || message.contains(QLatin1String("does not support")))
            return;
        const QMutexLocker lock(&mutex());
        lines().append(message);
    }

    QtMessageHandler previous_ = nullptr;
};

} // namespace varn::test
