/*
 * Reads tables and calls remote procedures of the database REST interface. Each request takes the
 * current bearer from the Auth client and goes through the shared HTTP sender. Its answer then
 * passes through `jsonAnswer`, which turns a non-success status into PostgrestError, a blank body
 * into null JSON and unparsable text into FormatError.
 */
#include "sync/supabase_rest.h"

#include "sync/backend_errors.h"
#include "sync/supabase_auth.h"
#include "sync/supabase_http.h"

#include <QUrl>
#include <QUrlQuery>

namespace varn {

namespace {

Json jsonAnswer(const HttpResponse& response)
{
    if (!response.succeeded())
        throw PostgrestError(response.status, response.body);
    // A blank body, whitespace only included, gives a null Json instead of a parse failure.
    if (response.body.trimmed().isEmpty())
        return Json();
    // Parsed without exceptions (last argument false); a failure shows as a discarded value
    // instead.
    const Json parsed = Json::parse(response.body.cbegin(), response.body.cend(), nullptr, false);
    if (parsed.is_discarded())
        throw FormatError("The database sent an answer that is not JSON.");
    return parsed;
}

QByteArray pathSegment(const QString& name) { return QUrl::toPercentEncoding(name); }

// Built outside the coroutine: GCC 12 misplaces structured bindings and loop
// variables of coroutine frames.
QUrl tableUrl(const SupabaseSettings& settings, const QString& table, const SupabaseRest::Query& query)
{
    QUrl url = settings.endpoint(QStringLiteral("/rest/v1/") + QString::fromLatin1(pathSegment(table)));
    QUrlQuery parameters;
    // Names and values are percent-encoded, with values keeping `*,.()` literal so filter syntax
    // reaches the server as written: {"id", "eq.7"} becomes id=eq.7 and {"select", "*"} becomes
    // select=*.
    for (const auto& [name, value] : query)
        parameters.addQueryItem(QString::fromLatin1(QUrl::toPercentEncoding(name)),
                                QString::fromLatin1(QUrl::toPercentEncoding(value, "*,.()")));
    url.setQuery(parameters);
    return url;
}

} // namespace

QCoro::Task<Json> SupabaseRest::select(QString table, Query query)
{
    http_.requireConfigured();
    // The URL is built before the first await, outside the coroutine's own code (see tableUrl).
    const QUrl url = tableUrl(http_.settings(), table, query);
    const Lifetime::Watch alive = lifetime_.watch();
    const QString bearer = co_await auth_.bearerToken();
    if (!alive)
        throw clientClosedError("a database request");
    HttpRequest request{
        .method = QByteArray("GET"),
        .url = url,
        .headers = {{"Authorization", "Bearer " + bearer.toUtf8()}, {"Accept", "application/json"}},
    };
    const HttpResponse response = co_await http_.send(std::move(request));
    co_return jsonAnswer(response);
}

QCoro::Task<Json> SupabaseRest::rpc(QString function, Json parameters)
{
    http_.requireConfigured();
    const QUrl url =
        http_.settings().endpoint(QStringLiteral("/rest/v1/rpc/") + QString::fromLatin1(pathSegment(function)));
    const Lifetime::Watch alive = lifetime_.watch();
    const QString bearer = co_await auth_.bearerToken();
    if (!alive)
        throw clientClosedError("a database request");
    HttpRequest request{
        .method = QByteArray("POST"),
        .url = url,
        .headers = {{"Authorization", "Bearer " + bearer.toUtf8()},
                    {"Accept", "application/json"},
                    {"Content-Type", "application/json"}},
        .body = QByteArray::fromStdString(encodeJson(parameters)),
    };
    const HttpResponse response = co_await http_.send(std::move(request));
    co_return jsonAnswer(response);
}

} // namespace varn
