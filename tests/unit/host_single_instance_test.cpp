// One running copy of Varn per notebook folder: the guard on its own, and the real executable
// started twice.
#include "host_window.h"
#include "single_instance.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLockFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTest>

#include <future>
#include <memory>

namespace {

using varn::host::SingleInstance;
using Claim = SingleInstance::Claim;
using namespace std::chrono_literals;

// One bound for every wait in this file: the executable tests start real processes and wait for
// them to take the lock or to end.
constexpr int kTimeoutMs = 20000;

// Asks from another thread, as another process would: this thread serves the running copy's socket.
bool askFromElsewhere(const SingleInstance& asker)
{
    // launch::async runs the ask on a new thread. Capturing asker by reference is valid because
    // the future is waited on before this function returns.
    auto asking = std::async(std::launch::async, [&asker] { return asker.askRunningCopyToShow(10s); });
    // qWaitFor keeps this thread's event loop turning, so the running copy's socket can accept and
    // answer. Calling get() right away would block that loop, and the ask would go unanswered
    // until its 10 s limit.
    EXPECT_TRUE(QTest::qWaitFor([&] { return asking.wait_for(0s) == std::future_status::ready; }, kTimeoutMs));
    // EXPECT rather than ASSERT because ASSERT cannot be used in a function that returns a value.
    // If the wait timed out, get() still blocks until the ask's own limit ends.
    return asking.get();
}

TEST(SingleInstance, ALaterClaimIsRefusedAndAsksTheRunningCopyToShow)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Varn"));
    SingleInstance running(folder);
    // The lock file is opened inside folder below, so the test relies on claim having made the
    // folder.
    ASSERT_EQ(running.claim(), Claim::taken);
    int requests = 0;
    QObject::connect(&running, &SingleInstance::showRequested, [&] { ++requests; });

    // However long the running copy has held it.
    QFile lockFile(QDir(folder).filePath(QLatin1String(SingleInstance::lockFileName)));
    ASSERT_TRUE(lockFile.open(QIODevice::ReadWrite));
    // Moving the lock file's modification time two days back makes the lock look long-held. The
    // later claim must still find a running copy, so the age of the lock alone must not let it be
    // taken over.
    ASSERT_TRUE(lockFile.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2), QFileDevice::FileModificationTime));
    lockFile.close();

    SingleInstance later(folder);
    // The later guard learns that the folder is taken, then asks from another thread. The running
    // copy must answer and emit showRequested exactly once.
    EXPECT_EQ(later.claim(), Claim::heldByRunningCopy);
    EXPECT_TRUE(askFromElsewhere(later));
    EXPECT_EQ(requests, 1);
}

// Both guards live in this process and nothing here runs the event loop while asking, so the
// result must be false once the short 300 ms limit runs out.
TEST(SingleInstance, ARunningCopyThatDoesNotAnswerIsNotTakenForShown)
{
    QTemporaryDir home;
    SingleInstance running(home.path());
    ASSERT_EQ(running.claim(), Claim::taken);
    SingleInstance later(home.path());
    ASSERT_EQ(later.claim(), Claim::heldByRunningCopy);
    // Asked from this thread, the running copy cannot serve: it never answers.
    EXPECT_FALSE(later.askRunningCopyToShow(300ms));
}

// The inner block holds two guards on different folders under one home at the same time. Leaving
// the block destroys them, which must free first for next.
TEST(SingleInstance, AnotherFolderIsClaimedAlongsideAndAFolderIsFreeOnceItsCopyEnds)
{
    QTemporaryDir home;
    const QString first = home.filePath(QStringLiteral("first"));
    const QString second = home.filePath(QStringLiteral("second"));
    {
        SingleInstance running(first);
        ASSERT_EQ(running.claim(), Claim::taken);
        SingleInstance other(second);
        EXPECT_EQ(other.claim(), Claim::taken);
    }
    SingleInstance next(first);
    EXPECT_EQ(next.claim(), Claim::taken);
}

// The server name must come from the folder itself, so these folders and the link must really
// exist for ".." and the symbolic link to resolve.
TEST(SingleInstance, TheSocketIsNamedAfterTheFolderHoweverItIsSpelled)
{
    QTemporaryDir home;
    const QString folder = home.filePath(QStringLiteral("Varn"));
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(QDir().mkpath(home.filePath(QStringLiteral("other"))));
    // Makes "link" point at folder, so one of the spellings below reaches the folder only through
    // the link.
    ASSERT_TRUE(QFile::link(folder, home.filePath(QStringLiteral("link"))));
    const QString name = SingleInstance::serverName(folder);

    for (const QString& spelling :
         {folder + u'/', home.filePath(QStringLiteral("other/../Varn")), home.filePath(QStringLiteral("link"))})
        EXPECT_EQ(SingleInstance::serverName(spelling), name) << spelling.toStdString();
    // A different existing folder must give a different name, so two notebooks never share a
    // socket.
    EXPECT_NE(SingleInstance::serverName(home.filePath(QStringLiteral("other"))), name);
}

// The built Varn, started on its own notebook folder below a temporary data home.
class VarnExecutableTest : public ::testing::Test {
protected:
    // The folder where the built copy keeps its notebook, under the data home that start gives it;
    // holdsFolder looks for the lock there.
    static QString notebookFolder(const QTemporaryDir& home) { return home.filePath(QStringLiteral("Varn")); }

