/*
 * Checks that each record class reads its fixed-width, comma-separated line and writes it back to
 * the character. The record classes are CMes, CCal, CCoo, CChp, CCpt, CPro and CAttr. Table-driven
 * tests use withField to splice one field of an example line, then readField or readCalField to
 * report the value read or the refusal, covering spacing, signs, lengths and field counts. The
 * fixture sets English and switches the decimillimetre option off around every test, because
 * message texts and field widths follow that state. Later tests cover overflow naming, writing
 * code fields once, conversions between record types, CCooCal and CHashMap.
 */
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/records.h"

#include "tests/support/cataloguetexts.h"

#include <gtest/gtest.h>

#include <charconv>
#include <functional>
#include <string>
#include <vector>

namespace meridan {
namespace {

// Shared fixture: each test starts from the same language and layout settings, so the expected
// lines and messages hold whatever ran before.
class RecordsTest : public ::testing::Test {
protected:
    // The language fixes the refusal texts compared below, and the decimillimetre option fixes the
    // widths of the maat, sd and mm fields.
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
    }
    // One test turns the option on, and the setting outlives the test object. Without this reset,
    // a later test could see the widened fields.
    void TearDown() override { setDecimillimetre(false); }
};

// The messages of a refused measurement line are asserted as the user reads them.
#define REQUIRE_CATALOGUE_TEXTS(...) ASSERT_CATALOGUE_TEXTS(__VA_ARGS__)

// ---------------------------------------------------------------------------------------
// The example lines, read and written back to the character.

const std::string kMesTps = "    1001,      01,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.678,   0,   0";
const std::string kMesGps = "    2001,      01,      05,      05,   0.000,                ,155000.1230,463000.4560,     2.3450";
// Fourteen fields; the last is the info field, eight blanks wide.
const std::string kCalTps = "    1001,01,05,45,  1.500,            1000,   0,    0,123.4567, 99.8765,   45.678,  0,   0,        ";
// The ";*" prefix marks a disabled record: reading it gives enabled false, and writing a disabled
// record puts it back.
const std::string kCalGpsDisabled = ";*    2001,01,05,05,  0.000,                ,   0,    0,155000.1230,463000.4560,     2.3450,        ";
// The empty info field is twenty blanks wide; savecsv keeps this width.
const std::string kCoo = "    1001, 155000.1234, 463000.5678,      2.3456,                    ";
const std::string kChp = "    1001, 155000.1234, 463000.5678,      2.3456";
const std::string kCpt = "    1001,01,05,45,            1000,155000.1234,463000.5678,     2.3456,    1000,   0,    0";
// The first field gives profielnr, and the last two give tc and rc.
const std::string kPro = "       1,05,    1001, 155000.1234, 463000.5678,      2.3456,50,82";

TEST_F(RecordsTest, ExampleLinesReadBackToTheCharacter)
{
    CMes mes;
    // CMes::laad returns a CImportResultaat; gelukt tells whether the line was accepted, and msg
    // gives the refusal text.
    ASSERT_TRUE(mes.laad(kMesTps, false).gelukt);
    EXPECT_EQ(mes.puntnr, 1001);
    EXPECT_EQ(mes.tc, "01");
    // The layer field keeps its blanks as read, while tc comes back trimmed.
    EXPECT_EQ(mes.lc, "      05");
    EXPECT_EQ(mes.rc, 45);
    EXPECT_DOUBLE_EQ(mes.maat, 1.5);
    EXPECT_EQ(mes.verwijsnr, "1000");
    EXPECT_DOUBLE_EQ(mes.hz, 123.4567);
    EXPECT_DOUBLE_EQ(mes.V, 99.8765);
    EXPECT_DOUBLE_EQ(mes.sd, 45.678);
    // Every number is written at the width and decimals of the example, so a line read unchanged
    // gives identical text.
    EXPECT_EQ(mes.Save(false), kMesTps);

    CMes gps;
    // In the gps layout, the fields after the reference hold x, y and z.
    const CImportResultaat result = gps.laad(kMesGps, true);
    ASSERT_TRUE(result.gelukt);
    EXPECT_EQ(result.msg, "");
    EXPECT_EQ(gps.verwijsnr, "");
    EXPECT_DOUBLE_EQ(gps.x, 155000.123);
    EXPECT_DOUBLE_EQ(gps.z, 2.345);
    EXPECT_EQ(gps.Save(true), kMesGps);

    CCal cal;
    // CCal::laad returns a plain bool, unlike CMes::laad.
    ASSERT_TRUE(cal.laad(kCalTps, false));
    EXPECT_TRUE(cal.enabled);
    EXPECT_EQ(cal.tc, "01");
    EXPECT_EQ(cal.lc, "05");
    EXPECT_EQ(cal.info, "");
    // V is 99.8765, below 200, so face is 1; ZenithAngleSetsTheFace shows the rule.
    EXPECT_EQ(cal.face, 1);
    EXPECT_EQ(cal.Save(false), kCalTps);

    CCal calGps;
    // The disabled line is read whole: the prefix only clears enabled.
    ASSERT_TRUE(calGps.laad(kCalGpsDisabled, true));
    EXPECT_FALSE(calGps.enabled);
    EXPECT_EQ(calGps.puntnr, 2001);
    EXPECT_DOUBLE_EQ(calGps.y, 463000.456);
    EXPECT_EQ(calGps.Save(true), kCalGpsDisabled);

    CCoo coo;
    ASSERT_TRUE(coo.laad(kCoo));
    EXPECT_TRUE(coo.enabled);
    EXPECT_DOUBLE_EQ(coo.x, 155000.1234);
    EXPECT_EQ(coo.Save(), kCoo);
    // The semicolon form keeps every field width of Save and swaps only the separators.
    EXPECT_EQ(coo.savecsv(), "    1001; 155000.1234; 463000.5678;      2.3456;                    ");

    CChp chp;
    ASSERT_TRUE(chp.laad(kChp));
    // A fresh load sets status to 1 and Extra to 0; the line itself holds neither.
    EXPECT_EQ(chp.status, 1);
    EXPECT_EQ(chp.Extra, 0);
    // The argument is the number of decimals. With 3, 463000.5678 rounds to 463000.568, and each
    // field stays twelve characters wide.
    EXPECT_EQ(chp.Save(4), kChp);
    EXPECT_EQ(chp.Save(3), "    1001,  155000.123,  463000.568,       2.346");

    CCpt cpt;
    ASSERT_TRUE(cpt.laad(kCpt));
    EXPECT_EQ(cpt.stplnr, 1000);
    EXPECT_EQ(cpt.verwijsnr, "1000");
    EXPECT_EQ(cpt.Save(), kCpt);

    CPro pro;
    // These are set beforehand to show that laad resets them to 0.
    pro.x_dxf = 5;
    pro.maat_blok = 3;
    ASSERT_TRUE(pro.laad(kPro));
    EXPECT_EQ(pro.profielnr, 1);
    EXPECT_EQ(pro.rc, 82);
    EXPECT_EQ(pro.tc, "50");
    EXPECT_EQ(pro.x_dxf, 0);
    EXPECT_EQ(pro.maat_blok, 0);
    EXPECT_EQ(pro.Save(), kPro);
}

// Records filled field by field must produce the same example lines. This proves Save pads and
// zero-fills, rather than echoing text kept from a read.
TEST_F(RecordsTest, RecordsBuiltFromValuesWriteTheExampleLines)
{
    CMes mes;
    mes.puntnr = 1001;
    mes.tc = "01";
    // A one-character layer is written as "      05": zero-filled to two, then right-aligned in
    // eight.
    mes.lc = "5";
    mes.rc = 45;
    mes.maat = 1.5;
    mes.verwijsnr = "1000";
    mes.hz = 123.4567;
    mes.V = 99.8765;
    mes.sd = 45.678;
    EXPECT_EQ(mes.Save(false), kMesTps);

    CCal cal;
    cal.puntnr = 2001;
    cal.tc = "01";
    cal.lc = "5";
    cal.rc = 5;
    cal.x = 155000.123;
    cal.y = 463000.456;
    cal.z = 2.345;
    cal.enabled = false;
    // Disabled, so the line starts with ";*". The lc "5" becomes "05" in its two-wide field.
    EXPECT_EQ(cal.Save(true), kCalGpsDisabled);

    CCoo coo;
    coo.puntnr = 1001;
    coo.x = 155000.1234;
    coo.y = 463000.5678;
    coo.z = 2.3456;
    EXPECT_EQ(coo.Save(), kCoo);
    coo.enabled = false;
    EXPECT_EQ(coo.Save(), ";*" + kCoo);
    // The first two characters are the blanks of the padded point number.
    EXPECT_EQ(coo.savecsv().substr(0, 2), "  "); // never the ";*" prefix

    CChp chp;
    // copyCoo takes the point number and coordinates, which is enough to rebuild kChp.
    chp.copyCoo(coo);
    EXPECT_EQ(chp.Save(4), kChp);
}

TEST_F(RecordsTest, DecimillimetreOptionWidensMeasureDistanceAndPrismConstant)
{
    // With the option on, maat and sd gain a decimal ("1.5000", "45.6780"). mm is written with a
    // decimal in its four-wide field ("17.5").
    setDecimillimetre(true);
    CMes mes;
    ASSERT_TRUE(mes.laad(kMesTps, false).gelukt);
    mes.mm = 17.5;
    EXPECT_EQ(mes.Save(false),
              "    1001,      01,      05,      45,  1.5000,            1000,123.4567, 99.8765,  45.6780,   0,17.5");
    // 17.5 fills the mm field exactly, so nothing overflows.
    EXPECT_EQ(mes.overflowingField(false), "");
    mes.mm = -17.5; // five characters in a field of four
    EXPECT_EQ(mes.overflowingField(false), "mm");
}

// ---------------------------------------------------------------------------------------
// Codes in their fields

TEST_F(RecordsTest, CodesAreZeroFilledOrPaddedAsTheirLayoutSays)
{
    // what labels the case, field builds a record and cuts out the field under test, and expected
    // is its exact text.
    struct Case {
        const char* what;
        std::function<std::string()> field;
        std::string expected;
    };
    // In a measurement line, characters 18 to 25 are the layer field and 27 to 34 are the rc
    // field; each is eight wide after a separator.
    const auto mesWith = [](const char* lc, int rc) {
        CMes mes;
        mes.lc = lc;
        mes.rc = rc;
        const std::string line = mes.Save(false);
        return line.substr(18, 8) + "|" + line.substr(27, 8);
    };
    const auto calWith = [](const char* tc, const char* lc, int rc) {
        CCal cal;
        cal.tc = tc;
        cal.lc = lc;
        cal.rc = rc;
        // Characters 9 to 16 of a calculation line cover tc, lc and rc, each two wide, with their
        // commas.
        return cal.Save(false).substr(9, 8);
    };
    const std::vector<Case> cases = {
        {"measurement layer 5, rc 5", [&] { return mesWith("5", 5); }, "      05|      05"},
        {"measurement layer 0105, rc 0", [&] { return mesWith("0105", 0); }, "    0105|      00"},
        {"measurement layer empty", [&] { return mesWith("", 12); }, "        |      12"},
        {"measurement layer as read, padded", [&] { return mesWith("     105", 7); }, "    0105|      07"},
        {"calculation tc 5, lc 5, rc 5", [&] { return calWith("5", "5", 5); }, " 5,05,05"},
        {"calculation rc 0, empty lc", [&] { return calWith("", "", 0); }, "  ,00,00"},
        {"calculation lc kept untrimmed", [&] { return calWith("1", " 7 ", 45); }, " 1,07,45"},
        {"calculation letters in codes", [&] { return calWith("AB", "c", 9); }, "AB,0c,09"},
        {"cpt rc 5", [] {
             CCpt cpt;
             cpt.rc = 5;
             cpt.lc = "3";
             // A control line places tc, lc and rc at the same positions as a calculation line.
             return cpt.Save().substr(9, 8);
         },
         "  ,03,05"},
        {"pro rc 0", [] {
             CPro pro;
             pro.lc = "";
             // In a profile line, characters 9 and 10 are the layer. The last five characters are
             // tc and rc; with defaults these are "  ,00", so an empty tc is blank-padded and rc
             // is zero-filled.
             return pro.Save().substr(9, 2) + "|" + pro.Save().substr(pro.Save().size() - 5);
         },
         "00|  ,00"},
    };
    // Each case builds its own record, so the cases do not share state.
    for (const auto& c : cases)
        EXPECT_EQ(c.field(), c.expected) << c.what;
}

// ---------------------------------------------------------------------------------------
// Setters

TEST_F(RecordsTest, SettersValidateTrimAndKeepTheOldValueOnRefusal)
{
    // stored is the field rendered as text after the setter ran, so numbers and texts compare
    // alike.
    struct Case {
        const char* text;
        bool accepted;
        std::string stored; // the field afterwards, shown as text
    };
    // Cases run in order against the same record, so a refused case expects the value left by the
    // previous accepted one.
    const auto run = [](auto setter, auto show, const std::vector<Case>& cases, const char* name) {
        for (const auto& c : cases) {
            EXPECT_EQ(setter(c.text), c.accepted) << name << " \"" << c.text << "\"";
            EXPECT_EQ(show(), c.stored) << name << " \"" << c.text << "\"";
        }
    };
    CCal cal;
    // Negatives, letters, empty text and eleven digits are refused and leave 1001. "0" is
    // accepted, so zero is a valid point number.
    run([&](const char* t) { return cal.set_puntnr(t); }, [&] { return std::to_string(cal.puntnr); },
        {{"  1001 ", true, "1001"}, {"-5", false, "1001"}, {"12a", false, "1001"}, {"", false, "1001"},
         {"99999999999", false, "1001"}, {"0", true, "0"}},
        "puntnr");
    // rc takes a leading minus sign, "4-" is refused, and a minus alone reads as 0.
    run([&](const char* t) { return cal.set_rc(t); }, [&] { return std::to_string(cal.rc); },
        {{"-3", true, "-3"}, {"4-", false, "-3"}, {" 45", true, "45"}, {"-", true, "0"}}, "rc");
    // A decimal comma is refused, and a point alone reads as 0.
    run([&](const char* t) { return cal.set_maat(t); }, [&] { return fixedText(cal.maat, 4); },
        {{" -1.25", true, "-1.2500"}, {"1.2.3", false, "-1.2500"}, {"1,5", false, "-1.2500"}, {".", true, "0.0000"}},
        "maat");
    // stam takes whole numbers only; "2.5" is refused.
    run([&](const char* t) { return cal.set_stam(t); }, [&] { return fixedText(cal.stam, 1); },
        {{"25", true, "25.0"}, {"2.5", false, "25.0"}}, "stam");
    // Trimmed before the length check: " 12 " is accepted as "12", but "123" is refused. Lower
    // case is kept.
    run([&](const char* t) { return cal.set_tc(t); }, [&] { return cal.tc; },
        {{" 12 ", true, "12"}, {"123", false, "12"}, {"a", true, "a"}}, "CCal.tc");
    // lc is stored untrimmed, so " 5" keeps its blank. An empty layer is accepted here, unlike
    // CMes.lc.
    run([&](const char* t) { return cal.set_lc(t); }, [&] { return "[" + cal.lc + "]"; },
        {{" 5", true, "[ 5]"}, {"123", false, "[ 5]"}, {"x!", false, "[ 5]"}, {"", true, "[]"}}, "CCal.lc");
    // The accepted reference is sixteen characters with its leading blanks and is stored trimmed;
    // seventeen are refused.
    run([&](const char* t) { return cal.set_verwijsnr(t); }, [&] { return cal.verwijsnr; },
        {{"   1234567890123", true, "1234567890123"}, {"12345678901234567", false, "1234567890123"}}, "verwijsnr");
    // Inner commas and blanks stay; only the outer blanks go.
    run([&](const char* t) { return cal.set_info(t); }, [&] { return cal.info; }, {{"  a, b  ", true, "a, b"}},
        "info");

    CMes mes;
    // The text is upper-cased, a "0" is put before an odd length, then it is trimmed. "a1b" gives
    // "0A1B", "5" gives "05", and the eight characters of "      01" are even and only trimmed.
    run([&](const char* t) { return mes.set_tc(t); }, [&] { return mes.tc; },
        {{"a1b", true, "0A1B"}, {"      01", true, "01"}, {"5", true, "05"}}, "CMes.tc");
    // Blanks alone are accepted and kept, but empty text and a point are refused.
    run([&](const char* t) { return mes.set_lc(t); }, [&] { return "[" + mes.lc + "]"; },
        {{"123", true, "[123]"}, {"   ", true, "[   ]"}, {"", false, "[   ]"}, {"1.", false, "[   ]"}}, "CMes.lc");

    CPro pro;
    // The CPro layer takes digits only.
    run([&](const char* t) { return pro.set_lc(t); }, [&] { return pro.lc; },
        {{"7", true, "7"}, {"A", false, "7"}}, "CPro.lc");
}

// face follows V: 200 and above give 2, and below 200 gives 1. A refused V leaves face unchanged.
TEST_F(RecordsTest, ZenithAngleSetsTheFace)
{
    CCal cal;
    EXPECT_TRUE(cal.set_V("250.0000"));
    EXPECT_EQ(cal.face, 2);
    EXPECT_TRUE(cal.set_V("199.9999"));
    EXPECT_EQ(cal.face, 1);
    EXPECT_TRUE(cal.set_V("200"));
    EXPECT_EQ(cal.face, 2);
    EXPECT_FALSE(cal.set_V("abc"));
    EXPECT_EQ(cal.face, 2);
}

// ---------------------------------------------------------------------------------------
// Parsing failures and the rest of a line

TEST_F(RecordsTest, MeasurementLineFailuresNameTheField)
{
    REQUIRE_CATALOGUE_TEXTS(251, 1875, 230, 466);
    struct Case {
        std::string line;
        bool gps;
        std::string msg;
    };
    // Dropping the last field leaves ten fields, and the full TPS line read as gps has eleven
    // instead of nine. Both wrong counts give the same message, which names nine fields.
    const std::vector<Case> cases = {
        {kMesTps.substr(0, kMesTps.rfind(',')), false, "Valid row contains 9 comma separated fields"},
        {kMesTps, true, "Valid row contains 9 comma separated fields"},
        {"    1001,      01,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.67x,   0,   0", false,
         "Invalid column: SD"},
        {"   -1001,      01,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.678,   0,   0", false,
         "Invalid column: Point nr."},
        {"    1001,      01,     1.5,      45,   1.500,            1000,123.4567, 99.8765,   45.678,   0,   0", false,
         "Invalid column: Layer"},
        {"    1001,      01,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.678,  1.5,   0", false,
         "Invalid column: PPM"},
        {"    2001,      01,      05,      05,   0.000,                ,155000.1230,463000.4560,          z", true,
         "Invalid column: z"},
    };
    // A fresh record per case, so a refusal cannot depend on an earlier line.
    for (const auto& c : cases) {
        CMes mes;
        const CImportResultaat result = mes.laad(c.line, c.gps);
        EXPECT_FALSE(result.gelukt) << c.line;
        EXPECT_EQ(result.msg, c.msg) << c.line;
    }
    // Fields before the refused one keep their new values.
    CMes mes;
    // Fields are read in order until the first refusal: V gets its new value, while sd keeps its
    // default 0.
    mes.laad("    1001,      01,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.67x,   0,   0", false);
    EXPECT_DOUBLE_EQ(mes.V, 99.8765);
    EXPECT_EQ(mes.sd, 0);
}

// A number as it was read, to the last bit: the shortest text that reads back as the same
// double ("-0" for minus zero).
std::string exactText(double value)
{
    // 32 characters hold the shortest round-trip text of any double, so to_chars never runs out of
    // room here.
    char buffer[32];
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, end);
}

