/*
 * Serves the REST routes over the public schema. loadSchema reads the public tables' columns and
 * callable functions into tables_ and functions_, and the handlers check every name against these
 * before it reaches SQL. GET on a table builds one SELECT from the query string, with quoted known
 * columns, bound filter operands and rows capped at dbMaxRows. POST to rpc picks the first
 * overload that fits the body's keys and calls it with named arguments. Both run in a transaction
 * on a pooled connection, and database errors become JSON bodies with a status chosen from the
 * SQLSTATE.
 */
#include "rest_service.h"

#include <algorithm>
#include <set>
#include <sstream>

namespace varn::local {
namespace {

constexpr Oid kJsonOid = 114;
constexpr Oid kJsonbOid = 3802;

// The four-field error body; absent details and hint are sent as JSON null, not omitted.
Json postgrestError(const std::string& code, const std::string& message,
                    const std::optional<std::string>& details = std::nullopt,
                    const std::optional<std::string>& hint = std::nullopt)
{
    return {{"code", code},
            {"details", details ? Json(*details) : Json(nullptr)},
            {"hint", hint ? Json(*hint) : Json(nullptr)},
            {"message", message}};
}

// rfind from position 0 can only match at the start.
bool startsWith(const std::string& text, const std::string& prefix) { return text.rfind(prefix, 0) == 0; }

// PostgREST's mapping of SQLSTATE classes to HTTP statuses.
int statusFor(const std::string& state, const std::string& role)
{
    // Exact codes are tested before class prefixes. So 23505 gives 409 although no prefix rule
    // covers class 23, and 53400 gives 500 although the "53" prefix would give 503.
    if (state == "42501")
        return role == "anon" ? 401 : 403;
    if (state == "23503" || state == "23505")
        return 409;
    if (state == "25006")
        return 405;
    if (state == "53400" || state == "42P17")
        return 500;
    if (state == "42883" || state == "42P01")
        return 404;
    if (state == "P0001")
        return 400;
    for (const char* prefix : {"08", "53"})
        if (startsWith(state, prefix))
            return 503;
    for (const char* prefix : {"0L", "0P", "28"})
        if (startsWith(state, prefix))
            return 403;
    for (const char* prefix :
         {"09", "25", "2D", "38", "39", "3B", "40", "54", "55", "57", "58", "F0", "HV", "P0", "XX"}) {
        if (startsWith(state, prefix))
            return 500;
    }
    // Any code not matched above, for example 22P02, falls through to 400.
    return 400;
}

// getline drops a trailing empty field, so one is added back: "a,b," gives a, b and "". Empty text
// gives no parts.
std::vector<std::string> split(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, separator))
        parts.push_back(part);
    if (!text.empty() && text.back() == separator)
        parts.emplace_back();
    return parts;
}

// Accepts digits only, at most 18 of them, so stoll cannot overflow; signs, spaces and empty text
// are refused.
std::optional<long long> nonNegative(const std::string& text)
{
    if (text.empty() || text.size() > 18
        || !std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    return std::stoll(text);
}

// One request value as the text PostgreSQL receives for a parameter of the given type.
std::optional<std::string> parameterText(const Json& value, Oid type)
{
    // JSON null becomes SQL NULL.
    if (value.is_null())
        return std::nullopt;
    // For json and jsonb arguments, every value, strings included, is sent as JSON text, so "a"
    // arrives with its quotes. For other types a string is sent bare and anything else as its JSON
    // text, e.g. 5 as 5.
    if (type == kJsonOid || type == kJsonbOid)
        return value.dump();
    if (value.is_string())
        return value.get<std::string>();
    return value.dump();
}

} // namespace

RestService::RestService(ServerContext& context) : context_(context) {}

