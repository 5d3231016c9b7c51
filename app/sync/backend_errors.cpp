/*
 * Builds the messages of the backend error types from HTTP answers. Each HTTP error keeps the
 * status and the raw body. Its text comes from serviceMessage, which names the service and status
 * and appends errorBodyMessage's reading of the body.
 */
#include "sync/backend_errors.h"

#include "model/json_form.h"

namespace varn {

namespace {

constexpr qsizetype excerptLength = 200;

// An empty string counts as absent, so the search moves on to the next key.
std::optional<std::string> textField(const Json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || !found->is_string() || found->get_ref<const std::string&>().empty())
        return std::nullopt;
    return found->get<std::string>();
}

std::string serviceMessage(const char* service, int status, const QByteArray& body)
{
    const std::string answered = std::string(service) + " answered HTTP " + std::to_string(status);
    // Qt keeps no body of a 401 answer, so there is often nothing more to say.
    return body.trimmed().isEmpty() ? answered + "." : answered + ": " + errorBodyMessage(body);
}

} // namespace

// Reported as a plain network failure, never as a timeout.
NetworkError clientClosedError(const std::string& during)
{
    return NetworkError("The backend client closed during " + during + ".", false);
}

std::string errorBodyMessage(const QByteArray& body)
{
    if (body.trimmed().isEmpty())
        return "(no message)";
    const Json parsed = Json::parse(body.cbegin(), body.cend(), nullptr, false);
    if (parsed.is_object()) {
        // Auth: msg / message / error_description; PostgREST, Storage and
        // Functions: message / error.
        for (const char* key : {"msg", "message", "error_description", "error"})
            if (auto text = textField(parsed, key))
                return *text;
    }
    // Example: a 500-byte HTML page gives its first 200 bytes plus "…", while a 150-byte body
    // comes back whole. The cut counts bytes, so it can split a multi-byte character.
    const QByteArray excerpt = body.left(excerptLength);
    return excerpt.toStdString() + (body.size() > excerptLength ? "…" : "");
}

SyncNotConfiguredError::SyncNotConfiguredError(const std::string& reason)
    : BackendError("Sync is not configured: " + reason)
{
}

PostgrestError::PostgrestError(int status, QByteArray body)
    : HttpServiceError(serviceMessage("The database", status, body), status, std::move(body))
{
}

// Parses the body again on every call. A body that is not a JSON object, or one without a
// non-empty text "code", gives nothing.
std::optional<QString> PostgrestError::code() const
{
    const Json parsed = Json::parse(body().cbegin(), body().cend(), nullptr, false);
    if (!parsed.is_object())
        return std::nullopt;
    if (auto text = textField(parsed, "code"))
        return QString::fromStdString(*text);
    return std::nullopt;
}

StorageError::StorageError(int status, QByteArray body)
    : HttpServiceError(serviceMessage("Storage", status, body), status, std::move(body))
{
}

FunctionsError::FunctionsError(int status, QByteArray body)
    : HttpServiceError(serviceMessage("The function", status, body), status, std::move(body))
{
}

} // namespace varn
