#pragma once

#include "model/instant.h"
#include "model/json_form.h"

#include <QString>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Two ways to write a record's JSON from one description of its fields: as a
// tree (for callers that inspect or nest it) and straight to compact text,
// the same text the tree would dump, without building the tree first.
namespace varn {

class JsonTreeWriter {
public:
    void beginObject() { open(Json::object()); }
    void beginArray() { open(Json::array()); }
    void end() { stack_.pop_back(); }
    void key(const char* name) { key_ = name; }
    void null() { slot() = nullptr; }
    void boolean(bool value) { slot() = value; }
    void number(double value) { slot() = value; }
    void colour(quint32 value) { slot() = value; }
    void text(std::string_view value) { slot() = std::string(value); }
    void text(const QString& value) { slot() = value.toStdString(); }

    Json take() { return std::move(root_); }

private:
    // Only the innermost open container grows, so pointers to the open ones stay valid.
    Json& slot()
    {
        if (stack_.empty())
            return root_;
        Json& container = *stack_.back();
        if (container.is_object())
            return container[key_];
        container.push_back(nullptr);
        return container.back();
    }
    void open(Json container)
    {
        Json& target = slot();
        target = std::move(container);
        stack_.push_back(&target);
    }

    Json root_;
    std::vector<Json*> stack_;
    const char* key_ = "";
};

class JsonTextWriter {
public:
    // `omittedKey`, when given, is a key of the outermost object that is left
    // out together with its value.
    explicit JsonTextWriter(const char* omittedKey = nullptr) : omittedKey_(omittedKey) {}

    void beginObject() { open('{'); }
    void beginArray() { open('['); }
    void end()
    {
        --depth_;
        if (skipping_) {
            skipping_ = depth_ > 1;
            return;
        }
        out_ += closers_.back();
        closers_.pop_back();
        first_.pop_back();
    }
    void key(const char* name)
    {
        if (skipping_)
            return;
        if (depth_ == 1 && omittedKey_ && std::string_view(name) == omittedKey_) {
            skipping_ = true;
            return;
        }
        separate();
        out_ += '"';
        escape(name);
        out_ += "\":";
        afterKey_ = true;
    }
    void null() { raw("null"); }
    void boolean(bool value) { raw(value ? "true" : "false"); }
    void number(double value);
    void colour(quint32 value) { raw(std::to_string(value)); }
    void text(std::string_view value)
    {
        if (skippedScalar())
            return;
        separate();
        out_ += '"';
        escape(value);
        out_ += '"';
    }
    void text(const QString& value) { text(std::string_view(value.toStdString())); }

    std::string take() { return std::move(out_); }

private:
    // A scalar that is the omitted key's value (or inside it) is swallowed.
    bool skippedScalar()
    {
        if (!skipping_)
            return false;
        skipping_ = depth_ > 1;
        return true;
    }
    void separate()
    {
        if (afterKey_) {
            afterKey_ = false;
            return;
        }
        if (!first_.empty()) {
            if (!first_.back())
                out_ += ',';
            first_.back() = false;
        }
    }
    void open(char opener)
    {
        ++depth_;
        if (skipping_)
            return;
        separate();
        out_ += opener;
        closers_.push_back(opener == '{' ? '}' : ']');
        first_.push_back(true);
    }
    void raw(std::string_view text)
    {
        if (skippedScalar())
            return;
        separate();
        out_ += text;
    }
    void escape(std::string_view text);

    std::string out_;
    std::vector<char> closers_;
    std::vector<bool> first_;
    bool afterKey_ = false;
    const char* omittedKey_;
    int depth_ = 0;
    bool skipping_ = false;
};

// Shared helpers for writing field values with either writer.
template <typename Out> void writeText(Out& out, const std::optional<QString>& value)
{
    if (value)
        out.text(*value);
    else
        out.null();
}

template <typename Out> void writeInstant(Out& out, const Instant& instant) { out.text(instant.toIso8601Utf8()); }

template <typename Out, typename E> void writeEnum(Out& out, E value) { out.text(enumName(value)); }

template <typename Out, typename R> void writeList(Out& out, const QList<R>& records)
{
    out.beginArray();
    for (const R& record : records)
        record.writeJson(out);
    out.end();
}

} // namespace varn
