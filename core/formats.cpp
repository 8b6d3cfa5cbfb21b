#include "core/formats.h"

#include "core/catalogue.h"
#include "core/plainnumber.h"
#include "core/quickfields.h"

#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace meridan {
namespace {

using quickfields::kPowersOf10;
using quickfields::writeDigitsBackwards;
using quickfields::writeFixedBackwards;

DecimalSettings currentDecimals;
bool alphanumericCodes = false;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

// The first `count` characters (code points) of a UTF-8 text.
std::string_view firstCharacters(std::string_view text, std::size_t count)
{
    std::size_t seen = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) {
            if (seen == count)
                return text.substr(0, i);
            ++seen;
        }
    }
    return text;
}

constexpr std::array<std::uint64_t, 28> kPowersOf5 = [] { // 5^27 < 2^64
    std::array<std::uint64_t, 28> powers{};
    powers[0] = 1;
    for (std::size_t i = 1; i < powers.size(); ++i)
        powers[i] = powers[i - 1] * 5;
    return powers;
}();

// A finite value taken to 15 significant digits, as the decimal text a surveyor typed or
// read: value = (negative ? -1 : 1) * digits * 10^(pointPosition - 15).
struct Decimal {
    bool negative = false;
    std::uint64_t digits = 0; // the 15 digits as a number, 10^14 or more; 0 for a zero value
    int pointPosition = 1;    // number of digits before the point (may be <= 0 or > 15)
};

// The 15 significant digits of a finite value, correctly rounded from its exact binary
// value (a tie goes to the even digit), as std::to_chars gives them.
Decimal decimalByText(double value)
{
    Decimal result;
    result.negative = std::signbit(value);
    // "d.dddddddddddddde+XX": 21 characters at most (a three-digit exponent).
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                         std::chars_format::scientific, 14);
    (void)ec;
    result.digits = static_cast<std::uint64_t>(buffer[0] - '0');
    for (std::size_t i = 2; i < 16; ++i)
        result.digits = result.digits * 10 + static_cast<std::uint64_t>(buffer[i] - '0');
    const char* p = buffer.data() + 17; // the exponent's sign, after the "e"
    const bool negativeExponent = *p == '-';
    int exponent = 0;
    for (++p; p < end; ++p)
        exponent = exponent * 10 + (*p - '0');
    result.pointPosition = result.digits == 0 ? 1 : (negativeExponent ? -exponent : exponent) + 1;
    return result;
}

// The same digits in integer arithmetic, exact for 1e-13 <= |value| < 1e15 (every
// coordinate, angle and distance): value = m * 2^q, so value * 10^k = m * 5^k * 2^(q + k)
// is a 128-bit product and a shift. Empty outside that range.
std::optional<Decimal> decimalByArithmetic(double value)
{
    std::uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    const int biasedExponent = static_cast<int>((bits >> 52) & 0x7FF);
    if (biasedExponent == 0 || biasedExponent == 0x7FF)
        return std::nullopt; // zero, subnormal or not finite
    const std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    const int q = biasedExponent - 1075;
    const int log2 = q + 52; // floor(log2 |value|)
    // floor(log10 |value|) is this estimate or one more.
    int exponent = (log2 * 78913) >> 18;
    constexpr int kMaxK = static_cast<int>(kPowersOf5.size()) - 1;
    for (int attempt = 0; attempt < 2; ++attempt, ++exponent) {
        const int k = 14 - exponent; // value * 10^k has 15 digits before the point
        if (k < 0 || k > kMaxK)
            return std::nullopt;
        const unsigned __int128 product = static_cast<unsigned __int128>(m) * kPowersOf5[static_cast<std::size_t>(k)];
        const int shift = q + k;
        unsigned __int128 whole = 0;
        bool above = false, tie = false; // the part below the unit against one half
        if (shift >= 0) {
            whole = product << shift; // value * 10^k, below 10^16
        } else {
            const int r = -shift;
            whole = product >> r;
            const unsigned __int128 rest = product - (whole << r);
            const unsigned __int128 half = static_cast<unsigned __int128>(1) << (r - 1);
            above = rest > half;
            tie = rest == half;
        }
        if (whole >= kPowersOf10[15])
            continue; // the estimate was one too small
        auto digits = static_cast<std::uint64_t>(whole);
        if (above || (tie && (digits & 1) != 0))
            ++digits;
        Decimal result;
        result.negative = std::signbit(value);
        result.pointPosition = exponent + 1;
        if (digits == kPowersOf10[15]) { // 9.99...95 rounds to 10.0...0
            digits = kPowersOf10[14];
            ++result.pointPosition;
        }
        result.digits = digits;
        return result;
    }
    return std::nullopt;
}

