/*
 * Serves the built-in edge functions: delete-account, and a 404 for any other name posted under
 * /functions/v1. deleteAccount checks the caller's JWT as the functions gateway would, then the
 * session through AuthService::checkSession. It then deletes the user's attachment objects, entity
 * rows and auth user in one transaction. Only after commit does it hand the deleted object
 * versions to StorageService::removeVersions.
 */
#include "functions_service.h"

namespace varn::local {
namespace {
constexpr const char* kAttachmentBucket = "varn-attachments";
}

FunctionsService::FunctionsService(ServerContext& context, const AuthService& auth, const StorageService& storage)
    : context_(context), auth_(auth), storage_(storage)
{
}

void FunctionsService::registerRoutes(httplib::Server& server)
{
    server.Post("/functions/v1/delete-account",
                [this](const httplib::Request& req, httplib::Response& res) { deleteAccount(req, res); });
    // Registered after delete-account, which this pattern would also match; cpp-httplib tries
    // routes in registration order.
    server.Post(R"(/functions/v1/([^/]+))", [](const httplib::Request&, httplib::Response& res) {
        sendJson(res, 404, {{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
    });
}

void FunctionsService::deleteAccount(const httplib::Request& req, httplib::Response& res)
{
    // The functions gateway checks the JWT before the function runs.
    if (bearerToken(req).empty()) {
        return sendJson(res, 401, {{"code", 401}, {"message", "Missing authorization header"}});
    }
    if (identifyCaller(bearerToken(req), context_).problem != JwtProblem::None) {
        return sendJson(res, 401, {{"code", 401}, {"message", "Invalid JWT"}});
    }
    auto connection = context_.pool.acquire();
    const auto check = auth_.checkSession(req, *connection);
    if (!check.user)
        return sendJson(res, 401, {{"error", "Not signed in"}});

    PgTransaction transaction(*connection);
    // Selects the bucket's objects whose first folder is the user id; RETURNING collects each
    // version for the file removal after commit.
    const auto objects = connection->execParams(
        "DELETE FROM storage.objects WHERE bucket_id = $1 AND (storage.foldername(name))[1] = $2 "
        "RETURNING version",
        {kAttachmentBucket, check.user->id});
    connection->execParams("DELETE FROM public.varn_entities WHERE user_id = $1::uuid", {check.user->id});
    connection->execParams("DELETE FROM auth.users WHERE id = $1::uuid", {check.user->id});
    transaction.commit();

    std::vector<std::string> versions;
    for (int row = 0; row < objects.rows(); ++row) {
        if (const auto version = objects.optionalText(row, 0))
            versions.push_back(*version);
    }
    // Runs only once the commit has succeeded, so a failed transaction never reaches the removal
    // of stored files.
    storage_.removeVersions(versions);
    sendJson(res, 200, {{"deleted", true}});
}

} // namespace varn::local
