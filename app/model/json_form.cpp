/*
 * Turns JSON text into ordered nlohmann values and reads record fields out of them, reporting each
 * shape problem as a FormatError that names the record and key. parseJson builds a fresh tree each
 * time. ReusingJsonParser instead drives the library's SAX interface through ReusingJsonBuilder,
 * which overwrites the parser's kept value position by position and trims each container's
 * leftover tail from the previous text when that container closes. JsonFields wraps one object,
 * finds keys with a circular search that resumes where the last one succeeded, and checks each
 * value's JSON type before converting it.
 */
#include "model/json_form.h"

#include <cmath>

namespace varn {
namespace {

// Gives only the JSON type name (such as "array"), never the value itself, for use in error
// messages.
std::string describe(const Json& value) { return value.type_name(); }

[[noreturn]] void failMalformed(const Json::parse_error& error)
{
    // With record "JSON" and an empty key, the message reads "JSON: malformed text (...)", because
    // the constructor adds no ".key" part.
    throw FormatError("JSON", "", std::string("malformed text (") + error.what() + ")");
}

} // namespace

// The base is built before the members move from record and key. For example, record "note", key
// "x" and problem "is required" give "note.x: is required".
FormatError::FormatError(std::string record, std::string key, const std::string& problem)
    : std::runtime_error(record + (key.empty() ? std::string() : "." + key) + ": " + problem),
      record_(std::move(record)), key_(std::move(key))
{
}

Json parseJson(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        // failMalformed never returns, so no return is needed after the catch.
        failMalformed(error);
    }
}

// The parser's events written into the reused value. Keys are matched by
// position first: the members left from the text before are unique, so one
// that matches here cannot repeat a key of this text.
class ReusingJsonBuilder {
public:
    ReusingJsonBuilder(ReusingJsonParser& parser, const char* skippedKey)
        : value_(parser.value_), open_(parser.open_), skippedKey_(skippedKey)
    {
        // An earlier parse that threw can leave entries here; tracking always restarts from the
        // root.
        open_.clear();
    }

    bool null() { return scalar(nullptr); }
    bool boolean(bool value) { return scalar(value); }
    bool number_integer(Json::number_integer_t value) { return scalar(value); }
    bool number_unsigned(Json::number_unsigned_t value) { return scalar(value); }
    bool number_float(Json::number_float_t value, const Json::string_t&) { return scalar(value); }
    bool binary(Json::binary_t& value) { return scalar(std::move(value)); }
    bool string(Json::string_t& value)
    {
        // A string under the skipped key is consumed without touching any slot.
        if (skipped())
            return true;
        Json& slot = nextSlot();
        if (slot.is_string())
            slot.get_ref<Json::string_t&>().assign(value); // keeps the buffer
        else
            slot = value;
        return true;
    }

    bool start_object(std::size_t) { return openContainer(Json::value_t::object); }
    bool start_array(std::size_t) { return openContainer(Json::value_t::array); }
    bool end_object() { return closeContainer(); }
    bool end_array() { return closeContainer(); }

    // Sets member_ for the value that follows. Example: the old members are a,b,c and the new text
    // is {a,c}. Key a matches position 0, so filled becomes 1. Key c meets b at position 1, is not
    // found before it, so b and c are popped and c is appended, giving a,c.
    bool key(Json::string_t& name)
    {
        // Keys inside a skipped value are ignored.
        if (skipDepth_ > 0)
            return true;
        ReusingJsonParser::Open& top = open_.back();
        // Only keys of the outermost object are compared with skippedKey_.
        if (open_.size() == 1 && skippedKey_ && name == skippedKey_) {
            skipNext_ = true;
            return true;
        }
        Json::object_t& members = top.container->get_ref<Json::object_t&>();
        const auto filled = members.begin() + std::ptrdiff_t(top.filled);
        // The common case: the same key at the same position as in the previous text keeps its
        // slot.
        if (filled != members.end() && filled->first == name) {
            member_ = &filled->second;
            ++top.filled;
            return true;
        }
        // A repeated key keeps its first place and takes the later value.
        for (auto member = members.begin(); member != filled; ++member)
            if (member->first == name) {
                // filled is not advanced, so the member's position is not taken twice.
                member_ = &member->second;
                return true;
            }
        // Everything from this position on belongs to the previous text and would break the
        // written order, so it is dropped.
        while (members.size() > top.filled)
            members.pop_back();
        members.emplace_back(name, nullptr);
        member_ = &members.back().second;
        ++top.filled;
        return true;
    }

