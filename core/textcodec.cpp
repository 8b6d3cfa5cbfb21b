#include "core/textcodec.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace meridan {
namespace {

// Code points of the bytes 0x80-0x9F. The unassigned bytes keep their own value
// (C1 controls), so that no byte of a file is lost on a read and write.
constexpr std::array<char32_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

void appendUtf8(std::string& out, char32_t cp)
{
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The Windows-1252 byte of a code point, or -1 when there is none.
int byteOf(char32_t cp)
{
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
        return static_cast<int>(cp);
    for (std::size_t i = 0; i < kHigh.size(); ++i)
        if (kHigh[i] == cp)
            return static_cast<int>(0x80 + i);
    return -1;
}

// Decodes one UTF-8 character at `pos`; returns its length, or 0 when the bytes there
// are not valid UTF-8 (overlong forms and surrogates included).
std::size_t decodeUtf8(std::string_view text, std::size_t pos, char32_t& cp)
{
    const auto b0 = static_cast<unsigned char>(text[pos]);
    std::size_t length = 0;
    char32_t min = 0;
    if (b0 < 0x80) {
        cp = b0;
        return 1;
    } else if ((b0 & 0xE0) == 0xC0) {
        length = 2, cp = b0 & 0x1F, min = 0x80;
    } else if ((b0 & 0xF0) == 0xE0) {
        length = 3, cp = b0 & 0x0F, min = 0x800;
    } else if ((b0 & 0xF8) == 0xF0) {
        length = 4, cp = b0 & 0x07, min = 0x10000;
    } else {
        return 0;
    }
    if (pos + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i) {
        const auto b = static_cast<unsigned char>(text[pos + i]);
        if ((b & 0xC0) != 0x80)
            return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return length;
}

std::string hexByte(unsigned char b)
{
    static constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("\\x") + kDigits[b >> 4] + kDigits[b & 0x0F];
}

} // namespace

bool isAscii(std::string_view text)
{
    // Eight bytes at a time, 32 per test: a file of survey records is nearly always plain
    // ASCII.
    std::size_t i = 0;
    for (; i + 32 <= text.size(); i += 32) {
        std::uint64_t words[4];
        std::memcpy(words, text.data() + i, 32);
        if ((words[0] | words[1] | words[2] | words[3]) & 0x8080808080808080ULL)
            return false;
    }
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if (word & 0x8080808080808080ULL)
            return false;
    }
    for (; i < text.size(); ++i)
        if (static_cast<unsigned char>(text[i]) >= 0x80)
            return false;
    return true;
}

void appendFromWindows1252(std::string& out, std::string_view bytes)
{
    if (isAscii(bytes)) {
        out.append(bytes);
        return;
    }
    out.reserve(out.size() + bytes.size() + bytes.size() / 4);
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        if (b < 0x80)
            out.push_back(c);
        else if (b < 0xA0)
            appendUtf8(out, kHigh[b - 0x80]);
        else
            appendUtf8(out, b);
    }
}

std::string fromWindows1252(std::string_view bytes)
{
    std::string out;
    appendFromWindows1252(out, bytes);
    return out;
}

std::string appendToWindows1252(std::string& out, std::string_view utf8)
{
    if (isAscii(utf8)) {
        out.append(utf8);
        return {};
    }
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        char32_t cp = 0;
        const std::size_t length = decodeUtf8(utf8, pos, cp);
        if (length == 0)
            return hexByte(static_cast<unsigned char>(utf8[pos]));
        const int b = byteOf(cp);
        if (b < 0)
            return std::string(utf8.substr(pos, length));
        out.push_back(static_cast<char>(b));
        pos += length;
    }
    return {};
}

Windows1252Text toWindows1252(std::string_view utf8)
{
    Windows1252Text result;
    result.bytes.reserve(utf8.size());
    result.refused = appendToWindows1252(result.bytes, utf8);
    if (!result.refused.empty()) {
        // The encoded bytes so far map one to one onto characters of the input;
        // find where the refused character starts by re-walking the input.
        std::size_t pos = 0;
        for (std::size_t encoded = 0; encoded < result.bytes.size(); ++encoded) {
            char32_t cp = 0;
            pos += decodeUtf8(utf8, pos, cp);
        }
        result.refusedOffset = pos;
    }
    return result;
}

std::string toWindows1252Replacing(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    std::size_t pos = 0;
    while (pos < utf8.size()) {
        const auto part = toWindows1252(utf8.substr(pos));
        out += part.bytes; // everything before the refused character
        if (part.ok())
            break;
        out += '?';
        // A byte that is not UTF-8 is reported as "\xNN" (a backslash is always encodable).
        pos += part.refusedOffset + (part.refused.front() == '\\' ? 1 : part.refused.size());
    }
    return out;
}

} // namespace meridan
