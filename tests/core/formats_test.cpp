/*
 * Tests the formatting, recognising, validating and parsing helpers of core/formats and the quick
 * field writer of core/quickfields. Most checks run from a table of labelled lambdas and their
 * expected text. The rounding tests compare formatField, tryFormatField, appendField, fixedText
 * and quickfields::put on edge values and on random values from fixed seeds. The helpers read
 * process-wide settings: the language, the decimillimetre option and alphanumeric object codes.
 * The fixture therefore sets English and switches both options off after each test.
 */
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/quickfields.h"

#include <gtest/gtest.h>

#include <array>
#include <clocale>
#include <cstdint>
#include <cmath>
#include <functional>
#include <limits>
#include <locale>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace meridan {
namespace {

// Restores the process-wide settings that a test changes.
class FormatsTest : public ::testing::Test {
protected:
    // dateText takes its month names from the catalogue, so English is needed for "7 march 2025".
    void SetUp() override { setLanguage(kEnglish); }
    void TearDown() override
    {
        setDecimillimetre(false);
        setAlphanumericObjectCodes(false);
    }
};

// One table row: a label printed on failure, a lambda that produces the text, and the text it must
// give.
struct Case {
    const char* what;
    std::function<std::string()> run;
    std::string expected;
};

// A validator's outcome as one text: the normalised form, or "refused".
std::string validated(bool (*check)(std::string&), std::string text)
{
    // The validator edits the text in place, so on success the normalised text is returned. For
    // example, checkInteger turns " -007 " into "-7".
    return check(text) ? text : "refused";
}
template <typename... Args>
std::string validatedWith(bool (*check)(std::string&, Args...), std::string text, Args... args)
{
    // The Args are deduced both from the validator's type and from the values passed. Those values
    // must therefore have the exact parameter types, plain ints here.
    return check(text, args...) ? text : "refused";
}
std::string yesNo(bool accepted) { return accepted ? "accepted" : "refused"; }

// The field the quick writer puts in a line buffer, or nothing when it leaves the number to
// appendField.
template <typename... Args>
std::optional<std::string> quickField(Args... args)
{
    // The buffer has kRoom plus eight bytes, all filled with '#', so a byte written past kRoom
    // shows up as a changed buffer[kRoom].
    std::array<char, quickfields::kRoom + 8> buffer;
    buffer.fill('#');
    const char* start = buffer.data();
    // put returns the end of what it wrote, or null when it leaves the value to appendField.
    const char* end = quickfields::put(buffer.data(), args...);
    if (end == nullptr)
        return std::nullopt;
    EXPECT_EQ(buffer[quickfields::kRoom], '#') << "written beyond the room it asks for";
    return std::string(start, end);
}

// Where a record line's numbers lie, the quick way must take the number itself.
bool quickWayExpected(double value, int width, int decimals, bool fits)
{
    const double magnitude = std::fabs(value);
    // The quick way is required only for a field that fits, is at most kMaxWidth wide, has no more
    // than six decimals, and holds zero or a magnitude from 1e-9 up to 1e9. Outside that it may
    // decline, so 1e-10 in 12.4 need not go the quick way.
    return fits && width <= quickfields::kMaxWidth && decimals <= 6 &&
           (magnitude == 0 || (magnitude >= 1e-9 && magnitude < 1e9));
}

TEST_F(FormatsTest, TableOfCases)
{
    // formatField rounds half away from zero and never shortens a number too wide for its field:
    // 1234567.5 in 8.4 gives 12 characters. Text fields are cut by UTF-8 characters, not bytes. A
    // sign is accepted only first and a point only once. checkAngle tests the range before
    // rounding, so 399.99999 passes as 400.0000. checkMeasure refuses 999.9996 because it rounds
    // to 1000. normalizeObjectCode pads to an even length and upper-cases, so "a1b" becomes
    // "0A1B".
    const std::vector<Case> cases = {
        // formatField
        {"double 8.4", [] { return formatField(123.45678, 8, 4); }, "123.4568"},
        {"half away from zero", [] { return formatField(0.5, 4, 0); }, "   1"},
        {"negative half away from zero", [] { return formatField(-2.5, 4, 0); }, "  -3"},
        {"text cut to width", [] { return formatField("ABCDEFGHIJ", 8); }, "ABCDEFGH"},
        {"text right-aligned", [] { return formatField("01", 8); }, "      01"},
        {"text cut counts characters", [] { return formatField("M\xC3\xBCllerstra\xC3\x9F" "e", 6); }, "M\xC3\xBCller"},
        {"integer right-aligned", [] { return formatField(1001, 8); }, "    1001"},
        {"integer filling the width", [] { return formatField(12345678, 8); }, "12345678"},
        {"negative integer", [] { return formatField(-45, 4, 0); }, " -45"},
        {"short integer", [] { return formatField(static_cast<short>(7), 3, 0); }, "  7"},
        {"byte", [] { return formatField(static_cast<unsigned char>(200), 4, 0); }, " 200"},
        {"one mandatory digit", [] { return formatField(0.25, 8, 4); }, "  0.2500"},
        {"negative below one", [] { return formatField(-0.25, 8, 4); }, " -0.2500"},
        {"no negative zero", [] { return formatField(-0.00001, 8, 4); }, "  0.0000"},
        {"decimal text as typed", [] { return formatField(1.00005, 8, 4); }, "  1.0001"},
        {"carry into a new digit", [] { return formatField(99.99995, 8, 4); }, "100.0000"},
        {"no thousands separator", [] { return formatField(155000.1234, 11, 4); }, "155000.1234"},
        {"zero decimals writes no point", [] { return formatField(45.678, 4, 0); }, "  46"},
        {"rounding up a .5 in the 4th decimal", [] { return formatField(123.45675, 8, 4); }, "123.4568"},
        {"large coordinate", [] { return formatField(463000.5678, 12, 4); }, " 463000.5678"},
        {"a number never changes when too wide", [] { return formatField(1234567.5, 8, 4); }, "1234567.5000"},
        {"integer too wide comes back whole", [] { return formatField(123456789, 8); }, "123456789"},
        {"zero", [] { return formatField(0, 3); }, "  0"},
        {"the most negative integer", [] { return formatField(std::numeric_limits<long long>::min(), 21); },
         " -9223372036854775808"},
        {"wider than a line's blanks", [] { return formatField(-7, 60); }, std::string(58, ' ') + "-7"},
        {"many decimals", [] { return formatField(0.125, 0, 20); }, "0.12500000000000000000"},
        {"wide real", [] { return formatField(-1.5, 50, 1); }, std::string(46, ' ') + "-1.5"},
        {"fixedText no padding", [] { return fixedText(-99.5, 3); }, "-99.500"},
        // number-to-text conversion
        {"numberText positive", [] { return numberText(12); }, " 12"},
        {"numberText negative", [] { return numberText(-3); }, "-3"},
        {"numberText double", [] { return numberText(0.25); }, " 0.25"},
        {"numberText 15 digits", [] { return numberText(0.1 + 0.2); }, " 0.3"},
        {"numberText negative double", [] { return numberText(-1234.5); }, "-1234.5"},
        {"numberText negative zero", [] { return numberText(-0.0); }, " 0"},
        // plain numbers of drawings: no blank, no exponent, at most 15 significant digits
        {"plain product", [] { std::string t; appendPlainNumber(t, 0.9 * 0.4); return t; }, "0.36"},
        {"plain large", [] { std::string t; appendPlainNumber(t, 1e20); return t; }, "100000000000000000000"},
        {"plain small", [] { std::string t; appendPlainNumber(t, -1.5e-7); return t; }, "-0.00000015"},
        {"plain 15 digits", [] { std::string t; appendPlainNumber(t, 155000.123456789012); return t; }, "155000.123456789"},
        {"plain negative zero", [] { std::string t; appendPlainNumber(t, -0.0); return t; }, "0"},
        {"plain not finite", [] { std::string t = "x"; return appendPlainNumber(t, std::numeric_limits<double>::infinity()) ? t : t + " refused"; }, "x refused"},
        // text helpers
        {"trimText", [] { return trimText("\t  12 \r\n"); }, "12"},
        {"trimText whole words of blanks", [] { return trimText("\t        \x01       12 3 \r\n"); }, "12 3"},
        {"trimText blanks only", [] { return trimText("                 "); }, ""},
        {"characterCount", [] { return numberText(characterCount("Br\xC3\xBC" "cke S\xC3\xBC" "d \xE2\x82\xAC 12345678")); }, " 21"},
        {"padZerosLeft", [] { return padZerosLeft("  5", 4); }, "05"},
        {"padZerosLeft plain", [] { return padZerosLeft("5", 2); }, "05"},
        {"alignRight", [] { return alignRight("ab", 4); }, "  ab"},
        {"alignRight longer unchanged", [] { return alignRight("abcdef", 4); }, "abcdef"},
        {"alignLeft", [] { return alignLeft("ab", 4); }, "ab  "},
        {"stripLeadingZeros", [] { return stripLeadingZeros("000120"); }, "120"},
        {"stripLeadingZeros all zeros", [] { return stripLeadingZeros("000"); }, ""},
        {"stripLeadingZerosOrZero", [] { return stripLeadingZerosOrZero(" 000 "); }, "0"},
        {"dateText", [] { return dateText(2025, 3, 7); }, "7 march 2025"},
        {"dateText december", [] { return dateText(2024, 12, 31); }, "31 december 2024"},
        // recognisers
        {"isInteger sign first", [] { return yesNo(isInteger(" -12 ")); }, "accepted"},
        {"isInteger sign after digit", [] { return yesNo(isInteger("1-2")); }, "refused"},
        {"isInteger two signs", [] { return yesNo(isInteger("--1")); }, "refused"},
        {"isInteger empty", [] { return yesNo(isInteger("   ")); }, "refused"},
        {"isUnsignedInteger minus", [] { return yesNo(isUnsignedInteger("-1")); }, "refused"},
        {"isReal sign before point", [] { return yesNo(isReal("-.5")); }, "accepted"},
        {"isReal sign after point", [] { return yesNo(isReal(".-5")); }, "refused"},
        {"isReal two points", [] { return yesNo(isReal("1.2.3")); }, "refused"},
        {"isReal comma", [] { return yesNo(isReal("1,5")); }, "refused"},
        {"isReal plus", [] { return yesNo(isReal("+1")); }, "refused"},
        {"isReal sign alone", [] { return yesNo(isReal("-.")); }, "accepted"},
        {"sign alone reads as 0", [] { return numberText(*realValue("-.")); }, " 0"},
        {"point value", [] { return numberText(*realValue(" -.5 ")); }, "-0.5"},
        // validators
        {"checkInteger", [] { return validated(checkInteger, " -007 "); }, "-7"},
        {"checkInteger sign alone", [] { return validated(checkInteger, "-"); }, "0"},
        {"checkInteger beyond 32 bits", [] { return validated(checkInteger, "3000000000"); }, "refused"},
        {"checkUnsignedInteger", [] { return validated(checkUnsignedInteger, "0042"); }, "42"},
        {"checkUnsignedInteger negative", [] { return validated(checkUnsignedInteger, "-1"); }, "refused"},
        {"checkReal", [] { return validatedWith(checkReal, std::string("12.34567"), 9, 3); }, "12.346"},
        {"checkReal too long", [] { return validatedWith(checkReal, std::string("123456.7"), 9, 3); }, "refused"},
        {"checkNonNegativeReal", [] { return validatedWith(checkNonNegativeReal, std::string("-0.1"), 9, 3); }, "refused"},
        {"checkNonNegativeReal zero", [] { return validatedWith(checkNonNegativeReal, std::string("0"), 9, 3); }, "0.000"},
        {"checkAngle leading point", [] { return validated(checkAngle, ".5"); }, "0.5000"},
        {"checkAngle rounds after range test", [] { return validated(checkAngle, "399.99999"); }, "400.0000"},
        {"checkAngle 400", [] { return validated(checkAngle, "400"); }, "refused"},
        {"checkAngle two points", [] { return validated(checkAngle, "1.2.3"); }, "refused"},
        {"checkAngle negative", [] { return validated(checkAngle, "-1"); }, "refused"},
        {"checkMeasure", [] { return validatedWith(checkMeasure, std::string("999.9994"), 3); }, "999.999"},
        {"checkMeasure 1000", [] { return validatedWith(checkMeasure, std::string("1000"), 3); }, "refused"},
        {"checkMeasure negative", [] { return validatedWith(checkMeasure, std::string("-99.5"), 3); }, "-99.500"},
        {"checkMeasure rounds to 1000", [] { return validatedWith(checkMeasure, std::string("999.9996"), 3); }, "refused"},
        {"checkDottedReference", [] { return validated(checkDottedReference, "12.3"); }, "12.3"},
        {"checkDottedReference leading zeros", [] { return validated(checkDottedReference, "012.0030"); }, "12.30"},
        {"checkDottedReference 1000.1", [] { return validated(checkDottedReference, "1000.1"); }, "refused"},
        {"checkDottedReference no point", [] { return validated(checkDottedReference, "12"); }, "refused"},
        {"checkDottedReference 10000", [] { return validated(checkDottedReference, "1.10000"); }, "refused"},
        // object and layer codes
        {"objectCode 1", [] { return yesNo(isValidObjectCode("1")); }, "accepted"},
        {"objectCode 10", [] { return yesNo(isValidObjectCode("10")); }, "refused"},
        {"objectCode 1-", [] { return yesNo(isValidObjectCode("1-")); }, "refused"},
        {"objectCode 5.1", [] { return yesNo(isValidObjectCode("5.1")); }, "accepted"},
        {"objectCode 00 and 90", [] { return yesNo(isValidObjectCode("0090")); }, "accepted"},
        {"objectCode .0", [] { return yesNo(isValidObjectCode(".0")); }, "refused"},
        {"objectCode empty", [] { return yesNo(isValidObjectCode("")); }, "refused"},
        {"objectCode A1 numeric only", [] { return yesNo(isValidObjectCode("A1")); }, "refused"},
        {"objectCode A1 alphanumeric", [] { setAlphanumericObjectCodes(true); return yesNo(isValidObjectCode("A1")); }, "accepted"},
        {"objectCode a1 lower case", [] { setAlphanumericObjectCodes(true); return yesNo(isValidObjectCode("a1")); }, "refused"},
        {"layerCodes 5", [] { return yesNo(isValidLayerCodes("5", true)); }, "accepted"},
        {"layerCodes 123", [] { return yesNo(isValidLayerCodes("123", false)); }, "accepted"},
        {"layerCodes empty", [] { return yesNo(isValidLayerCodes("", true)); }, "refused"},
        {"layerCodes three spaces", [] { return yesNo(isValidLayerCodes("   ", true)); }, "accepted"},
        {"layerCodes letters", [] { return yesNo(isValidLayerCodes("0aB5", true)); }, "accepted"},
        {"layerCodes letters refused", [] { return yesNo(isValidLayerCodes("0a", false)); }, "refused"},
        {"layerCodes blank inside", [] { return yesNo(isValidLayerCodes("1 2\t", false)); }, "accepted"},
        {"layerCodes minus", [] { return yesNo(isValidLayerCodes("-1", false)); }, "refused"},
        {"layerCodes non-ASCII letter", [] { return yesNo(isValidLayerCodes("\xC3\xA9", true)); }, "refused"},
        {"layerCode three characters", [] { return yesNo(isValidLayerCode("123", false)); }, "refused"},
        {"layerCode empty", [] { return yesNo(isValidLayerCode("", false)); }, "accepted"},
        {"normalizeObjectCode", [] { return normalizeObjectCode("a1b"); }, "0A1B"},
        {"normalizeObjectCode even", [] { return normalizeObjectCode("12"); }, "12"},
        {"objectCodeNumber 2A", [] { return numberText(objectCodeNumber("2A")); }, " 21"},
        {"objectCodeNumber 2B", [] { return numberText(objectCodeNumber("2B")); }, " 22"},
        {"objectCodeNumber 25", [] { return numberText(objectCodeNumber("25")); }, " 25"},
        {"objectCodeNumber 2J", [] { return numberText(objectCodeNumber("2J")); }, " 210"},
        {"codeDigitValue 7", [] { return numberText(codeDigitValue('7')); }, " 7"},
        {"codeDigitValue Z", [] { return numberText(codeDigitValue('Z')); }, " 35"},
        {"codeDigitValue lower", [] { return numberText(codeDigitValue('a')); }, " 0"},
        {"codeChar 9", [] { return codeChar(9); }, "9"},
        {"codeChar 10 numeric only", [] { return codeChar(10); }, ""},
        {"codeChar 35 alphanumeric", [] { setAlphanumericObjectCodes(true); return codeChar(35); }, "Z"},
        {"codeChar 36", [] { setAlphanumericObjectCodes(true); return codeChar(36); }, ""},
        {"isValidFileName", [] { return yesNo(isValidFileName("job 12.mes")); }, "accepted"},
        {"isValidFileName empty", [] { return yesNo(isValidFileName("")); }, "refused"},
        {"isValidFileName backquote", [] { return yesNo(isValidFileName("a`b")); }, "refused"},
        {"isValidFileName equals", [] { return yesNo(isValidFileName("a=b")); }, "refused"},
        {"isValidFileName slash", [] { return yesNo(isValidFileName("a/b")); }, "refused"},
    };
    for (const auto& c : cases) {
        // Some lambdas switch the alphanumeric option on, and TearDown runs only after the whole
        // table, so the option is reset before every case.
        setAlphanumericObjectCodes(false);
        EXPECT_EQ(c.run(), c.expected) << c.what;
    }
}

TEST_F(FormatsTest, ANumberThatDoesNotFitIsReported)
{
    // tryFormatField gives nothing when the text would be wider than the field, and a minus sign
    // counts. So -1234567 fits in 8, but -12345678 needs 9 and is refused.
    EXPECT_EQ(tryFormatField(12345678, 8), std::optional<std::string>("12345678"));
    EXPECT_EQ(tryFormatField(123456789, 8), std::nullopt);
    EXPECT_EQ(tryFormatField(-1234567, 8), std::optional<std::string>("-1234567"));
    EXPECT_EQ(tryFormatField(-12345678, 8), std::nullopt);
    EXPECT_EQ(tryFormatField(999999.99994, 11, 4), std::optional<std::string>("999999.9999"));
    // Rounding adds a digit: 1000000.0000 is 12 characters.
    EXPECT_EQ(tryFormatField(999999.99995, 11, 4), std::nullopt);
    // NaN and infinity never fit, whatever the width.
    EXPECT_EQ(tryFormatField(std::numeric_limits<double>::quiet_NaN(), 11, 4), std::nullopt);
    EXPECT_EQ(tryFormatField(std::numeric_limits<double>::infinity(), 11, 4), std::nullopt);
}

TEST_F(FormatsTest, WholeNumberFieldsTheQuickWay)
{
    struct Whole {
        std::int64_t value;
        int width;
        std::optional<std::string> quick;
    };
    // -10 needs three characters and does not fit in 2. The smallest int64 is far wider than 16.
    // Width 0 and width 17 are declined outright.
    const std::vector<Whole> cases = {
        {0, 8, "       0"},
        {7, 2, " 7"},
        {-7, 2, "-7"},
        {-10, 2, std::nullopt},
        {12345678, 8, "12345678"},
        {123456789, 8, std::nullopt},
        {-1234567, 8, "-1234567"},
        {-12345678, 8, std::nullopt},
        {9999999999999999, 16, "9999999999999999"},
        {std::numeric_limits<std::int64_t>::min(), 16, std::nullopt},
        {42, 17, std::nullopt}, // wider than the quick way writes
        {42, 0, std::nullopt},
    };
    for (const Whole& c : cases) {
        EXPECT_EQ(quickField(c.value, c.width), c.quick) << c.value << " in " << c.width;
        if (c.quick) {
            // Wherever the quick way writes a field, formatField gives the same text.
            EXPECT_EQ(formatField(static_cast<long long>(c.value), c.width), *c.quick);
        }
    }
    // Zero with no decimals writes no point, and negative zero is written without a sign.
    EXPECT_EQ(quickField(0.0, 1, 0), std::optional<std::string>("0"));
    EXPECT_EQ(quickField(-0.0, 16, 14), std::optional<std::string>("0.00000000000000"));
    EXPECT_EQ(quickField(0.0, 4, 3), std::nullopt); // "0.000" is five characters
}

// Rounding edges of number fields: the value is taken to 15 significant digits (a tie
// there goes to the even digit) and that decimal text is rounded half away from zero.
TEST_F(FormatsTest, RoundingEdgesOfNumberFields)
{
    struct Edge {
        double value;
        int width;
        int decimals;
        std::string expected; // formatField
        bool fits;            // tryFormatField gives the same text
    };
    // 1e300 is written in full, 301 digits plus ".0000", far wider than 12, so it does not fit.
    const std::string huge = "1" + std::string(300, '0') + ".0000";
    // Each row gives formatField's text and whether it fits. The row comments show doubles just
    // below a tie, which the 15-digit step still rounds up: 2.675 gives 2.68 although its double
    // is 2.67499999...
    const std::vector<Edge> edges = {
        {2.00005, 8, 4, "  2.0001", true},   // binary 2.0000499999999999...
        {1.0005, 8, 3, "   1.001", true},    // binary 1.000499999999999989...
        {2.675, 6, 2, "  2.68", true},       // binary 2.67499999999999982...
        {-2.675, 6, 2, " -2.68", true},
        {0.1234567895, 12, 9, " 0.123456790", true},
        {-2.00005, 8, 4, " -2.0001", true},
        {123.45665, 8, 4, "123.4567", true},
        {-123.45675, 9, 4, "-123.4568", true},
        {0.00005, 8, 4, "  0.0001", true},
        {-0.00005, 8, 4, " -0.0001", true},
        {-0.00004, 8, 4, "  0.0000", true},  // no "-0.0000"
        {-0.0, 8, 4, "  0.0000", true},
        {9.99995, 8, 4, " 10.0000", true},   // one digit longer after rounding
        {-9.99995, 8, 4, "-10.0000", true},
        {9.99995, 6, 4, "10.0000", false},
        {-9.99995, 7, 4, "-10.0000", false},
        {399.99995, 8, 4, "400.0000", true},
        {155000.99995, 12, 4, " 155001.0000", true},
        {99999.99995, 11, 4, "100000.0000", true},
        {-0.5, 2, 0, "-1", true},
        {1.5, 2, 0, " 2", true},
        {2.5, 2, 0, " 3", true},
        {12345678901234.25, 20, 3, "  12345678901234.200", true}, // tie at the 16th digit: even
        {12345678901234.75, 20, 3, "  12345678901234.800", true},
        {-12345678901234.25, 20, 2, "  -12345678901234.20", true},
        {1234567890123456.0, 20, 0, "    1234567890123460", true},
        {1e15, 20, 2, " 1000000000000000.00", true},
        {1e20, 25, 1, "  100000000000000000000.0", true},
        {1e300, 12, 4, huge, false},
        {1e-14, 8, 4, "  0.0000", true},
        {1.5e-14, 20, 15, "   0.000000000000015", true},
        {5e-324, 8, 4, "  0.0000", true},
        {std::numeric_limits<double>::quiet_NaN(), 8, 4, "NaN", false},
        {std::numeric_limits<double>::infinity(), 12, 4, "Infinity", false},
        {-std::numeric_limits<double>::infinity(), 12, 4, "-Infinity", false},
    };
    for (const Edge& e : edges) {
        // The label uses numberText of the value, so a failure names the value the same way the
        // table writes it.
        const std::string what = numberText(e.value) + " in " + std::to_string(e.width) + "." + std::to_string(e.decimals);
        EXPECT_EQ(formatField(e.value, e.width, e.decimals), e.expected) << what;
        EXPECT_EQ(tryFormatField(e.value, e.width, e.decimals), e.fits ? std::optional(e.expected) : std::nullopt) << what;
        // appendField adds after the text already in the line and returns whether the field fit.
        // It appends the full text even when it does not fit, NaN included.
        std::string line = "x,";
        EXPECT_EQ(appendField(line, e.value, e.width, e.decimals), e.fits) << what;
        EXPECT_EQ(line, "x," + e.expected) << what;
        // The quick way writes the same field, or leaves a number that does not fit, or one
        // of the general rounding's, to appendField.
        const auto quick = quickField(e.value, e.width, e.decimals);
        // A quick result, when given, must match. Where quickWayExpected holds, it must also be
        // given.
        if (quick || quickWayExpected(e.value, e.width, e.decimals, e.fits)) {
            EXPECT_EQ(quick, std::optional(e.expected)) << what;
        }
    }
    // numberText keeps at most 15 significant digits with no padding. In 12345678901234.25 the
    // 16th digit is a tie and goes to the even 2.
    EXPECT_EQ(numberText(12345678901234.25), " 12345678901234.2");
    EXPECT_EQ(numberText(1e-14), " 0.00000000000001");
    EXPECT_EQ(numberText(-9.99995), "-9.99995");
}

// Record fields take a shorter road than fixedText for the numbers they hold; both must
// give the same text for every value, ties at the last decimal included.
TEST_F(FormatsTest, RecordFieldsRoundAsFixedText)
{
    // A fixed seed, so every run checks the same values.
    std::mt19937_64 random(20261213);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    // Magnitudes from 1e-8 up to just below 1e17, past the 15 significant digits a double keeps.
    std::uniform_int_distribution<int> exponent(-8, 16);
    std::uniform_int_distribution<long long> units(-99999999, 99999999);
    // Hand-picked extremes: zero of both signs, the smallest subnormal, ties at 0.5 and 2.5, and
    // values at the 15- and 16-digit borders.
    std::vector<double> values = {0.0, -0.0, 1e-300, 5e-324, 0.5, -0.5, 2.5, 1e15, 1e16, 123456789012345.6};
    for (int i = 0; i < 20000; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 == 0 ? value : -value);
        // A number of tenths of a unit at the 1st to 6th decimal: the half-way cases.
        const int places = i % 6 + 1;
        // For example, 12345 units at places 3 gives (12345 + 0.5) / 1000 = 12.3455, a tie when
        // rounded to three decimals.
        const double tie = (static_cast<double>(units(random)) + 0.5) / std::pow(10.0, places);
        values.push_back(tie);
        // A few units in the last place beside it: still a tie at 15 digits.
        values.push_back(std::nextafter(std::nextafter(tie, 1e300), 1e300));
        values.push_back(std::nextafter(tie, -1e300));
    }
    for (const double value : values) {
        // Up to 20 decimals, beyond the digits a double holds, so the padding with zeros is
        // checked as well.
        for (const int decimals : {0, 1, 2, 3, 4, 5, 6, 12, 20}) {
            std::string field;
            // Width 0 adds no padding, so the field must equal fixedText's text exactly.
            appendField(field, value, 0, decimals);
            // ASSERT stops at the first difference instead of reporting thousands of failures.
            ASSERT_EQ(field, fixedText(value, decimals)) << numberText(value) << " with " << decimals << " decimals";
            std::string padded;
            // At kMaxWidth the quick writer is compared with appendField under the same rule as
            // the other tests.
            const bool fits = appendField(padded, value, quickfields::kMaxWidth, decimals);
            const auto quick = quickField(value, quickfields::kMaxWidth, decimals);
            if (quick || quickWayExpected(value, quickfields::kMaxWidth, decimals, fits)) {
                ASSERT_EQ(quick, std::optional(padded)) << numberText(value) << " with " << decimals << " decimals";
            }
        }
    }
}

