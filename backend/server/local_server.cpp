/*
 * Assembles the local server: one cpp-httplib server carrying the auth, rest, storage and
 * functions services, plus development routes when options.dev is set. The constructor loads the
 * REST schema, sizes the thread pool and body limit, installs a pre-routing gateway and an
 * exception handler, then lets each service register its routes. Callers bind first, which fixes
 * the port and publicUrl, then serve, which blocks in the listening loop. stop may come from
 * another thread and waits for that loop to start. beforeRouting answers CORS preflights, injected
 * failures and missing keys before any route runs.
 */
#include "local_server.h"

#include <chrono>
#include <iostream>
#include <thread>

namespace varn::local {
namespace {

constexpr std::size_t kWorkerThreads = 32; // idle keep-alive connections each hold one
// 50 MiB, that is 52,428,800 bytes; cpp-httplib refuses larger bodies before any route sees them.
constexpr std::size_t kMaxBodyBytes = 50 * 1024 * 1024;

bool hasPrefix(const std::string& path, const char* prefix) { return path.rfind(prefix, 0) == 0; }

} // namespace

LocalServer::LocalServer(ServerContext& context)
    : context_(context), auth_(context), rest_(context), storage_(context), functions_(context, auth_, storage_)
{
    // Loaded in the constructor, before bind and serve, so the schema is in place before any
    // request can arrive.
    rest_.loadSchema();
    http_.new_task_queue = [] { return new httplib::ThreadPool(kWorkerThreads); };
    http_.set_payload_max_length(kMaxBodyBytes);
    // Headers and body go out in separate writes: without this, Nagle's algorithm and the
    // client's delayed ACK hold every answer back by tens of milliseconds.
    http_.set_tcp_nodelay(true);
    http_.set_pre_routing_handler(
        [this](const httplib::Request& req, httplib::Response& res) { return beforeRouting(req, res); });
    // Any exception escaping a handler becomes a logged 500 with the same error fields the
    // injected failures use; the exception text goes only to stderr.
    http_.set_exception_handler([](const httplib::Request& req, httplib::Response& res, std::exception_ptr failure) {
        std::string what = "unknown failure";
        try {
            std::rethrow_exception(failure);
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
        }
        std::cerr << "varn_local_supabase: " << req.method << " " << req.path << " failed: " << what << std::endl;
        sendJson(res, 500,
                 {{"code", 500},
                  {"error_code", "unexpected_failure"},
                  {"msg", "Unexpected failure"},
                  {"message", "Unexpected failure"}});
    });
    auth_.registerRoutes(http_);
    rest_.registerRoutes(http_);
    storage_.registerRoutes(http_);
    functions_.registerRoutes(http_);
    if (context_.options.dev)
        registerDevRoutes();
}

int LocalServer::bind(int port)
{
    // Port 0 lets the system choose a free port, whose number bind_to_any_port returns; a failed
    // bind yields a value of zero or less either way.
    const int bound =
        port == 0 ? http_.bind_to_any_port("127.0.0.1") : (http_.bind_to_port("127.0.0.1", port) ? port : -1);
    if (bound <= 0)
        throw std::runtime_error("cannot listen on 127.0.0.1:" + std::to_string(port));
    // Set only here, because only now is the real port known.
    context_.publicUrl = "http://127.0.0.1:" + std::to_string(bound);
    return bound;
}

void LocalServer::serve()
{
    http_.listen_after_bind();
    // listen_after_bind blocks until the server stops; served_ then tells a later stop() not to
    // wait for a loop that has already ended.
    served_ = true;
}

void LocalServer::stop()
{
    // A stop that comes before the listening loop runs would be lost: wait for the loop first.
    while (!http_.is_running() && !served_)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    http_.stop();
}

httplib::Server::HandlerResponse LocalServer::beforeRouting(const httplib::Request& req, httplib::Response& res)
{
    using Answer = httplib::Server::HandlerResponse;
    // Dev routes skip CORS and the key check; they exist only when options.dev is set.
    if (hasPrefix(req.path, "/__dev/"))
        return Answer::Unhandled;
    const bool service = hasPrefix(req.path, "/auth/v1/") || hasPrefix(req.path, "/rest/v1/")
                         || hasPrefix(req.path, "/storage/v1/") || hasPrefix(req.path, "/functions/v1/");
    // Paths outside the four services go straight to routing with no key check.
    if (!service)
        return Answer::Unhandled;
    // Browsers ask before cross-origin calls; the hosted gateway allows them.
    res.set_header("Access-Control-Allow-Origin", "*");
    if (req.method == "OPTIONS") {
        res.set_header("Access-Control-Allow-Methods", "GET, POST, PUT, PATCH, DELETE, OPTIONS");
        res.set_header("Access-Control-Allow-Headers",
                       "authorization, x-client-info, apikey, content-type, x-upsert, cache-control, "
                       "x-supabase-api-version, prefer, range, accept-profile, content-profile");
        // Preflights are answered before the key check, since browsers send them without the
        // apikey header.
        res.status = 204;
        return Answer::Handled;
    }
    if (context_.options.dev) {
        // Injected failures come before the gateway, so they answer even requests that lack a
        // valid key.
        if (const auto failure = context_.failures.take(req.path)) {
            // Answered before the request's body is read: the connection is
            // closed, so the unread body is never taken for the next request.
            res.set_header("Connection", "close");
            sendJson(res, failure->status, failure->body);
            return Answer::Handled;
        }
    }
    // passesGateway has already written the 401 answer whenever it returns false.
    if (!passesGateway(req, res, context_.keys))
        return Answer::Handled;
    return Answer::Unhandled;
}

void LocalServer::registerDevRoutes()
{
    http_.Get("/__dev/mailbox", [this](const httplib::Request& req, httplib::Response& res) {
        // The address is trimmed and lower-cased before the lookup; the mailbox's map itself
        // compares addresses exactly.
        const auto email = toLower(trim(req.get_param_value("email")));
        const auto mail = context_.mailbox.lastTo(email);
        if (!mail)
            return sendJson(res, 404, {{"message", "No mail to " + email}});
        sendJson(res, 200,
                 {{"email", mail->email},
                  {"code", mail->code},
                  {"type", mail->type},
                  {"redirect_to", mail->redirectTo ? Json(*mail->redirectTo) : Json(nullptr)}});
    });
    http_.Post("/__dev/fail", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = jsonObjectBody(req);
        if (!body || !body->contains("status") || !(*body)["status"].is_number_integer()) {
            return sendJson(res, 400, {{"message", "Send {\"status\": N, \"count\": N, \"path_prefix\": \"/…\"}"}});
        }
        const int status = (*body)["status"].get<int>();
        // 0 clears any injected failure; any other value must be an error status such as 503.
        if (status != 0 && (status < 400 || status > 599)) {
            return sendJson(res, 400, {{"message", "status must be 0 (clear) or 400–599"}});
        }
        // count defaults to 1 and path_prefix to "/", which matches every path.
        const int count = body->value("count", 1);
        const auto prefix = body->value("path_prefix", std::string("/"));
        context_.failures.set(status, count, prefix);
        sendJson(res, 200, {{"status", status}, {"count", status == 0 ? 0 : count}, {"path_prefix", prefix}});
    });
    http_.Post("/__dev/clock", [this](const httplib::Request& req, httplib::Response& res) {
        const auto body = jsonObjectBody(req);
        if (!body || !body->contains("advance_seconds") || !(*body)["advance_seconds"].is_number_integer()
            || (*body)["advance_seconds"].get<long long>() < 0) {
            return sendJson(res, 400, {{"message", "Send {\"advance_seconds\": N} with N >= 0"}});
        }
        // Negative advances were refused above, so this clock only ever moves forward.
        context_.clock.advance(std::chrono::seconds((*body)["advance_seconds"].get<long long>()));
        sendJson(res, 200, {{"now", isoUtc(context_.clock.now())}});
    });
}

} // namespace varn::local
