#include "json_form.h"

#include <cmath>

namespace varn {
namespace {

std::string describe(const Json& value) { return value.type_name(); }

} // namespace

FormatError::FormatError(std::string record, std::string key, const std::string& problem)
    : std::runtime_error(record + (key.empty() ? std::string() : "." + key) + ": " + problem),
      record_(std::move(record)),
      key_(std::move(key))
{
}

Json parseJson(std::string_view text)
{
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::parse_error& error) {
        throw FormatError("JSON", "", std::string("malformed text (") + error.what() + ")");
    }
}

std::string encodeJson(const Json& value) { return value.dump(); }

std::string encodeJsonIndented(const Json& value) { return value.dump(2); }

JsonFields::JsonFields(const Json& object, const char* record) : object_(object), record_(record)
{
    if (!object.is_object())
        throw FormatError(record, "", "expected a JSON object but found " + describe(object));
}

bool JsonFields::has(const char* key) const { return object_.contains(key); }

const Json* JsonFields::find(const char* key) const
{
    const auto it = object_.find(key);
    if (it == object_.end() || it->is_null())
        return nullptr;
    return &*it;
}

void JsonFields::fail(const char* key, const std::string& problem) const
{
    throw FormatError(record_, key, problem);
}

const std::string& JsonFields::textValue(const char* key, const Json& value) const
{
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
    if (!value->is_number())
        fail(key, "expected a number but found " + describe(*value));
    return value->get<double>();
}

quint32 JsonFields::colour(const char* key, quint32 fallback) const
{
    const Json* value = find(key);
    if (!value)
        return fallback;
    if (value->is_number_unsigned())
        return quint32(value->get<std::uint64_t>() & 0xFFFFFFFFu);
    if (value->is_number_integer())
        return quint32(std::uint64_t(value->get<std::int64_t>()) & 0xFFFFFFFFu);
    if (!value->is_number_float())
        fail(key, "expected a colour number but found " + describe(*value));
    // A fractional colour is truncated; only the low 32 bits of ARGB count.
    const double truncated = std::trunc(value->get<double>());
    if (!std::isfinite(truncated) || std::fabs(truncated) >= 9.2e18)
        fail(key, "colour number is out of range");
    return quint32(std::uint64_t(std::int64_t(truncated)) & 0xFFFFFFFFu);
}

bool JsonFields::flag(const char* key) const
{
    const Json* value = find(key);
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
    fail(key, "is not an ISO-8601 date: \"" + text + "\"");
}

} // namespace varn