// Record lines have fields of 2 to 12 characters with 0 to 4 decimals, each written the
// quick way when it fits: at every width and number of decimals that way gives the field of
// appendField, and leaves exactly the numbers that do not fit.
TEST_F(FormatsTest, QuickFieldsAtEveryWidth)
{
    std::mt19937_64 random(4870);
    std::uniform_real_distribution<double> mantissa(1.0, 10.0);
    std::uniform_int_distribution<int> exponent(-5, 8);
    std::uniform_int_distribution<long long> units(-999999, 999999);
    // The seeds include values that carry into a new digit when rounded, such as 99.99995 becoming
    // 100.0000 at four decimals, and tiny ones that round to zero with either sign.
    std::vector<double> values = {0.0, -0.0, 0.5, -0.5, 9.5, 99.99995, -99.99995, 999999.99995, 0.00004, -0.00004};
    for (int i = 0; i < 1500; ++i) {
        const double value = mantissa(random) * std::pow(10.0, exponent(random));
        values.push_back(i % 2 == 0 ? value : -value);
        // Half a unit at the 0th to 9th decimal: the ties of the quick rounding.
        values.push_back((static_cast<double>(units(random)) + 0.5) / std::pow(10.0, i % 10));
    }
    for (const double value : values) {
        // Decimals run up to 9, beyond the 6 the quick way must handle, and widths from 0 to
        // kMaxWidth.
        for (int decimals = 0; decimals <= 9; ++decimals) {
            for (int width = 0; width <= quickfields::kMaxWidth; ++width) {
                std::string general;
                const bool fits = appendField(general, value, width, decimals);
                const auto quick = quickField(value, width, decimals);
                const std::string what = numberText(value) + " in " + std::to_string(width) + "." + std::to_string(decimals);
                // A field that does not fit must never come out of the quick way.
                if (!fits) {
                    ASSERT_EQ(quick, std::nullopt) << what;
                } else if (quick || quickWayExpected(value, width, decimals, fits)) {
                    ASSERT_EQ(quick, std::optional(general)) << what;
                }
            }
        }
    }

    // Integers at the edges of an 8-character field, where 99999999 and -9999999 fit but one more
    // digit does not, and at both ends of int64.
    std::vector<std::int64_t> integers = {0, 9, 10, -9, -10, 99999999, -9999999, 100000000, -10000000,
                                          std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()};
    std::uniform_int_distribution<int> digits(0, 17); // below 10^18, within a signed 64-bit integer
    for (int i = 0; i < 500; ++i) {
        // A mantissa from 1 to 10 times 10^0 to 10^17 stays below 10^18.
        const auto magnitude = static_cast<std::int64_t>(mantissa(random) * std::pow(10.0, digits(random)));
        integers.push_back(i % 2 == 0 ? magnitude : -magnitude);
    }
    for (const std::int64_t value : integers) {
        for (int width = 0; width <= quickfields::kMaxWidth; ++width) {
            std::string general;
            const bool fits = appendField(general, static_cast<long long>(value), width);
            // For integers the rule is exact: the quick way writes precisely the fields that
            // appendField reports as fitting.
            ASSERT_EQ(quickField(value, width), fits ? std::optional(general) : std::nullopt) << value << " in " << width;
        }
    }
}

