#pragma once

#include "model/json_form.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace varn {

// The signed-in user as the Auth service describes it. `raw` keeps the whole
// object so nothing of it is lost when the session is stored.
struct AuthUser {
    QString id;
    std::optional<QString> email;
    Json raw;

    // Needs a text "id"; anything else is a FormatError.
    static AuthUser fromJson(const Json& object);
};

// An Auth session: the short-lived access token, the one-use refresh token
// and the user. Holds secrets: never log it or put it in a message.
struct AuthSession {
    QString accessToken;
    QString tokenType = QStringLiteral("bearer");
    std::int64_t expiresIn = 0; // lifetime of the access token in seconds
    std::int64_t expiresAt = 0; // Unix seconds (UTC) when it expires, on this device's clock
    QString refreshToken;
    AuthUser user;

    // Reads a stored session (the service's token answer as this device kept
    // it). Without "expires_at" the expiry is `nowSeconds` + "expires_in".
    static AuthSession fromJson(const Json& object, std::int64_t nowSeconds);
    // Reads a token answer received at `receivedAtSeconds` on this device's
    // clock. The expiry is that time + "expires_in": the service's own
    // "expires_at" is on its clock, and a device clock hours off would find
    // every new token expired already (or valid long after it is refused).
    // Only an answer without "expires_in" falls back to "expires_at".
    static AuthSession fromTokenAnswer(const Json& answer, std::int64_t receivedAtSeconds);
    // The stored form: the service's own keys.
    Json toJson() const;
};

// Whether a token answer holds a session rather than only a user.
bool holdsSession(const Json& answer);

} // namespace varn
