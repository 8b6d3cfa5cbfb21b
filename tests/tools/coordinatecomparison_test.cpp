/*
 * Tests the comparison of a coordinate document with a reference. compareCoordinates pairs points
 * by number and computes dx, dy and dz. comparisonReport and comparisonTable turn the result into
 * CRLF text for reading or for a spreadsheet. compareOptionsProblem checks the dialog's options
 * and gives a message number, 0 when usable. readReferenceRecords reads a reference file and posts
 * a host message when it fails. The language is set to English before each report, since the
 * report texts come from the catalogue.
 */
#include "tools/coordinatecomparison.h"

#include "core/catalogue.h"
#include "core/version.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "tests/tools/comparisontest_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace meridan::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testing::crlfLines;

CompareOptions allAxes()
{
    // Turns on the height comparison on top of whatever else the default options choose.
    CompareOptions options;
    options.z = true;
    return options;
}

TEST(CoordinateComparison, TheReportListsEachComparedPointAndMarksOnlyThoseBeyondTheMargin)
{
    setLanguage(kEnglish);
    const CompareOptions options = allAxes();
    const Comparison comparison = compareCoordinates(comparedDocument(), comparisonReference(), options);
    const std::vector<std::string> lines =
        crlfLines(comparisonReport(comparison, options, {"/job/a.coo", "/job/ref.coo", {}}));
    ASSERT_EQ(lines.size(), 29u);
    EXPECT_THAT(std::vector(lines.begin(), lines.begin() + 3),
                ElementsAre("Comparing the point coordinates in the following files:", "Coordinates file /job/a.coo",
                            "Reference file /job/ref.coo"));
    EXPECT_THAT(lines[3], StartsWith("Date: "));
    EXPECT_THAT(std::vector(lines.begin() + 4, lines.end()),
                ElementsAre(std::string("Meridan ") + programVersion(), "",
                            "(dx = x Coordinates file - x Reference file etc.)",
                            "pointnumber          dx         dy         dz",
                            "          1      0.0000      0.0000      0.0000",
                            "          2      0.0030      0.0000      0.0000",
                            "          3      0.0030      0.0001      0.0000 !",
                            "          4      0.0010      0.0000            ",
                            "          6     -0.0100      0.0000     -0.0020 !",
                            "          7      0.0031      0.0000             !",
                            "2 points have no height in one of the files: no dz.", "",
                            "file /job/a.coo contains 7 points.", "file /job/ref.coo contains 8 points.",
                            "6 points are compared.",
                            "3 points have differences greater then the margin (0.003 m.)", "",
                            "Points only in the document: 5", "Points only in the reference: 9", "",
                            "Mean             0.0000      0.0000     -0.0005",
                            "Std. dev.        0.0051      0.0000      0.0010",
                            "Largest         -0.0100      0.0001     -0.0020",
                            "At point              6           3           6", ""));
    EXPECT_EQ(comparison.beyondMargin, 3u);
}

TEST(CoordinateComparison, LongListsOfMissingPointsWrapAndTheTableIsForASpreadsheet)
{
    setLanguage(kEnglish);
    CompareOptions options = allAxes();
    // The reference adds points 101 to 112, with 101 given twice, and the list must name 101 only
    // once.
    std::vector<CCoo> document{cooRecord(1, 10, 20, 5), cooRecord(2, 10, 20, kUnknownHeight)};
    std::vector<CCoo> reference{cooRecord(1, 10.0042, 20, 5.001), cooRecord(2, 10, 19.999, 5)};
    for (int n = 101; n <= 112; ++n)
        reference.push_back(cooRecord(n, 0, 0, 0));
    reference.push_back(cooRecord(101, 1, 1, 1)); // named once
    const Comparison comparison = compareCoordinates(document, reference, options);
    const auto lines = crlfLines(comparisonReport(comparison, options, {"a.coo", "b.coo", {}}));
    // The list breaks after ten numbers, and the next line is indented under the first number.
    EXPECT_THAT(std::vector(lines.begin() + 17, lines.begin() + 19),
                ElementsAre("Points only in the reference: 101, 102, 103, 104, 105, 106, 107, 108, 109, 110,",
                            "                              111, 112"));
    // dx = 10 - 10.0042 = -0.0042, with dz = -0.0010 for point 1. Point 2 has no height in the
    // document, so its dz field is empty. beyond_margin is 1 or 0.
    EXPECT_EQ(crlfLines(comparisonTable(comparison, options)),
              (std::vector<std::string>{"point,dx,dy,dz,beyond_margin", "1,-0.0042,0.0000,-0.0010,1", "2,0.0000,0.0010,,0"}));
    // Leaving y out drops the dy column from the table as well.
    options.y = false;
    EXPECT_EQ(crlfLines(comparisonTable(comparison, options))[0], "point,dx,dz,beyond_margin");
    // A table path replaces the extension with .csv, unless the input already ends in .csv, in
    // which case _table is added to the stem.
    EXPECT_EQ(comparisonTablePath("/job/a.div"), std::filesystem::path("/job/a.csv"));
    EXPECT_EQ(comparisonTablePath("/job/a.csv"), std::filesystem::path("/job/a_table.csv"));
}

