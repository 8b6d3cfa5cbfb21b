#include "import/leadingnumber.h"

#include <bit>
#include <charconv>
#include <cstring>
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

// Eight characters read as one word: false when any is not a digit, else their value.
bool eightDigits(const char* text, std::uint64_t& value)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word); // the first character in the lowest byte
    // Per byte: the high half is 3 ("0"-"9" are 0x30-0x39), and adding 6 keeps it 3.
    constexpr std::uint64_t kHigh = 0xF0F0F0F0F0F0F0F0;
    if (((word & kHigh) | (((word + 0x0606060606060606) & kHigh) >> 4)) != 0x3333333333333333)
        return false;
    word -= 0x3030303030303030;
    word = word * 10 + (word >> 8); // pairs of digits in every other byte
    word = (((word & 0x000000FF000000FF) * (100 + (1000000ULL << 32))) +
            (((word >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32)))) >>
           32;
    value = word;
    return true;
}

} // namespace

std::optional<std::uint64_t> digitsValue(std::string_view text)
{
    if (text.empty() || text.size() > 19)
        return std::nullopt;
    std::uint64_t value = 0;
    std::size_t i = 0;
    if (text.size() >= 8) {
        for (std::uint64_t eight = 0; i + 8 <= text.size(); i += 8) {
            if (!eightDigits(text.data() + i, eight))
                return std::nullopt;
            value = value * 100000000 + eight;
        }
    }
    for (; i < text.size(); ++i) {
        if (!isDigit(text[i]))
            return std::nullopt;
        value = value * 10 + static_cast<std::uint64_t>(text[i] - '0');
    }
    return value;
}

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
    // Below 10^17 the next digits cannot reach the limit: they need no check (and are read
    // eight at a time while the value stays below 10^10).
    for (std::uint64_t eight = 0; value < 10000000000 && i + 8 <= text.size() && eightDigits(text.data() + i, eight);
         i += 8)
        value = value * 100000000 + static_cast<long>(eight);
    for (; value < 100000000000000000 && i < text.size() && isDigit(text[i]); ++i)
        value = value * 10 + (text[i] - '0');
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
