#include "import/leadingnumber.h"

#include <charconv>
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
    while (i < text.size() && isDigit(text[i]))
        ++i;
    if (i < text.size() && text[i] == '.') {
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
        if (value > (limit - digit) / 10) {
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
