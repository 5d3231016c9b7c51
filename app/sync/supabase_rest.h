#pragma once

#include "model/json_form.h"
#include "sync/lifetime.h"

#include <QCoroTask>
#include <QList>
#include <QPair>
#include <QString>

namespace varn {

class SupabaseAuth;
class SupabaseHttp;

// The database REST interface (/rest/v1): table reads and remote procedure
// calls as the signed-in user. Non-success answers fail with PostgrestError;
// answers are read with their key order intact.
class SupabaseRest {
public:
    using Query = QList<QPair<QString, QString>>;

    SupabaseRest(SupabaseHttp& http, SupabaseAuth& auth) : http_(http), auth_(auth) {}

    // GET /rest/v1/<table>?<query>, e.g. {{"select", "*"}, {"id", "eq.7"}}.
    QCoro::Task<Json> select(QString table, Query query);
    // POST /rest/v1/rpc/<function> with the named parameters as a JSON object.
    QCoro::Task<Json> rpc(QString function, Json parameters);

private:
    SupabaseHttp& http_;
    SupabaseAuth& auth_;
    Lifetime lifetime_;
};

} // namespace varn
