#pragma once
// The one place where file bytes (Windows-1252) and the program's text (UTF-8) meet.
// Every native file is single-byte Windows-1252; inside the program every string is UTF-8.

#include <cstddef>
#include <string>
#include <string_view>

namespace meridan {

// True when every byte is below 0x80: such text is the same in both encodings.
bool isAscii(std::string_view text);

// Windows-1252 bytes as UTF-8. Never fails: the five bytes that Windows-1252 leaves
// unassigned (0x81, 0x8D, 0x8F, 0x90, 0x9D) become the control characters U+0081 ...,
// so that writing the text back gives the same bytes.
std::string fromWindows1252(std::string_view bytes);
void appendFromWindows1252(std::string& out, std::string_view bytes);

// The outcome of encoding UTF-8 text as Windows-1252.
struct Windows1252Text {
    std::string bytes;
    // The first character that Windows-1252 cannot hold (as UTF-8, or "\xNN" for a byte
    // that is not valid UTF-8); empty when the whole text was encoded.
    std::string refused;
    std::size_t refusedOffset = 0; // byte offset of `refused` in the UTF-8 input
    bool ok() const { return refused.empty(); }
};

Windows1252Text toWindows1252(std::string_view utf8);

// Appends the encoded text to `out`. On a character that cannot be encoded, stops there
// (what came before it is appended) and returns that character as in Windows1252Text::refused;
// returns an empty string when everything was appended.
std::string appendToWindows1252(std::string& out, std::string_view utf8);

// For reports and the program log, which are read by people, not parsed back: a character
// that Windows-1252 cannot hold is written as "?" instead of refusing the whole text.
std::string toWindows1252Replacing(std::string_view utf8);

} // namespace meridan
