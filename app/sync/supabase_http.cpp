#include "sync/supabase_http.h"

#include "sync/backend_errors.h"

#include <QCoroNetworkReply>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace varn {

namespace {

// Deletes the reply when the request is done with it, unless its network
// access (which owns its replies) deleted it first.
struct ReplyRelease {
    QPointer<QNetworkReply> reply;
    ~ReplyRelease()
    {
        if (reply)
            reply->deleteLater();
    }
};

bool isTimeout(QNetworkReply::NetworkError error)
{
    return error == QNetworkReply::TimeoutError || error == QNetworkReply::OperationCanceledError;
}

} // namespace

SupabaseHttp::SupabaseHttp(SupabaseSettings settings, QNetworkAccessManager* network, std::chrono::milliseconds timeout)
    : settings_(std::move(settings)), network_(network), timeout_(timeout)
{
}

void SupabaseHttp::requireConfigured() const
{
    if (auto reason = settings_.notConfiguredReason())
        throw SyncNotConfiguredError(reason->toStdString());
}

QCoro::Task<HttpResponse> SupabaseHttp::send(HttpRequest request)
{
    requireConfigured();
    if (!network_)
        throw NetworkError("The network access of the backend client is gone.", false);

    QNetworkRequest outgoing(request.url);
    outgoing.setTransferTimeout(int(timeout_.count()));
    outgoing.setRawHeader("apikey", settings_.anonKey.trimmed().toUtf8());
    for (const auto& header : request.headers)
        outgoing.setRawHeader(header.first, header.second);

    const QPointer<QNetworkReply> reply(network_->sendCustomRequest(outgoing, request.method, request.body));
    const ReplyRelease release{reply};
    co_await reply.data();
    if (!reply)
        throw clientClosedError("a request");

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid()) {
        const bool timedOut = isTimeout(reply->error());
        // The reason names the host at most; the request's headers and body
        // (tokens, passwords) never reach the message.
        // Worded so that the sign-in dialog's classification reads it as a network failure.
        throw NetworkError(
            timedOut ? std::string("The backend did not answer in time (network timeout).")
                     : "The backend could not be reached (network error: " + reply->errorString().toStdString() + ").",
            timedOut);
    }
    co_return HttpResponse{.status = status.toInt(), .body = reply->readAll()};
}

} // namespace varn
