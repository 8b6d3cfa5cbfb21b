#include "import/leadingnumber.h"

#include <charconv>
#include <cstdint>
#include <limits>

namespace meridan {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Skips leading blanks and reads an optional sign; returns true for a minus.
bool readSign(std::string_view text, std::size_t& i)
{
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        return text[i++] == '-';
    return false;
}

} // namespace

double leadingReal(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = readSign(text, i);
    const std::size_t start = i;
    // A whole number below 2^53 is exact as a double: read it at once (19 digits cannot
    // overflow the unsigned sum).
    std::uint64_t whole = 0;
    for (; i < text.size() && isDigit(text[i]); ++i)
        whole = whole * 10 + static_cast<std::uint64_t>(text[i] - '0');
    const bool point = i < text.size() && text[i] == '.';
    if (!point && i - start <= 19 && whole <= (std::uint64_t{1} << 53)) {
        const auto value = static_cast<double>(whole);
        return negative ? -value : value;
    }
    if (point) {
        ++i;
        while (i < text.size() && isDigit(text[i]))
            ++i;
    }
    // from_chars reads exactly the span found, with "." whatever the locale; a lone "."
    // is no number and reads as 0.
    double value = 0.0;
    std::from_chars(text.data() + start, text.data() + i, value, std::chars_format::fixed);
    return negative ? -value : value;
}

long leadingInteger(std::string_view text)
{
    std::size_t i = 0;
    const bool negative = readSign(text, i);
    constexpr long limit = std::numeric_limits<long>::max();
    long value = 0;
    for (; i < text.size() && isDigit(text[i]); ++i) {
        const int digit = text[i] - '0';
        if (value > limit / 10 || (value == limit / 10 && digit > limit % 10)) { // value * 10 + digit > limit
            value = limit;
            break;
        }
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

bool allDigits(std::string_view text)
{
    if (text.empty())
        return false;
    for (const char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

} // namespace meridan
