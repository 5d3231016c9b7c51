/*
 * Serves object uploads and downloads under /storage/v1/object in the shape of Supabase Storage. A
 * write stores the bytes in a new file named by a random version id, then records the row in
 * storage.objects inside a transaction run as the caller, so row-level security decides access.
 * The file of the version the row no longer points to is then deleted. A read looks up the row the
 * same way and returns the file its version names. Both paths check the caller's token and the
 * bucket/name split first.
 */
#include "storage_service.h"

#include <fstream>
#include <sstream>

#include "crypto.h"

namespace varn::local {
namespace {

// Supabase Storage answers client errors with HTTP 400 and the meaning in "statusCode".
void storageError(httplib::Response& res, const std::string& statusCode, const std::string& error,
                  const std::string& message, int httpStatus = 400)
{
    sendJson(res, httpStatus, {{"statusCode", statusCode}, {"error", error}, {"message", message}});
}

void objectNotFound(httplib::Response& res) { storageError(res, "404", "not_found", "Object not found"); }

// Object names: non-empty path segments without "." or ".." and without control characters.
bool validObjectName(const std::string& name)
{
    // A leading or trailing slash is rejected up front, so an empty segment can only come from a
    // doubled slash such as "a//b".
    if (name.empty() || name.size() > 1024 || name.front() == '/' || name.back() == '/')
        return false;
    std::size_t start = 0;
    // Walks the slash-separated segments: "docs/./x" fails on ".", while "docs/a/x.pdf" passes.
    while (start <= name.size()) {
        const auto end = name.find('/', start);
        const auto segment = name.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (segment.empty() || segment == "." || segment == "..")
            return false;
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    // Bytes of 0x80 and above pass, so UTF-8 names are kept; only ASCII control codes are refused.
    for (const unsigned char c : name) {
        if (c < 0x20 || c == 0x7f)
            return false;
    }
    return true;
}

bool splitBucketAndName(const std::string& path, std::string& bucket, std::string& name)
{
    const auto slash = path.find('/');
    // Splits at the first slash, so "photos/cat/1.png" gives bucket "photos" and name "cat/1.png".
    // An empty name is left for validObjectName to reject.
    if (slash == std::string::npos || slash == 0)
        return false;
    bucket = path.substr(0, slash);
    name = path.substr(slash + 1);
    return true;
}

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    // The bytes go to a sibling .partial file and are renamed into place only after a successful
    // write, so the final path never holds half an object.
    const auto partial = path.string() + ".partial";
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write object bytes");
    }
    std::filesystem::rename(partial, path);
}

} // namespace

StorageService::StorageService(ServerContext& context) : context_(context)
{
    std::filesystem::create_directories(context_.objectDir);
}

void StorageService::registerRoutes(httplib::Server& server)
{
    // POST creates, or creates-or-replaces when x-upsert is "true" in any letter case. PUT only
    // replaces an existing row.
    server.Post(R"(/storage/v1/object/(.+))", [this](const httplib::Request& req, httplib::Response& res) {
        const auto upsert = toLower(req.get_header_value("x-upsert")) == "true";
        write(req, res, upsert ? WriteMode::CreateOrReplace : WriteMode::Create);
    });
    server.Put(R"(/storage/v1/object/(.+))",
               [this](const httplib::Request& req, httplib::Response& res) { write(req, res, WriteMode::Replace); });
    // Registered before the general GET pattern, which would also match this path and take
    // "authenticated" as the bucket; both routes read the same way.
    server.Get(R"(/storage/v1/object/authenticated/(.+))",
               [this](const httplib::Request& req, httplib::Response& res) { read(req, res, req.matches[1]); });
    server.Get(R"(/storage/v1/object/(.+))",
               [this](const httplib::Request& req, httplib::Response& res) { read(req, res, req.matches[1]); });
}