// Field widths count characters: texts of every length around the eight bytes that are
// counted at a time, with characters of two and three bytes across their borders.
TEST_F(FormatsTest, CharacterCountOfShortTexts)
{
    const std::string e = "\xC3\xA9";    // two bytes
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    // Lengths straddle eight bytes, so multi-byte characters cross that border. For example,
    // "abcdefg" plus the euro sign plus "xyz" is 13 bytes but 11 characters. Lone continuation
    // bytes count as no character.
    const std::vector<std::pair<std::string, std::size_t>> cases = {
        {"", 0},
        {"a", 1},
        {e, 1},
        {"ab", 2},
        {"a" + e, 2},
        {euro, 1},
        {e + e, 2},
        {"abc" + e, 4},
        {e + "abc", 4},
        {euro + euro, 2},
        {"abcdefg", 7},
        {"abcdef" + e, 7},
        {"abcdefg" + e, 8},
        {"abcdefgh", 8},
        {"abcdefghi", 9},
        {"abcdefg" + euro + "xyz", 11},
        {"abcdefgh" + euro + euro + "x", 11},
        {"abcdefghijklmno" + e, 16},
        {e + e + e + e + e + e + e + e + e, 9},
        {"\x80\x80", 0}, // lone continuation bytes, as a byte string that is no UTF-8 has
    };
    for (const auto& [text, characters] : cases)
        EXPECT_EQ(characterCount(text), characters) << text.size() << " bytes: " << text;
}

