// The point tools of meridan-cli coords: intersect, chain-offset, project, stakeout-table,
// offset3d and polar, run as a user runs them.

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Lines 1-2 and 3-4 meet at (155005, 463005, 15); line 1-3 at height 10 and line 6-7 at
// height 14 pass each other above (155005, 463000); 11, 12, 13 span the plane z = 12; point 8
// has no height; 9 lies on the line 1-3.
const char* const kJob = "       1,  155000.0000,  463000.0000,      10.0000\r\n"
                         "       2,  155010.0000,  463010.0000,      20.0000\r\n"
                         "       3,  155010.0000,  463000.0000,      10.0000\r\n"
                         "       4,  155000.0000,  463010.0000,      20.0000\r\n"
                         "       6,  155005.0000,  462995.0000,      14.0000\r\n"
                         "       7,  155005.0000,  463005.0000,      14.0000\r\n"
                         "       8,  155020.0000,  463020.0000,    9999.9999\r\n"
                         "      11,  155000.0000,  463000.0000,      12.0000\r\n"
                         "      12,  155020.0000,  463000.0000,      12.0000\r\n"
                         "      13,  155000.0000,  463020.0000,      12.0000\r\n"
                         "       9,  155030.0000,  463000.0000,      10.0000\r\n";

// A line of a written coordinate file: its number and coordinates, then the empty info field.
std::string cooLine(const char* numberAndCoordinates) { return std::string(numberAndCoordinates) + ",                    "; }

// Before each test the job file of eleven points is written into a fresh temporary directory.
// gtest builds a new fixture per test, so a tool that rewrites job.coo in place cannot affect the
// next test.
class CoordsPointTools : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(job(), kJob); }
    std::filesystem::path job() const { return temp / "job.coo"; }
    CliResult run(const std::string& tool, const std::string& options) const
    {
        // The job path is single-quoted and placed right after the tool name, before the options.
        return runCli("coords " + tool + " '" + job().string() + "' " + options);
    }
    TempDir temp;
};

TEST_F(CoordsPointTools, IntersectPrintsTheCrossingAndAsksHowPassingLinesAreTaken)
{
    struct Case {
        const char* options;
        int exitCode;
        const char* out;
        const char* err;
    };
    // A null err leaves stderr unchecked. The two cases with exit code 2 are option errors, while
    // exit code 1 marks a calculation the tool refused.
    for (const Case& c : {
             Case{"--line 1,2 --line 3,4", 0, "155005.0000 463005.0000 15.0000\n", ""},
             Case{"--line 1,3 --line 6,7", 1, "", "Lines are crossing.\n"},
             Case{"--line 1,3 --line 6,7 --crossing plan", 0, "155005.0000 463000.0000 9999.9999\n", ""},
             Case{"--line 1,3 --line 6,7 --crossing shortest", 0, "155005.0000 463000.0000 12.0000\n", ""},
             Case{"--line 1,8 --line 3,4", 0, "155005.0000 463005.0000 9999.9999\n", ""},
             Case{"--line 1,2 --plane 11,12,13", 0, "155002.0000 463002.0000 12.0000\n", ""},
             Case{"--line 1,3 --plane 11,12,13", 1, "", "Line is parallel to the plane\n"},
             Case{"--line 1,8 --plane 11,12,13", 1, "", "Point nr. 8 has no height.\n"},
             Case{"--line 1,1 --line 3,4", 1, "", "Point nr. 1 double.\n"},
             Case{"--line 1,5 --line 3,4", 1, "", "Point nr. 5 not found.\n"},
             Case{"--line 1,2", 2, "", nullptr},
             Case{"--line 1,2 --line 3,4 --crossing maybe", 2, "", nullptr},
         }) {
        SCOPED_TRACE(c.options);
        const auto result = run("intersect", c.options);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, c.out);
        if (c.err) {
            EXPECT_EQ(result.err, said(c.err));
        }
    }

    // The gap is 14 - 10 = 4. Each chain is 5, since the crossing lies 5 m from point 1 along 1-3
    // and 5 m from point 6 along 6-7, both within their segments. Whole numbers are written
    // without decimals.
    const auto json = run("intersect", "--line 1,3 --line 6,7 --crossing shortest --json");
    EXPECT_EQ(json.out, "{\"meet\": false, \"gap\": 4, \"lines\": [{\"chain\": 5, \"withinSegment\": true}, "
                        "{\"chain\": 5, \"withinSegment\": true}], \"point\": {\"x\": 155005, \"y\": 463000, \"z\": 12}}\n");
}

