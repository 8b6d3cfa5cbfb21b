/*
 * Feeds single GSI words and block heads to the import's word parser and helper functions, then
 * checks the values they set and the warnings they report. Each test builds its own parser, and
 * every warning the parser reports is collected in a vector. Tests that compare warning texts
 * first switch to English and require the catalogue's import texts, because the warnings are built
 * from those texts. The parser's values persist across calls, so later words add to or overwrite
 * what earlier words set, and the code tests depend on that order.
 */
#include "core/catalogue.h"
#include "import/gsiword.h"

#include "tests/support/cataloguetexts.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// The report lines quote the catalogue's import texts.
#define REQUIRE_CATALOGUE()                                                                         \
    do {                                                                                            \
        setLanguage(kEnglish);                                                                      \
        ASSERT_CATALOGUE_TEXTS(845);                                                                \
    } while (0)

// The parser reports through a lambda that holds this, so a copied fixture's parser would still
// write into the original's report.
struct ParserFixture {
    std::vector<std::string> report;
    GsiParser parser{[this](const std::string& line) { report.push_back(line); }};
};

struct ValueCase {
    const char* word;
    double expected;
};

class GsiWordValue : public ::testing::TestWithParam<ValueCase> {};

TEST_P(GsiWordValue, ConvertsByUnitsDigit)
{
    setLanguage(kEnglish);
    ParserFixture f;
    f.parser.parseGsiWord(GetParam().word);
    const auto& v = f.parser.values;
    // Picks the field that the word fills. A word starting with "21" goes to hz, any other word
    // starting with '2' (here only 22) goes to V, and everything else (31) goes to sd.
    const double actual = GetParam().word[0] == '2' ? (GetParam().word[1] == '1' ? v.hz : v.V) : v.sd;
    EXPECT_NEAR(actual, GetParam().expected, 1e-9) << GetParam().word;
    // The message after << runs only when the check fails, which is when report has a line, so
    // front() is never called on an empty vector.
    EXPECT_TRUE(f.report.empty()) << f.report.front();
}

// The sixth character (the units digit) picks the conversion. For example, DDD.MMSSs "03545100" is
// 35°45'10.0", which divided by 0.9 gives gon, and 3200 mil is half of 6400, so 200 gon. Readings
// at or within rounding of a full circle come back as 0, while 399.99994 gon stays as it is.
INSTANTIATE_TEST_SUITE_P(
    Units, GsiWordValue,
    ::testing::Values(ValueCase{"21.322+12345678", 123.45678},                          // gon
                      ValueCase{"22.322+09876543", 98.76543},                           //
                      ValueCase{"31..00+00012345", 12.345},                             // metres, 3 decimals
                      ValueCase{"31..01+00010000", 10.0 * 0.3048},                      // feet
                      ValueCase{"21.323+12345678", 123.45678 / 360.0 * 400.0},          // decimal degrees
                      ValueCase{"21.324+03545100", (35 + 45 / 60.0 + 10 / 3600.0) / 0.9}, // DDD.MMSSs
                      ValueCase{"21.324+09117515", (91 + 17 / 60.0 + 51.5 / 3600.0) / 0.9},
                      ValueCase{"21.325+32000000", 200.0},                              // mil, 6400 to the circle
                      ValueCase{"31..06+00123456", 12.3456},                            // metres, 4 decimals
                      ValueCase{"31..07+00100000", 10.0 * 0.3048},                      // feet, 4 decimals
                      ValueCase{"31..08+00123456", 1.23456},                            // metres, 5 decimals
                      ValueCase{"31..0.+00012345", 12.345},                             // lone "." reads as 0
                      ValueCase{"31..0-+00012345", 12.345},                             // lone "-" reads as 0
                      ValueCase{"21.322+39999996", 0.0},                                // a full circle is 0
                      ValueCase{"21.322+39999994", 399.99994},
                      ValueCase{"21.323+35999999", 0.0},                                // 399.999989 gon
                      ValueCase{"21.324+35959599", 0.0},                                // 359 59 59.9
                      ValueCase{"31..00-00012345", -12.345},                            // sign
                      ValueCase{"21.322+0000000012345678", 123.45678},                  // GSI16
                      ValueCase{"31..00+0000000000375871", 375.871}));