Decimal toDecimal(double value)
{
    if (value == 0)
        return Decimal{std::signbit(value), 0, 1};
    if (auto decimal = decimalByArithmetic(value))
        return *decimal;
    return decimalByText(value);
}

// A Decimal rounded half away from zero to a number of decimals, as the digits of the
// number value * 10^decimals: `significant` followed by `zeros` zeros.
struct Rounded {
    bool negative = false;
    std::uint64_t significant = 0; // 0 for a zero result
    long long zeros = 0;
    int decimals = 0;
    std::array<char, 24> text{}; // the digits of `significant`
    int textLength = 0;

    bool zero() const { return significant == 0; }
    long long digitCount() const { return zero() ? 1 : textLength + zeros; }
    // The digits before the point, at least one.
    long long integerLength() const { return std::max<long long>(digitCount() - decimals, 1); }
    std::size_t length() const
    {
        return static_cast<std::size_t>((negative && !zero() ? 1 : 0) + integerLength() + (decimals > 0 ? 1 + decimals : 0));
    }
    // Writes the text to `out`, which has room for length() characters.
    void write(char* out) const
    {
        if (negative && !zero())
            *out++ = '-';
        const long long count = digitCount();
        const long long integerDigits = count - decimals;
        if (integerDigits <= 0)
            *out++ = '0';
        else
            out = digitsAt(out, 0, integerDigits);
        if (decimals > 0) {
            *out++ = '.';
            digitsAt(out, integerDigits, count);
        }
    }

private:
    // Writes the digits of the positions from `from` up to `to` (0 is the first digit of
    // `text`; before it and after it are zeros) and returns the end.
    char* digitsAt(char* out, long long from, long long to) const
    {
        for (; from < to && from < 0; ++from)
            *out++ = '0';
        for (; from < to && from < textLength; ++from)
            *out++ = text[static_cast<std::size_t>(from)];
        for (; from < to; ++from)
            *out++ = '0';
        return out;
    }
};

Rounded roundDecimal(const Decimal& number, int decimals)
{
    Rounded result;
    result.negative = number.negative;
    result.decimals = std::max(decimals, 0);
    // The digits of number.digits below 10^-decimals: dropped, or zeros to add when negative.
    const long long dropped = 15LL - number.pointPosition - result.decimals;
    if (dropped <= 0) {
        result.significant = number.digits;
        result.zeros = -dropped;
    } else if (dropped < static_cast<long long>(kPowersOf10.size())) {
        const std::uint64_t unit = kPowersOf10[static_cast<std::size_t>(dropped)];
        result.significant = (number.digits + unit / 2) / unit;
    }
    if (result.zero())
        result.zeros = 0;
    const auto [end, ec] = std::to_chars(result.text.data(), result.text.data() + result.text.size(), result.significant);
    (void)ec;
    result.textLength = static_cast<int>(end - result.text.data());
    return result;
}

// (x + 10^k / 2) / 10^k for x below 10^16, each k with its divisor known to the compiler
// (a multiplication rather than a division).
template <std::size_t k>
std::uint64_t roundedDivision(std::uint64_t x)
{
    constexpr std::uint64_t unit = kPowersOf10[k];
    return (x + unit / 2) / unit;
}
constexpr auto kRoundedDivision = []<std::size_t... k>(std::index_sequence<k...>) {
    return std::array<std::uint64_t (*)(std::uint64_t), sizeof...(k)>{&roundedDivision<k>...};
}(std::make_index_sequence<kPowersOf10.size()>{});

