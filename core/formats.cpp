#include "core/formats.h"

#include "core/catalogue.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ctime>
#include <limits>
#include <vector>

namespace meridan {
namespace {

DecimalSettings currentDecimals;
bool alphanumericCodes = false;

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool isLower(char c) { return c >= 'a' && c <= 'z'; }

std::string spaces(std::size_t count) { return std::string(count, ' '); }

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

std::string padLeft(std::string text, int width)
{
    const std::size_t length = characterCount(text);
    if (width > 0 && length < static_cast<std::size_t>(width))
        text.insert(0, spaces(static_cast<std::size_t>(width) - length));
    return text;
}

bool fits(const std::string& text, int width) { return text.size() <= static_cast<std::size_t>(std::max(width, 0)); }

// A decimal number as sign, digits and the position of the point within the digits:
// value = digits * 10^(pointPosition - digits.size()).
struct Decimal {
    bool negative = false;
    std::string digits;   // no leading zeros except a single "0"
    int pointPosition = 0; // number of digits before the point (may be <= 0 or > size)
};

// The value to 15 significant digits, as the decimal text a surveyor typed or read.
Decimal toDecimal(double value)
{
    Decimal result;
    result.negative = std::signbit(value);
    std::array<char, 64> buffer{};
    const auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), std::fabs(value),
                                         std::chars_format::scientific, 14);
    (void)ec; // 64 characters always hold a 15-digit scientific text
    const std::string_view text(buffer.data(), static_cast<std::size_t>(end - buffer.data()));
    const std::size_t e = text.find('e');
    for (char c : text.substr(0, e))
        if (isDigit(c))
            result.digits += c;
    int exponent = 0;
    std::string_view exponentText = text.substr(e + 1);
    if (!exponentText.empty() && exponentText.front() == '+')
        exponentText.remove_prefix(1);
    std::from_chars(exponentText.data(), exponentText.data() + exponentText.size(), exponent);
    result.pointPosition = exponent + 1;
    return result;
}

// Rounds half away from zero to `decimals` decimals and writes the fixed text.
std::string fixedFromDecimal(Decimal number, int decimals)
{
    decimals = std::max(decimals, 0);
    // Integer digits and fraction digits, padded so that both parts exist.
    std::string digits = number.digits;
    int point = number.pointPosition;
    if (point <= 0) {
        digits.insert(0, static_cast<std::size_t>(1 - point), '0');
        point = 1;
    }
    if (static_cast<int>(digits.size()) < point + decimals + 1)
        digits.append(static_cast<std::size_t>(point + decimals + 1 - static_cast<int>(digits.size())), '0');
    const bool roundUp = digits[static_cast<std::size_t>(point + decimals)] >= '5';
    digits.resize(static_cast<std::size_t>(point + decimals));
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') {
            digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++digits[static_cast<std::size_t>(i)];
        } else {
            digits.insert(0, 1, '1');
            ++point;
        }
    }
    std::string integerPart = digits.substr(0, static_cast<std::size_t>(point));
    const std::size_t firstNonZero = integerPart.find_first_not_of('0');
    integerPart = firstNonZero == std::string::npos ? "0" : integerPart.substr(firstNonZero);
    const std::string fraction = digits.substr(static_cast<std::size_t>(point));
    const bool zero = integerPart == "0" && fraction.find_first_not_of('0') == std::string::npos;
    std::string result = number.negative && !zero ? "-" : "";
    result += integerPart;
    if (decimals > 0)
        result += "." + fraction;
    return result;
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
std::string numericCore(std::string_view text)
{
    std::string trimmed = trimText(text);
    if (trimmed == "-" || trimmed == "." || trimmed == "-.")
        return "0";
    return trimmed;
}

