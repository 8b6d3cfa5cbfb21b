#pragma once
// Fixed-width number texts, text helpers, the recognisers and validators of typed and read
// values, the object- and layer-code helpers and the process-wide decimal settings.
//
// Numbers are written and read with "." as the decimal separator whatever the locale, and
// never with a thousands separator: everything here goes through std::to_chars and
// std::from_chars. Texts are UTF-8; widths and lengths count characters (code points), so a
// field holds the same number of characters once it is encoded as Windows-1252.

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace meridan {

// ---------------------------------------------------------------------------------------
// Process-wide settings (set at start-up and whenever the settings are saved)

struct DecimalSettings {
    int sd = 3;   // slope distance in .mes/.cal lines and the distance cell
    int mm = 0;   // prism constant in .mes/.cal lines
    int maat = 3; // measure in .mes/.cal lines and the measure cell
};

const DecimalSettings& decimalSettings();
inline int sdDecimals() { return decimalSettings().sd; }
inline int mmDecimals() { return decimalSettings().mm; }
inline int maatDecimals() { return decimalSettings().maat; }
// The decimillimetre option: off gives 3, 0, 3 decimals; on gives 4, 1, 4.
void setDecimillimetre(bool on);
void setDecimalSettings(const DecimalSettings& settings);

// Whether object codes may hold the letters A-Z besides digits (a project setting).
bool alphanumericObjectCodes();
void setAlphanumericObjectCodes(bool allowed);

// ---------------------------------------------------------------------------------------
// Fixed-width fields

// A number or text right-aligned in `width` characters:
// - integers: the decimal digits, "-" for a negative number;
// - floating point: rounded half away from zero to exactly `decimals` decimals (no point
//   with 0 decimals), at least one digit before the point, no thousands separator; the value
//   is first taken to 15 significant digits, so 1.00005 written with 4 decimals is 1.0001;
// - texts: a text longer than `width` keeps its first `width` characters.
// A number whose text is longer than `width` does not fit: `tryFormatField` then returns
// nothing, and `formatField` returns the full, longer text (never a different number).
// Writers of fixed-width lines use `tryFormatField` and refuse the record.
std::optional<std::string> tryFormatField(long long value, int width);
std::optional<std::string> tryFormatField(double value, int width, int decimals);

template <std::integral T>
std::optional<std::string> tryFormatField(T value, int width, int /*decimals*/ = 0)
{
    return tryFormatField(static_cast<long long>(value), width);
}

// The same fields appended to a line in place, for writers of many lines. A number that
// does not fit is appended in full and the result is false; a non-finite value appends
// "NaN", "Infinity" or "-Infinity" and is false.
bool appendField(std::string& out, long long value, int width);
bool appendField(std::string& out, double value, int width, int decimals);
void appendField(std::string& out, std::string_view text, int width);

std::string formatField(long long value, int width);
std::string formatField(double value, int width, int decimals);
std::string formatField(std::string_view text, int width);
inline std::string formatField(const char* text, int width) { return formatField(std::string_view(text), width); }
inline std::string formatField(const std::string& text, int width) { return formatField(std::string_view(text), width); }

template <std::integral T>
std::string formatField(T value, int width, int /*decimals*/ = 0)
{
    return formatField(static_cast<long long>(value), width);
}
inline std::string formatField(float value, int width, int decimals)
{
    return formatField(static_cast<double>(value), width, decimals);
}
template <typename Text>
    requires std::convertible_to<Text, std::string_view>
std::string formatField(const Text& text, int width, int /*decimals*/)
{
    return formatField(std::string_view(text), width);
}

// The value with exactly `decimals` decimals and no padding ("-0.5000", "12").
std::string fixedText(double value, int decimals);

// The number-to-text conversion of messages and reports: a blank before a non-negative
// number, "-" before a negative one (" 12", "-3", " 0.25"). Floating-point values are
// written with up to 15 significant digits and no trailing zeros.
std::string numberText(long long value);
std::string numberText(double value);
// The same number without the blank, appended in place for writers of many numbers
// (drawings): plain decimal notation, never an exponent, at most 15 significant digits,
// no trailing zeros ("0.36", "-12", "250000"). A non-finite value appends nothing and
// gives false.
bool appendPlainNumber(std::string& out, double value);
template <std::integral T>
std::string numberText(T value)
{
    return numberText(static_cast<long long>(value));
}

// ---------------------------------------------------------------------------------------
// Text helpers

// Removes leading and trailing characters with a code of 32 or less.
std::string trimText(std::string_view text);
std::string_view trimView(std::string_view text); // the same, without the copy
// Removes leading spaces and puts as many "0" in front as the given text (counted before
// that removal) is shorter than `width`.
std::string padZerosLeft(std::string_view text, int width);
// Spaces in front of (alignRight) or behind (alignLeft) the text up to `width`; a longer
// text comes back unchanged.
std::string alignRight(std::string_view text, int width);
std::string alignLeft(std::string_view text, int width);
// Removes "0" characters from the front.
std::string stripLeadingZeros(std::string_view text);
// Trims, strips leading zeros and gives "0" when nothing is left.
std::string stripLeadingZerosOrZero(std::string_view text);
// Number of characters (UTF-8 code points) of a text.
std::size_t characterCount(std::string_view text);

// Today's date as "7 march 2025": day, month name from message 1 in the current language,
// four-digit year.
std::string todayText();
std::string dateText(int year, int month, int day);
// The current time as hh:mm:ss on a 24-hour clock.
std::string timeText();
// Today as day-month-year, numbers without leading zeros ("7-3-2025").
std::string numericDateText();

// ---------------------------------------------------------------------------------------
// Recognisers: each trims first; an empty text is refused. A sign or a point alone ("-",
// ".", "-.") passes and reads as 0.

bool isUnsignedInteger(std::string_view text); // digits only
bool isInteger(std::string_view text);         // digits, at most one "-" before every digit
bool isReal(std::string_view text);            // as isInteger, with at most one "." after the "-"

// The plain decimal reading of a text that a recogniser accepted (a sign or a point alone
// reads as 0). Integers are 32-bit; a value outside that range reads as nothing.
std::optional<int> integerValue(std::string_view text);
std::optional<double> realValue(std::string_view text);

// ---------------------------------------------------------------------------------------
// Validators for typed values: accept or refuse; on acceptance the text is replaced by
// its normalised form.

bool checkInteger(std::string& text);         // plain digits, "-" for a negative number
bool checkUnsignedInteger(std::string& text); // an integer of 0 or more, in plain digits
// isReal and the value with exactly `decimals` decimals is at most `maxLength` characters.
bool checkReal(std::string& text, int maxLength, int decimals);
bool checkNonNegativeReal(std::string& text, int maxLength, int decimals);
// A measure in metres: checkReal(text, decimals + 4, decimals) and below 1000.
bool checkMeasure(std::string& text, int decimals);
// An angle in gon, 0 or more and below 400 (tested before rounding), written with 4 decimals.
bool checkAngle(std::string& text);
// "station.sequence": first part below 1000, second below 10000, each in plain digits.
bool checkDottedReference(std::string& text);

// ---------------------------------------------------------------------------------------
// Object and layer codes

// Upper-case letters a-z; a "0" in front of an odd-length text. Does not trim.
std::string normalizeObjectCode(std::string_view text);
// An object code typed in a measurement or calculation cell (not trimmed): pairs of
// characters (a "0" put before an odd-length text), each character a digit, "." or "-"
// (or A-Z with alphanumeric object codes); the second of a pair is never "." or "-"; a
// pair ending in "0" does not start with 1-4, "." or "-".
bool isValidObjectCode(std::string_view text);
// An object code as a measurement or calculation cell takes it: in upper case when
// alphanumeric object codes are allowed, valid (isValidObjectCode), with a "0" put before
// an odd-length code. False (text unchanged) when the cell refuses it.
bool checkObjectCode(std::string& text);
// Trimmed, at most 2 characters, each a digit (or a letter of either case when allowed).
// An empty text passes.
bool isValidLayerCode(std::string_view text, bool lettersAllowed);
// Refused when the text has no characters; otherwise a "0" is put before an odd-length
// text (untrimmed), and every 2-character piece must pass isValidLayerCode.
bool isValidLayerCodes(std::string_view text, bool lettersAllowed);
// "0"-"9" are 0-9, "A"-"Z" are 10-35, anything else 0.
int codeDigitValue(char c);
// 0-9 the digit; 10-35 "A"-"Z" when alphanumeric object codes are allowed; else empty.
std::string codeChar(int n);
// The number of an object code: its decimal value when the last character is a digit (or
// any character of code 64 or less); otherwise the first character followed by the digits
// of (codeDigitValue(last) mod 10) + 1, so "2A" is 21 and "2B" is 22.
int objectCodeNumber(std::string_view code);

// Not empty and none of < > / \ " : ; ? * | , = and the backquote.
bool isValidFileName(std::string_view text);

// ---------------------------------------------------------------------------------------
// Locale-independent parsing for readers of files and options. The whole text, less
// leading and trailing characters of code 32 or less, must be the number; a leading "+"
// is allowed; infinities and NaN are refused.

std::optional<double> parseDouble(std::string_view text);
std::optional<int> parseInt(std::string_view text);
std::optional<long long> parseInt64(std::string_view text);

} // namespace meridan