// The number rounded as roundDecimal does, in units of 10^-decimals, when that needs no
// zeros behind the 15 digits and at most 20 decimals (every value a record line holds);
// false otherwise.
bool unitsWithoutZeros(const Decimal& number, int decimals, std::uint64_t& units)
{
    const long long dropped = 15LL - number.pointPosition - decimals;
    if (decimals < 0 || decimals > 20 || dropped < 0 || dropped >= static_cast<long long>(kPowersOf10.size()))
        return false;
    units = kRoundedDivision[static_cast<std::size_t>(dropped)](number.digits);
    return true;
}

// The number rounded as roundDecimal does, in units of 10^-decimals, by the quickest road
// that gives the same result; false when only the general road (Rounded) can write it.
// `value` is finite.
bool fieldUnits(double value, int decimals, std::uint64_t& units)
{
    if (value == 0 && decimals >= 0 && decimals <= 20) {
        units = 0; // most record fields are zero (measures, trees, prism constants)
        return true;
    }
    return quickfields::unitsFarFromHalf(value, decimals, units) ||
           unitsWithoutZeros(toDecimal(value), decimals, units);
}

// Appends the text from `start` to `end` (ASCII, built at the end of a buffer that begins at
// `bufferStart`) right-aligned in `width` characters, in one append when the blanks fit in
// front of it. False when the text is longer than `width`.
bool appendPaddedText(std::string& out, char* bufferStart, char* start, char* end, int width)
{
    const auto length = static_cast<std::size_t>(end - start);
    const std::size_t blanks = width > 0 && length < static_cast<std::size_t>(width) ? width - length : 0;
    if (blanks <= 16 && start - bufferStart >= 16) {
        // Sixteen blanks in one fixed-size store, of which the field takes what it needs.
        std::memcpy(start - 16, "                ", 16);
        start -= blanks;
    } else {
        out.append(blanks, ' ');
    }
    out.append(start, static_cast<std::size_t>(end - start));
    return length <= static_cast<std::size_t>(std::max(width, 0));
}

std::string fixedFromDecimal(const Decimal& number, int decimals)
{
    const Rounded rounded = roundDecimal(number, decimals);
    std::string result(rounded.length(), '0');
    rounded.write(result.data());
    return result;
}

// Appends `text` right-aligned in `width` characters (UTF-8 text: characters, not bytes).
void appendPadded(std::string& out, std::string_view text, int width)
{
    const std::size_t length = characterCount(text);
    if (width > 0 && length < static_cast<std::size_t>(width))
        out.append(static_cast<std::size_t>(width) - length, ' ');
    out.append(text);
}

std::string integerText(long long value)
{
    std::array<char, 32> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;
    return std::string(buffer.data(), end);
}

// Plain reading of a text that a recogniser accepted: the trimmed text, with a sign or a
// point alone meaning 0.
std::string_view numericCore(std::string_view text)
{
    const std::string_view trimmed = trimView(text);
    if (trimmed == "-" || trimmed == "." || trimmed == "-.")
        return "0";
    return trimmed;
}

template <typename Number>
std::optional<Number> parseWhole(std::string_view text)
{
    std::string_view view = trimView(text);
    if (!view.empty() && view.front() == '+') {
        view.remove_prefix(1);
        if (!view.empty() && view.front() == '-')
            return std::nullopt;
    }
    if (view.empty())
        return std::nullopt;
    Number value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<Number>)
        result = std::from_chars(view.data(), view.data() + view.size(), value, std::chars_format::general);
    else
        result = std::from_chars(view.data(), view.data() + view.size(), value);
    if (result.ec != std::errc() || result.ptr != view.data() + view.size())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>)
        if (!std::isfinite(value))
            return std::nullopt;
    return value;
}

} // namespace

// ---------------------------------------------------------------------------------------

const DecimalSettings& decimalSettings() { return currentDecimals; }

void setDecimillimetre(bool on) { currentDecimals = on ? DecimalSettings{4, 1, 4} : DecimalSettings{3, 0, 3}; }