TEST_F(CoordsPointTools, AddedPointsAreCheckedAndAppended)
{
    // With -o, the job plus the new point goes to out.coo, and the new point's coordinates are
    // printed before the output path.
    const auto added = run("intersect", "--line 1,2 --line 3,4 --add 20 -o '" + (temp / "out.coo").string() + "'");
    EXPECT_EQ(added.exitCode, 0);
    EXPECT_EQ(added.out, "155005.0000 463005.0000 15.0000\n" + (temp / "out.coo").string() + "\n");
    const auto lines = fileLines(temp / "out.coo");
    // Eleven job points, then point 20, then "; eof": the new point is appended and no header is
    // added.
    ASSERT_EQ(lines.size(), 13u);
    EXPECT_EQ(lines[11], cooLine("      20, 155005.0000, 463005.0000,     15.0000"));
    EXPECT_EQ(readBytes(job()), kJob);

    // Point 3 already exists, and -5 and 123456789 are outside the accepted numbers. Each is
    // refused with exit code 1, and the job file keeps its bytes.
    for (const char* number : {"3", "-5", "123456789"}) {
        SCOPED_TRACE(number);
        const auto refused = run("polar", std::string("--from 1 --hz 0 --v 100 --distance 1 --add ") + number);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, said(std::string(number) == "3" ? "Existing point number.\n" : "Invalid input value(s).\n"));
        EXPECT_EQ(readBytes(job()), kJob);
    }

    // Without -o the point goes into the input file itself.
    EXPECT_EQ(run("project", "--plane 11,12,13 --point 2 --add 21").exitCode, 0);
    // Point 2, at height 20, dropped onto the plane z = 12 becomes point 21, on the line after the
    // eleven originals.
    EXPECT_EQ(fileLines(job())[11], cooLine("      21, 155010.0000, 463010.0000,     12.0000"));
}

TEST_F(CoordsPointTools, ChainOffsetPrintsWritesTheTableAndAddsPoints)
{
    // Baseline 1→3 runs east: north of it is left.
    const auto printed = run("chain-offset", "--baseline 1,3 --points 2,4,8");
    EXPECT_EQ(printed.exitCode, 0);
    // Chain is measured from 1 along 1→3, and offset is measured to the left. Point 2, at 10 east
    // and 10 north, gives 10, 10. Point 8 lies past the end of the baseline, yet its chain of 20
    // is printed as it is, and its missing height does not matter in plan.
    EXPECT_EQ(printed.out, "2 10.0000 10.0000\n4 0.0000 10.0000\n8 20.0000 20.0000\n");

    // Along the alignment 1-3-2: east for 10 m, then north.
    EXPECT_EQ(run("chain-offset", "--baseline 1,3,2 --points 6,8").out, "6 5.0000 -5.0000\n8 30.0000 -10.0000\n");
    // With --space, a baseline of three points is an option error.
    EXPECT_EQ(run("chain-offset", "--baseline 1,3,2 --space --points 6").exitCode, 2);

    // In space every point needs a height, so point 8 stops the run with exit code 1.
    const auto inSpace = run("chain-offset", "--baseline 1,3 --space --points 2,8");
    EXPECT_EQ(inSpace.exitCode, 1);
    EXPECT_EQ(inSpace.err, said("Point nr. 8 has no height.\n"));

    // For the range 1-7 the table lists only 2, 4, 6 and 7; points 1, 3 and the absent number 5 do
    // not appear. In space the offset has no sign: point 6, at 5 east, 5 south and 4 up, gives
    // sqrt(25 + 16) = 6.4031, with the chain point at the baseline height of 10.
    const auto table = run("chain-offset", "--baseline 1,3 --space --points 1-7 --table '" + (temp / "t.txt").string() + "'");
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.err, said("Saved.\n"));
    EXPECT_EQ(fileLines(temp / "t.txt"),
              (std::vector<std::string>{
                  "Chain and offset on baseline 1-3",
                  " point nr.,    chain,     offset,      x chain,      y chain,      z chain",
                  "       2,    10.0000,    14.1421,  155010.0000,  463000.0000,      10.0000",
                  "       4,     0.0000,    14.1421,  155000.0000,  463000.0000,      10.0000",
                  "       6,     5.0000,     6.4031,  155005.0000,  463000.0000,      10.0000",
                  "       7,     5.0000,     6.4031,  155005.0000,  463000.0000,      10.0000"}));

    // Points 1 and 11 share their plan position and differ only in height, so the baseline has no
    // length.
    const auto vertical = run("chain-offset", "--baseline 1,11 --points 2");
    EXPECT_EQ(vertical.exitCode, 1);
    EXPECT_EQ(vertical.err, said("Baseline is too small \n"));

    // --new N=chain,offset takes a negative offset to the right (south), so 30 lands 5 east and 2
    // south of point 1. For 31 only a chain of -1.5 is given, so it lies 1.5 m before point 1 on
    // the line. Both get unknown height and are appended to the job file itself, which then has 14
    // lines.
    const auto added = run("chain-offset", "--baseline 1,3 --new 30=5,-2 --new 31=-1.5");
    EXPECT_EQ(added.exitCode, 0);
    const auto lines = fileLines(job());
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[11], cooLine("      30, 155005.0000, 462998.0000,   9999.9999"));
    EXPECT_EQ(lines[12], cooLine("      31, 154998.5000, 463000.0000,   9999.9999"));
    // The second --new 40 collides with the first, so the same number twice in one run is refused.
    EXPECT_EQ(run("chain-offset", "--baseline 1,3 --new 40=1 --new 40=2").err, said("Existing point number.\n"));
}