TEST_F(FormatsTest, DecimillimetreOptionSetsTheThreeDecimals)
{
    // Off, sdDecimals, mmDecimals and maatDecimals are 3, 0 and 3. Switching the option on gives
    // each one more decimal: 4, 1 and 4.
    EXPECT_EQ(sdDecimals(), 3);
    EXPECT_EQ(mmDecimals(), 0);
    EXPECT_EQ(maatDecimals(), 3);
    setDecimillimetre(true);
    EXPECT_EQ(sdDecimals(), 4);
    EXPECT_EQ(mmDecimals(), 1);
    EXPECT_EQ(maatDecimals(), 4);
}

TEST_F(FormatsTest, ParsingHelpers)
{
    // parseDouble trims blanks and allows a leading + and an exponent. It refuses a comma,
    // trailing characters, a bare point, nan and inf. parseInt refuses 99999999999 as too large,
    // which parseInt64 accepts.
    EXPECT_EQ(parseDouble(" 12.5 "), 12.5);
    EXPECT_EQ(parseDouble("+0012.5"), 12.5);
    EXPECT_EQ(parseDouble("-.5"), -0.5);
    EXPECT_EQ(parseDouble("5."), 5.0);
    EXPECT_EQ(parseDouble("1e3"), 1000.0);
    EXPECT_EQ(parseDouble("12,5"), std::nullopt);
    EXPECT_EQ(parseDouble("12.5x"), std::nullopt);
    EXPECT_EQ(parseDouble("."), std::nullopt);
    EXPECT_EQ(parseDouble(""), std::nullopt);
    EXPECT_EQ(parseDouble("+-1"), std::nullopt);
    EXPECT_EQ(parseDouble("nan"), std::nullopt);
    EXPECT_EQ(parseDouble("inf"), std::nullopt);
    EXPECT_EQ(parseInt("+00042"), 42);
    EXPECT_EQ(parseInt("-42"), -42);
    EXPECT_EQ(parseInt("4.2"), std::nullopt);
    EXPECT_EQ(parseInt("99999999999"), std::nullopt);
    EXPECT_EQ(parseInt64("99999999999"), 99999999999LL);
}

