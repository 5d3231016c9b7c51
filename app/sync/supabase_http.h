#pragma once

#include "sync/supabase_settings.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QPointer>
#include <QUrl>

#include <chrono>

class QNetworkAccessManager;

namespace varn {

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

struct HttpResponse {
    int status = 0;
    QByteArray body;

    bool succeeded() const { return status >= 200 && status < 300; }
};

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    HttpHeaders headers;
    QByteArray body;
};

// Sends requests to the backend project and hands back whatever HTTP answer
// came, of any status. Every request carries the project's public key. When
// no answer came at all the request fails with NetworkError; when the settings
// name no project it fails with SyncNotConfiguredError before anything is sent.
class SupabaseHttp {
public:
    SupabaseHttp(SupabaseSettings settings, QNetworkAccessManager* network, std::chrono::milliseconds timeout);

    const SupabaseSettings& settings() const { return settings_; }
    // Throws SyncNotConfiguredError unless the settings name a project.
    void requireConfigured() const;

    QCoro::Task<HttpResponse> send(HttpRequest request);

private:
    SupabaseSettings settings_;
    QPointer<QNetworkAccessManager> network_;
    std::chrono::milliseconds timeout_;
};

} // namespace varn
