/*
 * Writes a notebook snapshot as a backup JSON text and reads one back. encodeBackup builds a
 * manifest with forSnapshot and pairs it with the snapshot's own JSON under "manifest" and "data".
 * decodeBackup checks in a fixed order: the raw text, then the manifest's format, version, export
 * time and attachment list, then that the data's lists hold only records, and finally reads the
 * snapshot. Every refusal leaves through fail as a BackupError with its problem kind, and read
 * errors from AppData::fromJson become damaged.
 */
#include "model/backup.h"

#include "model/clock.h"

#include <QByteArrayView>

#include <algorithm>
#include <cctype>
#include <vector>

namespace varn {

// Each field goes through textToJson; attachmentOf reads back exactly these three keys and
// requires each to be a string.
Json BackupAttachment::toJson() const
{
    return Json{
        {"entryDate", textToJson(entryDate)},
        {"relativePath", textToJson(relativePath)},
        {"fileName", textToJson(fileName)},
    };
}

// For example, two entries, the first with two attachments and the second with none, give a list
// of two whose entryDate is the first entry's date.
BackupManifest BackupManifest::forSnapshot(const AppData& data, const Instant& exportedAt)
{
    BackupManifest manifest;
    manifest.exportedAt = exportedAt.toUtc();
    for (const JournalEntry& entry : data.entries) {
        // Formatted once per entry and shared by all of its attachments.
        const QString entryDate = entry.date.toIso8601();
        for (const JournalAttachment& attachment : entry.attachments)
            manifest.attachments.append(BackupAttachment{
                .entryDate = entryDate,
                .relativePath = attachment.relativePath,
                .fileName = attachment.fileName,
            });
    }
    return manifest;
}

Json BackupManifest::toJson() const
{
    Json list = Json::array();
    for (const BackupAttachment& attachment : attachments)
        list.push_back(attachment.toJson());
    // The count is written beside the list so that manifestOf can check they agree, and it reads a
    // mismatch as damaged.
    return Json{
        {"format", textToJson(format)},
        {"version", version},
        {"exportedAt", instantToJson(exportedAt)},
        {"attachmentCount", attachmentCount()},
        {"attachments", std::move(list)},
    };
}

// The clock is read here, on the caller's thread.
QString encodeBackup(const AppData& data) { return encodeBackup(data, Clock::now()); }

QString encodeBackup(const AppData& data, const Instant& exportedAt)
{
    const BackupManifest manifest = BackupManifest::forSnapshot(data, exportedAt);
    const Json backup{{"manifest", manifest.toJson()}, {"data", data.toJson()}};
    return QString::fromStdString(encodeJsonIndented(backup));
}

namespace {

// The single throw point; because it is [[noreturn]], callers need no return after a failed check.
[[noreturn]] void fail(BackupProblem problem, const std::string& detail) { throw BackupError(problem, detail); }

Json parseBackupText(std::string_view text)
{
    // This check runs first, so a file of only white space is reported as empty rather than as
    // notJson. all_of is true on zero-length text, so that counts as empty too.
    if (std::all_of(text.begin(), text.end(), [](char c) { return std::isspace(static_cast<unsigned char>(c)); }))
        fail(BackupProblem::empty, "the file is empty");
    if (std::int64_t(text.size()) > maximumBackupBytes)
        fail(BackupProblem::tooLarge, "the file is larger than a backup can be");
    // The NUL check is separate because NUL is valid UTF-8.
    if (text.find('\0') != std::string_view::npos || !QByteArrayView(text.data(), qsizetype(text.size())).isValidUtf8())
        fail(BackupProblem::notText, "the file is not text");
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // The parser stops one past the last byte when the text ends early.
        if (error.byte >= text.size())
            fail(BackupProblem::truncated, "the text ends before the backup is complete");
        fail(BackupProblem::notJson, error.what());
    }
}

// A member of `object`, failing as damaged unless it has the type asked for.
const Json& member(const Json& object, const char* key, Json::value_t type, const char* typeName)
{
    const auto found = object.find(key);
    if (found == object.end())
        fail(BackupProblem::damaged, std::string("the manifest has no ") + key);
    // Accepting unsigned where an integer is asked lets a count of 2, which the parser stores
    // unsigned, pass the check.
    if (found->type() != type && !(type == Json::value_t::number_integer && found->is_number_unsigned()))
        fail(BackupProblem::damaged, std::string("the manifest's ") + key + " is not " + typeName);
    return *found;
}

std::string manifestText(const Json& object, const char* key)
{
    return member(object, key, Json::value_t::string, "text").get<std::string>();
}

BackupAttachment attachmentOf(const Json& element)
{
    if (!element.is_object())
        fail(BackupProblem::damaged, "an element of the manifest's attachments is not an object");
    return BackupAttachment{
        .entryDate = QString::fromStdString(manifestText(element, "entryDate")),
        .relativePath = QString::fromStdString(manifestText(element, "relativePath")),
        .fileName = QString::fromStdString(manifestText(element, "fileName")),
    };
}

BackupManifest manifestOf(const Json& backup)
{
    const auto found = backup.find("manifest");
    if (found == backup.end() || !found->is_object())
        fail(BackupProblem::notBackup, "there is no backup manifest");
    const Json& object = *found;
    const auto format = object.find("format");
    if (format == object.end() || !format->is_string()
        || format->get_ref<const std::string&>() != BackupManifest::backupFormat.toStdString())
        fail(BackupProblem::notBackup, "the manifest does not name the backup format");

    const auto version = object.find("version");
    // is_number_integer holds for both signed and unsigned values, so the two checks below decide
    // between them.
    if (version == object.end() || !version->is_number_integer())
        fail(BackupProblem::damaged, "the manifest's version is not a whole number");
    // The parser keeps numbers from zero up unsigned, and only those can be newer.
    if (version->is_number_unsigned() && version->get<std::uint64_t>() > std::uint64_t(BackupManifest::backupVersion))
        fail(BackupProblem::newerVersion, "version " + version->dump());
    if (!version->is_number_unsigned() || version->get<std::uint64_t>() != std::uint64_t(BackupManifest::backupVersion))
        fail(BackupProblem::badVersion, "version " + version->dump());

    BackupManifest manifest;
    const std::string exportedAt = manifestText(object, "exportedAt");
    const std::optional<Instant> parsed = Instant::parseIso8601(exportedAt);
    if (!parsed)
        fail(BackupProblem::damaged, "the manifest's exportedAt is not a time");
    manifest.exportedAt = *parsed;
    // The elements are read before the count is compared, so a malformed element is reported ahead
    // of a count mismatch.
    const Json& list = member(object, "attachments", Json::value_t::array, "a list");
    for (const Json& element : list)
        manifest.attachments.append(attachmentOf(element));
    const Json& count = member(object, "attachmentCount", Json::value_t::number_integer, "a whole number");
    if (count.get<std::int64_t>() != manifest.attachmentCount())
        fail(BackupProblem::damaged, "the manifest's attachmentCount does not match its attachments");
    return manifest;
}

// Reading a snapshot skips what is not an object in a list, and reads a list
// that is not an array as empty: harmless in stored records, but a backup
// read that way would restore less than it holds. Every list of the
// snapshot's JSON holds records, so anything else is damage.
void requireWholeLists(const Json& data)
{
    for (const char* key :
         {"notes", "notebookNotes", "entries", "brainNodes", "brainEdges", "collections", "memories"}) {
        const auto list = data.find(key);
        if (list == data.end() || !list->is_array())
            fail(BackupProblem::damaged, std::string("the notebook's ") + key + " is not a list");
    }
    // A depth-first walk with an explicit stack: every array at any depth of data, including
    // nested lists such as steps or points, must hold only objects. The call stack does not grow
    // with the nesting.
    std::vector<const Json*> open{&data};
    while (!open.empty()) {
        const Json* value = open.back();
        open.pop_back();
        // On an object this visits its member values, and only arrays are held to the record rule.
        for (const Json& element : *value) {
            if (value->is_array() && !element.is_object())
                fail(BackupProblem::damaged, "a list of records holds something that is not a record");
            // Scalars are not pushed, because they hold nothing further to check.
            if (element.is_structured())
                open.push_back(&element);
        }
    }
}

} // namespace

DecodedBackup decodeBackup(std::string_view text)
{
    const Json backup = parseBackupText(text);
    if (!backup.is_object())
        fail(BackupProblem::notBackup, "the text is not a JSON object");
    BackupManifest manifest = manifestOf(backup);
    const auto data = backup.find("data");
    if (data == backup.end() || !data->is_object())
        fail(BackupProblem::damaged, "the backup has no notebook data");
    // This must run before fromJson, which would otherwise skip non-records silently.
    requireWholeLists(*data);
    try {
        // Failures of both kinds inside the snapshot's records are reported as damaged, with the
        // reader's message as detail.
        return DecodedBackup{.manifest = std::move(manifest), .data = AppData::fromJson(*data)};
    } catch (const FormatError& error) {
        fail(BackupProblem::damaged, error.what());
    } catch (const Json::exception& error) {
        fail(BackupProblem::damaged, error.what());
    }
}

} // namespace varn
