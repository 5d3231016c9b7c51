#pragma once

#include <httplib.h>

#include <map>
#include <string>
#include <vector>

#include "http_support.h"
#include "server_context.h"

// /rest/v1: the part of PostgREST the application uses — reads of a table with select, filters,
// order and limit, and calls of functions with named parameters — run inside PostgreSQL as the
// caller's role. SQL names come only from the database's catalog; request values are bound.
namespace varn::local {

class RestService {
public:
    explicit RestService(ServerContext& context);
    void registerRoutes(httplib::Server& server);

    // Reads the tables and functions of the public schema; call after the migrations.
    void loadSchema();

private:
    enum class Returns { Rows, Row, Values, Value, Nothing };
    struct Argument {
        std::string name;
        Oid type = 0;
    };
    struct Function {
        std::string name;
        std::vector<Argument> arguments;
        std::size_t required = 0; // leading arguments without a default
        Returns returns = Returns::Value;
    };

    void readTable(const httplib::Request& req, httplib::Response& res);
    void callFunction(const httplib::Request& req, httplib::Response& res);
    // The caller, or false after answering 401 as PostgREST does.
    bool identify(const httplib::Request& req, httplib::Response& res, CallerIdentity& caller) const;
    void sendDatabaseError(httplib::Response& res, const PgError& error, const CallerIdentity& caller) const;

    ServerContext& context_;
    std::map<std::string, std::vector<std::string>> tables_; // name → columns in order
    std::multimap<std::string, Function> functions_;
};

} // namespace varn::local
