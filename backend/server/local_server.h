#pragma once

#include <httplib.h>

#include <atomic>
#include <memory>

#include "auth_service.h"
#include "functions_service.h"
#include "rest_service.h"
#include "server_context.h"
#include "storage_service.h"

// The HTTP surface of a Supabase project on 127.0.0.1: the gateway's key check in front of
// Auth, REST, Storage and Functions, and the /__dev/ aids when started for development.
namespace varn::local {

class LocalServer {
public:
    explicit LocalServer(ServerContext& context);

    // Binds 127.0.0.1:port (0 = any free port) and answers the bound port; throws when busy.
    int bind(int port);
    // Serves until stop().
    void serve();
    // Safe from any thread, also before serve() has started listening.
    void stop();

private:
    void registerDevRoutes();
    httplib::Server::HandlerResponse beforeRouting(const httplib::Request& req, httplib::Response& res);

    ServerContext& context_;
    httplib::Server http_;
    AuthService auth_;
    RestService rest_;
    StorageService storage_;
    FunctionsService functions_;
    std::atomic<bool> served_{false};
};

} // namespace varn::local
