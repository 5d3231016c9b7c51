#pragma once

#include "sync/lifetime.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace varn {

class SupabaseAuth;
class SupabaseHttp;

// Functions (/functions/v1): invokes a server-side function of the project
// with the user's session. Non-success answers fail with FunctionsError.
class SupabaseFunctions {
public:
    SupabaseFunctions(SupabaseHttp& http, SupabaseAuth& auth) : http_(http), auth_(auth) {}

    // POST with `body` (none: an empty body); answers the function's bytes.
    QCoro::Task<QByteArray> invoke(QString name, std::optional<QByteArray> body = std::nullopt,
                                   QString contentType = QStringLiteral("application/json"));

private:
    SupabaseHttp& http_;
    SupabaseAuth& auth_;
    Lifetime lifetime_;
};

} // namespace varn
