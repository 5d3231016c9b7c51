#include "model/json_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace varn;

namespace {

// What parseJson gives, less the top-level key when given, or the error's text.
std::string expectedOf(std::string_view text, const char* skippedKey)
{
    try {
        Json value = parseJson(text);
        if (skippedKey && value.is_object())
            value.erase(skippedKey);
        return value.dump();
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
}

std::string parsedBy(ReusingJsonParser& parser, std::string_view text, const char* skippedKey)
{
    try {
        return parser.parse(text, skippedKey).dump();
    } catch (const std::exception& error) {
        return std::string("error: ") + error.what();
    }
}

// One parser through texts whose forms change from one to the next: each
// result must be what a fresh parse gives, whatever the text before left.
TEST(ReusingJsonParserTest, EachTextReadsAsAFreshParseWould)
{
    const struct {
        const char* text;
        const char* skippedKey;
    } texts[] = {
        {R"({"id":"n1","text":"a long text that needs a heap buffer","x":24.0,"steps":[1,2]})", nullptr},
        {R"({"id":"n2","text":"short","x":-3,"steps":[{"id":"s"}]})", "steps"},
        {R"({"id":"n3","x":18446744073709551615,"text":"keys in another order"})", "steps"},
        {R"({"id":"n4"})", nullptr},
        {R"({"a":1,"b":{"c":[1,{"d":null}]},"a":{"e":true}})", nullptr},
        {R"({"a":[3],"b":{"c":[{"d":"x"},2,3]},"b":{"z":1}})", nullptr},
        {R"({"doodles":[{"points":[{"x":1.5,"y":2},{"x":3,"y":4}],"color":4281023008,"width":2.5}]})", nullptr},
        {R"({"doodles":[{"points":[{"x":9}],"color":1.5}],"steps":{"n":[1,{"steps":2}]},"after":"kept"})", "steps"},
        {R"({"steps":1,"id":"n5","steps":[2]})", "steps"},
        {R"({"id":"n5","nested":{"steps":[1]},"list":[{"steps":2}]})", "steps"},
        {R"([{"id":"n6"},"text",7,null])", "steps"},
        {R"("just text")", nullptr},
        {R"({"id":"n7","text":"truncated")", nullptr},
        {R"({"id":"n8","x":1e999})", nullptr},
        {R"({"id":"n9","emoji":"📌","mimeType":null,"flag":false})", nullptr},
        {"not json", nullptr},
        {"{} trailing", nullptr},
        {R"({"id":"n1","text":"a long text that needs a heap buffer","x":24.0})", nullptr},
        {"{}", nullptr},
    };
    ReusingJsonParser parser;
    for (const auto& t : texts) {
        SCOPED_TRACE(t.text);
        EXPECT_EQ(parsedBy(parser, t.text, t.skippedKey), expectedOf(t.text, t.skippedKey));
    }
}

// Malformed text fails with the same error type as parseJson: a FormatError,
// and a number too large for a double as the JSON library's range error.
TEST(ReusingJsonParserTest, FailsAsParseJsonDoes)
{
    ReusingJsonParser parser;
    EXPECT_THROW(parser.parse(R"({"id":)"), FormatError);
    EXPECT_THROW(parser.parse("1e999"), Json::out_of_range);
    EXPECT_THROW(parseJson("1e999"), Json::out_of_range);
    EXPECT_EQ(parser.parse(R"({"id":"after"})").dump(), R"({"id":"after"})");
}

} // namespace