void RestService::loadSchema()
{
    // Both caches are replaced on each call; the lease returns its connection when the function
    // ends.
    auto connection = context_.pool.acquire();
    tables_.clear();
    functions_.clear();
    // Tables, views, materialized views, partitioned tables and foreign tables are readable;
    // columns come in attnum order.
    const auto columns =
        connection->exec("SELECT c.relname, a.attname FROM pg_class c "
                         "JOIN pg_namespace n ON n.oid = c.relnamespace "
                         "JOIN pg_attribute a ON a.attrelid = c.oid AND a.attnum > 0 AND NOT a.attisdropped "
                         "WHERE n.nspname = 'public' AND c.relkind IN ('r', 'v', 'm', 'p', 'f') "
                         "ORDER BY c.relname, a.attnum");
    for (int row = 0; row < columns.rows(); ++row) {
        tables_[columns.text(row, 0)].push_back(columns.text(row, 1));
    }
    // Only plain functions in public that do not return trigger are callable. Argument names,
    // modes and input type OIDs arrive as JSON arrays; a null modes array means every argument is
    // an input.
    const auto functions =
        connection->exec("SELECT p.proname, coalesce(array_to_json(p.proargnames), '[]'), "
                         "coalesce(array_to_json(p.proargmodes), 'null'), "
                         "array_to_json(p.proargtypes::oid[]::bigint[]), "
                         "p.pronargs, p.pronargdefaults, p.proretset, t.typtype, t.typname "
                         "FROM pg_proc p JOIN pg_namespace n ON n.oid = p.pronamespace "
                         "JOIN pg_type t ON t.oid = p.prorettype "
                         "WHERE n.nspname = 'public' AND p.prokind = 'f' AND t.typname <> 'trigger'");
    for (int row = 0; row < functions.rows(); ++row) {
        Function function;
        function.name = functions.text(row, 0);
        const auto names = Json::parse(functions.text(row, 1));
        const auto modes = Json::parse(functions.text(row, 2));
        const auto types = Json::parse(functions.text(row, 3));
        std::size_t nextType = 0;
        bool usable = true;
        // Names and modes cover every argument, output ones included, while the type array lists
        // inputs only, so nextType walks the types separately. When there are no names, the loop
        // runs over the input types instead.
        for (std::size_t i = 0; i < names.size() || (modes.is_null() && i < types.size()); ++i) {
            const std::string mode = modes.is_null() ? "i" : modes[i].get<std::string>();
            // Output and table columns take no input.
            if (mode == "o" || mode == "t")
                continue;
            const std::string name = i < names.size() ? names[i].get<std::string>() : std::string();
            // A function with any unnamed or variadic input, or with more named inputs than types,
            // is left out entirely, because calls pass arguments by name.
            if (name.empty() || mode == "v" || nextType >= types.size())
                usable = false; // unnamed or variadic
            if (nextType < types.size()) {
                function.arguments.push_back({name, types[nextType++].get<Oid>()});
            }
        }
        if (!usable)
            continue;
        const auto count = std::stoul(functions.text(row, 4));
        const auto defaults = std::stoul(functions.text(row, 5));
        // Defaults belong to the trailing inputs, so the first count minus defaults arguments must
        // be given: f(a, b default 1) has required 1.
        function.required = count - defaults;
        const bool set = functions.text(row, 6) == "t";
        const auto typtype = functions.text(row, 7);
        const auto typname = functions.text(row, 8);
        // Composite and record results are rows, void is nothing, and anything else is a scalar;
        // the set flag chooses between one and many.
        const bool rows = typtype == "c" || typname == "record";
        if (typname == "void")
            function.returns = Returns::Nothing;
        else if (rows)
            function.returns = set ? Returns::Rows : Returns::Row;
        else
            function.returns = set ? Returns::Values : Returns::Value;
        // Overloads share a name and are kept side by side; callFunction tries them in the map's
        // order.
        functions_.emplace(function.name, std::move(function));
    }
}

void RestService::registerRoutes(httplib::Server& server)
{
    // GET on an rpc path is refused; only POST calls functions.
    server.Get(R"(/rest/v1/rpc/([^/]+))", [](const httplib::Request&, httplib::Response& res) {
        sendJson(res, 405, postgrestError("PGRST101", "Only POST calls functions on this server"));
    });
    server.Get(R"(/rest/v1/([^/]+))",
               [this](const httplib::Request& req, httplib::Response& res) { readTable(req, res); });
    server.Post(R"(/rest/v1/rpc/([^/]+))",
                [this](const httplib::Request& req, httplib::Response& res) { callFunction(req, res); });
    // Every POST, PATCH and DELETE on a table path answers 405.
    const auto readOnly = [](const httplib::Request&, httplib::Response& res) {
        sendJson(res, 405, postgrestError("PGRST117", "Tables are written through functions (rpc) here"));
    };
    server.Post(R"(/rest/v1/([^/]+))", readOnly);
    server.Patch(R"(/rest/v1/([^/]+))", readOnly);
    server.Delete(R"(/rest/v1/([^/]+))", readOnly);
}

