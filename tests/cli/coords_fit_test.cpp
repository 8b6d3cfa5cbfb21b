// meridan-cli coords fit, run as a user runs it: the report files and what is printed, the
// rows it leaves out, its refusals and the centre it adds.

#include "tests/support/fixtures.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

using ::testing::HasSubstr;

// Single quotes keep a temporary path with spaces together as one argument to runCli.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Five points on the circle of radius 10 about (155000, 463000), one of them without height,
// and a switched-off row far off the circle.
const char* const kCircle = "       1,  155010.0000,  463000.0000,     10.0000,\r\n"
                            "       2,  155000.0000,  463010.0000,     11.0000,\r\n"
                            ";*     3,  155500.0000,  463500.0000,     12.0000,   off\r\n"
                            "       4,  154990.0000,  463000.0000,   9999.9999,\r\n"
                            "       5,  155000.0000,  462990.0000,     13.0000,\r\n"
                            "       6,  155006.0000,  463008.0000,     14.0000,\r\n"
                            "; eof\r\n";

TEST(CoordsFit, TheCircleIsWrittenBesideTheInputAndTheSwitchedOffRowLeftOut)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kCircle);
    // Without -o only the report is written, named after the input as t.log. Point 4 still counts
    // in plan although it has no height.
    const auto result = runCli("coords fit circle " + quoted(dir / "t.coo"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "t.log").string() + "\n");
    const std::vector<std::string> lines = fileLines(dir / "t.log");
    ASSERT_GE(lines.size(), 16u);
    EXPECT_EQ(lines[3], "Regression circle is calculated from points in file " + (dir / "t.coo").string());
    // Each of the five active points lies exactly 10 m from the centre, so every residue and the
    // sum of squares are zero. The switched-off point 3 is absent from the list.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 4, lines.begin() + 13),
              (std::vector<std::string>{"Center (x, y) is: 155000.0000, 463000.0000", "Radius is: 10.0000 m",
                                        "The sum of least squares of the deviations is: 0.000 mm2",
                                        "Pointnumbers with residue (mm)  (+ inside - outside):",
                                        "       1             0.0", "       2             0.0",
                                        "       4             0.0", "       5             0.0",
                                        "       6             0.0"}));
    EXPECT_EQ(readBytes(dir / "t.coo"), kCircle);
}

TEST(CoordsFit, TheLineInPlanLeavesTheTextExportAlone)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kCircle);
    writeBytes(dir / "t.txt", "an export saved before\r\n");
    // --points 1,4 leaves only two usable points, which is refused as too few.
    const auto result = runCli("coords fit line " + quoted(dir / "t.coo") + " --points 1,4");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Not enough points selected.\n"));
    // The range 1-4 yields 1, 2 and 4, since switched-off 3 drops out. The centroid is ((155010 +
    // 155000 + 154990) / 3, (463000 + 463010 + 463000) / 3) = (155000, 463003.3333).
    const auto line = runCli("coords fit line " + quoted(dir / "t.coo") + " --points 1-4");
    ASSERT_EQ(line.exitCode, 0) << line.err;
    EXPECT_EQ(line.out, (dir / "t.log").string() + "\n");
    EXPECT_EQ(readBytes(dir / "t.txt"), "an export saved before\r\n");
    const std::vector<std::string> lines = fileLines(dir / "t.log");
    ASSERT_GE(lines.size(), 5u);
    // Points 1, 2 and 4: the line through the centroid (155000, 463003.3333) along the x
    // axis, point 1 to its right. The title line ends in a bare line feed, as it always did.
    EXPECT_THAT(lines[0], ::testing::EndsWith("\nThe straight line goes through point:  155000.0000 ,  463003.3333"));
    // 100 grad is the direction along the x axis, and point 1's offset from the line is 463000 −
    // 463003.3333 = −3.3333.
    EXPECT_EQ(lines[1], "The argument of the straight line is: 100.00000 grad");
    EXPECT_EQ(lines[2], "        1 ,   -3.3333");
}

TEST(CoordsFit, TheSpatialFitsRefuseTheRowWithoutHeight)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kCircle);
    // Every spatial fit stops at point 4's missing height before printing anything or writing a
    // log.
    for (const char* figure : {"line3d", "plane", "circle3d", "sphere"}) {
        SCOPED_TRACE(figure);
        const auto result = runCli(std::string("coords fit ") + figure + " " + quoted(dir / "t.coo"));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, said("No height known at point 4.\n"));
        EXPECT_EQ(result.out, "");
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "t.log"));
}