template <typename Number>
std::optional<Number> parseWhole(std::string_view text)
{
    std::string trimmed = trimText(text);
    std::string_view view = trimmed;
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

std::optional<std::string> tryFormatField(long long value, int width)
{
    std::string text = integerText(value);
    if (!fits(text, width))
        return std::nullopt;
    return padLeft(std::move(text), width);
}

std::optional<std::string> tryFormatField(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    std::string text = fixedText(value, decimals);
    if (!fits(text, width))
        return std::nullopt;
    return padLeft(std::move(text), width);
}

std::string formatField(long long value, int width)
{
    auto text = tryFormatField(value, width);
    return text ? *text : integerText(value);
}

std::string formatField(double value, int width, int decimals)
{
    auto text = tryFormatField(value, width, decimals);
    return text ? *text : fixedText(value, decimals);
}

std::string formatField(std::string_view text, int width)
{
    const std::size_t limit = static_cast<std::size_t>(std::max(width, 0));
    return padLeft(std::string(firstCharacters(text, limit)), width);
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
    // 15 significant digits, then the shortest text of that value.
    const Decimal decimal = toDecimal(value);
    std::string text = fixedFromDecimal(decimal, std::max(0, 15 - decimal.pointPosition));
    if (text.find('.') != std::string::npos) {
        text.erase(text.find_last_not_of('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    if (text == "-0")
        text = "0";
    return text.front() == '-' ? text : " " + text;
}

// ---------------------------------------------------------------------------------------

std::size_t characterCount(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80)
            ++count;
    return count;
}

std::string trimText(std::string_view text)
{
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && blank(text.back()))
        text.remove_suffix(1);
    return std::string(text);
}

std::string padZerosLeft(std::string_view text, int width)
{
    const std::size_t length = characterCount(text);
    const std::size_t zeros = width > 0 && length < static_cast<std::size_t>(width) ? width - length : 0;
    const std::size_t firstNonSpace = text.find_first_not_of(' ');
    const std::string_view rest = firstNonSpace == std::string_view::npos ? std::string_view() : text.substr(firstNonSpace);
    return std::string(zeros, '0') + std::string(rest);
}

std::string alignRight(std::string_view text, int width) { return padLeft(std::string(text), width); }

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

std::string twoDigits(int n) { return (n < 10 ? "0" : "") + integerText(n); }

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
    const std::string trimmed = trimText(text);
    if (trimmed.empty())
        return false;
    for (char c : trimmed)
        if (!isDigit(c))
            return false;
    return true;
}

bool isInteger(std::string_view text)
{
    const std::string trimmed = trimText(text);
    if (trimmed.empty())
        return false;
    const std::string_view digits = trimmed.front() == '-' ? std::string_view(trimmed).substr(1) : trimmed;
    for (char c : digits)
        if (!isDigit(c))
            return false;
    return true;
}

bool isReal(std::string_view text)
{
    const std::string trimmed = trimText(text);
    if (trimmed.empty())
        return false;
    const std::string_view rest = trimmed.front() == '-' ? std::string_view(trimmed).substr(1) : trimmed;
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

std::optional<int> integerValue(std::string_view text)
{
    if (!isInteger(text))
        return std::nullopt;
    return parseWhole<int>(numericCore(text));
}

std::optional<double> realValue(std::string_view text)
{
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

bool isValidLayerCode(std::string_view text, bool lettersAllowed)
{
    const std::string trimmed = trimText(text);
    if (trimmed.size() > 2)
        return false;
    for (char c : trimmed)
        if (!(isDigit(c) || (lettersAllowed && (isUpper(c) || isLower(c)))))
            return false;
    return true;
}

bool isValidLayerCodes(std::string_view text, bool lettersAllowed)
{
    if (text.empty())
        return false;
    std::string codes(text);
    if (codes.size() % 2 == 1)
        codes.insert(0, 1, '0');
    for (std::size_t i = 0; i < codes.size(); i += 2)
        if (!isValidLayerCode(std::string_view(codes).substr(i, 2), lettersAllowed))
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
    return leadingValue(std::string(1, code.front()) + integerText(tail));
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
