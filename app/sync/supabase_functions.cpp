/*
 * Invokes a project function by POSTing to /functions/v1/<name> with the session's bearer, and
 * answers the body's bytes or throws FunctionsError on a non-success status.
 */
#include "sync/supabase_functions.h"

#include "sync/backend_errors.h"
#include "sync/supabase_auth.h"
#include "sync/supabase_http.h"

#include <QUrl>

namespace varn {

QCoro::Task<QByteArray> SupabaseFunctions::invoke(QString name, std::optional<QByteArray> body, QString contentType)
{
    http_.requireConfigured();
    // Checked after the bearer await, so a functions client destroyed meanwhile ends the call with
    // clientClosedError before its members are used.
    const Lifetime::Watch alive = lifetime_.watch();
    const QString bearer = co_await auth_.bearerToken();
    if (!alive)
        throw clientClosedError("a function call");
    HttpRequest request{
        .method = "POST",
        .url = http_.settings().endpoint(QStringLiteral("/functions/v1/")
                                         + QString::fromLatin1(QUrl::toPercentEncoding(name))),
        .headers = {{"Authorization", "Bearer " + bearer.toUtf8()}},
    };
    // Without a body no Content-Type header is sent and the POST goes out empty.
    if (body) {
        request.headers.append(qMakePair(QByteArray("Content-Type"), contentType.toUtf8()));
        request.body = std::move(*body);
    }
    const HttpResponse response = co_await http_.send(std::move(request));
    if (!response.succeeded())
        throw FunctionsError(response.status, response.body);
    co_return response.body;
}

} // namespace varn