bool StorageService::identify(const httplib::Request& req, httplib::Response& res, CallerIdentity& caller) const
{
    const auto check = identifyCaller(callerToken(req), context_);
    switch (check.problem) {
    case JwtProblem::None:
        // A valid token whose role is not allowed falls through to the same "invalid signature"
        // answer as a bad or malformed token.
        if (!check.roleAllowed)
            break;
        caller = check.identity;
        return true;
    case JwtProblem::Expired:
        storageError(res, "400", "InvalidJWT", "\"exp\" claim timestamp check failed");
        return false;
    case JwtProblem::BadSignature:
    case JwtProblem::Malformed:
        break;
    }
    storageError(res, "400", "InvalidJWT", "invalid signature");
    return false;
}

std::filesystem::path StorageService::versionPath(const std::string& version) const
{
    return context_.objectDir / version;
}

void StorageService::removeVersions(const std::vector<std::string>& versions) const
{
    for (const auto& version : versions) {
        std::error_code ignored;
        // Removal errors, such as a file that is already gone, are ignored.
        std::filesystem::remove(versionPath(version), ignored);
    }
}

void StorageService::write(const httplib::Request& req, httplib::Response& res, WriteMode mode)
{
    CallerIdentity caller;
    if (!identify(req, res, caller))
        return;
    std::string bucket;
    std::string name;
    if (!splitBucketAndName(req.matches[1], bucket, name) || !validObjectName(name)) {
        return storageError(res, "400", "InvalidKey", "Invalid key: " + std::string(req.matches[1]));
    }

    std::string bytes;
    std::string contentType;
    std::string cacheControl;
    if (req.is_multipart_form_data()) {
        // Browsers' FormData uploads: the file part, and "cacheControl" as a number of seconds.
        const httplib::MultipartFormData* file = nullptr;
        // Keeps the last part that has a filename or an empty field name, so a named plain field
        // such as cacheControl is not taken as the file.
        for (const auto& [field, part] : req.files) {
            if (!part.filename.empty() || field.empty())
                file = &part;
        }
        if (file == nullptr)
            return storageError(res, "400", "InvalidRequest", "No file in the form");
        bytes = file->content;
        contentType = file->content_type;
        if (req.has_file("cacheControl"))
            cacheControl = "max-age=" + req.get_file_value("cacheControl").content;
    } else {
        bytes = req.body;
        contentType = req.get_header_value("Content-Type");
        cacheControl = req.get_header_value("Cache-Control");
    }
    if (contentType.empty())
        contentType = "application/octet-stream";
    if (cacheControl.empty())
        cacheControl = "no-cache";

    auto connection = context_.pool.acquire();
    if (connection->execParams("SELECT 1 FROM storage.buckets WHERE id = $1", {bucket}).rows() == 0) {
        return storageError(res, "404", "Bucket not found", "Bucket not found");
    }

    // Each write gets a fresh version id, so an upload never overwrites the file a current row
    // points to.
    const auto version = randomUuid();
    const auto now = isoUtc(context_.clock.now());
    const Json metadata = {{"eTag", "\"" + md5Hex(bytes) + "\""},
                           {"size", bytes.size()},
                           {"mimetype", contentType},
                           {"cacheControl", cacheControl},
                           {"lastModified", now},
                           {"contentLength", bytes.size()},
                           {"httpStatusCode", 200}};
    // The file is written before the transaction so a committed row never names a missing file.
    // Every failure path below deletes it again.
    writeFile(versionPath(version), bytes);
    std::optional<std::string> replaced;
    try {
        PgTransaction transaction(*connection);
        actAs(*connection, caller);
        // The previous version is read as the caller so its file can be removed once the new row
        // commits.
        if (mode != WriteMode::Create) {
            const auto previous = connection->execParams(
                "SELECT version FROM storage.objects WHERE bucket_id = $1 AND name = $2", {bucket, name});
            if (previous.rows() > 0)
                replaced = previous.optionalText(0, 0);
        }
        std::string sql;
        if (mode == WriteMode::Replace) {
            sql = "UPDATE storage.objects SET metadata = $3::jsonb, version = $4, owner = auth.uid(), "
                  "owner_id = auth.uid()::text, updated_at = $5 WHERE bucket_id = $1 AND name = $2 "
                  "RETURNING id";
        } else {
            sql = "INSERT INTO storage.objects (bucket_id, name, metadata, version, owner, owner_id, "
                  "created_at, updated_at, last_accessed_at) VALUES ($1, $2, $3::jsonb, $4, auth.uid(), "
                  "auth.uid()::text, $5, $5, $5)";
            // With upsert, a clash on (bucket_id, name) updates the existing row. A plain Create
            // lets the clash raise 23505, which is answered below as 409.
            if (mode == WriteMode::CreateOrReplace) {
                sql += " ON CONFLICT (bucket_id, name) DO UPDATE SET metadata = excluded.metadata, "
                       "version = excluded.version, owner = excluded.owner, owner_id = excluded.owner_id, "
                       "updated_at = excluded.updated_at";
            }
            sql += " RETURNING id";
        }
        const auto stored = connection->execParams(sql, {bucket, name, metadata.dump(), version, now});
        // No row came back: in Replace mode the object is missing or hidden from the caller, so
        // the new file is discarded.
        if (stored.rows() == 0) {
            removeVersions({version});
            return objectNotFound(res);
        }
        transaction.commit();
        // Nothing is removed when there was no earlier version.
        if (replaced && *replaced != version)
            removeVersions({*replaced});
        sendJson(res, 200, {{"Key", bucket + "/" + name}, {"Id", stored.text(0, 0)}});
    } catch (const PgError& error) {
        removeVersions({version});
        // 42501 is PostgreSQL's insufficient_privilege, which a row-level security policy raises
        // when it rejects the row.
        if (error.sqlstate == "42501") {
            return storageError(res, "403", "Unauthorized", "new row violates row-level security policy");
        }
        if (error.sqlstate == "23505") {
            return storageError(res, "409", "Duplicate", "The resource already exists");
        }
        // Any other error has already had its new file removed and propagates from the route.
        throw;
    } catch (...) {
        removeVersions({version});
        throw;
    }
}

