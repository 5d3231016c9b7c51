/*
 * Starts the project's local Supabase-compatible server as a child process and talks to it over
 * loopback HTTP. start() launches it in development mode on port 0 with a temporary data folder,
 * then reads its first stdout line as JSON for the URL and keys. stop(), also run by the
 * destructor, terminates the process and kills it if needed. rawRequest sends one blocking request
 * by spinning a local event loop, and mailbox, failNext and asServiceRole build on it.
 */
#include "local_supabase.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUrlQuery>

#include <stdexcept>

namespace varn::test {

namespace {

// The whole wait for the ready line: two minutes.
constexpr int startTimeoutMs = 120'000;

// Empty means this build has no server, which available() reports.
QString serverPath() { return QString::fromUtf8(VARN_LOCAL_SUPABASE_PATH); }

} // namespace

RawResponse rawRequest(const QByteArray& method, const QString& url,
                       const QList<QPair<QByteArray, QByteArray>>& headers, const QByteArray& body)
{
    QNetworkAccessManager network;
    QNetworkRequest request{QUrl(url)};
    request.setTransferTimeout(30'000);
    for (const auto& [name, value] : headers)
        request.setRawHeader(name, value);
    QNetworkReply* reply = network.sendCustomRequest(request, method, body);
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // The loop runs only while the reply is unfinished, since a finished signal sent before exec()
    // would never quit it.
    if (!reply->isFinished())
        loop.exec();
    RawResponse response;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // With no HTTP status (connection refused, transfer time-out) the status stays 0, meaning no
    // answer.
    response.status = status.isValid() ? status.toInt() : 0;
    response.body = reply->readAll();
    // The reply is deleted here, before its manager goes out of scope.
    delete reply;
    return response;
}

bool LocalSupabase::available() { return !serverPath().isEmpty(); }

std::unique_ptr<LocalSupabase> LocalSupabase::start(const QStringList& arguments)
{
    if (!available())
        throw std::runtime_error("the local Supabase server is not part of this build");
    std::unique_ptr<LocalSupabase> server(new LocalSupabase());
    if (!server->dataDir_.isValid())
        throw std::runtime_error("no temporary folder for the server's data");

    // The server's stderr passes through to the test's stderr, so only stdout is read below.
    server->process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    server->process_.start(serverPath(),
                           QStringList{QStringLiteral("--dev"), QStringLiteral("--port"), QStringLiteral("0"),
                                       QStringLiteral("--data-dir"), server->dataDir_.path()}
                               + arguments);
    if (!server->process_.waitForStarted(10'000))
        throw std::runtime_error("the local Supabase server did not start: "
                                 + server->process_.errorString().toStdString());

    QByteArray output;
    const QDeadlineTimer deadline(startTimeoutMs);
    // Reads until a full line has arrived. A process that has ended with nothing left to read
    // fails at once instead of waiting out the deadline.
    while (!output.contains('\n')) {
        if (server->process_.state() != QProcess::Running && server->process_.bytesAvailable() == 0)
            throw std::runtime_error("the local Supabase server ended before it was ready");
        // An early false from waitForReadyRead is not fatal. Only an expired deadline ends the
        // wait; otherwise the loop checks the process again.
        if (!server->process_.waitForReadyRead(int(deadline.remainingTime())) && deadline.hasExpired())
            throw std::runtime_error("the local Supabase server was not ready in time");
        output += server->process_.readAllStandardOutput();
    }
    // Only the first line counts; anything after it in the buffer is dropped.
    const QByteArray line = output.left(output.indexOf('\n')).trimmed();
    // With exceptions off, bad JSON yields a discarded value, which the is_object check rejects.
    const Json ready = Json::parse(line.cbegin(), line.cend(), nullptr, false);
    if (!ready.is_object() || !ready.contains("url") || !ready.contains("anonKey"))
        throw std::runtime_error("unexpected ready line of the local Supabase server: " + line.toStdString());
    server->url = QString::fromStdString(ready["url"].get<std::string>());
    server->anonKey = QString::fromStdString(ready["anonKey"].get<std::string>());
    // The service-role key is optional, and serviceRoleKey stays empty without it.
    if (ready.contains("serviceRoleKey"))
        server->serviceRoleKey = QString::fromStdString(ready["serviceRoleKey"].get<std::string>());
    return server;
}

LocalSupabase::~LocalSupabase() { stop(); }

void LocalSupabase::stop()
{
    // A second call, or the destructor after an explicit stop, does nothing.
    if (process_.state() == QProcess::NotRunning)
        return;
    process_.terminate();
    // Fifteen seconds for a clean exit, then a kill and up to five more.
    if (!process_.waitForFinished(15'000)) {
        process_.kill();
        process_.waitForFinished(5'000);
    }
}

Json LocalSupabase::mailbox(const QString& email)
{
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("email"), QString::fromLatin1(QUrl::toPercentEncoding(email)));
    const RawResponse response = rawRequest("GET", url + QStringLiteral("/__dev/mailbox?") + query.toString());
    if (response.status != 200)
        throw std::runtime_error("the development mailbox answered " + std::to_string(response.status) + ": "
                                 + response.body.toStdString());
    return response.json();
}

QString LocalSupabase::mailboxCode(const QString& email)
{
    const Json message = mailbox(email);
    if (!message.is_object() || !message.contains("code") || !message["code"].is_string())
        throw std::runtime_error("no code in the development mailbox for " + email.toStdString());
    return QString::fromStdString(message["code"].get<std::string>());
}

void LocalSupabase::failNext(int status, int count, const QString& pathPrefix)
{
    const Json body{{"status", status}, {"count", count}, {"path_prefix", pathPrefix.toStdString()}};
    const RawResponse response =
        rawRequest("POST", url + QStringLiteral("/__dev/fail"), {{"Content-Type", "application/json"}},
                   QByteArray::fromStdString(body.dump()));
    // Any 2xx answer is accepted; 0 (no answer) throws too.
    if (response.status < 200 || response.status >= 300)
        throw std::runtime_error("the development failure switch answered " + std::to_string(response.status));
}

RawResponse LocalSupabase::asServiceRole(const QByteArray& method, const QString& path, const QByteArray& body,
                                         const QList<QPair<QByteArray, QByteArray>>& extraHeaders)
{
    QList<QPair<QByteArray, QByteArray>> headers{{"apikey", serviceRoleKey.toUtf8()},
                                                 {"Authorization", "Bearer " + serviceRoleKey.toUtf8()},
                                                 {"Content-Type", "application/json"}};
    // Extra headers are appended after the defaults rather than replacing them.
    headers += extraHeaders;
    return rawRequest(method, url + path, headers, body);
}

} // namespace varn::test
