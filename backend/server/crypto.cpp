/*
 * Provides the server's cryptographic helpers on OpenSSL: unpadded URL-safe base64 in both
 * directions, HMAC-SHA256 and hex digests, random bytes, digits, UUIDs and tokens, and salted
 * PBKDF2 password hashes. hashPassword draws a salt with randomBytes, derives the key with pbkdf2
 * and joins the parts with base64UrlEncode. verifyPassword splits that text, decodes salt and hash
 * with base64UrlDecode and compares them with constantTimeEquals. randomDigits, randomUuid and
 * randomToken all build on randomBytes, so every random value comes from RAND_bytes. Failed
 * OpenSSL calls are thrown as std::runtime_error.
 */
#include "crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <array>
#include <stdexcept>
#include <vector>

namespace varn::local {
namespace {

// The URL-safe base64 alphabet: index 62 is '-' and index 63 is '_', the same values
// base64UrlDecode maps back.
constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_";
// Written into every new hash; verifyPassword reads the count back from the stored text, so
// changing it affects only hashes made afterwards.
constexpr int kPasswordIterations = 100000;
constexpr std::size_t kPasswordHashBytes = 32;

// Two lower-case hex characters per byte, high nibble first, so the output is always twice the
// input length.
std::string hex(const unsigned char* data, std::size_t size)
{
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(size * 2);
    for (std::size_t i = 0; i < size; ++i) {
        out.push_back(digits[data[i] >> 4]);
        out.push_back(digits[data[i] & 0x0f]);
    }
    return out;
}

// EVP_Digest reports the real length in size, so one EVP_MAX_MD_SIZE buffer serves both SHA-256
// (32 bytes, 64 hex characters) and MD5 (16 bytes, 32 hex characters).
std::string digestHex(const EVP_MD* md, std::string_view data)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int size = 0;
    if (EVP_Digest(data.data(), data.size(), out.data(), &size, md, nullptr) != 1) {
        throw std::runtime_error("digest failed");
    }
    return hex(out.data(), size);
}

std::string pbkdf2(std::string_view password, std::string_view salt, int iterations)
{
    // Always kPasswordHashBytes (32) raw bytes; sizes are narrowed to int because the OpenSSL call
    // takes int lengths.
    std::string out(kPasswordHashBytes, '\0');
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                          reinterpret_cast<const unsigned char*>(salt.data()), static_cast<int>(salt.size()),
                          iterations, EVP_sha256(), static_cast<int>(out.size()),
                          reinterpret_cast<unsigned char*>(out.data()))
        != 1) {
        throw std::runtime_error("password hashing failed");
    }
    return out;
}

} // namespace

std::string base64UrlEncode(std::string_view bytes)
{
    std::string out;
    // Reserves the padded length, which the unpadded output never exceeds.
    out.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    // Each whole three-byte group becomes four characters of six bits each.
    for (; i + 2 < bytes.size(); i += 3) {
        const unsigned v = (static_cast<unsigned char>(bytes[i]) << 16)
                           | (static_cast<unsigned char>(bytes[i + 1]) << 8) | static_cast<unsigned char>(bytes[i + 2]);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
        out.push_back(kAlphabet[v & 63]);
    }
    // One or two trailing bytes give two or three characters with no '=' padding: 4 bytes encode
    // to 4 + 2 = 6 characters, 5 bytes to 4 + 3 = 7.
    const std::size_t rest = bytes.size() - i;
    if (rest == 1) {
        const unsigned v = static_cast<unsigned char>(bytes[i]) << 16;
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
    } else if (rest == 2) {
        const unsigned v =
            (static_cast<unsigned char>(bytes[i]) << 16) | (static_cast<unsigned char>(bytes[i + 1]) << 8);
        out.push_back(kAlphabet[(v >> 18) & 63]);
        out.push_back(kAlphabet[(v >> 12) & 63]);
        out.push_back(kAlphabet[(v >> 6) & 63]);
    }
    return out;
}

bool base64UrlDecode(std::string_view text, std::string& bytes)
{
    bytes.clear();
    unsigned buffer = 0;
    int bits = 0;
    for (const char c : text) {
        int value = -1;
        if (c >= 'A' && c <= 'Z')
            value = c - 'A';
        else if (c >= 'a' && c <= 'z')
            value = c - 'a' + 26;
        else if (c >= '0' && c <= '9')
            value = c - '0' + 52;
        else if (c == '-')
            value = 62;
        else if (c == '_')
            value = 63;
        else
            return false;
        // Bits build up six at a time and a byte is taken once eight are held; only the low bits
        // are ever read, so older bits shifting off the top do no harm.
        buffer = (buffer << 6) | static_cast<unsigned>(value);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            bytes.push_back(static_cast<char>((buffer >> bits) & 0xff));
        }
    }
    // Two characters give 12 bits, one byte and 4 left over (true); five give 30 bits, three bytes
    // and 6 left over (false).
    return bits < 6; // a single leftover character cannot encode a byte
}

