// meridan-cli coords within, neighbours, round and line-scale: what they print and write.

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// 1 and 2 on the edges of the rectangle 100,200 - 110,210, 3 on a corner, 4 and 5 inside
// (5 switched off); 7 lies exactly 0.1 m from 4, 8 0.05 m and without height.
const char* const kJob = "       1,    100.0000,    205.0000,      1.2500,\r\n"
                         "       2,    105.0000,    210.0000,      1.2500,\r\n"
                         "       3,    110.0000,    210.0000,      2.0050,\r\n"
                         "       4,    100.0001,    209.9999,     -0.1250,\r\n"
                         ";*     5,    105.0000,    205.0000,      1.0000,            off\r\n"
                         "       7,    100.1001,    209.9999,      2.7500,\r\n"
                         "       8,    100.0501,    209.9999,   9999.9999,\r\n"
                         "       9,1234567.1235,    209.9999,      0.0005,\r\n"
                         "; eof\r\n";

// Each test gets a fresh job file, since round rewrites it in place.
class CoordsSelection : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(dir_ / "job.coo", kJob); }
    TempDir dir_;
};

TEST_F(CoordsSelection, WithinPrintsOrWritesThePointsStrictlyInside)
{
    // Only points strictly inside count: 1 and 2 on edges and 3 on a corner are left out, 4 at
    // 100.0001 is just in, and the switched-off point 5 is listed too.
    const auto printed = runCli("coords within " + quoted(dir_ / "job.coo") + " --corners 100,200,110,210");
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out, "4\n5\n7\n8\n");

    const auto written =
        runCli("coords within " + quoted(dir_ / "job.coo") + " --corners 100,200,110,210 -o " + quoted(dir_ / "in.coo"));
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, (dir_ / "in.coo").string() + "\n");
    const auto lines = fileLines(dir_ / "in.coo");
    // Four points and "; eof": the written file has no header, and point 5 keeps its ";*".
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[1], ";*       5,    105.0000,    205.0000,      1.0000,                 off");

    // With no point in the rectangle the result is exit code 1 and nothing on stdout.
    const auto none = runCli("coords within " + quoted(dir_ / "job.coo") + " --corners 0,0,1,1");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, said(" not foundpoints\n"));
    EXPECT_EQ(none.out, "");

    // Three corner values instead of four are an option error, and the job file is left unchanged.
    const auto wrong = runCli("coords within " + quoted(dir_ / "job.coo") + " --corners 0,0,1");
    EXPECT_EQ(wrong.exitCode, 2);
    EXPECT_NE(wrong.err.find("Invalid input value(s)."), std::string::npos) << wrong.err;
    EXPECT_EQ(readBytes(dir_ / "job.coo"), kJob);
}

TEST_F(CoordsSelection, NeighboursOfOnePointAreBelowTheRadius)
{
    // Only distances below the radius count: 8 at 0.05 is in, 7 at exactly 0.1 is out, and 4
    // itself, at distance 0, is listed.
    const auto below = runCli("coords neighbours " + quoted(dir_ / "job.coo") + " --point 4 --radius 0.1");
    ASSERT_EQ(below.exitCode, 0) << below.err;
    EXPECT_EQ(below.out, "4\n8\n");

    // Radius 0 excludes even the point itself, so nothing is found and the exit code is 1.
    const auto none = runCli("coords neighbours " + quoted(dir_ / "job.coo") + " --point 4 --radius 0");
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_EQ(none.err, said(" not foundpoints\n"));
    const auto missing = runCli("coords neighbours " + quoted(dir_ / "job.coo") + " --point 44 --radius 1");
    EXPECT_EQ(missing.exitCode, 1);
    EXPECT_EQ(missing.err, said("Point nr. 44 not found.\n"));
    // A radius that is not a number is an option error, exit code 2.
    const auto radius = runCli("coords neighbours " + quoted(dir_ / "job.coo") + " --point 4 --radius x");
    EXPECT_EQ(radius.exitCode, 2);
    EXPECT_NE(radius.err.find("Invalid input for radius."), std::string::npos) << radius.err;
}