// Field `field` of the example measurement line replaced by `text`.
std::string withField(const std::string& line, std::size_t field, const std::string& text)
{
    // Steps past `field` commas; for field 2 of kMesTps, start lands at 18, just after the second
    // comma.
    std::size_t start = 0;
    for (std::size_t i = 0; i < field; ++i)
        start = line.find(',', start) + 1;
    const std::size_t end = line.find(',', start);
    // The last field has no comma after it, so nothing of the line follows the replacement.
    return line.substr(0, start) + text + (end == std::string::npos ? "" : line.substr(end));
}

// What reading a measurement line shows for one field: its value, or the refusal message.
std::string readField(const std::string& line, bool gps, std::size_t field)
{
    // A refused line reports its message in place of a value, so one string compares both
    // outcomes.
    CMes mes;
    const CImportResultaat result = mes.laad(line, gps);
    if (!result.gelukt)
        return result.msg;
    // Fields 6 to 8 name different members in the two layouts. The default case covers field 10,
    // mm, which exists only in the TPS layout.
    switch (field) {
    case 0: return std::to_string(mes.puntnr);
    case 1: return mes.tc.str();
    case 2: return mes.lc.str();
    case 3: return std::to_string(mes.rc);
    case 4: return exactText(mes.maat);
    case 5: return mes.verwijsnr.str();
    case 6: return exactText(gps ? mes.x : mes.hz);
    case 7: return exactText(gps ? mes.y : mes.V);
    case 8: return exactText(gps ? mes.z : mes.sd);
    case 9: return std::to_string(mes.ppm);
    default: return exactText(mes.mm);
    }
}