TEST_F(CoordsPointTools, ProjectStakeoutOffsetAndPolar)
{
    // Point 2 lies 8 above the plane z = 12, and its foot keeps its x and y.
    EXPECT_EQ(run("project", "--plane 11,12,13 --point 2").out, "155010.0000 463010.0000 12.0000\ndistance 8.0000\n");
    // Points 1, 3 and 9 share y and z, so they lie on one line and span no plane.
    EXPECT_EQ(run("project", "--plane 1,3,9 --point 2").err, said("Calculation failed.\nPoints on a straight line\n"));

    // Direction angles are in gon, so equal steps east and north give 50. HD = sqrt(10² + 10²) =
    // 14.1421, and SD adds the height difference of 10: sqrt(300) = 17.3205.
    EXPECT_EQ(run("stakeout-table", "--from 1 --to 2").out, "Direction angle: 50.0000\nHD: 14.1421\nSD: 17.3205\n");
    // Point 8 has no height, so only the slope distance is unknown.
    EXPECT_EQ(run("stakeout-table", "--from 1 --to 8").out, "Direction angle: 50.0000\nHD: 28.2843\nSD: 9999.9999\n");
    // With --points the table goes to job.txt in the input's directory, and only that path is
    // printed.
    const auto table = run("stakeout-table", "--from 1 --points 2,8");
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(table.out, (temp / "job.txt").string() + "\n");
    EXPECT_EQ(fileLines(temp / "job.txt"),
              (std::vector<std::string>{"Stakeout data from " + job().string(),
                                        " Station,targetnr, hz.angle,hz.dista,v.dista ,slopedist",
                                        "       1,       2,  50.0000, 14.1421, 10.0000, 17.3205",
                                        "       1,       8,  50.0000, 28.2843,9999.9999,9999.9999"}));

    // A V of 100 gon is horizontal, so a distance of sqrt(200) at direction 50 from point 1
    // reaches point 2's plan position, at the height of point 1.
    EXPECT_EQ(run("polar", "--from 1 --hz 50 --v 100 --distance 14.142135623731").out,
              "155010.0000 463010.0000 10.0000\n");
    // From 8, at direction 250 (south-west) and zenith angle 50 gon, the horizontal part is 10 ·
    // sin 50 gon = 7.0711, that is 5 m south and 5 m west. The height stays unknown.
    EXPECT_EQ(run("polar", "--from 8 --hz 250 --v 50 --distance 10").out, "155015.0000 463015.0000 9999.9999\n");

    // The plane z = 12 from 11, 12, 13 has the normal (0, 0, 1): every point 20 mm up,
    // point 8 keeps its unknown height.
    const auto moved = run("offset3d", "--plane-points 11,12,13 --mm 20 -o '" + (temp / "up.coo").string() + "'");
    EXPECT_EQ(moved.exitCode, 0);
    const auto lines = fileLines(temp / "up.coo");
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[0], cooLine("       1, 155000.0000, 463000.0000,     10.0200"));
    EXPECT_EQ(lines[6], cooLine("       8, 155020.0000, 463020.0000,   9999.9999"));
    EXPECT_EQ(lines[9], cooLine("      13, 155000.0000, 463020.0000,     12.0200"));

    // Only point 2 moves, 5 mm down to 19.9950, and without -o the job file itself is rewritten.
    // Point 1 keeps its height, and the message on stderr does not stop the write.
    const auto selection = run("offset3d", "--plane-points 11,12,13 --mm -5 --points 2");
    EXPECT_EQ(selection.err, said("Maat < 0!\n"));
    EXPECT_EQ(fileLines(job())[1], cooLine("       2, 155010.0000, 463010.0000,     19.9950"));
    EXPECT_EQ(fileLines(job())[0], cooLine("       1, 155000.0000, 463000.0000,     10.0000"));
    // Point 11 named twice leaves only two distinct points.
    EXPECT_EQ(run("offset3d", "--plane-points 11,12,11 --mm 5").err, said("Invalid input value(s).\n"));
    EXPECT_EQ(run("offset3d", "--plane-points 1,3,9 --mm 5").err, said("Calculation failed.\nPoints on a straight line\n"));
}

} // namespace
} // namespace meridan::testing