void setDecimalSettings(const DecimalSettings& settings) { currentDecimals = settings; }

bool alphanumericObjectCodes() { return alphanumericCodes; }

void setAlphanumericObjectCodes(bool allowed) { alphanumericCodes = allowed; }

// ---------------------------------------------------------------------------------------

bool appendField(std::string& out, long long value, int width)
{
    std::array<char, 48> buffer;
    char* const end = buffer.data() + buffer.size();
    // The magnitude in unsigned arithmetic, so that the most negative value has one too.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    char* start = writeDigitsBackwards(end, magnitude);
    if (value < 0)
        *--start = '-';
    return appendPaddedText(out, buffer.data(), start, end, width);
}

bool appendField(std::string& out, double value, int width, int decimals)
{
    if (!std::isfinite(value)) {
        out += fixedText(value, decimals);
        return false;
    }
    // Every record field: the text comes straight from the rounded integer.
    if (std::uint64_t units = 0; fieldUnits(value, decimals, units)) {
        std::array<char, 48> buffer;
        char* const end = buffer.data() + buffer.size();
        return appendPaddedText(out, buffer.data(), writeFixedBackwards(end, units, decimals, std::signbit(value)),
                                end, width);
    }
    const Decimal number = toDecimal(value);
    const Rounded rounded = roundDecimal(number, decimals);
    const std::size_t length = rounded.length();
    const std::size_t padding = width > 0 && length < static_cast<std::size_t>(width) ? width - length : 0;
    const std::size_t at = out.size();
    out.resize(at + padding + length, ' ');
    rounded.write(out.data() + at + padding);
    return length <= static_cast<std::size_t>(std::max(width, 0));
}

void appendField(std::string& out, std::string_view text, int width)
{
    // A text of no more bytes than the width has no more characters either: nothing to cut.
    if (text.size() > static_cast<std::size_t>(std::max(width, 0)))
        text = firstCharacters(text, static_cast<std::size_t>(std::max(width, 0)));
    appendPadded(out, text, width);
}

namespace quickfields {

char* putNumber(char* at, double value, int width, int decimals)
{
    std::uint64_t units = 0;
    if (width > kMaxWidth || !std::isfinite(value) || !fieldUnits(value, decimals, units))
        return nullptr;
    return putUnits(at, units, width, decimals, std::signbit(value));
}

} // namespace quickfields

std::optional<std::string> tryFormatField(long long value, int width)
{
    std::string text;
    if (!appendField(text, value, width))
        return std::nullopt;
    return text;
}

std::optional<std::string> tryFormatField(double value, int width, int decimals)
{
    std::string text;
    if (!appendField(text, value, width, decimals))
        return std::nullopt;
    return text;
}

std::string formatField(long long value, int width)
{
    std::string text;
    appendField(text, value, width);
    return text;
}

std::string formatField(double value, int width, int decimals)
{
    std::string text;
    appendField(text, value, width, decimals);
    return text;
}

std::string formatField(std::string_view text, int width)
{
    std::string result;
    appendField(result, text, width);
    return result;
}

std::string fixedText(double value, int decimals)
{
    if (std::isnan(value))
        return "NaN";
    if (std::isinf(value))
        return value < 0 ? "-Infinity" : "Infinity";
    return fixedFromDecimal(toDecimal(value), decimals);
}

std::string numberText(long long value)
{
    std::string text = integerText(value);
    return value < 0 ? text : " " + text;
}

std::string numberText(double value)
{
    if (!std::isfinite(value))
        return fixedText(value, 0);
    std::string text;
    text.reserve(24);
    if (!std::signbit(value) || value == 0)
        text += ' ';
    appendPlainNumber(text, value);
    return text;
}

bool appendPlainNumber(std::string& out, double value)
{
    if (!std::isfinite(value))
        return false;
    // 15 significant digits, then only as many decimals as the digits need.
    const Decimal decimal = toDecimal(value);
    if (decimal.digits == 0) {
        out += '0'; // also for -0
        return true;
    }
    int trailingZeros = 0;
    for (std::uint64_t digits = decimal.digits; digits != 0 && digits % 10 == 0; digits /= 10)
        ++trailingZeros;
    const Rounded rounded = roundDecimal(decimal, std::max(0, 15 - decimal.pointPosition - trailingZeros));
    const std::size_t at = out.size();
    out.resize(at + rounded.length());
    rounded.write(out.data() + at);
    return true;
}