TEST_F(RecordsTest, MeasurementFieldsReadAlikeWhateverTheirSpacingSignOrLength)
{
    REQUIRE_CATALOGUE_TEXTS(251, 1875, 230, 466, 467, 469);
    struct Case {
        std::size_t field;
        std::string text;
        std::string shown; // the value read, or the message
    };
    // One character in two UTF-8 bytes, used where a count of characters and a count of bytes give
    // different answers.
    const std::string e_acute = "\xC3\xA9";
    std::string sixteenAcute; // 16 characters in 32 bytes
    for (int i = 0; i < 16; ++i)
        sixteenAcute += e_acute;
    const std::vector<Case> cases = {
        // Numbers with decimals: blanks of any kind around them, signs, a point alone.
        {6, "123.4567", "123.4567"},
        {6, " \t-0.0000\t ", "-0"},
        {6, "-0", "-0"},
        {6, ".", "0"},
        {6, "-.", "0"},
        {6, "-", "0"},
        {6, ".5", "0.5"},
        {6, "-.25", "-0.25"},
        {6, "5.", "5"},
        {6, "+1", "Invalid column: HZ"},
        {6, "+", "Invalid column: HZ"},
        {6, "1e3", "Invalid column: HZ"},
        {6, "1 2", "Invalid column: HZ"},
        {6, "--1", "Invalid column: HZ"},
        {6, "1.2.3", "Invalid column: HZ"},
        {6, "", "Invalid column: HZ"},
        {6, "   ", "Invalid column: HZ"},
        {6, "1" + e_acute, "Invalid column: HZ"},
        // More digits than a double holds exactly: rounded to the nearest double.
        {6, "9007199254740993", "9007199254740992"},
        {6, "0.1234567890123456789", "0.12345678901234568"},
        {6, "123456789012345678901", "123456789012345683968"},
        {8, "   45.678", "45.678"},
        {10, "  -1.5", "-1.5"},
        {10, "", "Invalid column: MM"},
        // Whole numbers.
        {9, "-12", "-12"},
        {9, "-0", "0"},
        {9, "-", "0"},
        {9, "1.5", "Invalid column: PPM"},
        {9, "+3", "Invalid column: PPM"},
        {9, "0000000012", "12"},
        {9, "2147483647", "2147483647"},
        {9, "-2147483648", "-2147483648"},
        {9, "2147483648", "Invalid column: PPM"},
        {3, "\t45 ", "45"},
        {3, "4 5", "Invalid column: Position "},
        {0, " 0 ", "0"},
        {0, "-0", "Invalid column: Point nr."},
        {0, "-", "Invalid column: Point nr."},
        {0, ".", "Invalid column: Point nr."},
        // Object codes: upper case, a "0" before an odd number of characters (counted with
        // the blanks), then trimmed.
        {1, "      .1", ".1"},
        {1, "  1", "0  1"},
        {1, " ab", "0 AB"},
        {1, "  a ", "A"},
        {1, e_acute, "0" + e_acute},
        {1, "   ", "0"},
        {1, "", ""},
        {1, " " + std::string(32, 'b'), "0 " + std::string(32, 'B')},
        // Layer codes: digits, letters and blanks, kept as read.
        {2, "1 2", "1 2"},
        {2, "  ", "  "},
        {2, "aB", "aB"},
        {2, "a-", "Invalid column: Layer"},
        {2, "", "Invalid column: Layer"},
        {2, e_acute, "Invalid column: Layer"},
        // Eight characters and more are checked a word at a time, the rest one by one.
        {2, "      aB", "      aB"},
        {2, "0123456789zZ", "0123456789zZ"},
        {2, "\t     09", "\t     09"},
        {2, "     a-b", "Invalid column: Layer"},
        {2, "@@@@@@@@", "Invalid column: Layer"},
        {2, "[[[[````", "Invalid column: Layer"},
        {2, "{{{{////", "Invalid column: Layer"},
        {2, "::::::::", "Invalid column: Layer"},
        {2, "       " + e_acute, "Invalid column: Layer"},
        {2, "12345678-", "Invalid column: Layer"},
        // References: at most 16 characters, blanks included; kept trimmed.
        {5, "1234567890123456", "1234567890123456"},
        {5, "   123456789012 ", "123456789012"},
        {5, "12345678901234567", "Invalid column: Reference"},
        {5, "  123456789012345", "Invalid column: Reference"},
        {5, sixteenAcute, sixteenAcute},
        // A comma inside a field makes one field too many.
        {10, "1,0", "Valid row contains 9 comma separated fields"},
        {5, "10,00", "Valid row contains 9 comma separated fields"},
    };
    // Every case replaces one field of the TPS example and reads the line in the TPS layout.
    for (const auto& c : cases)
        EXPECT_EQ(readField(withField(kMesTps, c.field, c.text), false, c.field), c.shown)
            << "field " << c.field << " [" << c.text << "]";

    // The last field of a GPS line, and a line that ends in a comma.
    EXPECT_EQ(readField(withField(kMesGps, 8, " -0 "), true, 8), "-0");
    // A trailing blank after the last gps field is accepted like a leading one.
    EXPECT_EQ(readField(withField(kMesGps, 8, "2.5 "), true, 8), "2.5");
    EXPECT_EQ(readField(withField(kMesGps, 8, ".5"), true, 8), "0.5");
    // A trailing comma adds an empty tenth field, so the field count fails.
    EXPECT_EQ(readField(kMesGps + ",", true, 8), "Valid row contains 9 comma separated fields");
    // A blank after the last TPS field reads "   0 " as 0.
    EXPECT_EQ(readField(kMesTps + " ", false, 10), "0");
}

