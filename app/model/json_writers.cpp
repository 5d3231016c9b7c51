/*
 * Holds the two JsonTextWriter members that build text without a tree: number formatting matched
 * to the library's own dump, and the escaping of strings and keys.
 */
#include "model/json_writers.h"

#include <cmath>

namespace varn {

void JsonTextWriter::number(double value)
{
    // The same digits the JSON library dumps: shortest round-trip form, with
    // ".0" on whole numbers, and null for what JSON cannot hold.
    if (!std::isfinite(value)) {
        raw("null");
        return;
    }
    char buffer[64];
    // to_chars returns the end of the digits it wrote; the buffer is far larger than any shortest
    // form of a double.
    char* end = nlohmann::detail::to_chars(buffer, buffer + sizeof buffer, value);
    raw(std::string_view(buffer, std::size_t(end - buffer)));
}

void JsonTextWriter::escape(std::string_view text)
{
    static constexpr char hex[] = "0123456789abcdef";
    for (const char c : text) {
        switch (c) {
        case '"':
            out_ += "\\\"";
            break;
        case '\\':
            out_ += "\\\\";
            break;
        case '\b':
            out_ += "\\b";
            break;
        case '\f':
            out_ += "\\f";
            break;
        case '\n':
            out_ += "\\n";
            break;
        case '\r':
            out_ += "\\r";
            break;
        case '\t':
            out_ += "\\t";
            break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                out_ += "\\u00";
                out_ += hex[(c >> 4) & 0x0F];
                out_ += hex[c & 0x0F];
            } else {
                out_ += c;
            }
        }
    }
}

} // namespace varn