void StorageService::read(const httplib::Request& req, httplib::Response& res, const std::string& bucketAndName)
{
    CallerIdentity caller;
    if (!identify(req, res, caller))
        return;
    std::string bucket;
    std::string name;
    if (!splitBucketAndName(bucketAndName, bucket, name) || !validObjectName(name)) {
        return storageError(res, "400", "InvalidKey", "Invalid key: " + bucketAndName);
    }
    auto connection = context_.pool.acquire();
    PgTransaction transaction(*connection);
    actAs(*connection, caller);
    // Rows the caller may not read are invisible here, so they answer "not found" like missing ones.
    const auto found =
        connection->execParams("SELECT version, metadata->>'mimetype', metadata->>'cacheControl', metadata->>'eTag' "
                               "FROM storage.objects WHERE bucket_id = $1 AND name = $2",
                               {bucket, name});
    // The transaction is committed right after the lookup, and the file is read outside it using
    // the returned version.
    transaction.commit();
    // A null version counts as missing, like an absent or invisible row; an unopenable file below
    // does too.
    if (found.rows() == 0 || found.isNull(0, 0))
        return objectNotFound(res);
    std::ifstream in(versionPath(found.text(0, 0)), std::ios::binary);
    if (!in)
        return objectNotFound(res);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    // The headers come from the metadata saved at upload, and a missing mimetype falls back to
    // application/octet-stream.
    const auto contentType = found.optionalText(0, 1).value_or("application/octet-stream");
    if (const auto cache = found.optionalText(0, 2))
        res.set_header("Cache-Control", *cache);
    if (const auto etag = found.optionalText(0, 3))
        res.set_header("ETag", *etag);
    res.status = 200;
    res.set_content(bytes.str(), contentType);
}

} // namespace varn::local