bool RestService::identify(const httplib::Request& req, httplib::Response& res, CallerIdentity& caller) const
{
    // identifyCaller decides on the token; this method only turns a refusal into a 401 body.
    const auto check = identifyCaller(callerToken(req), context_);
    std::string code;
    std::string message;
    switch (check.problem) {
    case JwtProblem::None:
        // A valid, unexpired token whose role is not allowed still fails with 401.
        if (check.roleAllowed) {
            caller = check.identity;
            return true;
        }
        code = "PGRST301";
        message = "JWT role \"" + check.identity.role + "\" is not allowed";
        break;
    case JwtProblem::Expired:
        code = "PGRST303";
        message = "JWT expired";
        break;
    case JwtProblem::BadSignature:
        code = "PGRST301";
        message = "JWSError JWSInvalidSignature";
        break;
    case JwtProblem::Malformed:
        code = "PGRST301";
        message = "JWSError (CompactDecodeError Invalid number of parts)";
        break;
    }
    // The same message goes into the WWW-Authenticate header and the body.
    res.set_header("WWW-Authenticate", "Bearer error=\"invalid_token\", error_description=\"" + message + "\"");
    sendJson(res, 401, postgrestError(code, message));
    return false;
}

void RestService::sendDatabaseError(httplib::Response& res, const PgError& error, const CallerIdentity& caller) const
{
    // Detail and hint are included only when PostgreSQL sent them.
    sendJson(res, statusFor(error.sqlstate, caller.role),
             postgrestError(error.sqlstate, error.what(),
                            error.detail.empty() ? std::nullopt : std::optional(error.detail),
                            error.hint.empty() ? std::nullopt : std::optional(error.hint)));
}