// The info characters "032" in place of dots raise two warnings, each carrying parser.row, but the
// angle is still read as gon.
TEST(GsiWord, FlagsGiveOneWarningEachWithTheRowNumber)
{
    REQUIRE_CATALOGUE();
    ParserFixture f;
    f.parser.row = 12;
    f.parser.parseGsiWord("21.032+12345678");
    EXPECT_NEAR(f.parser.values.hz, 123.45678, 1e-9);
    ASSERT_EQ(f.report.size(), 2u);
    EXPECT_EQ(f.report[0], "Warning: Row nr. 12 measured without height-index and/or compensator.");
    EXPECT_EQ(f.report[1], "Warning: Row nr. 12 measured without Hz-corrections.");
}

TEST(GsiWord, UnknownUnitsGiveZeroAndAWarningButTheValueCounts)
{
    REQUIRE_CATALOGUE();
    for (const char* word : {"31..09+00012345", "31..0 +00012345", "31..0x+00012345"}) {
        ParserFixture f;
        f.parser.row = 3;
        // Preloaded so the check below proves that the unknown unit overwrites sd with 0 rather
        // than leaving it untouched.
        f.parser.values.sd = 5.0;
        f.parser.parseGsiWord(word);
        EXPECT_EQ(f.parser.values.sd, 0.0) << word;
        EXPECT_TRUE(f.parser.values.hasSd) << word;
        ASSERT_EQ(f.report.size(), 1u) << word;
        EXPECT_EQ(f.report[0].rfind("Warning: Row nr. 3", 0), 0u) << f.report[0];
    }
}

TEST(GsiWord, DashesWhereTheNumberShouldBeAreNoValue)
{
    REQUIRE_CATALOGUE();
    ParserFixture f;
    f.parser.row = 4;
    // The data part ends in dashes, so Z stays unset and only a warning naming word 83 is written.
    f.parser.parseGsiWord("83..10+00000000000-----");
    EXPECT_FALSE(f.parser.values.hasZ);
    ASSERT_EQ(f.report.size(), 1u);
    EXPECT_EQ(f.report[0], "Warning: Row nr. 4: word 83 holds no number.");
}

TEST(GsiWord, SexagesimalMinutesAbove59AreReported)
{
    REQUIRE_CATALOGUE();
    ParserFixture f;
    f.parser.row = 9;
    // 035°75'10": 75 minutes is above 59, so one warning is reported.
    f.parser.parseGsiWord("21.324+03575100");
    ASSERT_EQ(f.report.size(), 1u);
    EXPECT_EQ(f.report[0], "Warning: Row nr. 9: word 21 holds an invalid angle in degrees, minutes and seconds.");
}

struct PointCase {
    const char* word;
    long puntnr;
    const char* id;
    bool usable;
};

// puntnr comes from the last eight characters read as a leading number, and pointId is the data
// part without its sign and leading zeros. For example, "0012AB34" gives puntnr 12 and id
// "12AB34". The id is usable only if it is all digits and no longer than eight.
TEST(GsiWord, PointNumberIsTheLastEightCharactersAndMustBeDigits)
{
    const PointCase cases[] = {
        {"110001+00001234", 1234, "1234", true},
        {"110001+0000000000009001", 9001, "9001", true},
        {"110001+00000000", 0, "", true}, // reads as 0: the line builder refuses it
        {"110002+00000000GDEM5415", 0, "GDEM5415", false},
        {"110015+000000000000BP03", 0, "BP03", false},
        {"110498+STAZLIB3", 0, "STAZLIB3", false},
        {"110004+0012AB34", 12, "12AB34", false},
        {"110001+1234567890123456", 90123456, "1234567890123456", false}, // would lose digits
        {"110001-00000042", 42, "42", true}, // a point number has no sign
        {"110001+", 0, "", false},
    };
    for (const auto& c : cases) {
        ParserFixture f;
        f.parser.parseGsiWord(c.word);
        EXPECT_EQ(f.parser.values.puntnr, c.puntnr) << c.word;
        EXPECT_EQ(f.parser.values.pointId, c.id) << c.word;
        EXPECT_EQ(f.parser.values.pointIdUsable, c.usable) << c.word;
    }
}