// ---------------------------------------------------------------------------------------

std::size_t characterCount(std::string_view text)
{
    // Every byte but the continuation bytes (10xxxxxx) of a UTF-8 character, eight at a time.
    std::size_t count = 0;
    std::size_t i = 0;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, text.data() + i, 8);
        if ((word & 0x8080808080808080ULL) == 0) { // plain ASCII, as nearly every field is
            count += 8;
            continue;
        }
        const std::uint64_t continuations = word & ~(word << 1) & 0x8080808080808080ULL;
        count += 8 - static_cast<std::size_t>(std::popcount(continuations));
    }
    for (; i < text.size(); ++i)
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string_view trimView(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    // The padding in front of a long fixed-width field eight characters at a time.
    for (std::uint64_t word; text.size() >= 8;) {
        std::memcpy(&word, text.data(), 8);
        // The high bit of every byte above 32; no carry crosses a byte.
        const std::uint64_t shown = (((word & 0x7F7F7F7F7F7F7F7FULL) + 0x5F5F5F5F5F5F5F5FULL) | word) & 0x8080808080808080ULL;
        if (shown != 0) {
            if constexpr (std::endian::native == std::endian::little)
                text.remove_prefix(static_cast<std::size_t>(std::countr_zero(shown)) / 8);
            break;
        }
        text.remove_prefix(8);
    }
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return text;
}

std::string trimText(std::string_view text) { return std::string(trimView(text)); }

std::string padZerosLeft(std::string_view text, int width)
{
    const std::size_t length = characterCount(text);
    const std::size_t zeros = width > 0 && length < static_cast<std::size_t>(width) ? width - length : 0;
    const std::size_t firstNonSpace = text.find_first_not_of(' ');
    const std::string_view rest = firstNonSpace == std::string_view::npos ? std::string_view() : text.substr(firstNonSpace);
    return std::string(zeros, '0') + std::string(rest);
}

std::string alignRight(std::string_view text, int width)
{
    std::string result;
    appendPadded(result, text, width);
    return result;
}

std::string alignLeft(std::string_view text, int width)
{
    std::string result(text);
    const std::size_t length = characterCount(text);
    if (width > 0 && length < static_cast<std::size_t>(width))
        result.append(static_cast<std::size_t>(width) - length, ' ');
    return result;
}

std::string stripLeadingZeros(std::string_view text)
{
    const std::size_t first = text.find_first_not_of('0');
    return first == std::string_view::npos ? std::string() : std::string(text.substr(first));
}

std::string stripLeadingZerosOrZero(std::string_view text)
{
    std::string result = stripLeadingZeros(trimText(text));
    return result.empty() ? "0" : result;
}

std::string dateText(int year, int month, int day)
{
    // Message 1 holds the twelve month names separated by commas.
    const std::string& names = msgText(1);
    std::string monthName;
    std::size_t start = 0;
    for (int i = 1; i <= 12; ++i) {
        const std::size_t comma = names.find(',', start);
        if (i == month) {
            monthName = names.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
            break;
        }
        if (comma == std::string::npos)
            break;
        start = comma + 1;
    }
    std::string yearText = integerText(year);
    if (year >= 0 && yearText.size() < 4)
        yearText.insert(0, 4 - yearText.size(), '0');
    return integerText(day) + " " + monthName + " " + yearText;
}

namespace {

std::tm localNow()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return local;
}

std::string twoDigits(int n)
{
    std::string text = n < 10 ? "0" : "";
    text += integerText(n);
    return text;
}

} // namespace