void RestService::readTable(const httplib::Request& req, httplib::Response& res)
{
    CallerIdentity caller;
    if (!identify(req, res, caller))
        return;
    // The URL's table name is used only after it is found in tables_, so only catalog names reach
    // the SQL.
    const std::string table = req.matches[1];
    const auto found = tables_.find(table);
    if (found == tables_.end()) {
        return sendJson(
            res, 404,
            postgrestError("PGRST205", "Could not find the table 'public." + table + "' in the schema cache"));
    }
    const auto& columns = found->second;
    const auto known = [&columns](const std::string& column) {
        return std::find(columns.begin(), columns.end(), column) != columns.end();
    };
    const auto unknownColumn = [&](const std::string& column) {
        sendJson(res, 400, postgrestError("42703", "column " + table + "." + column + " does not exist"));
    };

    std::string selectList = "*";
    // A missing select or select=* keeps *. Otherwise each comma-separated name must be a known
    // column: select=id, name gives "id", "name".
    if (req.has_param("select") && trim(req.get_param_value("select")) != "*") {
        selectList.clear();
        for (auto column : split(req.get_param_value("select"), ',')) {
            column = trim(column);
            if (!known(column))
                return unknownColumn(column);
            selectList += (selectList.empty() ? "" : ", ") + quoteIdentifier(column);
        }
    }

    // These parameters are not filters; every other query parameter must name a column.
    static const std::set<std::string> reserved = {"select", "order", "limit", "offset", "apikey"};
    static const std::map<std::string, std::string> comparisons = {{"eq", "="},   {"neq", "<>"}, {"gt", ">"},
                                                                   {"gte", ">="}, {"lt", "<"},   {"lte", "<="}};
    static const std::map<std::string, std::string> isValues = {
        {"null", "NULL"}, {"not_null", "NOT NULL"}, {"true", "TRUE"}, {"false", "FALSE"}, {"unknown", "UNKNOWN"}};
    std::vector<std::string> conditions;
    PgParams params;
    // Each remaining parameter is one filter, and all filters are joined with AND. age=gte.18
    // binds "18" as $1 and adds "age" >= $1; done=not.is.true adds NOT ("done" IS TRUE).
    for (const auto& [column, value] : req.params) {
        if (reserved.count(column) != 0)
            continue;
        if (!known(column))
            return unknownColumn(column);
        auto rest = value;
        bool negate = false;
        if (startsWith(rest, "not.")) {
            negate = true;
            rest = rest.substr(4);
        }
        const auto dot = rest.find('.');
        const auto op = rest.substr(0, dot);
        const auto operand = dot == std::string::npos ? std::string() : rest.substr(dot + 1);
        std::string condition;
        // Comparison operands are bound as parameters, never spliced into the SQL; is accepts only
        // the fixed words in isValues.
        if (dot != std::string::npos && comparisons.count(op) != 0) {
            params.push_back(operand);
            condition = quoteIdentifier(column) + " " + comparisons.at(op) + " $" + std::to_string(params.size());
        } else if (dot != std::string::npos && op == "is" && isValues.count(operand) != 0) {
            condition = quoteIdentifier(column) + " IS " + isValues.at(operand);
        } else {
            // Any other operator, such as like, and any is operand outside the list are refused
            // with 400.
            return sendJson(res, 400,
                            postgrestError("PGRST100", "\"failed to parse filter (" + value + ")\"",
                                           "unexpected operator", std::nullopt));
        }
        conditions.push_back(negate ? "NOT (" + condition + ")" : condition);
    }

    std::string orderBy;
    if (req.has_param("order")) {
        // order=name.desc.nullslast,id gives ORDER BY "name" DESC NULLS LAST, "id". Direction and
        // nulls may each appear once; a repeat or any other word is refused.
        for (const auto& term : split(req.get_param_value("order"), ',')) {
            const auto parts = split(trim(term), '.');
            if (parts.empty() || !known(parts[0]))
                return unknownColumn(parts.empty() ? term : parts[0]);
            std::string direction;
            std::string nulls;
            for (std::size_t i = 1; i < parts.size(); ++i) {
                if ((parts[i] == "asc" || parts[i] == "desc") && direction.empty())
                    direction = parts[i] == "asc" ? " ASC" : " DESC";
                else if ((parts[i] == "nullsfirst" || parts[i] == "nullslast") && nulls.empty())
                    nulls = parts[i] == "nullsfirst" ? " NULLS FIRST" : " NULLS LAST";
                else {
                    return sendJson(res, 400,
                                    postgrestError("PGRST100", "\"failed to parse order (" + term + ")\"",
                                                   "unexpected \"" + parts[i] + "\"", std::nullopt));
                }
            }
            orderBy += (orderBy.empty() ? " ORDER BY " : ", ") + quoteIdentifier(parts[0]) + direction + nulls;
        }
    }

    const long long maxRows = context_.options.dbMaxRows;
    // Without a limit a page holds dbMaxRows rows. A larger requested limit is cut down:
    // limit=5000 with the default 1000 gives 1000. The offset is not capped.
    long long limit = maxRows;
    long long offset = 0;
    for (const auto& [name, target] : {std::pair<const char*, long long*>{"limit", &limit}, {"offset", &offset}}) {
        if (!req.has_param(name))
            continue;
        const auto parsed = nonNegative(req.get_param_value(name));
        if (!parsed) {
            return sendJson(res, 400,
                            postgrestError("PGRST100", std::string("\"failed to parse ") + name + " parameter ("
                                                           + req.get_param_value(name) + ")\""));
        }
        *target = std::string(name) == "limit" ? std::min(*parsed, maxRows) : *parsed;
    }

    // The outer aggregate yields exactly one row: the page as JSON array text ('[]' when empty)
    // and the number of rows on the page.
    std::string sql = "SELECT coalesce(json_agg(_t), '[]')::text, count(*) FROM (SELECT " + selectList + " FROM public."
                      + quoteIdentifier(table);
    for (std::size_t i = 0; i < conditions.size(); ++i)
        sql += (i == 0 ? " WHERE " : " AND ") + conditions[i];
    sql += orderBy + " LIMIT " + std::to_string(limit) + " OFFSET " + std::to_string(offset) + ") _t";

    auto connection = context_.pool.acquire();
    try {
        // The caller's identity is applied after BEGIN and before the query, within the same
        // transaction.
        PgTransaction transaction(*connection);
        actAs(*connection, caller);
        const auto result = connection->execParams(sql, params);
        transaction.commit();
        const auto count = std::stoll(result.text(0, 1));
        res.set_header("Content-Range",
                       count == 0 ? "*/*" : std::to_string(offset) + "-" + std::to_string(offset + count - 1) + "/*");
        sendJsonText(res, 200, result.text(0, 0));
    } catch (const PgError& error) {
        sendDatabaseError(res, error, caller);
    }
}