// A second sign inside word 51 separates ppm from mm. A units digit of 6 gives mm one decimal, so
// "+025" reads as 2.5 mm.
TEST(GsiWord, Word51HoldsPpmAndMm)
{
    struct Case {
        const char* word;
        long ppm;
        double mm;
    };
    const Case cases[] = {
        {"51..1.+0000+000", 0, 0.0},
        {"51....+000000000017+000", 17, 0.0},
        {"51..1.+00000008+0000000", 8, 0.0},
        {"51....+00000008+0001234", 8, 1234.0},
        {"51....+0012-025", 12, -25.0},
        {"51...6+0012+025", 12, 2.5},
    };
    for (const auto& c : cases) {
        ParserFixture f;
        f.parser.parseGsiWord(c.word);
        EXPECT_EQ(f.parser.values.ppm, c.ppm) << c.word;
        EXPECT_DOUBLE_EQ(f.parser.values.mm, c.mm) << c.word;
    }
    // Word 58 sets only mm, reading 34 as 340, and word 59 sets only ppm on the same parser.
    ParserFixture f;
    f.parser.parseGsiWord("58..16+00000034");
    EXPECT_DOUBLE_EQ(f.parser.values.mm, 340.0);
    f.parser.parseGsiWord("59..16-00000012");
    EXPECT_EQ(f.parser.values.ppm, -12);
}

TEST(GsiWord, CodesAreCleanedOnceAndOddObjectLayerAndPositionCodesGetAZeroAppended)
{
    ParserFixture f;
    f.parser.parseGsiWord("41....+00000005");
    f.parser.parseGsiWord("42....+00000123");
    f.parser.parseGsiWord("43....+00000045");
    f.parser.parseGsiWord("44....+00001500");
    EXPECT_TRUE(f.parser.values.codeWord);
    f.parser.cleanCodes();
    // "5" and "123" get a zero appended, while "45" and "1500" stay as they are. The code that no
    // word has set reads as "0".
    EXPECT_EQ(f.parser.values.codes, (std::array<std::string, 5>{"50", "1230", "45", "1500", "0"}));
    // A second cleaning without a new code word would otherwise append another zero, turning "50"
    // into "500".
    f.parser.cleanCodes(); // cleaned values are kept as they are
    EXPECT_EQ(f.parser.values.codes, (std::array<std::string, 5>{"50", "1230", "45", "1500", "0"}));
    f.parser.parseGsiWord("41....+00000007"); // a code word after a cleaning is cleaned in turn
    f.parser.parseGsiWord("45....+00000009");
    f.parser.cleanCodes();
    // Only the newly read word 41 gains a zero. The word-45 code "9" gets none, and the other
    // codes keep their cleaned values.
    EXPECT_EQ(f.parser.values.codes, (std::array<std::string, 5>{"70", "1230", "45", "1500", "9"}));

    ParserFixture g;
    g.parser.parseGsiWord("72....+00000015"); // sets the code without the code-word mark
    EXPECT_FALSE(g.parser.values.codeWord);
    g.parser.cleanCodes();
    // Word 72 fills codes[kTc] without marking a code word, and cleaning leaves "15" without an
    // appended zero.
    EXPECT_EQ(g.parser.values.codes[kTc], "15");
}