std::string todayText()
{
    const std::tm local = localNow();
    return dateText(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

std::string timeText()
{
    const std::tm local = localNow();
    return twoDigits(local.tm_hour) + ":" + twoDigits(local.tm_min) + ":" + twoDigits(local.tm_sec);
}

std::string numericDateText()
{
    const std::tm local = localNow();
    return integerText(local.tm_mday) + "-" + integerText(local.tm_mon + 1) + "-" + integerText(local.tm_year + 1900);
}

// ---------------------------------------------------------------------------------------

bool isUnsignedInteger(std::string_view text)
{
    const std::string_view trimmed = trimView(text);
    if (trimmed.empty())
        return false;
    for (char c : trimmed)
        if (!isDigit(c))
            return false;
    return true;
}

bool isInteger(std::string_view text)
{
    const std::string_view trimmed = trimView(text);
    if (trimmed.empty())
        return false;
    const std::string_view digits = trimmed.front() == '-' ? trimmed.substr(1) : trimmed;
    for (char c : digits)
        if (!isDigit(c))
            return false;
    return true;
}

bool isReal(std::string_view text)
{
    const std::string_view trimmed = trimView(text);
    if (trimmed.empty())
        return false;
    const std::string_view rest = trimmed.front() == '-' ? trimmed.substr(1) : trimmed;
    bool point = false;
    for (char c : rest) {
        if (c == '.') {
            if (point)
                return false;
            point = true;
        } else if (!isDigit(c)) {
            return false;
        }
    }
    return true;
}

namespace {

// A plain number (core/plainnumber.h) that is the whole text, blanks around it allowed.
bool readPlainNumber(std::string_view text, PlainNumber& number)
{
    const char* const end = text.data() + text.size();
    return scanPlainNumber(text.data(), end, number) == end;
}

} // namespace

std::optional<int> integerValue(std::string_view text)
{
    if (PlainNumber plain; readPlainNumber(text, plain)) {
        if (int value = 0; plainIntegerValue(plain, value))
            return value;
    }
    if (!isInteger(text))
        return std::nullopt;
    return parseWhole<int>(numericCore(text));
}

std::optional<double> realValue(std::string_view text)
{
    if (PlainNumber plain; readPlainNumber(text, plain)) {
        if (double value = 0; plainRealValue(plain, value))
            return value;
    }
    if (!isReal(text))
        return std::nullopt;
    return parseWhole<double>(numericCore(text));
}

// ---------------------------------------------------------------------------------------

bool checkInteger(std::string& text)
{
    const auto value = integerValue(text);
    if (!value)
        return false;
    text = integerText(*value);
    return true;
}

bool checkUnsignedInteger(std::string& text)
{
    const auto value = integerValue(text);
    if (!value || *value < 0)
        return false;
    text = integerText(*value);
    return true;
}

bool checkReal(std::string& text, int maxLength, int decimals)
{
    const auto value = realValue(text);
    if (!value)
        return false;
    std::string normalised = fixedText(*value, decimals);
    if (static_cast<int>(normalised.size()) > maxLength)
        return false;
    text = std::move(normalised);
    return true;
}

bool checkNonNegativeReal(std::string& text, int maxLength, int decimals)
{
    const auto value = realValue(text);
    if (!value || *value < 0)
        return false;
    return checkReal(text, maxLength, decimals);
}

bool checkMeasure(std::string& text, int decimals)
{
    const auto value = realValue(text);
    if (!value || *value >= 1000)
        return false;
    return checkReal(text, decimals + 4, decimals);
}

bool checkAngle(std::string& text)
{
    std::string trimmed = trimText(text);
    if (std::count(trimmed.begin(), trimmed.end(), '.') > 1)
        return false;
    if (!trimmed.empty() && trimmed.front() == '.')
        trimmed.insert(0, 1, '0');
    const auto value = realValue(trimmed);
    if (!value || *value < 0 || *value >= 400)
        return false;
    std::string normalised = fixedText(*value, 4);
    if (normalised.size() > 8)
        return false;
    text = std::move(normalised);
    return true;
}

bool checkDottedReference(std::string& text)
{
    const std::size_t point = text.find('.');
    if (point == std::string::npos || text.find('.', point + 1) != std::string::npos)
        return false;
    std::string first = text.substr(0, point);
    std::string second = text.substr(point + 1);
    if (!checkUnsignedInteger(first) || !checkUnsignedInteger(second))
        return false;
    if (*integerValue(first) >= 1000 || *integerValue(second) >= 10000)
        return false;
    text = first + "." + second;
    return true;
}

// ---------------------------------------------------------------------------------------

std::string normalizeObjectCode(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (isLower(c))
            c = static_cast<char>(c - 'a' + 'A');
    if (characterCount(result) % 2 == 1)
        result.insert(0, 1, '0');
    return result;
}

bool isValidObjectCode(std::string_view text)
{
    if (text.empty())
        return false;
    std::string code(text);
    if (code.size() % 2 == 1)
        code.insert(0, 1, '0');
    const bool letters = alphanumericObjectCodes();
    for (char c : code)
        if (!(isDigit(c) || c == '.' || c == '-' || (letters && isUpper(c))))
            return false;
    for (std::size_t i = 0; i < code.size(); i += 2) {
        const char first = code[i];
        const char second = code[i + 1];
        if (second == '.' || second == '-')
            return false;
        if (second == '0' && (first == '1' || first == '2' || first == '3' || first == '4' || first == '.' || first == '-'))
            return false;
    }
    return true;
}

bool checkObjectCode(std::string& text)
{
    std::string code = alphanumericObjectCodes() ? normalizeObjectCode(text) : text;
    if (!isValidObjectCode(code))
        return false;
    if (code.size() % 2 == 1)
        code.insert(0, 1, '0');
    text = std::move(code);
    return true;
}

bool isValidLayerCode(std::string_view text, bool lettersAllowed)
{
    const std::string_view trimmed = trimView(text);
    if (trimmed.size() > 2)
        return false;
    for (char c : trimmed)
        if (!(isDigit(c) || (lettersAllowed && (isUpper(c) || isLower(c)))))
            return false;
    return true;
}

bool isValidLayerCodes(std::string_view text, bool lettersAllowed)
{
    // Each character of a 2-character piece is at one of its ends, so trimming the pieces
    // lets a blank through anywhere; the "0" put before an odd-length text always passes.
    if (text.empty())
        return false;
    for (const char c : text)
        if (!(isDigit(c) || static_cast<unsigned char>(c) <= 32 || (lettersAllowed && (isUpper(c) || isLower(c)))))
            return false;
    return true;
}

int codeDigitValue(char c)
{
    if (isDigit(c))
        return c - '0';
    if (isUpper(c))
        return c - 'A' + 10;
    return 0;
}

std::string codeChar(int n)
{
    if (n >= 0 && n <= 9)
        return std::string(1, static_cast<char>('0' + n));
    if (n >= 10 && n <= 35 && alphanumericObjectCodes())
        return std::string(1, static_cast<char>('A' + n - 10));
    return {};
}

namespace {

// The leading decimal value of a text, as a plain reading that stops at the first
// character that is not part of the number ("5." is 5, "A1" is 0).
int leadingValue(std::string_view text)
{
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    bool negative = false;
    if (!text.empty() && (text.front() == '-' || text.front() == '+')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    long long value = 0;
    for (char c : text) {
        if (!isDigit(c))
            break;
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<int>::max())
            return 0;
    }
    return static_cast<int>(negative ? -value : value);
}

} // namespace

int objectCodeNumber(std::string_view code)
{
    if (code.empty())
        return 0;
    const char last = code.back();
    if (static_cast<unsigned char>(last) <= 64)
        return leadingValue(code);
    const int tail = codeDigitValue(last) % 10 + 1;
    std::string text(1, code.front());
    text += integerText(tail);
    return leadingValue(text);
}

bool isValidFileName(std::string_view text)
{
    if (text.empty())
        return false;
    return text.find_first_of("<>/\\\":;?*|,=`") == std::string_view::npos;
}

// ---------------------------------------------------------------------------------------

std::optional<double> parseDouble(std::string_view text) { return parseWhole<double>(text); }

std::optional<int> parseInt(std::string_view text) { return parseWhole<int>(text); }

std::optional<long long> parseInt64(std::string_view text) { return parseWhole<long long>(text); }

} // namespace meridan
