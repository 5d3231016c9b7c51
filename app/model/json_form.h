#pragma once

#include "model/enums.h"
#include "model/instant.h"

#include <QList>
#include <QString>
#include <nlohmann/json.hpp>

#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace varn {

// Keys keep their written order: fingerprints and verification compare JSON text.
using Json = nlohmann::ordered_json;

// A JSON value that does not have the form a record needs.
class FormatError : public std::runtime_error {
public:
    FormatError(std::string record, std::string key, const std::string& problem);
    // A problem with a whole document rather than one key.
    explicit FormatError(const std::string& message) : std::runtime_error(message) {}

    const std::string& record() const { return record_; }
    const std::string& key() const { return key_; }

private:
    std::string record_;
    std::string key_;
};

// Parses JSON text; malformed text is a FormatError.
Json parseJson(std::string_view text);
// Parses many JSON texts of one form, such as the stored payloads of one
// table, into one value that each parse reuses: where a text has the keys of
// the one before in the same order, their slots and string buffers are kept,
// so reading a table allocates little beyond the first row. The value equals
// parseJson(text), less the top-level key `skippedKey` when one is given, and
// malformed text fails as parseJson does. It is valid until the next parse.
class ReusingJsonParser {
public:
    const Json& parse(std::string_view text, const char* skippedKey = nullptr);

private:
    struct Open {
        Json* container;
        // Elements or members of this text so far; any after them are left from earlier.
        std::size_t filled;
    };
    friend class ReusingJsonBuilder;

    Json value_;
    std::vector<Open> open_;
};

// Compact text: the form compared by the round-trip and verification rules.
std::string encodeJson(const Json& value);
// Two spaces per level, each key and element on its own line.
std::string encodeJsonIndented(const Json& value);

// `_list`: the elements of an array that are objects, in order; anything that
// is not an array gives none. Non-object elements are skipped.
template <typename Fn> void forEachObject(const Json* value, Fn&& fn)
{
    if (!value || !value->is_array())
        return;
    for (const Json& element : *value)
        if (element.is_object())
            fn(element);
}

// `_enumByName`: the value whose name equals the text, else the fallback
// (also for any value that is not text).
template <typename E> E enumByName(const Json* value, E fallback)
{
    if (!value || !value->is_string())
        return fallback;
    const std::string& name = value->template get_ref<const std::string&>();
    for (E candidate : enumValues<E>())
        if (enumName(candidate) == name)
            return candidate;
    return fallback;
}

template <typename E> Json enumToJson(E value) { return Json(std::string(enumName(value))); }

inline Json textToJson(const QString& text) { return Json(text.toStdString()); }
inline Json instantToJson(const Instant& instant) { return Json(instant.toIso8601Utf8()); }

// Reads the keys of one record's JSON object with the shared rules: missing or
// null gives the default, a value of the wrong JSON type fails the read with
// an error naming the record and the key.
class JsonFields {
public:
    JsonFields(const Json& object, const char* record);

    bool has(const char* key) const;
    // The value of a key, or null when it is missing or JSON null.
    const Json* find(const char* key) const;

    std::optional<QString> optionalText(const char* key) const;
    QString text(const char* key, const QString& fallback) const;
    // Like `text`, with a fallback made only when needed (identifiers read the clock).
    template <typename Fallback> QString textOr(const char* key, Fallback&& fallback) const
    {
        if (auto value = optionalText(key))
            return *value;
        return fallback();
    }
    QString requiredText(const char* key) const;

    double number(const char* key, double fallback) const;
    quint32 colour(const char* key, quint32 fallback) const;
    bool flag(const char* key) const;

    template <typename E> E enumeration(const char* key, E fallback) const { return enumByName(find(key), fallback); }

    // Missing, null or unparsable text gives the fallback.
    template <typename Fallback> Instant instantOr(const char* key, Fallback&& fallback) const
    {
        if (auto parsed = parsedInstant(key))
            return *parsed;
        return fallback();
    }
    // Missing or unparsable text fails the read.
    Instant requiredInstant(const char* key) const;

    template <typename R> QList<R> records(const char* key) const
    {
        QList<R> out;
        const Json* value = find(key);
        if (value && value->is_array())
            out.reserve(qsizetype(value->size()));
        forEachObject(value, [&out](const Json& element) { out.append(R::fromJson(element)); });
        return out;
    }

    [[noreturn]] void fail(const char* key, const std::string& problem) const;

private:
    // The member named `key`, JSON null included, or none.
    const Json* member(const char* key) const;
    std::optional<Instant> parsedInstant(const char* key) const;
    const std::string& textValue(const char* key, const Json& value) const;

    const Json& object_;
    const char* record_;
    // Records read their keys in the order they write them, so a search
    // starts at the member found last and mostly ends at the one after it.
    mutable std::size_t nextSearch_ = 0;
};

} // namespace varn
