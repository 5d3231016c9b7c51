#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QUrl>

#include <optional>

namespace varn {

// Which backend project the application talks to: its URL, its public client
// key and the page the password-reset e-mail leads to. The values are built in
// (CMake cache variables VARN_SUPABASE_URL, VARN_SUPABASE_ANON_KEY,
// VARN_PASSWORD_RESET_REDIRECT, empty by default); environment variables of
// the same names override them for development and tests.
struct SupabaseSettings {
    static constexpr const char* urlVariable = "VARN_SUPABASE_URL";
    static constexpr const char* anonKeyVariable = "VARN_SUPABASE_ANON_KEY";
    static constexpr const char* passwordResetRedirectVariable = "VARN_PASSWORD_RESET_REDIRECT";

    QString url;
    QString anonKey;
    QString passwordResetRedirect;

    // The values this build was made with.
    static SupabaseSettings builtIn();
    // `defaults` with every variable of `environment` that is set and not
    // empty taking the place of its value.
    static SupabaseSettings resolve(const SupabaseSettings& defaults, const QProcessEnvironment& environment);
    // The built-in values with the process environment's overrides.
    static SupabaseSettings fromEnvironment();

    // Why sync cannot run with these settings, or none when it can: both the
    // URL (http or https, with a host) and the key must be present.
    std::optional<QString> notConfiguredReason() const;
    bool isConfigured() const { return !notConfiguredReason(); }

    // The first label of the URL's host name ("abcd" for abcd.supabase.co).
    QString projectReference() const;
    // Where the auth client's session is kept: "sb-" + reference + "-auth-token".
    QString sessionStorageKey() const;
    // The project URL without a trailing slash; `path` starts with "/".
    QUrl endpoint(const QString& path) const;
};

} // namespace varn