TEST(GsiWord, AttributesLoseSignAndLeadingZeros)
{
    ParserFixture f;
    EXPECT_FALSE(f.parser.hasAttributes());
    f.parser.parseGsiWord("46....+000000A1");
    f.parser.parseGsiWord("79....+00000300");
    // Word 46 fills the first attribute slot and word 79 the third; leading zeros are dropped from
    // both.
    EXPECT_EQ(f.parser.values.attributes, (std::array<std::string, 4>{"A1", "", "300", ""}));
    EXPECT_TRUE(f.parser.hasAttributes());
    f.parser.clearAttributes();
    EXPECT_FALSE(f.parser.hasAttributes());
}

TEST(GsiWord, CarriedOverCodesCountDown)
{
    // A 1 or 2 followed by a digit counts down as 1 to 2 to 0, and each pair is handled on its
    // own. So "1525" becomes "2505", and a "." after the 1 comes back as 0.
    EXPECT_EQ(GsiParser::carryOverCode("15"), "25");
    EXPECT_EQ(GsiParser::carryOverCode("25"), "05");
    EXPECT_EQ(GsiParser::carryOverCode("05"), "05");
    EXPECT_EQ(GsiParser::carryOverCode("1."), "20");
    // A 1 or 2 at the end, or before a letter, has no digit to count down with.
    EXPECT_EQ(GsiParser::carryOverCode("01"), "01");
    EXPECT_EQ(GsiParser::carryOverCode("2A15"), "2A25");
    EXPECT_EQ(GsiParser::carryOverCode("1525"), "2505");
}

TEST(GsiWord, UnknownWordIndicesAreCollectedOnce)
{
    ParserFixture f;
    for (const char* word : {"87..10+00001500", "71....+00000001", "87..10+00001500", "x"})
        f.parser.parseGsiWord(word);
    // Each index is kept once however often it appears. A word without a readable index ("x") is
    // stored as -1, and no warning is reported.
    EXPECT_EQ(f.parser.unreadWords, (std::set<int>{-1, 71, 87}));
    EXPECT_TRUE(f.report.empty());
}

// After an optional '*', the first two characters give the type and the following ones the row,
// each read as a leading number. For "11 12x" that gives type 11 and row 12.
TEST(GsiBlock, HeadWordsAndLineEnds)
{
    EXPECT_EQ(gsiBlockHead("110012+00001234 21.322+1").type, 11);
    EXPECT_EQ(gsiBlockHead("110012+00001234 21.322+1").row, 12);
    EXPECT_EQ(gsiBlockHead("*410004+0000000000000021").type, 41);
    EXPECT_EQ(gsiBlockHead("*410004+0000000000000021").row, 4);
    EXPECT_EQ(gsiBlockHead("AB").type, 0);
    EXPECT_EQ(gsiBlockHead("").row, 0);
    // A head that is not all digits is read up to the first character that ends its number.
    EXPECT_EQ(gsiBlockHead("+10012").type, 1);
    EXPECT_EQ(gsiBlockHead("11 12x").row, 12);
    EXPECT_EQ(gsiBlockHead("1a2b").row, 2);
    EXPECT_EQ(gsiBlockHead("11001").type, 11); // a row of three digits
    EXPECT_EQ(gsiBlockHead("11001").row, 1);

    // gsiBlockText drops the leading '*' and the trailing space and carriage return.
    EXPECT_EQ(gsiBlockText("*110001+0000000000009001 \r"), "110001+0000000000009001");
    using Words = std::vector<std::string_view>;
    EXPECT_EQ(gsiWords("a b "), (Words{"a", "b"}));
    // Words are split at every single space, so two spaces in a row give an empty word. A trailing
    // space adds no word, and an empty text gives none.
    EXPECT_EQ(gsiWords("a  b"), (Words{"a", "", "b"}));
    EXPECT_EQ(gsiWords(""), Words{});
}

} // namespace
} // namespace meridan::testing
