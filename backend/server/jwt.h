#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>

// HS256 JSON Web Tokens: the access tokens the server issues and the API keys it hands out.
namespace varn::local {

enum class JwtProblem { None, Malformed, BadSignature, Expired };

struct JwtCheck {
    JwtProblem problem = JwtProblem::None;
    nlohmann::ordered_json claims; // set when problem is None
};

std::string signJwt(const nlohmann::ordered_json& claims, const std::string& secret);

// Checks the form, the algorithm, the signature and, when present, "exp" against `nowSeconds`.
JwtCheck verifyJwt(const std::string& token, const std::string& secret, std::int64_t nowSeconds);

} // namespace varn::local