// A numpunct facet that writes and reads a comma as the decimal point and a dot between
// thousands, as a Dutch or German desktop does.
struct CommaPunct : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
    char do_thousands_sep() const override { return '.'; }
    // Groups of three, so a writer that follows this facet would print 1.234.567,25.
    std::string do_grouping() const override { return "\3"; }
};

TEST_F(FormatsTest, SameResultsUnderACommaDecimalLocale)
{
    // Installs the facet as the C++ global locale and keeps the old one to restore at the end.
    const std::locale previousGlobal = std::locale::global(std::locale(std::locale::classic(), new CommaPunct));
    const std::string previousC = std::setlocale(LC_ALL, nullptr);
    bool commaCLocale = false;
    // Tries common names of a Dutch or German C locale. Where none is installed, only the C++
    // locale changes and the checks still run.
    for (const char* name : {"de_DE.UTF-8", "nl_NL.UTF-8", "de_DE.utf8", "nl_NL.utf8", "de_DE", "nl_NL"}) {
        if (std::setlocale(LC_ALL, name)) {
            commaCLocale = true;
            break;
        }
    }
    if (commaCLocale) {
        // Checked only when such a C locale was found.
        EXPECT_EQ(std::localeconv()->decimal_point, std::string(","));
    }

    // Every result still uses a point and no grouping, and a comma is still refused.
    EXPECT_EQ(formatField(123.45678, 8, 4), "123.4568");
    EXPECT_EQ(formatField(1234567.25, 12, 2), "  1234567.25");
    EXPECT_EQ(formatField(123456, 8), "  123456");
    EXPECT_EQ(numberText(-1234.5), "-1234.5");
    EXPECT_EQ(parseDouble("1234.5"), 1234.5);
    EXPECT_EQ(parseDouble("1234,5"), std::nullopt);
    std::string angle = "123.45678";
    EXPECT_TRUE(checkAngle(angle));
    EXPECT_EQ(angle, "123.4568");
    EXPECT_EQ(realValue("-12.5"), -12.5);

    // Restored in the reverse order of setting. Every check above is an EXPECT, which does not
    // return early, so these lines run.
    std::setlocale(LC_ALL, previousC.c_str());
    std::locale::global(previousGlobal);
}