TEST(CoordinateComparison, OnlyTheChosenAxesCountTowardsTheMargin)
{
    setLanguage(kEnglish);
    CompareOptions options;
    options.y = false;
    options.margin = "0.003";
    // Point 1 is off by exactly the margin in x, while its 0.5 m in y and 2 m in height are not
    // chosen, so it stays unmarked. Point 2's 0.0031 in x is beyond the margin.
    const std::vector<CCoo> document{cooRecord(1, 99.997, 0.5, 1), cooRecord(2, 100.0031, 0, 1)};
    const std::vector<CCoo> reference{cooRecord(1, 100, 0, 3), cooRecord(2, 100, 0, 1)};
    const Comparison comparison = compareCoordinates(document, reference, options);
    ASSERT_EQ(comparison.points.size(), 2u);
    EXPECT_FALSE(comparison.points[0].beyondMargin); // |dx| is the margin; dy and dz not chosen
    EXPECT_TRUE(comparison.points[1].beyondMargin);
    const auto lines = crlfLines(comparisonReport(comparison, options, {"a.coo", "b.coo", {}}));
    EXPECT_EQ(lines[7], "pointnumber          dx");
    EXPECT_EQ(lines[8], "          1     -0.0030");
    EXPECT_EQ(lines[9], "          2      0.0031 !");
}

TEST(CoordinateComparison, TheDialogRefusesWhatItCannotUse)
{
    struct Case {
        bool x, y, z;
        const char* margin;
        bool dxf;
        const char* scale;
        const char* vector;
        int problem;
    };
    // Choosing no axis fails. So does a margin that is zero, negative or not a number. Scale and
    // vector scale are only checked when a drawing is exported, and then they must be whole
    // numbers within the limits these cases show.
    for (const Case& c : {Case{true, true, false, "0.003", false, "200", "1", 0},
                          Case{false, false, false, "0.003", false, "200", "1", 1460},
                          Case{false, false, true, ".01", false, "200", "1", 0},
                          Case{true, false, false, "0", false, "200", "1", 1461},
                          Case{true, false, false, "-0.1", false, "200", "1", 1461},
                          Case{true, false, false, "a", false, "200", "1", 1461},
                          Case{true, false, false, "0.003", false, "x", "y", 0},
                          Case{true, false, false, "0.003", true, "10000", "1000", 0},
                          Case{true, false, false, "0.003", true, "0", "1", 283},
                          Case{true, false, false, "0.003", true, "10001", "1", 283},
                          Case{true, false, false, "0.003", true, "200.5", "1", 283},
                          Case{true, false, false, "0.003", true, "200", "1000.5", 283},
                          Case{true, false, false, "0.003", true, "200", "-1", 283}}) {
        SCOPED_TRACE(std::string(c.margin) + " " + c.scale + " " + c.vector);
        // The fields follow the aggregate order of CompareOptions: axes, margin, export flag,
        // drawing scale and vector scale.
        CompareOptions options{c.x, c.y, c.z, c.margin, c.dxf, c.scale, c.vector, 2};
        EXPECT_EQ(compareOptionsProblem(options), c.problem);
    }
    CompareOptions leadingDot;
    leadingDot.margin = ".01";
    EXPECT_EQ(compareOptionsProblem(leadingDot), 0);
    // The check also writes back a leading-dot margin with a 0 in front.
    EXPECT_EQ(leadingDot.margin, "0.01");
}

TEST(CoordinateComparison, AReportWithADrawingNamesItsScales)
{
    setLanguage(kEnglish);
    CompareOptions options = allAxes();
    options.exportDxf = true;
    options.scale = "250";
    options.vectorScale = "50";
    const Comparison comparison = compareCoordinates(comparedDocument(), comparisonReference(), options);
    const auto lines = crlfLines(comparisonReport(comparison, options, {"a.coo", "ref.coo", "a_div.dxf"}));
    // With a drawing, the report closes by naming the exported file, the drawing scale, the block
    // and LT scales and the vector scale.
    EXPECT_THAT(std::vector(lines.end() - 8, lines.end()),
                ElementsAre("At point              6           3           6", "",
                            "Differences exported to a_div.dxf", "The drawing scale is 1 : 250",
                            "Block scale is 0.500", "The LT scale is 0.250", "The vector scale is 50 x.", ""));
}

TEST(CoordinateComparison, AReferenceOfControlStationsOrOfNothing)
{
    setLanguage(kEnglish);
    testing::ScriptedHostScope scope;
    testing::TempDir dir;
    // One station record holds a number, x, y and height in fixed-width columns; it is read as a
    // CCoo with an empty info text.
    testing::writeBytes(dir / "ref.cfp", "      12, 155000.1000, 463000.2000,      1.5000\r\n");
    const auto stations = readReferenceRecords(dir / "ref.cfp");
    ASSERT_TRUE(stations);
    ASSERT_EQ(stations->size(), 1u);
    EXPECT_EQ((*stations)[0].puntnr, 12);
    EXPECT_DOUBLE_EQ((*stations)[0].y, 463000.2);
    EXPECT_EQ((*stations)[0].info, "");

    // An empty file is refused, and the failure is reported through a host message.
    testing::writeBytes(dir / "empty.coo", "");
    EXPECT_FALSE(readReferenceRecords(dir / "empty.coo"));
    ASSERT_FALSE(scope.host.messages.empty());
    EXPECT_EQ(scope.host.messages.back().text, "Error at coordinates comparing.");
}

} // namespace
} // namespace meridan::tools
