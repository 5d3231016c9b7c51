#pragma once

#include "json_form.h"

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
    std::int64_t expiresAt = 0; // Unix seconds (UTC) when it expires
    QString refreshToken;
    AuthUser user;

    // Reads the service's token answer (or a stored session, which has the
    // same form). Without "expires_at" the expiry is `nowSeconds` + "expires_in".
    static AuthSession fromJson(const Json& object, std::int64_t nowSeconds);
    // The stored form: the service's own keys.
    Json toJson() const;
};

// Whether a token answer holds a session rather than only a user.
bool holdsSession(const Json& answer);

} // namespace varn
