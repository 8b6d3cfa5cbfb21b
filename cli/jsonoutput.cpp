/*
 * Builds compact JSON text in one string, with needComma_ deciding whether the next value needs ",
 * " before it. Each value writer calls separate() first. Opening brackets and key() clear the
 * flag, so a first member or a key's value gets no comma; closing brackets set it, so a following
 * sibling does. Nesting is not tracked, so callers must balance begin and end calls and put a key
 * before each object member.
 */
#include "cli/jsonoutput.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace meridan::cli {

void JsonWriter::separate()
{
    if (needComma_)
        text_ += ", ";
    needComma_ = true;
}

void JsonWriter::beginObject()
{
    separate();
    text_ += '{';
    // Cleared after separate() so the first member written inside gets no leading comma.
    needComma_ = false;
}

void JsonWriter::endObject()
{
    text_ += '}';
    needComma_ = true;
}

void JsonWriter::beginArray()
{
    separate();
    text_ += '[';
    needComma_ = false;
}

void JsonWriter::endArray()
{
    text_ += ']';
    needComma_ = true;
}

void JsonWriter::key(std::string_view name)
{
    string(name);
    text_ += ": ";
    // Cleared so the value that follows the key gets no comma.
    needComma_ = false;
}

void JsonWriter::number(double value)
{
    // NaN and infinities become null through null(), which does its own separating.
    if (!std::isfinite(value))
        return null();
    separate();
    char buffer[32];
    // The shortest to_chars form reads back as the same double and always uses '.', whatever the
    // locale.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    text_.append(buffer, result.ptr);
}

void JsonWriter::integer(long long value)
{
    separate();
    text_ += std::to_string(value);
}

void JsonWriter::string(std::string_view value)
{
    separate();
    text_ += '"';
    for (const char c : value) {
        switch (c) {
        case '"': text_ += "\\\""; break;
        case '\\': text_ += "\\\\"; break;
        case '\n': text_ += "\\n"; break;
        case '\r': text_ += "\\r"; break;
        case '\t': text_ += "\\t"; break;
        default:
            if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                text_ += escaped;
            } else {
                text_ += c;
            }
        }
    }
    text_ += '"';
}

void JsonWriter::boolean(bool value)
{
    separate();
    text_ += value ? "true" : "false";
}

void JsonWriter::null()
{
    separate();
    text_ += "null";
}

void JsonWriter::point(double x, double y, double z, bool withZ)
{
    beginObject();
    key("x");
    number(x);
    key("y");
    number(y);
    if (withZ) {
        key("z");
        number(z);
    }
    endObject();
}

} // namespace meridan::cli
