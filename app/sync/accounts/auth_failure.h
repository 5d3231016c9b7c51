#pragma once

#include "sync/accounts/auth_vocabulary.h"

#include <QString>

#include <exception>
#include <optional>

namespace varn {

// One classified failure. Only `message` is shown; the rest is kept for
// inspection. Nothing here carries what the user typed.
struct VarnAuthFailureDiagnostics {
    VarnAuthOperation operation = VarnAuthOperation::signIn;
    VarnAuthFailureCategory category = VarnAuthFailureCategory::unknown;
    std::optional<int> status;
    // Only codes from the fixed list of safe codes; anything else is dropped.
    std::optional<QString> code;
    QString failureType;
    QString message;

    // One line for a log: operation, category, status, code and type.
    QString describe() const;
};

// What the classification reads of a failure.
struct AuthFailureFacts {
    QString lowerMessage;
    std::optional<int> status;
    std::optional<QString> safeCode;
};

// The service's error code when it is one of the codes the classification
// knows, else none.
std::optional<QString> safeAuthErrorCode(const std::optional<QString>& code);

// The first rule of the classification table that matches.
VarnAuthFailureCategory classifyAuthFailure(const AuthFailureFacts& facts, VarnAuthOperation operation);

// The fixed message the user sees for a category of failure.
QString authFailureMessage(VarnAuthOperation operation, VarnAuthFailureCategory category);

// Classifies any failure: Auth failures by their message, status and code;
// every other failure as an unknown one of its operation.
VarnAuthFailureDiagnostics diagnoseAuthFailure(const std::exception_ptr& failure, VarnAuthOperation operation);

// When `failure` is the Auth service refusing a request as too soon (status
// 429): the seconds its message asks to wait ("… after 35 seconds."), and
// one more for the fraction it leaves out, else `fallbackSeconds`. None for
// any other failure.
std::optional<int> mailRetryWaitSeconds(const std::exception_ptr& failure, int fallbackSeconds);

} // namespace varn