    // Rethrown as the tree parser does, with the error's own type.
    template <typename Exception> bool parse_error(std::size_t, const std::string&, const Exception& error)
    {
        // ReusingJsonParser::parse turns a parse_error into a FormatError; other exceptions pass
        // through.
        throw error;
    }

private:
    // A value under the skipped key, at any depth, is read but not kept.
    bool skipped()
    {
        if (skipDepth_ > 0)
            return true;
        // skipNext_ is set by key() and covers exactly one value.
        if (!skipNext_)
            return false;
        skipNext_ = false;
        return true;
    }

    // Where the next value goes: the root, the member named by the last key,
    // or the next element of the open array.
    Json& nextSlot()
    {
        if (open_.empty())
            return value_;
        ReusingJsonParser::Open& top = open_.back();
        if (top.container->is_object())
            return *member_;
        Json::array_t& elements = top.container->get_ref<Json::array_t&>();
        // An element is appended only past the previous text's count; otherwise the old element
        // and its buffers are reused.
        if (top.filled == elements.size())
            elements.emplace_back();
        return elements[top.filled++];
    }

    template <typename V> bool scalar(V&& value)
    {
        if (!skipped())
            nextSlot() = std::forward<V>(value);
        return true;
    }

    bool openContainer(Json::value_t type)
    {
        // A container under the skipped key only raises the depth, so its contents and its close
        // are swallowed.
        if (skipDepth_ > 0 || skipNext_) {
            skipNext_ = false;
            ++skipDepth_;
            return true;
        }
        Json& slot = nextSlot();
        // A slot of the same type keeps its old contents for reuse; filled starts at 0, so all of
        // them can be overwritten and any extras are trimmed at close.
        if (slot.type() != type)
            slot = Json(type);
        open_.push_back({&slot, 0});
        return true;
    }

    // Drops what is left of the text before.
    bool closeContainer()
    {
        if (skipDepth_ > 0) {
            --skipDepth_;
            return true;
        }
        // Copied before pop_back, which would leave a reference dangling.
        const ReusingJsonParser::Open top = open_.back();
        open_.pop_back();
        if (top.container->is_object()) {
            Json::object_t& members = top.container->get_ref<Json::object_t&>();
            while (members.size() > top.filled)
                members.pop_back();
        } else {
            // For example, old [1,2,3] parsed as [4] ends with filled 1 and becomes [4].
            top.container->get_ref<Json::array_t&>().resize(top.filled);
        }
        return true;
    }

    Json& value_;
    std::vector<ReusingJsonParser::Open>& open_;
    const char* skippedKey_;
    Json* member_ = nullptr;
    bool skipNext_ = false;
    int skipDepth_ = 0;
};

const Json& ReusingJsonParser::parse(std::string_view text, const char* skippedKey)
{
    ReusingJsonBuilder builder(*this, skippedKey);
    try {
        Json::sax_parse(text.begin(), text.end(), &builder);
    } catch (const Json::parse_error& error) {
        // A failed parse leaves null, not a partly rewritten value.
        value_ = nullptr;
        failMalformed(error);
    } catch (...) {
        value_ = nullptr;
        throw;
    }
    // A reference into this parser, overwritten by the next call.
    return value_;
}

std::string encodeJson(const Json& value) { return value.dump(); }

std::string encodeJsonIndented(const Json& value) { return value.dump(2); }

JsonFields::JsonFields(const Json& object, const char* record) : object_(object), record_(record)
{
    // Checking here lets member() take the object reference without checking again.
    if (!object.is_object())
        throw FormatError(record, "", "expected a JSON object but found " + describe(object));
}

