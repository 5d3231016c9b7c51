#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Primitives of the local server's security: random values, digests and password hashes, all
// from OpenSSL.
namespace varn::local {

std::string base64UrlEncode(std::string_view bytes);
// False when the text is not unpadded URL-safe base64.
bool base64UrlDecode(std::string_view text, std::string& bytes);

std::string hmacSha256(std::string_view key, std::string_view message);
std::string sha256Hex(std::string_view data);
std::string md5Hex(std::string_view data);

std::string randomBytes(std::size_t count);
// Uniformly random decimal digits (no modulo bias).
std::string randomDigits(std::size_t count);
// Random UUID, version 4, lower-case 8-4-4-4-12.
std::string randomUuid();
// A random secret printable as text (URL-safe base64 of `byteCount` random bytes).
std::string randomToken(std::size_t byteCount);

// PBKDF2-HMAC-SHA256 in the self-describing form "pbkdf2_sha256$<iterations>$<salt>$<hash>".
std::string hashPassword(std::string_view password);
bool verifyPassword(std::string_view password, std::string_view stored);

// Compares without leaking the position of the first difference through timing.
bool constantTimeEquals(std::string_view a, std::string_view b);

} // namespace varn::local