// A refused line leaves the fields after the refused one, and a line of the wrong field
// count every field, as they were.
TEST_F(RecordsTest, RefusedMeasurementLineChangesNothingAfterTheRefusal)
{
    // A first good load gives known values to compare against after a refused one.
    CMes mes;
    ASSERT_TRUE(mes.laad(kMesTps, false).gelukt);
    // Refused at the sd field: puntnr, tc and V take the new line's values, sd keeps 45.678, and
    // ppm keeps its old 0 instead of 5.
    EXPECT_FALSE(mes.laad("    2002,      02,      07,      46,   2.000,            2000,  1.0000,  2.0000,   oops,   5,   6", false).gelukt);
    EXPECT_EQ(mes.puntnr, 2002);
    EXPECT_EQ(mes.tc, "02");
    EXPECT_DOUBLE_EQ(mes.V, 2.0);
    EXPECT_DOUBLE_EQ(mes.sd, 45.678);
    EXPECT_EQ(mes.ppm, 0);

    CMes untouched;
    ASSERT_TRUE(untouched.laad(kMesTps, false).gelukt);
    // Ten fields: the count is checked before any field is read, so the record still writes
    // kMesTps.
    EXPECT_FALSE(untouched.laad("    2002,      02,      07,      46,   2.000,            2000,  1.0000,  2.0000,  3.000,   5", false).gelukt);
    EXPECT_EQ(untouched.Save(false), kMesTps);
}

