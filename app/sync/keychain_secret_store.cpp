#include "sync/keychain_secret_store.h"

#include <QCoroSignal>
#include <QLoggingCategory>
#include <QPointer>
#include <qt6keychain/keychain.h>

#include <memory>
#include <utility>

namespace varn {

namespace {

Q_LOGGING_CATEGORY(secretsLog, "varn.sync.secrets")

// A job is read after it finished, so it must not delete itself on finishing.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
template <typename Job> using JobHandle = std::unique_ptr<Job, DeleteLater>;

template <typename Job> JobHandle<Job> newJob(const QString& service, const QString& key)
{
    JobHandle<Job> job(new Job(service));
    job->setAutoDelete(false);
    // QtKeychain's fallback writes the secret into a settings file.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

enum class Answer { done, notFound, refused, unreachable };

// QtKeychain cannot tell a store that is not there from one that failed as a
// whole: libsecret reports a missing session bus or Secret Service as
// OtherError. Only the errors about one item are the item's.
Answer answerOf(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return Answer::done;
    case QKeychain::EntryNotFound:
        return Answer::notFound;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
    case QKeychain::CouldNotDeleteEntry:
        return Answer::refused;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
    case QKeychain::OtherError:
        return Answer::unreachable;
    }
    return Answer::unreachable;
}

const char* errorName(QKeychain::Error error)
{
    switch (error) {
    case QKeychain::NoError:
        return "NoError";
    case QKeychain::EntryNotFound:
        return "EntryNotFound";
    case QKeychain::CouldNotDeleteEntry:
        return "CouldNotDeleteEntry";
    case QKeychain::AccessDeniedByUser:
        return "AccessDeniedByUser";
    case QKeychain::AccessDenied:
        return "AccessDenied";
    case QKeychain::NoBackendAvailable:
        return "NoBackendAvailable";
    case QKeychain::NotImplemented:
        return "NotImplemented";
    case QKeychain::OtherError:
        return "OtherError";
    }
    return "unknown error";
}

// Names the key and QtKeychain's reason; the value never reaches a message.
SecretStoreError refusal(const char* operation, const QString& key, const QKeychain::Job& job)
{
    const auto reason = job.error() == QKeychain::CouldNotDeleteEntry ? SecretStoreError::Reason::notRemoved
                                                                      : SecretStoreError::Reason::accessDenied;
    return SecretStoreError(
        reason, QStringLiteral("The credential store refused to %1 \"%2\" (%3: %4).")
                    .arg(QLatin1String(operation), key, QLatin1String(errorName(job.error())), job.errorString())
                    .toStdString());
}

// Starts `job` and waits for its end. Starting is queued, so the job cannot
// finish before the wait begins.
QCoro::Task<void> run(QKeychain::Job* job)
{
    job->start();
    co_await qCoro(job, &QKeychain::Job::finished);
}

} // namespace

KeychainSecretStore::KeychainSecretStore(QString service, QObject* parent)
    : QObject(parent), service_(std::move(service))
{
}

// When the store was destroyed meanwhile, its memory went with it: a read
// then finds nothing there and a write or removal has nothing left to change.
QCoro::Task<std::optional<QString>> KeychainSecretStore::read(QString key)
{
    if (!inMemoryOnly_) {
        QPointer<KeychainSecretStore> self(this);
        const JobHandle<QKeychain::ReadPasswordJob> job = newJob<QKeychain::ReadPasswordJob>(service_, key);
        co_await run(job.get());
        switch (answerOf(job->error())) {
        case Answer::done:
            co_return std::optional<QString>(job->textData());
        case Answer::notFound:
            co_return std::nullopt;
        case Answer::refused:
            throw refusal("read", key, *job);
        case Answer::unreachable:
            break;
        }
        if (!self)
            co_return std::nullopt;
        keepInMemory(job->error(), job->errorString());
    }
    const auto found = memory_.constFind(key);
    co_return found == memory_.cend() ? std::nullopt : std::optional<QString>(*found);
}

QCoro::Task<void> KeychainSecretStore::write(QString key, QString value)
{
    if (!inMemoryOnly_) {
        QPointer<KeychainSecretStore> self(this);
        const JobHandle<QKeychain::WritePasswordJob> job = newJob<QKeychain::WritePasswordJob>(service_, key);
        job->setTextData(value);
        co_await run(job.get());
        const Answer answer = answerOf(job->error());
        if (answer == Answer::refused || answer == Answer::notFound)
            throw refusal("write", key, *job);
        if (!self)
            co_return;
        if (answer == Answer::unreachable)
            keepInMemory(job->error(), job->errorString());
        // Another operation may have found the store gone meanwhile; from then
        // on only the memory is read.
        if (!inMemoryOnly_)
            co_return;
    }
    memory_.insert(key, value);
}

QCoro::Task<void> KeychainSecretStore::remove(QString key)
{
    if (!inMemoryOnly_) {
        QPointer<KeychainSecretStore> self(this);
        const JobHandle<QKeychain::DeletePasswordJob> job = newJob<QKeychain::DeletePasswordJob>(service_, key);
        co_await run(job.get());
        const Answer answer = answerOf(job->error());
        if (answer == Answer::refused)
            throw refusal("remove", key, *job);
        if (!self)
            co_return;
        if (answer == Answer::unreachable)
            keepInMemory(job->error(), job->errorString());
        if (!inMemoryOnly_)
            co_return;
    }
    memory_.remove(key);
}

void KeychainSecretStore::keepInMemory(int error, const QString& reason)
{
    if (inMemoryOnly_)
        return;
    inMemoryOnly_ = true;
    qCWarning(secretsLog).noquote() << QStringLiteral(
                                           "No credential store can be reached (%1: %2); the sign-in is kept in "
                                           "memory until Varn quits.")
                                           .arg(QLatin1String(errorName(QKeychain::Error(error))), reason);
    emit inMemoryOnlyChanged();
}

} // namespace varn
