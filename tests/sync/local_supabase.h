#pragma once

#include "model/json_form.h"
#include "sync/supabase_settings.h"

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace varn::test {

struct RawResponse {
    int status = 0; // 0: no answer
    QByteArray body;

    Json json() const { return Json::parse(body.cbegin(), body.cend(), nullptr, false); }
};

// One HTTP request on loopback, waited for with a local event loop.
RawResponse rawRequest(const QByteArray& method, const QString& url,
                       const QList<QPair<QByteArray, QByteArray>>& headers = {}, const QByteArray& body = {});

// The local Supabase-compatible server of the project, run as a child process
// in development mode over a temporary data folder, on a free loopback port.
class LocalSupabase {
public:
    // Whether this build has the server (the tests that need it skip otherwise).
    static bool available();
    // Starts the server with the extra `arguments` and waits for its ready
    // line; throws with the reason when it does not come up.
    static std::unique_ptr<LocalSupabase> start(const QStringList& arguments = {});
    ~LocalSupabase();

    QString url;
    QString anonKey;
    QString serviceRoleKey;

    SupabaseSettings settings() const
    {
        return {.url = url, .anonKey = anonKey, .passwordResetRedirect = QStringLiteral("https://varn.test/reset")};
    }

    // The last code the server mailed to `email` (development mailbox).
    QString mailboxCode(const QString& email);
    Json mailbox(const QString& email);
    // Makes the next `count` requests under `pathPrefix` fail with `status`.
    void failNext(int status, int count, const QString& pathPrefix);
    // A request with the service-role key (bypasses row-level security).
    RawResponse asServiceRole(const QByteArray& method, const QString& path, const QByteArray& body = {},
                              const QList<QPair<QByteArray, QByteArray>>& extraHeaders = {});

    void stop();

private:
    LocalSupabase() = default;

    QTemporaryDir dataDir_;
    QProcess process_;
};

} // namespace varn::test