// The value of `field` as a calculation line holds it, or "refused" for a refused line.
std::string readCalField(const std::string& line, bool gps, std::size_t field)
{
    // Mirrors readField for calculation lines, where only a bool tells a refusal.
    CCal cal;
    if (!cal.laad(line, gps))
        return "refused";
    // The info field is always last: index 11 in the gps layout and 13 in the TPS layout.
    const std::size_t info = gps ? 11 : 13;
    if (field == info)
        return cal.info.str();
    switch (field) {
    case 0: return std::to_string(cal.puntnr);
    case 1: return cal.tc.str();
    case 2: return cal.lc.str();
    case 3: return std::to_string(cal.rc);
    case 4: return exactText(cal.maat);
    case 5: return cal.verwijsnr.str();
    case 6: return exactText(cal.stam);
    case 7: return exactText(cal.kroon);
    case 8: return exactText(gps ? cal.x : cal.hz);
    // set_V also sets face, so the V case reports both.
    case 9: return exactText(gps ? cal.y : cal.V) + (gps ? "" : " face " + std::to_string(cal.face));
    case 10: return exactText(gps ? cal.z : cal.sd);
    case 11: return std::to_string(cal.ppm);
    default: return exactText(cal.mm);
    }
}

TEST_F(RecordsTest, CalculationFieldsReadAlikeWhateverTheirSpacingSignOrLength)
{
    struct Case {
        std::size_t field;
        std::string text;
        std::string shown; // the value read, or "refused"
    };
    const std::string e_acute = "\xC3\xA9";
    std::string sixteenAcute; // 16 characters in 32 bytes
    for (int i = 0; i < 16; ++i)
        sixteenAcute += e_acute;
    const std::vector<Case> cases = {
        {0, " 0 ", "0"},
        {0, "-0", "refused"},
        {0, ".", "refused"},
        {0, "12345678901", "refused"},
        // Object codes: at most two characters, trimmed, kept as written.
        {1, " ab ", "ab"},
        {1, "abc", "refused"},
        {1, e_acute + "x", e_acute + "x"},
        {1, "   ", ""},
        // One layer code, kept as read.
        {2, "aB", "aB"},
        {2, "a-", "refused"},
        {2, "123", "refused"},
        {2, e_acute, "refused"},
        {3, "-12", "-12"},
        {3, "+3", "refused"},
        {3, "0000000012", "12"},
        {4, ".5", "0.5"},
        {4, " \t-0.000 ", "-0"},
        {4, "1e3", "refused"},
        {4, "1.2.3", "refused"},
        // References: at most 16 characters, blanks included; kept trimmed.
        {5, "   123456789012 ", "123456789012"},
        {5, "12345678901234567", "refused"},
        {5, sixteenAcute, sixteenAcute},
        // Tree diameters are whole numbers.
        {6, " 12 ", "12"},
        {6, "1.5", "refused"},
        {7, "-", "0"},
        {8, "9007199254740993", "9007199254740992"},
        {8, "0.1234567890123456789", "0.12345678901234568"},
        {9, "250.0000", "250 face 2"},
        {9, "199.9999", "199.9999 face 1"},
        {9, "", "refused"},
        {10, "5.", "5"},
        {11, "2147483647", "2147483647"},
        {11, "2147483648", "refused"},
        {12, " -1.5 ", "-1.5"},
        {12, "+1.5", "refused"},
        // The info is the rest of the line, commas included, trimmed.
        {13, " tree, old ", "tree, old"},
        {13, "", ""},
    };
    // Every case replaces one field of the TPS example and reads it in the TPS layout.
    for (const auto& c : cases)
        EXPECT_EQ(readCalField(withField(kCalTps, c.field, c.text), false, c.field), c.shown)
            << "field " << c.field << " [" << c.text << "]";

    // The ";*" marker is dropped so the gps cases read an enabled line.
    const std::string gpsLine = kCalGpsDisabled.substr(2);
    EXPECT_EQ(readCalField(withField(gpsLine, 10, " -0 "), true, 10), "-0");
    EXPECT_EQ(readCalField(withField(gpsLine, 8, "155000.12345"), true, 8), "155000.12345");
    // The gps info, like the TPS one, takes the rest of the line with its commas.
    EXPECT_EQ(readCalField(withField(gpsLine, 11, "a,b"), true, 11), "a,b");
    // Without the info field the gps line has eleven fields and is refused.
    EXPECT_EQ(readCalField(gpsLine.substr(0, gpsLine.rfind(',')), true, 10), "refused"); // no info field
    // "1,5" in the mm field splits in two: mm reads 1, and the info becomes "5," followed by the
    // old eight blanks, which trimming turns into "5,".
    EXPECT_EQ(readCalField(withField(kCalTps, 12, "1,5"), false, 13), "5,");
}

TEST_F(RecordsTest, CalculationInfoKeepsItsCommasAndIsCutToEightOnWriting)
{
    CCal cal;
    // The eight blanks of the info field are replaced by a longer text with commas.
    ASSERT_TRUE(cal.laad(kCalTps.substr(0, kCalTps.size() - 8) + "tree, old,big", false));
    EXPECT_EQ(cal.info, "tree, old,big");
    // Writing cuts info to its first eight characters, "tree, ol"; the record itself keeps the
    // whole text.
    EXPECT_EQ(cal.Save(false).substr(kCalTps.size() - 8), "tree, ol");

    // A TPS line needs fourteen fields and a gps line twelve.
    EXPECT_FALSE(CCal().laad(kCalTps.substr(0, kCalTps.rfind(',')), false)); // 13 fields
    EXPECT_TRUE(CCal().laad(kCalGpsDisabled.substr(2), true));

    // Every setter runs: a bad field fails the line but the others are read.
    CCal bad;
    // rc "4x" fails the line, yet the later V still sets face 2 and info is still read.
    EXPECT_FALSE(bad.laad("    1001,01,05,4x,  1.500,            1000,   0,    0,123.4567,250.0000,   45.678,  0,   0,info", false));
    EXPECT_EQ(bad.face, 2);
    EXPECT_EQ(bad.info, "info");
}