// The values of record fields, exact: plain texts are read at once, the rest (many
// digits, a bare point) through the general parser; both give the nearest double.
TEST(FieldValues, RealsAndIntegersAreReadExactly)
{
    // Each text is compared with its exact double using ==, so the nearest double is required, not
    // one a unit off.
    const struct {
        const char* text;
        std::optional<double> value;
    } reals[] = {
        {"  12.345", 12.345},
        {"0.1", 0.1},
        {"400.0000", 400.0},
        {"123456.7891", 123456.7891},
        {"-0.0004", -0.0004},
        {"9007199254740993", 9007199254740992.0},               // past 2^53: rounded to even
        {"123456789.123456789012", 123456789.123456789012},     // 21 digits
        {"0.3333333333333333333333", 0.3333333333333333333333}, // 22 decimals
        {"5.", 5.0},
        {".5", 0.5},
        {"1.2.3", std::nullopt},
        {"1e5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto& c : reals)
        EXPECT_EQ(realValue(c.text), c.value) << c.text;
    // Negative zero keeps its sign bit, which comparing with 0.0 cannot tell.
    EXPECT_TRUE(std::signbit(*realValue("-0.000")));

    const struct {
        const char* text;
        std::optional<int> value;
    } integers[] = {
        {" 45 ", 45},          {"-7", -7},
        {"999999999", 999999999},
        {"2147483647", 2147483647}, {"-2147483648", -2147483647 - 1},
        {"2147483648", std::nullopt},
        {"-", 0},              {"4.5", std::nullopt},
    };
    // integerValue covers the 32-bit range: 2147483648 is one past the top and refused. A lone
    // sign reads as 0.
    for (const auto& c : integers)
        EXPECT_EQ(integerValue(c.text), c.value) << c.text;
}

} // namespace
} // namespace meridan
