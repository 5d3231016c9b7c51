/*
 * Decides which backend project to use: build-time values, each overridden by a non-blank
 * environment variable. From those values it derives the validity check, the session storage key
 * and request URLs.
 */
#include "sync/supabase_settings.h"

#include "built_in_settings.h"

namespace varn {

namespace {

QString overridden(const QString& value, const QProcessEnvironment& environment, const char* variable)
{
    // A variable that is unset, empty or only whitespace leaves the default; a set one is used
    // trimmed.
    const QString set = environment.value(QString::fromLatin1(variable)).trimmed();
    return set.isEmpty() ? value : set;
}

} // namespace

SupabaseSettings SupabaseSettings::builtIn()
{
    return {
        .url = QStringLiteral(VARN_BUILT_IN_SUPABASE_URL),
        .anonKey = QStringLiteral(VARN_BUILT_IN_SUPABASE_ANON_KEY),
        .passwordResetRedirect = QStringLiteral(VARN_BUILT_IN_PASSWORD_RESET_REDIRECT),
    };
}

SupabaseSettings SupabaseSettings::resolve(const SupabaseSettings& defaults, const QProcessEnvironment& environment)
{
    return {
        .url = overridden(defaults.url, environment, urlVariable),
        .anonKey = overridden(defaults.anonKey, environment, anonKeyVariable),
        .passwordResetRedirect = overridden(defaults.passwordResetRedirect, environment, passwordResetRedirectVariable),
    };
}

SupabaseSettings SupabaseSettings::fromEnvironment()
{
    return resolve(builtIn(), QProcessEnvironment::systemEnvironment());
}

std::optional<QString> SupabaseSettings::notConfiguredReason() const
{
    // Checks run in order, so the reason reported is the first problem found: the URL's absence,
    // then its form, then the key.
    if (url.trimmed().isEmpty())
        return QStringLiteral("no backend project URL is set (%1).").arg(QLatin1String(urlVariable));
    // StrictMode refuses malformed addresses instead of repairing them; only http and https with a
    // non-empty host pass.
    const QUrl parsed(url.trimmed(), QUrl::StrictMode);
    const QString scheme = parsed.scheme().toLower();
    if (!parsed.isValid() || (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        || parsed.host().isEmpty())
        return QStringLiteral("the backend project URL is not an http(s) address with a host.");
    if (anonKey.trimmed().isEmpty())
        return QStringLiteral("no public client key is set (%1).").arg(QLatin1String(anonKeyVariable));
    return std::nullopt;
}

QString SupabaseSettings::projectReference() const
{
    const QString host = QUrl(url.trimmed()).host();
    // A host with no dot is returned whole; an empty URL gives an empty reference, and then a key
    // of "sb--auth-token".
    return host.section(QLatin1Char('.'), 0, 0);
}

QString SupabaseSettings::sessionStorageKey() const
{
    return QStringLiteral("sb-") + projectReference() + QStringLiteral("-auth-token");
}

QUrl SupabaseSettings::endpoint(const QString& path) const
{
    QString base = url.trimmed();
    while (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return QUrl(base + path);
}

} // namespace varn
