/*
 * Checks convertMeasurements against hand-written expectations by running measurement lines
 * through the same path the program uses. Each line is parsed into a CMes, the whole list is
 * converted, and every resulting record is saved back to text. The table-driven test compares
 * those saved lines and the report lines with each case, after convert has checked and stripped
 * the report's fixed closing lines. The fixture resets the language and the decimillimetre setting
 * before each test, since the expected texts depend on both. Two further tests check that record
 * flags follow the current language and that empty input yields only the closing report.
 */
#include "reduction/conversion.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/records.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace meridan::testing {
namespace {

// Every input line below is a measurement line as the measurement file holds it (the
// reader trims each field, so the widths do not matter here); every expected line is the
// calculation line exactly as it is written to the file.
struct ConversionCase {
    // Passed to SCOPED_TRACE so a failing comparison names its case.
    const char* name;
    std::vector<std::string> measurements;
    std::vector<std::string> calculation;
    std::vector<std::string> report; // the report lines before "Conversion successful."
    // When set, lines are parsed and records saved in GPS mode, so the observation columns hold
    // coordinates such as kGps.
    bool gps = false;
    // Second conversion option; the letter case in the table relies on it to accept 1A as a line
    // code.
    bool alphanumeric = false;
};

// The observations of the total-station inputs, as written in a calculation line.
const std::string kObs = "100.0000,100.0000,   10.000,  0,   0,";
// Written for points that carry no observation of their own, such as station setups and
// construction records.
const std::string kNone = "  0.0000,  0.0000,    0.000,  0,   0,";
// The input coordinates 155000.123 and 463000.456 and the height 2.345 come back with four
// decimals, in wider columns than kObs.
const std::string kGps = "155000.1230,463000.4560,     2.3450,";

// Output of one conversion: the saved calculation lines and the report split into lines, without
// its two closing lines.
struct Converted {
    std::vector<std::string> lines;
    std::vector<std::string> report;
};

// Uses EXPECT rather than ASSERT when a line does not parse or a record is disabled, so one case
// still shows all its differences; alphanumeric defaults to false, which most cases need.
Converted convert(const std::vector<std::string>& input, bool gps, bool alphanumeric = false)
{
    std::vector<CMes> measurements;
    for (const auto& line : input) {
        CMes m;
        // The gps flag selects the line layout: the GPS lines carry nine fields, the total-station
        // lines eleven.
        const auto parsed = m.laad(line, gps);
        EXPECT_TRUE(parsed.gelukt) << line << ": " << parsed.msg;
        // The measurement is kept even if parsing failed, so the conversion still runs on it.
        measurements.push_back(m);
    }
    // The braced initialiser passes gps and alphanumeric as the two conversion options, in that
    // order.
    const ConversionResult result = convertMeasurements(measurements, {gps, alphanumeric});
    Converted converted;
    for (const auto& record : result.records) {
        // Every record in these cases must be enabled; a disabled one would still be saved and
        // compared.
        EXPECT_TRUE(record.enabled);
        // Save takes the same gps flag as parsing, so the coordinates come back in the layout they
        // were read in.
        converted.lines.push_back(record.Save(gps));
    }
    // crlfLines turns the report text into its lines, which is why the blank line before the
    // closing one shows up as an empty string.
    converted.report = crlfLines(result.report);
    // Every report ends with an empty line and the closing line ("Conversion successful.").
    EXPECT_GE(converted.report.size(), 2u);
    // Guards the resize below, which would wrap around on a report shorter than two lines once the
    // EXPECT_GE has already failed.
    if (converted.report.size() >= 2) {
        EXPECT_EQ(converted.report[converted.report.size() - 2], "");
        // msgText(1540) is compared rather than literal text, so the check holds in whatever
        // language is set.
        EXPECT_EQ(converted.report.back(), msgText(1540));
        // Drops the two closing lines so each case lists only its own report lines; a case with no
        // findings expects an empty list.
        converted.report.resize(converted.report.size() - 2);
    }
    return converted;
}

class ConversionTest : public ::testing::Test {
protected:
    // Runs before each test, so a test that switches language leaves no trace in the next one.
    void SetUp() override
    {
        setLanguage(kEnglish);
        // The expected lines in the table are written for this setting.
        setDecimillimetre(false);
    }
};

// Built once as a function-level static and shared by reference; each entry holds its name, input
// lines, expected calculation lines, expected report lines and, where set, the gps and
// alphanumeric options.
const std::vector<ConversionCase>& cases()
{
    // For most total-station points the table expects one record per code and then a closing
    // record with code 00. In the odd-length case the layer 5 reads as 05 and 507 as 0507, so
    // point 1041 with codes 5560 yields records 55/05 and 60/07 before its 00 record. Tree sizes
    // split the reference at its point: 30.150 gives 30 and 150, and 30.20 gives 30 and 20. Only
    // the latter, whose second number is below the first, gets a report line.
    static const std::vector<ConversionCase> table{
        {"a single code gives its record and the closing 00 record",
         {"1001,15,05,0,0.5,0,100,100,10,0,0"},
         {"    1001,15,00,00,  0.500,               0,   0,    0," + kObs + "        ",
          "    1001,00,00,00,  0.500,               0,   0,    0," + kObs + "        "},
         {}},
        {"an odd-length layer field stands for one with a 0 in front, as the measurement file writes it",
         {"1040,55,5,0,0,0,100,100,10,0,0", "1041,5560,507,0,0,0,100,100,10,0,0"},
         {"    1040,55,05,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1040,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1041,55,05,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1041,60,07,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1041,00,00,00,  0.000,               0,   0,    0," + kObs + "        "},
         {}},
        {"a 90 moves before the code it numbers and alone takes the reference",
         {"1002,1590,0105,0,0,17,100,100,10,0,0"},
         {"    1002,90,05,00,  0.000,              17,   0,    0," + kObs + "        ",
          "    1002,15,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1002,00,00,00,  0.000,               0,   0,    0," + kObs + "        "},
         {}},
        {"face II is compared with face I and left out",
         {"1000,00,00,35,1.55,1000,0,0,0,0,0", "2000,00,00,45,0,2000,350,98,120,0,0",
          "2000,00,00,47,0,2000,150.001,302.002,120,0,0", "2001,00,00,47,0,2999,10,300,120,0,0"},
         {"    1000,00,00,35,  1.550,            1000,   0,    0," + kNone + "        ",
          "    2000,00,00,45,  0.000,            2000,   0,    0,350.0000, 98.0000,  120.000,  0,   0,        "},
         {"Reading difference or collimation error at station setup 1000 to direction 2000:      0.0010 gon",
          "Reading difference or index error at station setup 1000 to direction 2000:      0.0020 gon",
          "Invalid direction number at code 47 at station setup 1000"}},
        {"the second direction of a setup is compared as well; a new setup forgets both",
         {"1000,00,00,35,0,1000,0,0,0,0,0", "2000,00,00,45,0,2000,10,100,50,0,0", "2001,00,00,45,0,2001,20,100,50,0,0",
          "2001,00,00,47,0,2001,219.9995,300.0010,50,0,0", "1100,00,00,39,0,1100,0,0,0,0,0",
          "2000,00,00,47,0,2000,210,300,50,0,0"},
         {"    1000,00,00,35,  0.000,            1000,   0,    0," + kNone + "        ",
          "    2000,00,00,45,  0.000,            2000,   0,    0, 10.0000,100.0000,   50.000,  0,   0,        ",
          "    2001,00,00,45,  0.000,            2001,   0,    0, 20.0000,100.0000,   50.000,  0,   0,        ",
          "    1100,00,00,39,  0.000,            1100,   0,    0," + kNone + "        "},
         {"Reading difference or collimation error at station setup 1000 to direction 2001:     -0.0005 gon",
          "Reading difference or index error at station setup 1000 to direction 2001:      0.0010 gon",
          "Invalid direction number at code 47 at station setup 1100"}},
        {"tree sizes come from the reference number; a crown below the trunk is reported",
         {"1003,60,07,0,0,30.150,100,100,10,0,0", "1004,60,07,0,0,30.20,100,100,10,0,0"},
         {"    1003,60,07,00,  0.000,               0,  30,  150," + kObs + "        ",
          "    1003,00,00,00,  0.000,               0,  30,  150," + kObs + "        ",
          "    1004,60,07,00,  0.000,               0,  30,   20," + kObs + "        ",
          "    1004,00,00,00,  0.000,               0,  30,   20," + kObs + "        "},
         {"Corona smaller than trunk at point 1004"}},
        {"a fruit tree takes its sizes from the reference number like a tree",
         {"1003,61,07,0,0,25.300,100,100,10,0,0"},
         {"    1003,61,07,00,  0.000,               0,  25,  300," + kObs + "        ",
          "    1003,00,00,00,  0.000,               0,  25,  300," + kObs + "        "},
         {}},
        {"a point coded 86 in a series keeps its one height record",
         {"1030,00,00,81,2.5,0,100,100,10,0,3", "1031,86,00,85,2.5,0,100,100,10,0,3"},
         {"    1030,00,00,81,  2.500,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,        ",
          "    1030,88,00,55,  2.500,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,        ",
          "    1031,86,00,85,  2.500,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,        ",
          "    1031,00,00,85,  2.500,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,        "},
         {}},
        {"a reference 0 refers to the last point whose code was not 75; an invalid one too",
         {"1005,55,03,0,0,0,100,100,10,0,0", "1006,55,03,75,0,0,100,100,10,0,0", "1007,00,00,75,0,0012,100,100,10,0,0",
          "1008,00,00,75,0,12a,100,100,10,0,0"},
         {"    1005,55,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1005,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1006,55,03,75,  0.000,            1005,   0,    0," + kObs + "        ",
          "    1006,00,00,75,  0.000,            1005,   0,    0," + kObs + "        ",
          "    1007,00,00,75,  0.000,              12,   0,    0," + kObs + "        ",
          "    1008,00,00,75,  0.000,            1005,   0,    0," + kObs + "        "},
         {"Invalid reference on point number 1008"}},
        {"a construction on two equal previous points has no direction",
         {"1010,55,03,0,0,0,100,100,10,0,0", "1010,55,03,0,0,0,100,100,10,0,0", "1011,00,00,74,0,0,0,0,0,0,0"},
         {"    1010,55,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1010,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1010,55,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1010,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1011,77,77,75,  0.000,            1010,   0,    0," + kNone + "     dum",
          "    1011,77,77,75,  0.000,            1010,   0,    0," + kNone + "     dum",
          "    1011,00,00,74,  0.000,               0,   0,    0," + kNone + "   base?"},
         {"Construction at point nr. 1011 has no direction"}},
        {"constructions: the code goes to the first record, a distance and a repeated extension are flagged",
         {"1012,55,03,0,0,0,100,100,10,0,0", "1013,55,03,0,0,0,100,100,10,0,0", "1014,5590,0304,72,1.2,5,0,0,0,0,0",
          "1015,5590,0304,72,1.2,5,0,0,3,0,0"},
         {"    1012,55,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1012,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1013,55,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1013,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1014,77,77,75,  1.200,            1012,   0,    0," + kNone + "     dum",
          "    1014,77,77,75,  1.200,            1013,   0,    0," + kNone + "     dum",
          "    1014,90,04,72,  1.200,               5,   0,    0," + kNone + "        ",
          "    1014,55,03,75,  1.200,               0,   0,    0," + kNone + "        ",
          "    1014,00,00,75,  1.200,               0,   0,    0," + kNone + "        ",
          "    1015,77,77,75,  1.200,            1013,   0,    0," + kNone + "     dum",
          "    1015,77,77,75,  1.200,            1014,   0,    0," + kNone + "     dum",
          "    1015,90,04,72,  1.200,               5,   0,    0,  0.0000,  0.0000,    3.000,  0,   0,recoding",
          "    1015,55,03,75,  1.200,               0,   0,    0,  0.0000,  0.0000,    3.000,  0,   0,recoding",
          "    1015,00,00,75,  1.200,               0,   0,    0,  0.0000,  0.0000,    3.000,  0,   0,recoding"},
         {"Double extension at point number 1015"}},
        {"a construction with a closing record gets the 86 record",
         {"1016,55,03,0,0,0,100,100,10,0,0", "1017,55,03,0,0,0,100,100,10,0,0", "1018,55,06,79,0,0,0,0,0,0,0"},
         {"    1016,55,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1016,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1017,55,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1017,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1018,77,77,75,  0.000,            1016,   0,    0," + kNone + "     dum",
          "    1018,77,77,75,  0.000,            1017,   0,    0," + kNone + "     dum",
          "    1018,55,06,79,  0.000,               0,   0,    0," + kNone + "        ",
          "    1018,00,00,75,  0.000,               0,   0,    0," + kNone + "        ",
          "    1018,86,00,75,  0.000,               0,   0,    0," + kNone + "        "},
         {}},
        {"a dimension series: measure and constant checked, a missing distance flagged",
         {"1030,00,00,81,2.5,0,100,100,10,0,3", "1031,00,00,85,2.4,0,100,100,10,0,3", "1032,00,00,84,2.4,0,100,100,10,0,5",
          "1033,00,00,88,2.5,0,100,100,0,0,3"},
         {"    1030,00,00,81,  2.500,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,        ",
          "    1030,88,00,55,  2.500,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,        ",
          "    1031,00,00,85,  2.400,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,   meas?",
          "    1031,86,00,85,  2.400,               0,   0,    0,100.0000,100.0000,   10.000,  0,   3,   meas?",
          "    1032,00,00,84,  2.400,               0,   0,    0,100.0000,100.0000,   10.000,  0,   5,meas?MM?",
          "    1032,84,00,55,  2.400,               0,   0,    0,100.0000,100.0000,   10.000,  0,   5,meas?MM?",
          "    1033,00,00,88,  2.500,               0,   0,    0,100.0000,100.0000,    0.000,  0,   3,   no SD",
          "    1033,88,00,55,  2.500,               0,   0,    0,100.0000,100.0000,    0.000,  0,   3,   no SD"},
         {"Missing distance at point nr. 1033"}},
        {"a distance check shorter than its measure is flagged",
         {"1034,00,00,51,10,0,100,100,10,0,0"},
         {"    1034,00,00,51, 10.000,               0,   0,    0," + kObs + "distance"},
         {}},
        {"a line start stores its layer for the line codes after it",
         {"1020,.5,07,0,0,0,100,100,10,0,0", "1021,15,03,0,0,0,100,100,10,0,0", "1022,10,03,0,0,0,100,100,10,0,0",
          "1023,1A,03,0,0,0,100,100,10,0,0"},
         {"    1020,.5,07,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1020,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1021,15,07,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1021,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1022,10,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1022,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1023,1A,03,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1023,00,00,00,  0.000,               0,   0,    0," + kObs + "        "},
         {"Line code without layer memory at point number 1022", "Line code without layer memory at point number 1023"}},
        {"letters in line codes use the memory entries 10 to 35 when allowed",
         {"1024,.A,08,0,0,0,100,100,10,0,0", "1025,1A,03,0,0,0,100,100,10,0,0"},
         {"    1024,.A,08,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1024,00,00,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1025,1A,08,00,  0.000,               0,   0,    0," + kObs + "        ",
          "    1025,00,00,00,  0.000,               0,   0,    0," + kObs + "        "},
         {},
         false,
         true},
        {"in GPS mode the total-station codes are copied as they are",
         {"2001,00,00,35,0,0,155000.123,463000.456,2.345", "2002,00,00,45,0,0,155000.123,463000.456,2.345",
          "2003,00,00,47,0,0,155000.123,463000.456,2.345", "2004,00,00,51,1,0,155000.123,463000.456,2.345",
          "2005,00,00,81,1,0,155000.123,463000.456,2.345", "2006,00,00,84,2,0,155000.123,463000.456,2.345",
          "2007,00,00,89,2,0,155000.123,463000.456,2.345"},
         {"    2001,00,00,35,  0.000,               0,   0,    0," + kGps + "        ",
          "    2002,00,00,45,  0.000,               0,   0,    0," + kGps + "        ",
          "    2003,00,00,47,  0.000,               0,   0,    0," + kGps + "        ",
          "    2004,00,00,51,  1.000,               0,   0,    0," + kGps + "        ",
          "    2005,00,00,81,  1.000,               0,   0,    0," + kGps + "        ",
          "    2006,00,00,84,  2.000,               0,   0,    0," + kGps + "        ",
          "    2007,00,00,89,  2.000,               0,   0,    0," + kGps + "        "},
         {},
         true},
    };
    // The GPS case expects one record per point and no 00 record. It keeps the measures 1 and 2
    // and adds no flag or report, even for codes such as 51, 81 and 84, which produce extra
    // records or flags in the other cases.
    return table;
}

// In the face II cases the reported differences follow from the readings. In the first case,
// 150.001 against 350 minus 200 leaves 0.0010 gon, and 98 plus 302.002 exceeds 400 by 0.0020. In
// the second case, 219.9995 against 20 plus 200 gives -0.0005, and 100 plus 300.0010 gives 0.0010.
// Face II lines produce no record. A code 47 whose direction has no earlier code 45 in the current
// setup, like 2000 after setup 1100, is reported instead.
TEST_F(ConversionTest, MeasurementsGiveTheirCalculationLines)
{
    for (const auto& c : cases()) {
        SCOPED_TRACE(c.name);
        // For reference 0 the table expects the last point whose code is not 75, so 1006 and 1008
        // both take 1005 although 1007 comes between them; 0012 is read as 12, and 12a is
        // reported.
        const Converted converted = convert(c.measurements, c.gps, c.alphanumeric);
        // Each construction point first gets two 77 records flagged dum whose references are the
        // two points before it, so 1015 refers to 1013 and 1014. With two equal points 1010, the
        // code 74 record is flagged base? and reported. For 1014 with codes 5590, the 90 record
        // comes first and carries code 72 and reference 5. The distance 3 of 1015 fills its
        // distance column and flags it recoding. A closing code 79 adds an 86 record.
        EXPECT_EQ(converted.lines, c.calculation);
        // In the dimension series, the start point 1030 with measure 2.5 and constant 3 sets the
        // values that later points are checked against. A measure of 2.4 gives the flag meas?, a
        // constant of 5 adds MM?, and a zero distance gives no SD plus a report line. The line
        // start .5 stores layer 07, so 1021 coded 15 takes 07. Code 10, and 1A without the
        // alphanumeric option, keep 03 and are reported.
        EXPECT_EQ(converted.report, c.report);
    }
}

TEST_F(ConversionTest, FlagsAreWrittenInTheCurrentLanguage)
{
    // The flag text is chosen at conversion time, so the language must be switched before convert
    // runs.
    setLanguage(kDutch);
    const Converted converted = convert({"1034,00,00,51,10,0,100,100,10,0,0"}, false);
    // Restored before the assertions, since an ASSERT failure returns from the test at once.
    setLanguage(kEnglish);
    ASSERT_EQ(converted.lines.size(), 1u);
    // Same input as the distance case, whose English flag distance becomes afstand? here, filling
    // the same eight-character flag column.
    EXPECT_EQ(converted.lines[0], "    1034,00,00,51, 10.000,               0,   0,    0," + kObs + "afstand?");
}

TEST_F(ConversionTest, NothingToConvertGivesNoRecords)
{
    // Default options with no measurements; the report still holds the empty line and the closing
    // line, each ended by CRLF.
    const ConversionResult result = convertMeasurements({}, {});
    EXPECT_TRUE(result.records.empty());
    EXPECT_EQ(result.report, "\r\nConversion successful.\r\n");
}

} // namespace
} // namespace meridan::testing