TEST_F(RecordsTest, CoordinateAndControlLinesAtTheirFieldCounts)
{
    CCoo coo;
    // The point number is limited to eight characters counted with its blanks: "     1001" is nine
    // and refused like "123456789".
    EXPECT_FALSE(coo.laad("123456789, 155000.1234, 463000.5678,      2.3456,")) << "nine characters";
    EXPECT_FALSE(coo.laad("     1001, 155000.1234, 463000.5678,      2.3456,")) << "nine with padding";
    // Four fields suffice; the info is optional and empty when absent.
    ASSERT_TRUE(coo.laad("    1001, 1.0, 2.0, 3.0"));
    EXPECT_EQ(coo.info, "");
    // The ";*" marker disables the record. Eight digits fit the point number, and the info takes
    // the rest of the line with its commas, trimmed.
    ASSERT_TRUE(coo.laad(";*12345678,1,2,3, a,b "));
    EXPECT_FALSE(coo.enabled);
    EXPECT_EQ(coo.puntnr, 12345678);
    EXPECT_EQ(coo.info, "a,b");
    // Fewer than four fields are refused.
    EXPECT_FALSE(coo.laad("1,2,3"));

    CChp chp;
    // Fields after the fourth are ignored rather than refused.
    ASSERT_TRUE(chp.laad("    1001, 155000.1234, 463000.5678,      2.3456, extra, more"));
    EXPECT_DOUBLE_EQ(chp.z, 2.3456);
    EXPECT_FALSE(chp.laad("1001,1,2"));

    // CCpt refuses a line with one field too many, and CPro one with one field too few.
    EXPECT_FALSE(CCpt().laad(kCpt + ", 0"));
    EXPECT_FALSE(CPro().laad(kPro.substr(0, kPro.rfind(','))));
}

// ---------------------------------------------------------------------------------------
// Attributes

TEST_F(RecordsTest, AttributeLines)
{
    struct Case {
        std::string line;
        bool ok;
        std::vector<std::string> values;
    };
    // Values are quoted and separated by commas, with a doubled quote standing for one quote. An
    // unquoted value, an open quote, two values without a comma, or a non-numeric point number is
    // refused.
    const std::vector<Case> cases = {
        {"17", true, {}},
        {"17,\"a\",\"b c\"", true, {"a", "b c"}},
        {" 17 ,\"a\"", true, {"a"}},
        {"17,  \"a\"  ,  \"\"  ", true, {"a", ""}},
        {"17,\"say \"\"hi\"\"\"", true, {"say \"hi\""}},
        {"17,\"\"\"\"\"\"", true, {"\"\""}},
        {"17,\"\"\"edge\"", true, {"\"edge"}},
        {"17,a", false, {}},
        {"17,\"open", false, {}},
        {"17,\"a\" \"b\"", false, {}},
        {"x7,\"a\"", false, {}},
    };
    for (const auto& c : cases) {
        CAttr attr;
        const bool ok = attr.laad(c.line);
        EXPECT_EQ(ok, c.ok) << c.line;
        if (!c.ok)
            continue;
        // Every accepted case starts with point number 17.
        EXPECT_EQ(attr.puntnr, 17);
        ASSERT_EQ(attr.getSize(), static_cast<int>(c.values.size())) << c.line;
        // getVal counts from 1.
        for (int i = 1; i <= attr.getSize(); ++i)
            EXPECT_EQ(attr.getVal(i), c.values[static_cast<std::size_t>(i - 1)]) << c.line;
        // Written and read again, the values come back unchanged.
        CAttr again;
        // Save must quote and double quotes so that laad returns the same values.
        ASSERT_TRUE(again.laad(attr.Save())) << attr.Save();
        ASSERT_EQ(again.getSize(), attr.getSize());
        for (int i = 1; i <= attr.getSize(); ++i)
            EXPECT_EQ(again.getVal(i), attr.getVal(i));
    }
}

TEST_F(RecordsTest, AttributeValuesGrowAndExport)
{
    CAttr attr;
    attr.puntnr = 5;
    // With no values, export_ gives empty text and Save gives only the point number.
    EXPECT_EQ(attr.export_(1), "");
    EXPECT_EQ(attr.Save(), "5");
    // Setting index 3 grows the list to three values, filling the earlier ones with empty text.
    attr.setVal(3, "x\"y");
    EXPECT_EQ(attr.getSize(), 3);
    EXPECT_EQ(attr.getVal(2), "");
    // Index 0 and indexes past the end give empty text instead of failing.
    EXPECT_EQ(attr.getVal(0), "");
    EXPECT_EQ(attr.getVal(4), "");
    // export_(n) writes the values from index n on, each as a comma plus a quoted value with
    // quotes doubled. Starting past the end gives nothing.
    EXPECT_EQ(attr.export_(1), ",\"\",\"\",\"x\"\"y\"");
    EXPECT_EQ(attr.export_(3), ",\"x\"\"y\"");
    EXPECT_EQ(attr.export_(4), "");
    // Save is the point number followed by the text of export_(1).
    EXPECT_EQ(attr.Save(), "5,\"\",\"\",\"x\"\"y\"");
}

// ---------------------------------------------------------------------------------------
// Numbers that do not fit their fields

TEST_F(RecordsTest, OverflowingNumbersAreNamedAndNeverWrittenAsAnotherNumber)
{
    // Eight digits and 9999999.9999 fit their fields, so no field is named.
    CCoo coo;
    coo.puntnr = 12345678;
    coo.x = 9999999.9999;
    EXPECT_EQ(coo.overflowingField(), "");
    coo.puntnr = 123456789;
    EXPECT_EQ(coo.overflowingField(), "puntnr");
    // An overflowing number is written whole, widening the line instead of being cut to another
    // number.
    EXPECT_NE(coo.Save().find("123456789"), std::string::npos);
    coo.puntnr = 1;
    // 10000000.0000 is one character more than the y field holds.
    coo.y = 10000000.0;
    EXPECT_EQ(coo.overflowingField(), "y");

    CCal cal;
    // In the gps layout, 999999.9999 fits the x field and 1000000.0000 does not.
    cal.x = 999999.9999;
    EXPECT_EQ(cal.overflowingField(true), "");
    cal.x = 1000000.0;
    EXPECT_EQ(cal.overflowingField(true), "x");
    EXPECT_NE(cal.Save(true).find("1000000.0000"), std::string::npos);
    EXPECT_EQ(cal.overflowingField(false), "") << "x is not written in the total-station layout";
    // 100 takes three characters in the two-wide rc field of a calculation line.
    cal.rc = 100;
    EXPECT_EQ(cal.overflowingField(false), "rc");

    CMes mes;
    // 99999.9995 rounds to 100000.000, ten characters in a nine-wide field. 99999.999 stays nine
    // characters and fits.
    mes.sd = 99999.9995;
    EXPECT_EQ(mes.overflowingField(false), "sd");
    mes.sd = 99999.999;
    EXPECT_EQ(mes.overflowingField(false), "");
    mes.rc = 100;
    EXPECT_EQ(mes.overflowingField(false), "") << "the measurement rc field is 8 wide";

    CChp chp;
    // With four decimals, -100000.0000 is twelve characters and fills the field; -1000000.0000 is
    // thirteen.
    chp.z = -100000.0;
    EXPECT_EQ(chp.overflowingField(4), "");
    chp.z = -1000000.0;
    EXPECT_EQ(chp.overflowingField(4), "z");
}