const Json* JsonFields::member(const char* key) const
{
    const Json::object_t& members = object_.get_ref<const Json::object_t&>();
    const std::size_t count = members.size();
    const std::string_view name(key);
    // Each member is checked once, starting at nextSearch_ and wrapping around. With members a,b,c
    // and nextSearch_ 1, looking up a checks 1, 2, then 0. An empty object returns null at once.
    for (std::size_t n = 0, i = nextSearch_; n < count; ++n, i = i + 1 == count ? 0 : i + 1) {
        const auto& [memberKey, value] = *(members.begin() + std::ptrdiff_t(i));
        if (memberKey == name) {
            nextSearch_ = i;
            return &value;
        }
    }
    return nullptr;
}

bool JsonFields::has(const char* key) const { return member(key) != nullptr; }

const Json* JsonFields::find(const char* key) const
{
    const Json* value = member(key);
    // JSON null counts as present for has() but absent here.
    return value && !value->is_null() ? value : nullptr;
}

void JsonFields::fail(const char* key, const std::string& problem) const { throw FormatError(record_, key, problem); }

const std::string& JsonFields::textValue(const char* key, const Json& value) const
{
    // fail throws, so the reference below is taken only from a string.
    if (!value.is_string())
        fail(key, "expected text but found " + describe(value));
    return value.get_ref<const std::string&>();
}

std::optional<QString> JsonFields::optionalText(const char* key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    return QString::fromStdString(textValue(key, *value));
}

QString JsonFields::text(const char* key, const QString& fallback) const
{
    // Only a missing or null value takes the fallback; a value of the wrong type still throws.
    return optionalText(key).value_or(fallback);
}

QString JsonFields::requiredText(const char* key) const
{
    const Json* value = find(key);
    if (!value)
        fail(key, "is required");
    return QString::fromStdString(textValue(key, *value));
}

double JsonFields::number(const char* key, double fallback) const
{
    const Json* value = find(key);
    if (!value)
        return fallback;
    // Integer values also pass and are converted to double.
    if (!value->is_number())
        fail(key, "expected a number but found " + describe(*value));
    return value->get<double>();
}

quint32 JsonFields::colour(const char* key, quint32 fallback) const
{
    const Json* value = find(key);
    if (!value)
        return fallback;
    // Only the low 32 bits are kept: 0x1FF000000 gives 0xFF000000, and -1 gives 0xFFFFFFFF.
    if (value->is_number_unsigned())
        return quint32(value->get<std::uint64_t>() & 0xFFFFFFFFu);
    if (value->is_number_integer())
        return quint32(std::uint64_t(value->get<std::int64_t>()) & 0xFFFFFFFFu);
    if (!value->is_number_float())
        fail(key, "expected a colour number but found " + describe(*value));
    // A fractional colour is truncated; only the low 32 bits of ARGB count.
    const double truncated = std::trunc(value->get<double>());
    // The 9.2e18 bound keeps the value inside int64 so the conversion below is defined.
    // 4278190080.7, for example, truncates to 4278190080, which is 0xFF000000.
    if (!std::isfinite(truncated) || std::fabs(truncated) >= 9.2e18)
        fail(key, "colour number is out of range");
    return quint32(std::uint64_t(std::int64_t(truncated)) & 0xFFFFFFFFu);
}

bool JsonFields::flag(const char* key) const
{
    const Json* value = find(key);
    // A missing or null flag reads as false.
    if (!value)
        return false;
    if (!value->is_boolean())
        fail(key, "expected true or false but found " + describe(*value));
    return value->get<bool>();
}

std::optional<Instant> JsonFields::parsedInstant(const char* key) const
{
    const Json* value = find(key);
    if (!value)
        return std::nullopt;
    // A value that is not a string throws; an unparsable date comes back as whatever parseIso8601
    // returns.
    return Instant::parseIso8601(textValue(key, *value));
}

Instant JsonFields::requiredInstant(const char* key) const
{
    const Json* value = find(key);
    if (!value)
        fail(key, "is required");
    const std::string& text = textValue(key, *value);
    if (auto parsed = Instant::parseIso8601(text))
        return *parsed;
    // Reached only when parsing failed; fail throws.
    fail(key, "is not an ISO-8601 date: \"" + text + "\"");
}

} // namespace varn
