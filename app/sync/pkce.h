#pragma once

#include <QByteArray>

namespace varn {

// Proof Key for Code Exchange (RFC 7636): the client keeps a random verifier
// and sends only its S256 challenge; the code the service hands out later is
// worth nothing without the verifier.
struct Pkce {
    // The method name the Auth service expects for S256.
    static constexpr const char* challengeMethod = "s256";

    // 64 unreserved characters from the system's secure random source.
    static QByteArray newVerifier();
    // BASE64URL(SHA-256(verifier)) without padding.
    static QByteArray challengeOf(const QByteArray& verifier);
};

} // namespace varn
