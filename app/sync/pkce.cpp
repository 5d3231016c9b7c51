#include "sync/pkce.h"

#include <QCryptographicHash>
#include <QRandomGenerator>

namespace varn {

namespace {

// The unreserved characters of RFC 3986; 64 of them, so every random byte
// maps to one without bias.
constexpr char unreserved[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
constexpr int verifierLength = 64;

} // namespace

QByteArray Pkce::newVerifier()
{
    QByteArray verifier(verifierLength, Qt::Uninitialized);
    for (char& character : verifier)
        character = unreserved[QRandomGenerator::system()->bounded(64)];
    return verifier;
}

QByteArray Pkce::challengeOf(const QByteArray& verifier)
{
    return QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
        .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals);
}

} // namespace varn