void RestService::callFunction(const httplib::Request& req, httplib::Response& res)
{
    CallerIdentity caller;
    if (!identify(req, res, caller))
        return;
    const std::string name = req.matches[1];
    std::string parseError;
    // The body must be a JSON object, and its keys are argument names.
    const auto body = jsonObjectBody(req, &parseError);
    if (!body) {
        return sendJson(res, 400, postgrestError("PGRST102", "Empty or invalid json", parseError));
    }
    std::vector<std::string> given;
    for (const auto& item : body->items())
        given.push_back(item.key());
    // Sorted so the not-found message lists the keys in order.
    std::sort(given.begin(), given.end());

    const Function* chosen = nullptr;
    const auto [first, last] = functions_.equal_range(name);
    // The first overload that accepts every given key and receives all its required arguments
    // wins. A body of {"a":1} fits f(a, b default 2) but not f(b).
    for (auto it = first; it != last && chosen == nullptr; ++it) {
        const auto& function = it->second;
        const auto accepts = std::all_of(given.begin(), given.end(), [&function](const std::string& key) {
            return std::any_of(function.arguments.begin(), function.arguments.end(),
                               [&key](const Argument& argument) { return argument.name == key; });
        });
        const auto complete =
            std::all_of(function.arguments.begin(), function.arguments.begin() + static_cast<long>(function.required),
                        [&body](const Argument& argument) { return body->contains(argument.name); });
        if (accepts && complete)
            chosen = &function;
    }
    if (chosen == nullptr) {
        std::string signature;
        for (const auto& key : given)
            signature += (signature.empty() ? "" : ", ") + key;
        return sendJson(
            res, 404,
            postgrestError("PGRST202",
                           "Could not find the function public." + name + "(" + signature + ") in the schema cache",
                           "Searched for the function public." + name
                               + " with the given parameter names but no matches were found in the schema cache.",
                           std::nullopt));
    }

    std::string arguments;
    PgParams params;
    std::vector<Oid> types;
    // Only the keys present are passed, as name := $n, so omitted arguments take their defaults;
    // each parameter carries its argument's type OID.
    for (const auto& argument : chosen->arguments) {
        if (!body->contains(argument.name))
            continue;
        params.push_back(parameterText((*body)[argument.name], argument.type));
        types.push_back(argument.type);
        arguments +=
            (arguments.empty() ? "" : ", ") + quoteIdentifier(argument.name) + " := $" + std::to_string(params.size());
    }
    const auto call = "public." + quoteIdentifier(chosen->name) + "(" + arguments + ")";
    // As PostgREST does, a function's set of rows is cut to the row cap after the function has run
    // whole: whatever it wrote stays written, the answer holds the first rows only.
    const auto capped = " LIMIT " + std::to_string(context_.options.dbMaxRows);
    std::string sql;
    // The call is wrapped by its return kind so the answer always comes back as one JSON text
    // cell: an array for sets, an object for one row, the bare value for a scalar.
    switch (chosen->returns) {
    case Returns::Rows:
        sql = "SELECT coalesce(json_agg(_t), '[]')::text FROM (SELECT * FROM " + call + capped + ") _t";
        break;
    case Returns::Row:
        sql = "SELECT to_json(_t)::text FROM " + call + " _t";
        break;
    case Returns::Values:
        // _t(_v) names the single output column, so json_agg gathers bare values, e.g. [1,2,3],
        // rather than objects.
        sql = "SELECT coalesce(json_agg(_t._v), '[]')::text FROM (SELECT * FROM " + call + capped + ") AS _t(_v)";
        break;
    case Returns::Value:
        sql = "SELECT to_json(" + call + ")::text";
        break;
    case Returns::Nothing:
        sql = "SELECT " + call;
        break;
    }

    auto connection = context_.pool.acquire();
    try {
        PgTransaction transaction(*connection);
        actAs(*connection, caller);
        const auto result = connection->execParams(sql, params, types);
        transaction.commit();
        // A void function answers 204 with no body once committed.
        if (chosen->returns == Returns::Nothing) {
            res.status = 204;
            return;
        }
        // A Row or Value call that yields no row, or a NULL, answers the JSON null.
        sendJsonText(res, 200, result.rows() == 0 || result.isNull(0, 0) ? "null" : result.text(0, 0));
    } catch (const PgError& error) {
        sendDatabaseError(res, error, caller);
    }
}

} // namespace varn::local
