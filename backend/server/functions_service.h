#pragma once

#include <httplib.h>

#include "auth_service.h"
#include "server_context.h"
#include "storage_service.h"

// /functions/v1: the project's edge functions, built in. "delete-account" does what the deployed
// function does: it checks the caller's session, then deletes the account's stored objects, its
// rows and the user.
namespace varn::local {

class FunctionsService {
public:
    FunctionsService(ServerContext& context, const AuthService& auth, const StorageService& storage);
    void registerRoutes(httplib::Server& server);

private:
    void deleteAccount(const httplib::Request& req, httplib::Response& res);

    ServerContext& context_;
    const AuthService& auth_;
    const StorageService& storage_;
};

} // namespace varn::local