// A writer of many records formats their code fields once: the line and the field it names
// are those of the record's own appendLine, in both layouts, an overflow first in line
// order whichever part holds it.
TEST_F(RecordsTest, MeasurementLinesWithCodeFieldsWrittenOnce)
{
    // Built through the setters, so the code fields hold the forms those setters store.
    CMes plain;
    plain.puntnr = 1001;
    ASSERT_TRUE(plain.set_tc("5") && plain.set_lc("1") && plain.set_rc("5") && plain.set_maat("1.25") &&
                plain.set_verwijsnr("12.1"));
    // Five decimals and a half-way sd exercise rounding in the written line.
    plain.hz = 123.45678;
    plain.sd = 12.3455;
    CMes overflowingCode = plain;
    // 123456.000 is wider than the maat field, which codeFields reports as its overflow.
    overflowingCode.maat = 123456.0;
    CMes overflowingBoth = overflowingCode;
    // puntnr comes before maat in the line, so its overflow must be the one reported.
    overflowingBoth.puntnr = 123456789;
    CMes overflowingLater = plain;
    // This overflow lies after the code fields, so it must still be found when codeFields is
    // passed in.
    overflowingLater.sd = 1e7;
    CMes letters = plain;
    ASSERT_TRUE(letters.set_tc("\xc3\xa9" "cole") && letters.set_verwijsnr("r\xc3\xa9" "f\xc3\xa9rence"));
    // Both layouts, because the code fields are shared and the rest of the line differs.
    for (const bool gps : {false, true}) {
        for (const CMes& record : {plain, overflowingCode, overflowingBoth, overflowingLater, letters}) {
            std::string expected = "x";
            // appendLine adds the line to the string it gets and returns the name of the first
            // overflowing field, or empty text.
            const std::string_view expectedOverflow = record.appendLine(expected, gps);
            std::string line = "x";
            // The overload given precomputed code fields must add the same characters and name the
            // same field.
            EXPECT_EQ(record.appendLine(line, gps, record.codeFields()), expectedOverflow);
            EXPECT_EQ(line, expected);
        }
    }
    EXPECT_EQ(overflowingCode.codeFields().overflow, "maat");
    EXPECT_EQ(overflowingBoth.overflowingField(false), "puntnr");
}

// Calculation lines as the converter writes them by the hundred thousand: the fields at the
// edges of the quick way of writing them, to the character.
TEST_F(RecordsTest, CalculationLinesAtTheEdgesOfTheirFields)
{
    struct Case {
        const char* what;
        std::function<void(CCal&)> set;
        bool gps;
        std::string line;
        std::string overflow;
    };
    // Each case covers a rounding or width edge: a negative that rounds to zero is written without
    // a sign, and a rounding that grows the text past its field is written whole and named.
    const std::vector<Case> cases = {
        {"negatives rounding to zero carry no sign",
         [](CCal& c) { c.maat = -0.0004; c.stam = -0.4; c.kroon = -0.49; c.hz = -0.00004; c.V = -0.0; c.sd = -0.0004; c.mm = -0.4; },
         false, "       0,  ,00,00,  0.000,                ,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,        ", ""},
        {"negatives just rounding away from zero",
         [](CCal& c) { c.maat = -0.0005; c.stam = -0.5; c.hz = -0.00005; c.sd = -0.0006; c.mm = -0.5; },
         false, "       0,  ,00,00, -0.001,                ,  -1,    0, -0.0001,  0.0000,   -0.001,  0,  -1,        ", ""},
        {"every field exactly full",
         [](CCal& c) {
             c.puntnr = 99999999;
             c.tc = "AB";
             c.lc = "CD";
             c.rc = 99;
             c.maat = 999.999;
             c.verwijsnr = "ABCDEFGHIJKLMNOP";
             c.stam = -99;
             c.kroon = -999;
             c.hz = -99.9999;
             // Just under 399.99995, so V rounds down to 399.9999 and fills its field; at
             // 399.99995 it would round up to 400.0000.
             c.V = 399.99995 - 1e-9;
             c.sd = -9999.999;
             c.ppm = -99;
             c.mm = -999;
             c.info = "12345678";
         },
         false, "99999999,AB,CD,99,999.999,ABCDEFGHIJKLMNOP, -99, -999,-99.9999,399.9999,-9999.999,-99,-999,12345678", ""},
        {"rounding that fills a field",
         [](CCal& c) { c.x = 999999.99994; c.y = -9999.99995; c.z = 9.99995; },
         true, "       0,  ,00,00,  0.000,                ,   0,    0,999999.9999,-10000.0000,    10.0000,        ", ""},
        {"a rounding that no longer fits is written whole",
         [](CCal& c) { c.x = 999999.99995; },
         true, "       0,  ,00,00,  0.000,                ,   0,    0,1000000.0000,     0.0000,     0.0000,        ", "x"},
        {"a negative number one character too long",
         [](CCal& c) { c.puntnr = 5; c.ppm = -100; c.hz = -100.00001; },
         false, "       5,  ,00,00,  0.000,                ,   0,    0,-100.0000,  0.0000,    0.000,-100,   0,        ", "hz"},
        {"texts of UTF-8 characters count characters",
         [](CCal& c) { c.tc = "\xC3\xA9"; c.lc = "\xC3\xA9"; c.verwijsnr = "r\xC3\xA9" "f"; c.info = "Br\xC3\xBC" "cke"; },
         false, "       0, \xC3\xA9,0\xC3\xA9,00,  0.000,             r\xC3\xA9" "f,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,  Br\xC3\xBC" "cke", ""},
        {"texts longer than their fields keep their first characters",
         [](CCal& c) { c.tc = "ABC"; c.lc = " 7 8"; c.verwijsnr = "ABCDEFGHIJKLMNOPQ"; c.info = "Stra\xC3\x9F" "e 12"; },
         false, "       0,AB,70,00,  0.000,ABCDEFGHIJKLMNOP,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,Stra\xC3\x9F" "e 1", ""},
        {"codes with blanks around them",
         [](CCal& c) { c.tc = " 1"; c.lc = "7 "; c.rc = -5; c.info = " a "; },
         false, "       0, 1,07,-5,  0.000,                ,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,      a ", ""},
        {"a disabled GPS record",
         [](CCal& c) { c.enabled = false; c.puntnr = 7; c.x = -0.00005; c.y = 123456.78905; c.z = -12.3; c.info = "gps"; },
         true, ";*       7,  ,00,00,  0.000,                ,   0,    0,    -0.0001,123456.7891,   -12.3000,     gps", ""},
    };
    // Each record is appended after an "x", so the test also proves appendLine adds to the string
    // rather than replacing it.
    for (const Case& c : cases) {
        CCal cal;
        c.set(cal);
        std::string line = "x";
        EXPECT_EQ(cal.appendLine(line, c.gps), c.overflow) << c.what;
        EXPECT_EQ(line, "x" + c.line) << c.what;
    }
}

