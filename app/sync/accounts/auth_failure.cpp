/*
 * Turns an authentication failure, held as an exception_ptr, into a category, a message for the
 * user and a diagnostics record for logs. factsOf rethrows the failure: only an AuthError gives a
 * lowercased message, an HTTP status and a code filtered through a fixed list, and every other
 * exception gives just a type name. classifyAuthFailure checks those facts against rules that
 * depend on the operation and run in a fixed order. authFailureMessage then picks the wording for
 * each operation and category. mailRetryWaitSeconds separately reads a wait time out of a
 * rate-limited AuthError's message.
 */
#include "sync/accounts/auth_failure.h"

#include "sync/backend_errors.h"

#include <QMetaEnum>
#include <QRegularExpression>

#include <array>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#if __has_include(<cxxabi.h>)
#include <cxxabi.h>
#endif

namespace varn {

namespace {

using enum VarnAuthFailureCategory;
using Operation = VarnAuthOperation;

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    for (const char* needle : needles) {
        // contains() is case-sensitive, so the lowercase needles match only because the facts'
        // message is lowercased.
        if (text.contains(QLatin1String(needle)))
            return true;
    }
    return false;
}

// The failure's class without its namespace, e.g. "StateError".
QString typeNameOf(const std::exception& error)
{
    // The mangled name stays as it is when demangling is unavailable or fails.
    QString name = QString::fromLatin1(typeid(error).name());
#if __has_include(<cxxabi.h>)
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(typeid(error).name(), nullptr, nullptr, &status), &std::free);
    // A status of 0 means the demangled buffer is valid; unique_ptr releases it with free.
    if (status == 0 && demangled)
        name = QString::fromLatin1(demangled.get());
#endif
    // With no colon, lastIndexOf gives -1 and the whole name is kept; "varn::StateError" gives
    // "StateError".
    return name.mid(name.lastIndexOf(QLatin1Char(':')) + 1);
}

// A missing code never equals any name.
bool hasCode(const AuthFailureFacts& facts, const char* code) { return facts.safeCode == QLatin1String(code); }

AuthFailureFacts factsOf(const std::exception_ptr& failure, QString& failureType)
{
    try {
        // AuthError is tried first and is the only case whose facts are kept.
        std::rethrow_exception(failure);
    } catch (const AuthError& error) {
        failureType = QString::fromLatin1(error.kind());
        return {.lowerMessage = error.message().toLower(),
                .status = error.status(),
                .safeCode = safeAuthErrorCode(error.errorCode())};
    } catch (const BackendError& error) {
        failureType = QString::fromLatin1(error.kind());
    } catch (const std::exception& error) {
        failureType = typeNameOf(error);
    } catch (...) {
        failureType = QStringLiteral("unknown");
    }
    // Empty facts have no status, no code and no text, so classifyAuthFailure returns unknown for
    // every operation.
    return {};
}

} // namespace

QString VarnAuthFailureDiagnostics::describe() const
{
    // Only the filtered code and the type name appear, never the server's message text.
    return QStringLiteral("operation=%1 category=%2 status=%3 code=%4 type=%5")
        .arg(QString::fromLatin1(QMetaEnum::fromType<VarnAuthOperation>().valueToKey(int(operation))),
             QString::fromLatin1(QMetaEnum::fromType<VarnAuthFailureCategory>().valueToKey(int(category))),
             status ? QString::number(*status) : QStringLiteral("none"), code.value_or(QStringLiteral("none")),
             failureType);
}

std::optional<QString> safeAuthErrorCode(const std::optional<QString>& code)
{
    // Codes outside this list are dropped, so unexpected server strings never reach diagnostics or
    // classification.
    static const std::array<QLatin1String, 8> known = {
        QLatin1String("invalid_credentials"),
        QLatin1String("email_not_confirmed"),
        QLatin1String("over_request_rate_limit"),
        QLatin1String("validation_failed"),
        QLatin1String("otp_expired"),
        QLatin1String("invalid_code"),
        QLatin1String("weak_password"),
        QLatin1String("same_password"),
    };
    if (code && std::find(known.begin(), known.end(), *code) != known.end())
        return code;
    return std::nullopt;
}