    std::unique_ptr<QProcess> start(const QTemporaryDir& home)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Copies started with the same home share a notebook folder and copies with different
        // homes do not, which is how the tests put two copies on one notebook or on two.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), home.path());
        // The offscreen platform lets the copy make its window without a display.
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Sockets left by a killed copy go with the folder.
        environment.insert(QStringLiteral("TMPDIR"), home.path());
        auto process = std::make_unique<QProcess>();
        process->setProcessEnvironment(environment);
        // Merged channels put everything the copy writes into one stream, so readAll in ended and
        // in the failure messages holds all of it.
        process->setProcessChannelMode(QProcess::MergedChannels);
        // VARN_EXECUTABLE is a string-literal macro supplied by the build. The copy is started
        // with no arguments.
        process->start(QStringLiteral(VARN_EXECUTABLE), {});
        // EXPECT because ASSERT cannot be used in a function that returns a value. The process is
        // returned either way, and the caller's later waits fail if it never started.
        EXPECT_TRUE(process->waitForStarted(kTimeoutMs)) << process->errorString().toStdString();
        return process;
    }

    // The process that holds the folder's lock; 0 when none does.
    static qint64 lockHolder(const QString& folder)
    {
        // Building a QLockFile does not take the lock, and getLockInfo only reads the holder's
        // pid. It returns false when there is no lock file or it cannot be read, which makes the
        // result 0.
        const QLockFile lock(QDir(folder).filePath(QLatin1String(SingleInstance::lockFileName)));
        qint64 pid = 0;
        return lock.getLockInfo(&pid, nullptr, nullptr) ? pid : 0;
    }

    static bool holdsFolder(QProcess& process, const QString& folder)
    {
        // Both must hold together: the process is still running and the lock names its pid. A lock
        // left by a copy that already ended does not count.
        return QTest::qWaitFor(
            [&] { return process.state() == QProcess::Running && lockHolder(folder) == process.processId(); },
            kTimeoutMs);
    }

    // A start that ends by itself: its exit code, with what it wrote.
    static std::pair<int, QString> ended(QProcess& process)
    {
        // A normal exit is expected, not a crash. readAll after the exit returns everything the
        // copy wrote, on both channels.
        EXPECT_TRUE(QTest::qWaitFor([&] { return process.state() == QProcess::NotRunning; }, kTimeoutMs));
        EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
        return {process.exitCode(), QString::fromUtf8(process.readAll())};
    }

    static void stop(QProcess& process)
    {
        // On Unix kill sends SIGKILL, so the copy cannot release its lock and exitStatus reports
        // CrashExit; the crash test depends on both.
        process.kill();
        process.waitForFinished(kTimeoutMs);
    }
};

TEST_F(VarnExecutableTest, ALaterStartOnTheSameNotebookShowsTheRunningWindowAndEnds)
{
    QTemporaryDir home;
    const auto running = start(home);
    ASSERT_TRUE(holdsFolder(*running, notebookFolder(home))) << running->readAll().toStdString();

    // The same home means the same notebook folder, so this copy should find it held, ask the
    // running copy to show its window, and end.
    const auto later = start(home);
    const auto [exitCode, output] = ended(*later);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    // Written only once the running copy answered that its window is in front.
    EXPECT_TRUE(output.contains(QLatin1String(varn::host::kAlreadyRunningMessage))) << output.toStdString();
    EXPECT_EQ(running->state(), QProcess::Running);
    // The lock still names the first copy: the later start did not take it over.
    EXPECT_EQ(lockHolder(notebookFolder(home)), running->processId());
    stop(*running);
}

TEST_F(VarnExecutableTest, AStartOnAnotherNotebookRunsAlongside)
{
    QTemporaryDir home;
    QTemporaryDir otherHome;
    const auto running = start(home);
    ASSERT_TRUE(holdsFolder(*running, notebookFolder(home))) << running->readAll().toStdString();

    // A different home gives a different notebook folder, so this copy must take its own lock
    // while the first keeps running.
    const auto other = start(otherHome);
    EXPECT_TRUE(holdsFolder(*other, notebookFolder(otherHome))) << other->readAll().toStdString();
    EXPECT_EQ(running->state(), QProcess::Running);
    stop(*other);
    stop(*running);
}

TEST_F(VarnExecutableTest, TheLockOfACopyThatCrashedIsTakenOver)
{
    QTemporaryDir home;
    const auto crashed = start(home);
    ASSERT_TRUE(holdsFolder(*crashed, notebookFolder(home))) << crashed->readAll().toStdString();
    const qint64 crashedId = crashed->processId();
    stop(*crashed);
    ASSERT_EQ(crashed->exitStatus(), QProcess::CrashExit);
    // The lock file remains and still names the killed process, so the next start has to recognise
    // the holder as gone.
    ASSERT_EQ(lockHolder(notebookFolder(home)), crashedId) << "the killed copy left its lock";

    const auto next = start(home);
    // The next copy must take over the lock left by the dead process within the timeout.
    ASSERT_TRUE(holdsFolder(*next, notebookFolder(home))) << next->readAll().toStdString();
    // It listens in place of the socket the crashed copy left: a later start reaches it.
    const auto later = start(home);
    const auto [exitCode, output] = ended(*later);
    EXPECT_EQ(exitCode, 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QLatin1String(varn::host::kAlreadyRunningMessage))) << output.toStdString();
    stop(*next);
}

} // namespace