TEST_F(CoordsSelection, NeighbourPairsGoIntoTheirFile)
{
    // With --max and no --point, every pair is searched. Pairs 4-8 and 7-8, at exactly 0.05, are
    // listed, so --min is inclusive, while 4-7, at exactly 0.1, is not, so --max is exclusive. The
    // header repeats the values as typed (".1"), and lines end in CRLF.
    const auto result = runCli("coords neighbours " + quoted(dir_ / "job.coo") + " --max .1 --min 0.05 -o " +
                               quoted(dir_ / "pairs.txt"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir_ / "pairs.txt").string() + "\n");
    EXPECT_EQ(readBytes(dir_ / "pairs.txt"),
              "You have searched for neighbouring points in the file " + (dir_ / "job.coo").string() +
                  "\r\nThe distance is between 0.05 meter and .1 meter.\r\n\r\n"
                  "4 is neighbouring 8 (0.0500 m)\r\n"
                  "7 is neighbouring 8 (0.0500 m)\r\n"
                  "\r\nThe number of pairs is 2\r\n");

    const auto inverted = runCli("coords neighbours " + quoted(dir_ / "job.coo") + " --max 0.1 --min 0.2 -o " +
                                 quoted(dir_ / "none.txt"));
    // --min above --max is refused before the pairs file is created.
    EXPECT_EQ(inverted.exitCode, 2);
    EXPECT_NE(inverted.err.find("Invalid input value(s)."), std::string::npos) << inverted.err;
    EXPECT_FALSE(std::filesystem::exists(dir_ / "none.txt"));
    const auto overInput =
        runCli("coords neighbours " + quoted(dir_ / "job.coo") + " --max 0.1 -o " + quoted(dir_ / "job.coo"));
    // The pairs file may not replace the input: the result is exit code 1, with the job bytes
    // unchanged.
    EXPECT_EQ(overInput.exitCode, 1);
    EXPECT_EQ(readBytes(dir_ / "job.coo"), kJob);
}

TEST_F(CoordsSelection, RoundWritesTheDocumentInPlaceHalvesToEven)
{
    // x and z go to whole millimetres with halves to even: 100.0001 becomes 100.0000, 1234567.1235
    // becomes .1240, and z 0.0005 becomes 0.0000. y keeps 209.9999. Without -o the job is
    // rewritten and its path printed.
    const auto result = runCli("coords round " + quoted(dir_ / "job.coo") + " --axes x,z --unit mm");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir_ / "job.coo").string() + "\n");
    EXPECT_EQ(fileLines(dir_ / "job.coo"),
              (std::vector<std::string>{
                  "       1,    100.0000,    205.0000,      1.2500,                    ",
                  "       2,    105.0000,    210.0000,      1.2500,                    ",
                  "       3,    110.0000,    210.0000,      2.0050,                    ",
                  "       4,    100.0000,    209.9999,     -0.1250,                    ",
                  ";*       5,    105.0000,    205.0000,      1.0000,                 off",
                  "       7,    100.1000,    209.9999,      2.7500,                    ",
                  "       8,    100.0500,    209.9999,   9999.9999,                    ",
                  "       9,1234567.1240,    209.9999,      0.0000,                    ",
                  "; eof"}));

    // --half reads the file just rounded and rounds z to 0.5 with halves to even. 1.25 lies
    // between 1.0 and 1.5 and goes to 1.0; 2.75 goes to 3.0.
    const auto half = runCli("coords round " + quoted(dir_ / "job.coo") + " --axes z --half -o " + quoted(dir_ / "h.coo"));
    ASSERT_EQ(half.exitCode, 0) << half.err;
    EXPECT_EQ(fileLines(dir_ / "h.coo")[0], "       1,    100.0000,    205.0000,      1.0000,                    ");
    EXPECT_EQ(fileLines(dir_ / "h.coo")[5], "       7,    100.1000,    209.9999,      3.0000,                    ");

    // A repeated axis, an unknown axis, an unknown unit and no --axes at all are each an option
    // error.
    for (const char* wrong : {" --axes x,x", " --axes w", " --axes x --unit km", ""}) {
        const auto refused = runCli("coords round " + quoted(dir_ / "job.coo") + wrong);
        EXPECT_EQ(refused.exitCode, 2) << wrong;
    }
}

TEST(CoordsLineScale, DutchGridAndTransverseMercator)
{
    // Positional arguments give the two grid coordinates. A decimal comma is read, so 155,5 gives
    // the same -92. A first value above 1000, text, or a negative second value is refused with
    // exit code 1. --easting switches to the transverse Mercator form, with --false-easting and
    // --central-scale as further options.
    const struct {
        const char* arguments;
        int exitCode;
        const char* out;
        const char* err;
    } cases[] = {
        {"155 463", 0, "-92\n", ""},
        {"155,5 463 --json", 0, "{\"lineEnlargement\": -92}\n", ""},
        {"0 0", 0, "1371\n", ""},
        {"1000.1 463", 1, "", "Invalid input\n"},
        {"abc 463", 1, "", "Invalid input\n"},
        {"155 -1", 1, "", "Invalid input\n"},
        {"--easting 500", 0, "-400\n", ""},
        {"--easting 900 --false-easting 500 --central-scale 0.9996", 0, "1566\n", ""},
    };
    for (const auto& c : cases) {
        const auto result = runCli(std::string("coords line-scale ") + c.arguments);
        EXPECT_EQ(result.exitCode, c.exitCode) << c.arguments << ": " << result.err;
        EXPECT_EQ(result.out, c.out) << c.arguments;
        EXPECT_EQ(result.err, said(c.err)) << c.arguments;
    }
    // One coordinate alone is an option error, exit code 2.
    EXPECT_EQ(runCli("coords line-scale 155").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