TEST(CoordsFit, ThePlaneIsPrintedAndItsFigureGivenAsJson)
{
    TempDir dir;
    // Heights follow z ≈ 0.5·x to within 1 mm, so the fit gives z = 0.4998·x + 0.0010.
    writeBytes(dir / "p.coo", "       1,      0.0000,      0.0000,      0.0010,\r\n"
                              "       2,     10.0000,      0.0000,      4.9990,\r\n"
                              "       3,      0.0000,     10.0000,      0.0010,\r\n"
                              "       4,     10.0000,     10.0000,      4.9990,\r\n; eof\r\n");
    // A plane fit prints its report to stdout with CR LF line ends instead of writing p.log.
    const auto shown = runCli("coords fit plane " + quoted(dir / "p.coo"));
    ASSERT_EQ(shown.exitCode, 0) << shown.err;
    EXPECT_THAT(shown.out, HasSubstr("\r\n 4 points used for the calculation\r\n"));
    EXPECT_THAT(shown.out, HasSubstr("The plane definition is:    -0.4998 * x +     0.0000 * y +     1.0000 * z +    -0.0010 = 0 \r\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "p.log"));
    const auto json = runCli("coords fit plane " + quoted(dir / "p.coo") + " --json");
    ASSERT_EQ(json.exitCode, 0) << json.err;
    // The JSON point is the centroid of the four points: (5, 5, (0.001 + 4.999 + 0.001 + 4.999) /
    // 4 = 2.5).
    EXPECT_THAT(json.out, HasSubstr("{\"figure\": \"plane\", \"points\": 4, \"point\": {\"x\": 5, \"y\": 5, \"z\": 2.5}, "));
    EXPECT_EQ(json.out.back(), '\n');
    // The whole JSON object is a single line, and its only line feed is the final one.
    EXPECT_EQ(json.out.find('\n'), json.out.size() - 1);
}

TEST(CoordsFit, TheCentreIsAddedAsANewPoint)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kCircle);
    // "0100" is taken as number 100. The centre is written to u.coo, and the input keeps its
    // bytes.
    const auto added = runCli("coords fit circle " + quoted(dir / "t.coo") + " --add-centre 0100 -o " + quoted(dir / "u.coo"));
    ASSERT_EQ(added.exitCode, 0) << added.err;
    EXPECT_EQ(added.out, (dir / "t.log").string() + "\n" + (dir / "u.coo").string() + "\n");
    const std::vector<std::string> lines = fileLines(dir / "u.coo");
    // The six input rows come first, then the centre, with no height and the text "center", then
    // the eof line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[6], "     100, 155000.0000, 463000.0000,   9999.9999,              center");

    struct Case {
        const char* number;
        const char* message;
    };
    // 5 is taken, a negative number is invalid, and 123456789 is refused as invalid.
    for (const Case c : {Case{"5", "Existing point number.\n"}, Case{"-5", "Invalid input value(s).\n"},
                         Case{"123456789", "Invalid input value(s).\n"}}) {
        SCOPED_TRACE(c.number);
        const auto refused = runCli("coords fit enclosing-circle " + quoted(dir / "t.coo") + " --add-centre " + c.number);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, said(c.message));
    }
    EXPECT_EQ(readBytes(dir / "t.coo"), kCircle);
}

TEST(CoordsFit, UsageErrors)
{
    TempDir dir;
    writeBytes(dir / "t.coo", kCircle);
    // An unknown figure, --add-centre on a plane, -o without --add-centre and a missing file are
    // all usage errors, with exit code 2.
    EXPECT_EQ(runCli("coords fit ellipse " + quoted(dir / "t.coo")).exitCode, 2);
    EXPECT_EQ(runCli("coords fit plane " + quoted(dir / "t.coo") + " --add-centre 7").exitCode, 2);
    EXPECT_EQ(runCli("coords fit circle " + quoted(dir / "t.coo") + " -o " + quoted(dir / "u.coo")).exitCode, 2);
    EXPECT_EQ(runCli("coords fit circle").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