std::string hmacSha256(std::string_view key, std::string_view message)
{
    std::array<unsigned char, EVP_MAX_MD_SIZE> out{};
    unsigned int size = 0;
    // Returns the raw MAC bytes, not hex; jwt.cpp base64url-encodes them for signatures.
    if (HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()),
             reinterpret_cast<const unsigned char*>(message.data()), message.size(), out.data(), &size)
        == nullptr) {
        throw std::runtime_error("HMAC failed");
    }
    return std::string(reinterpret_cast<const char*>(out.data()), size);
}

std::string sha256Hex(std::string_view data) { return digestHex(EVP_sha256(), data); }

std::string md5Hex(std::string_view data) { return digestHex(EVP_md5(), data); }

std::string randomBytes(std::size_t count)
{
    std::string out(count, '\0');
    // A count of zero returns an empty string without calling OpenSSL.
    if (count > 0 && RAND_bytes(reinterpret_cast<unsigned char*>(out.data()), static_cast<int>(count)) != 1) {
        throw std::runtime_error("no random bytes available");
    }
    return out;
}

std::string randomDigits(std::size_t count)
{
    std::string out;
    while (out.size() < count) {
        const auto byte = static_cast<unsigned char>(randomBytes(1)[0]);
        // Rejection sampling: 250 is the largest multiple of 10 in a byte, so each digit comes
        // from exactly 25 byte values; bytes 250 to 255 are dropped and another byte is drawn.
        if (byte < 250)
            out.push_back(static_cast<char>('0' + byte % 10));
    }
    return out;
}

std::string randomUuid()
{
    auto bytes = randomBytes(16);
    // Sets the version nibble to 4 here and the top two bits of byte 8 to 10 below (the RFC 4122
    // variant), leaving the other 122 bits random.
    bytes[6] = static_cast<char>((bytes[6] & 0x0f) | 0x40);
    bytes[8] = static_cast<char>((bytes[8] & 0x3f) | 0x80);
    const auto h = hex(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return h.substr(0, 8) + "-" + h.substr(8, 4) + "-" + h.substr(12, 4) + "-" + h.substr(16, 4) + "-"
           + h.substr(20, 12);
}

std::string randomToken(std::size_t byteCount) { return base64UrlEncode(randomBytes(byteCount)); }

std::string hashPassword(std::string_view password)
{
    // A fresh 16-byte salt each call, so the same password hashes differently each time; the salt
    // encodes to 22 characters and the 32-byte hash to 43.
    const auto salt = randomBytes(16);
    return "pbkdf2_sha256$" + std::to_string(kPasswordIterations) + "$" + base64UrlEncode(salt) + "$"
           + base64UrlEncode(pbkdf2(password, salt, kPasswordIterations));
}

bool verifyPassword(std::string_view password, std::string_view stored)
{
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    // Splits on every '$' and keeps empty pieces, so only text with exactly three '$' yields the
    // four parts accepted below.
    while (true) {
        const auto end = stored.find('$', start);
        parts.push_back(stored.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    if (parts.size() != 4 || parts[0] != "pbkdf2_sha256")
        return false;
    int iterations = 0;
    try {
        // std::stoi throws on non-numeric text; that, like a count of zero or less, is treated as
        // a mismatch rather than an error.
        iterations = std::stoi(std::string(parts[1]));
    } catch (const std::exception&) {
        return false;
    }
    std::string salt;
    std::string expected;
    if (iterations <= 0 || !base64UrlDecode(parts[2], salt) || !base64UrlDecode(parts[3], expected)) {
        return false;
    }
    // Uses the stored salt and iteration count, so hashes written with an earlier
    // kPasswordIterations still verify.
    return constantTimeEquals(pbkdf2(password, salt, iterations), expected);
}

bool constantTimeEquals(std::string_view a, std::string_view b)
{
    // Only the contents are compared in constant time; differing lengths return at once.
    if (a.size() != b.size())
        return false;
    return CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

} // namespace varn::local
