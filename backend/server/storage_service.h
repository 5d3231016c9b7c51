#pragma once

#include <httplib.h>

#include <filesystem>
#include <string>

#include "http_support.h"
#include "server_context.h"

// /storage/v1: object upload, update and download. Whether the caller may do it is decided by
// the bucket's policies, evaluated in PostgreSQL as the caller's role on storage.objects. The
// bytes live in the data folder under a random version id, never under a name from the request.
namespace varn::local {

class StorageService {
public:
    explicit StorageService(ServerContext& context);
    void registerRoutes(httplib::Server& server);

    // Removes stored bytes whose object rows are gone (after an account is deleted).
    void removeVersions(const std::vector<std::string>& versions) const;

private:
    enum class WriteMode { Create, CreateOrReplace, Replace };
    void write(const httplib::Request& req, httplib::Response& res, WriteMode mode);
    void read(const httplib::Request& req, httplib::Response& res, const std::string& bucketAndName);
    bool identify(const httplib::Request& req, httplib::Response& res, CallerIdentity& caller) const;
    std::filesystem::path versionPath(const std::string& version) const;

    ServerContext& context_;
};

} // namespace varn::local
