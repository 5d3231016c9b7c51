/*
 * Issues and checks HS256 JSON Web Tokens with the helpers from crypto.h. signJwt
 * base64url-encodes a fixed header and the claims, then appends the HMAC of those two segments.
 * verifyJwt undoes each step in turn and stops at the first problem, which it reports as a
 * JwtProblem. Claims are returned only when no problem is found.
 */
#include "jwt.h"

#include "crypto.h"

namespace varn::local {

std::string signJwt(const nlohmann::ordered_json& claims, const std::string& secret)
{
    const nlohmann::ordered_json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    const auto signingInput = base64UrlEncode(header.dump()) + "." + base64UrlEncode(claims.dump());
    return signingInput + "." + base64UrlEncode(hmacSha256(secret, signingInput));
}

JwtCheck verifyJwt(const std::string& token, const std::string& secret, std::int64_t nowSeconds)
{
    const auto firstDot = token.find('.');
    const auto secondDot = firstDot == std::string::npos ? firstDot : token.find('.', firstDot + 1);
    // Exactly two dots are required: "a.b" and "a.b.c.d" are both Malformed.
    if (secondDot == std::string::npos || token.find('.', secondDot + 1) != std::string::npos) {
        return {JwtProblem::Malformed, {}};
    }
    std::string headerText;
    std::string claimsText;
    std::string signature;
    if (!base64UrlDecode(std::string_view(token).substr(0, firstDot), headerText)
        || !base64UrlDecode(std::string_view(token).substr(firstDot + 1, secondDot - firstDot - 1), claimsText)
        || !base64UrlDecode(std::string_view(token).substr(secondDot + 1), signature)) {
        return {JwtProblem::Malformed, {}};
    }
    // Parses without exceptions: bad JSON comes back discarded instead of throwing.
    const auto header = nlohmann::ordered_json::parse(headerText, nullptr, false);
    auto claims = nlohmann::ordered_json::parse(claimsText, nullptr, false);
    if (header.is_discarded() || claims.is_discarded() || !header.is_object() || !claims.is_object()) {
        return {JwtProblem::Malformed, {}};
    }
    // Only HS256: a token must never choose a weaker algorithm ("none") for itself.
    if (header.value("alg", "") != "HS256")
        return {JwtProblem::BadSignature, {}};
    // The MAC is computed over the header and claims segments exactly as received, not over
    // re-serialised JSON.
    const auto expected = hmacSha256(secret, std::string_view(token).substr(0, secondDot));
    if (!constantTimeEquals(expected, signature))
        return {JwtProblem::BadSignature, {}};
    if (claims.contains("exp")) {
        // An exp equal to now already counts as expired, and a non-numeric exp is refused the same
        // way; a token with no exp is not checked for expiry.
        if (!claims["exp"].is_number() || claims["exp"].get<double>() <= static_cast<double>(nowSeconds)) {
            return {JwtProblem::Expired, {}};
        }
    }
    return {JwtProblem::None, std::move(claims)};
}

} // namespace varn::local