VarnAuthFailureCategory classifyAuthFailure(const AuthFailureFacts& facts, VarnAuthOperation operation)
{
    const QString& text = facts.lowerMessage;
    // A missing status becomes 0, which matches none of the status checks.
    const int status = facts.status.value_or(0);
    if (operation == Operation::signUp
        && containsAny(text, {"already registered", "already been registered", "user already exists"}))
        return accountAlreadyExists;
    // The order decides overlaps: a 429 reply to signIn saying "invalid credentials" is classified
    // rateLimited.
    if (status == 429 || hasCode(facts, "over_request_rate_limit")
        || containsAny(text, {"rate limit", "too many attempts", "too many requests"}))
        return rateLimited;
    // A 503 reply whose text mentions credentials is still classified network.
    if (status == 408 || status >= 500 || containsAny(text, {"network", "connection", "timeout", "offline", "socket"}))
        return network;
    if (operation == Operation::signIn
        && (hasCode(facts, "invalid_credentials")
            || containsAny(
                text, {"invalid login credentials", "invalid credentials", "incorrect password", "wrong password"})))
        return invalidCredentials;
    if (operation == Operation::signIn
        && (hasCode(facts, "email_not_confirmed")
            || containsAny(text, {"email not confirmed", "email is not confirmed", "email has not been confirmed"})))
        return emailNotConfirmed;
    if (operation == Operation::setNewPassword && (hasCode(facts, "weak_password") || hasCode(facts, "same_password")))
        return passwordRejected;
    const bool verifiesCode = operation == Operation::verifyCode || operation == Operation::setNewPassword;
    // "token has expired" contains both "expired" and "token"; because this check runs first, it
    // gives expiredCode.
    if (verifiesCode && (hasCode(facts, "otp_expired") || text.contains(QLatin1String("expired"))))
        return expiredCode;
    // These broad words are tested only for the two operations that submit a code.
    if (verifiesCode
        && (hasCode(facts, "invalid_code") || containsAny(text, {"invalid", "incorrect", "token", "code"})))
        return invalidCode;
    // Validation wording counts only when the status is 400.
    if (status == 400
        && (hasCode(facts, "validation_failed")
            || containsAny(text, {"invalid email", "invalid request", "validation"})))
        return malformedRequest;
    return unknown;
}

QString authFailureMessage(VarnAuthOperation operation, VarnAuthFailureCategory category)
{
    switch (operation) {
    case Operation::signIn:
        switch (category) {
        case invalidCredentials:
            return QStringLiteral("Email or password is incorrect.");
        case emailNotConfirmed:
            return QStringLiteral("This email still needs to be verified.");
        case network:
            return QStringLiteral("Couldn't sign in right now. Check your connection and try again.");
        case rateLimited:
            return QStringLiteral("Too many attempts. Try again shortly.");
        default:
            return QStringLiteral("Couldn't sign in. Please try again.");
        }
    case Operation::verifyCode:
        switch (category) {
        case expiredCode:
            return QStringLiteral("That code has expired. Send a new one.");
        case invalidCode:
            return QStringLiteral("That code doesn't look right. Try again.");
        case rateLimited:
            return QStringLiteral("Too many attempts. Try again shortly.");
        default:
            // Any category other than those above, unknown included, gets this connection-worded
            // message.
            return QStringLiteral("Couldn't verify right now. Check your connection and try again.");
        }
    case Operation::signUp:
        if (category == accountAlreadyExists)
            return QStringLiteral("An account already exists for this email. Sign in instead.");
        if (category == unknown)
            return QStringLiteral("Couldn't create the account. Please try again.");
        // Other signUp categories fall through to the general message at the end.
        break;
    case Operation::resendCode:
        if (category == network)
            return QStringLiteral("Couldn't resend the code right now. Check your connection and try again.");
        return QStringLiteral("Couldn't resend the code. Please try again.");
    case Operation::passwordReset:
        // passwordReset always gets the general message.
        break;
    case Operation::setNewPassword:
        switch (category) {
        case expiredCode:
            return QStringLiteral("That code has expired. Send a new one.");
        case invalidCode:
            return QStringLiteral("That code doesn't look right. Try again.");
        case passwordRejected:
            return QStringLiteral("That password can't be used. Choose another one.");
        case rateLimited:
            return QStringLiteral("Too many attempts. Try again shortly.");
        default:
            return QStringLiteral("Couldn't reset the password right now. Check your connection and try again.");
        }
    }
    return QStringLiteral("Couldn't complete that request. Please try again.");
}

VarnAuthFailureDiagnostics diagnoseAuthFailure(const std::exception_ptr& failure, VarnAuthOperation operation)
{
    VarnAuthFailureDiagnostics diagnostics;
    diagnostics.operation = operation;
    // The failure's type name is written through the out-parameter.
    const AuthFailureFacts facts = factsOf(failure, diagnostics.failureType);
    diagnostics.status = facts.status;
    diagnostics.code = facts.safeCode;
    diagnostics.category = classifyAuthFailure(facts, operation);
    diagnostics.message = authFailureMessage(operation, diagnostics.category);
    return diagnostics;
}

std::optional<int> mailRetryWaitSeconds(const std::exception_ptr& failure, int fallbackSeconds)
{
    try {
        std::rethrow_exception(failure);
    } catch (const AuthError& error) {
        // Only a 429 reply gives a wait; other statuses and other exception types give none.
        if (error.status() != 429)
            return std::nullopt;
        static const QRegularExpression asked(QStringLiteral(R"(\bafter (\d{1,6}) seconds?\b)"));
        // At most six digits are captured, so toInt cannot overflow. "after 1 second" matches too.
        // For example, "after 30 seconds" gives 31, and a 429 reply with no such phrase gives
        // fallbackSeconds.
        const QRegularExpressionMatch match = asked.match(error.message());
        // The seconds named are whole ones, the fraction dropped: one more is waited.
        return match.hasMatch() ? match.captured(1).toInt() + 1 : fallbackSeconds;
    } catch (...) {
        return std::nullopt;
    }
}

} // namespace varn