// Text fields of every length up to their width and beyond, ASCII and not: right-aligned in
// their field, or cut to its width in characters.
TEST_F(RecordsTest, TextFieldsOfEveryLength)
{
    // width is the field width in characters, at is the byte where the field starts, and line
    // writes a record holding the text.
    struct Field {
        const char* what;
        std::size_t width;
        std::size_t at; // where the field starts in the line
        std::function<std::string(const std::string&)> line;
    };
    const std::vector<Field> fields = {
        {"measurement object code", 8, 9, [](const std::string& t) { CMes r; r.tc = t; return r.Save(false); }},
        {"measurement reference", 16, 45, [](const std::string& t) { CMes r; r.verwijsnr = t; return r.Save(false); }},
        {"calculation reference", 16, 26, [](const std::string& t) { CCal r; r.verwijsnr = t; return r.Save(false); }},
        {"calculation info", 8, 91, [](const std::string& t) { CCal r; r.info = t; return r.Save(false); }},
        {"coordinate info", 20, 48, [](const std::string& t) { CCoo r; r.info = t; return r.Save(); }},
        {"control point reference", 16, 18, [](const std::string& t) { CCpt r; r.verwijsnr = t; return r.Save(); }},
    };
    const std::string letters = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const Field& f : fields) {
        // Lengths from empty to two past the width cover short, exactly full and over-long texts.
        for (std::size_t size = 0; size <= f.width + 2; ++size) {
            // The second first character takes two bytes, so a width counted in bytes would shift
            // the field.
            for (const std::string first : {"A", "\xC3\x84"}) {
                const std::string text = size == 0 ? std::string() : first + letters.substr(1, size - 1);
                // Short texts are right-aligned with blanks, and long ones keep their first width
                // characters. With width 8, a 10-letter text gives "ABCDEFGH".
                const std::string field = size <= f.width ? std::string(f.width - size, ' ') + text
                                                          : first + letters.substr(1, f.width - 1);
                const std::string line = f.line(text);
                EXPECT_EQ(line.substr(f.at, field.size()), field) << f.what << ", " << size << " characters from " << first;
                // The field must end at a comma or at the end of the line, so a cut or padded text
                // never moves the fields after it.
                EXPECT_TRUE(f.at + field.size() == line.size() || line[f.at + field.size()] == ',') << f.what << ": " << line;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Conversions and small classes

TEST_F(RecordsTest, ConversionsBetweenRecordTypes)
{
    CCoo coo;
    coo.puntnr = 40000;
    coo.x = 1;
    coo.y = 2;
    coo.z = 3;
    coo.enabled = false;
    CCal cal;
    cal.verwijsnr = "old";
    // copyCoo takes puntnr and enabled. With an empty info the reference becomes "0"; otherwise
    // the reference is the info, as the next copy shows.
    cal.copyCoo(coo);
    EXPECT_EQ(cal.puntnr, 40000);
    EXPECT_FALSE(cal.enabled);
    EXPECT_EQ(cal.verwijsnr, "0");
    coo.info = "K12";
    cal.copyCoo(coo);
    EXPECT_EQ(cal.verwijsnr, "K12");

    CChp chp;
    chp.copyCoo(coo);
    EXPECT_EQ(chp.puntnr, 40000);
    EXPECT_EQ(chp.z, 3);
    CCoo back;
    back.info = "x";
    // copyChp empties info and takes the coordinates.
    back.copyChp(chp);
    EXPECT_EQ(back.info, "");
    EXPECT_EQ(back.y, 2);

    CCpt cpt;
    cpt.puntnr = 7;
    cpt.tc = "50";
    cpt.rc = 82;
    cpt.lc = "3";
    cpt.verwijsnr = "12";
    cpt.x = 4;
    CPro pro;
    // copyCpt takes profielnr from the numeric reference, together with lc and tc.
    pro.copyCpt(cpt);
    EXPECT_EQ(pro.profielnr, 12);
    EXPECT_EQ(pro.lc, "3");
    EXPECT_EQ(pro.tc, "50");
    // A non-numeric layer and reference leave the old lc and profielnr.
    cpt.lc = "A";
    cpt.verwijsnr = "K1";
    pro.copyCpt(cpt);
    EXPECT_EQ(pro.lc, "3") << "a non-numeric layer code leaves the old value";
    EXPECT_EQ(pro.profielnr, 12);
    CPro other = pro;
    EXPECT_TRUE(pro.zelfdeXYZ(other));
    // A difference of 1e-9 in z is already enough for zelfdeXYZ to answer false.
    other.z = 1e-9;
    EXPECT_FALSE(pro.zelfdeXYZ(other));
}

TEST_F(RecordsTest, CooCalAndHashMap)
{
    CCooCal point;
    CCal cal;
    cal.puntnr = 3;
    cal.x = 10;
    cal.enabled = false;
    // setCal stores its own copy of the calculation record; isCal then answers true.
    point.setCal(cal);
    EXPECT_TRUE(point.isCal());
    EXPECT_EQ(point.puntnr(), 3);
    EXPECT_FALSE(point.enabled());
    // setx changes only the stored copy, which the next check confirms.
    point.setx(11);
    EXPECT_EQ(point.x(), 11);
    EXPECT_EQ(cal.x, 10) << "a private copy";
    CCoo coo;
    coo.puntnr = 4;
    // setCoo replaces the held record, and enabled comes from the default CCoo.
    point.setCoo(coo);
    EXPECT_FALSE(point.isCal());
    EXPECT_EQ(point.puntnr(), 4);
    EXPECT_TRUE(point.enabled());

    CHashMap map;
    map.set_(100000, 1);
    map.set_(7, 2);
    // Setting an existing key replaces its value, so the count stays at two.
    map.set_(100000, 3);
    EXPECT_EQ(map.count(), 2);
    EXPECT_EQ(map.get_(100000), 3);
    EXPECT_TRUE(map.exists(7));
    EXPECT_FALSE(map.exists(8));
}

} // namespace
} // namespace meridan
