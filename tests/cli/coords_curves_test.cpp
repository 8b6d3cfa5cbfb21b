// The curve tools of meridan-cli coords: circle3p, plane3p, arc, clothoid and interval, run as
// a user runs them.

#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Lines 1-2 (east of the corner 155000, 463000) and 3-4 (south of it); 11, 12, 13 on the
// circle of radius 10 about 155010, 463000 at height 10; 6 lies 3.2 m north of 5, and 14 at the
// end of the clothoid of A 40 and R 60 that turns right from the tangent running north through
// 5, its origin 15 m north of 5.
const char* const kJob = "       1,  155050.0000,  463000.0000,    9999.9999\r\n"
                         "       2,  155020.0000,  463000.0000,    9999.9999\r\n"
                         "       3,  155000.0000,  462950.0000,    9999.9999\r\n"
                         "       4,  155000.0000,  462980.0000,    9999.9999\r\n"
                         "      11,  155010.0000,  463010.0000,      10.0000\r\n"
                         "      12,  155020.0000,  463000.0000,      10.0000\r\n"
                         "      13,  155010.0000,  462990.0000,      10.0000\r\n"
                         "       5,  155000.0000,  463000.0000,    9999.9999\r\n"
                         "       6,  155000.0000,  463003.2000,    9999.9999\r\n"
                         "      14,  155001.9684,  463041.5353,    9999.9999\r\n";

// Each test gets its own temporary directory, holding a fresh copy of kJob as job.coo.
class CoordsCurveTools : public ::testing::Test {
protected:
    void SetUp() override { writeBytes(job(), kJob); }
    std::filesystem::path job() const { return temp / "job.coo"; }
    // The job path is quoted and placed between the tool name and its options, so each test passes
    // options only.
    CliResult run(const std::string& tool, const std::string& options) const
    {
        return runCli("coords " + tool + " '" + job().string() + "' " + options);
    }
    TempDir temp;
};

TEST_F(CoordsCurveTools, Circle3pPrintsTheCircleAndAddsItsCentre)
{
    struct Case {
        const char* options;
        int exitCode;
        const char* out;
        const char* err;
    };
    // An err of nullptr leaves stderr unchecked, which is used for the usage error with exit code
    // 2.
    for (const Case& c : {
             // 11 (10, 10), 12 (20, 0) and 13 (10, −10) relative to 155000, 463000 all lie 10 m
             // from (10, 0). With --space the common height 10 is printed as the centre's z.
             Case{"--points 11,12,13", 0, "Radius: 10.0000\nx centre: 155010.0000\ny centre: 463000.0000\n", ""},
             Case{"--points 11,12,13 --space", 0,
                  "Radius: 10.0000\nx centre: 155010.0000\ny centre: 463000.0000\nz centre: 10.0000\n", ""},
             Case{"--points 1,2,5", 1, "", "Points on a straight line\nCalculation failed.\n"},
             Case{"--points 11,12,6 --space", 1, "", "Point nr. 6 has no height.\n"},
             Case{"--points 11,12,11", 1, "", "Invalid input value(s).\n"},
             Case{"--points 11,12,99", 1, "", "Point nr. 99 not found.\n"},
             Case{"--points 11,12", 2, "", nullptr},
         }) {
        SCOPED_TRACE(c.options);
        const auto result = run("circle3p", c.options);
        EXPECT_EQ(result.exitCode, c.exitCode);
        EXPECT_EQ(result.out, c.out);
        if (c.err) {
            EXPECT_EQ(result.err, said(c.err));
        }
    }
    // The text up to the radius must match exactly, but the radius is parsed and compared within
    // 1e-9, because its printed digits need not be exactly "10".
    const auto json = run("circle3p", "--points 11,12,13 --json");
    const std::string prefix = "{\"centre\": {\"x\": 155010, \"y\": 463000}, \"radius\": ";
    ASSERT_EQ(json.out.substr(0, prefix.size()), prefix);
    EXPECT_NEAR(std::stod(json.out.substr(prefix.size())), 10, 1e-9);

    // The centre is written back into job.coo as point 20, without height and with the text
    // "center", and the file grows from 10 to 12 lines. A second run then finds number 20 taken.
    const auto added = run("circle3p", "--points 11,12,13 --add 20");
    EXPECT_EQ(added.exitCode, 0);
    const auto lines = fileLines(job());
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_EQ(lines[10], "      20, 155010.0000, 463000.0000,   9999.9999,              center");
    EXPECT_EQ(run("circle3p", "--points 11,12,13 --add 20").err, said("Existing point number.\n"));
}

TEST_F(CoordsCurveTools, Plane3pPrintsTheEquation)
{
    // 11, 12 and 13 all lie at height 10, so the plane is z − 10 = 0: normal (0, 0, 1) and d =
    // −10.
    const auto plane = run("plane3p", "--points 11,12,13");
    EXPECT_EQ(plane.exitCode, 0);
    EXPECT_EQ(plane.out,
              "The plane definition is:     0.0000 * x +     0.0000 * y +     1.0000 * z +   -10.0000 = 0 \n");
    EXPECT_EQ(run("plane3p", "--points 11,12,13 --json").out,
              "{\"normal\": {\"x\": 0, \"y\": 0, \"z\": 1}, \"d\": -10}\n");
    // Points 1, 2 and 6 carry no height, and the first of them is the one named.
    const auto flat = run("plane3p", "--points 1,2,6");
    EXPECT_EQ(flat.exitCode, 1);
    EXPECT_EQ(flat.err, said("Point nr. 1 has no height.\n"));
}

TEST_F(CoordsCurveTools, ArcAddsTangentPointsCentreAndArcPoints)
{
    const auto arc = run("arc", "--line1 1,2 --line2 3,4 --radius 10 --number-from 100");
    EXPECT_EQ(arc.exitCode, 0) << arc.err;
    EXPECT_EQ(arc.out, "deflection 100.0000 gon\ntangent length 10.0000\narc length 15.7080\nchord 14.1421\n"
                       "external distance 4.1421\n" + job().string() + "\n");
    const auto lines = fileLines(job());
    ASSERT_EQ(lines.size(), 15u);
    // Tangent points lie 10 m from the corner on each line, and the centre is at 155010, 462990.
    // The arc point is the centre plus 10·(−0.7071, 0.7071): 155002.9289, 462997.0711.
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 10, lines.end() - 1),
              (std::vector<std::string>{"     100, 155010.0000, 463000.0000,   9999.9999,      tangentpoint 1",
                                        "     101, 155000.0000, 462990.0000,   9999.9999,      tangentpoint 2",
                                        "     102, 155010.0000, 462990.0000,   9999.9999,              center",
                                        "     103, 155002.9289, 462997.0711,   9999.9999,         arc point 1"}));

    // The numbers 100 ... 103 are taken now; the lines crossing between their points need --confirm.
    EXPECT_EQ(run("arc", "--line1 1,2 --line2 3,4 --radius 10 --number-from 98").err, said("Point nr. 100 point number.\n"));
    const auto crossing = run("arc", "--line1 11,13 --line2 12,6 --radius 2 --arcs 1 --number-from 200");
    EXPECT_EQ(crossing.exitCode, 1);
    EXPECT_EQ(crossing.err.substr(0, 56), said("Intersection between line points. Proceed?\n"));
    EXPECT_EQ(run("arc", "--line1 11,13 --line2 12,6 --radius 2 --arcs 1 --number-from 200 --confirm").exitCode, 0);
    // Three new points, 15 + 3 = 18 lines: with --arcs 1 the tangent points and the centre are
    // added but no arc point.
    EXPECT_EQ(fileLines(job()).size(), 18u);

    for (const auto& [options, err] :
         {std::pair{"--radius 0", "Type a valid radius.\n"}, std::pair{"--radius 10 --arcs x", "Invalid number of arcs.\n"},
          std::pair{"--radius 10 --arcs 0", "Invalid number of arcs.\n"}}) {
        // Numbering from 300 clashes with nothing, so each refusal comes from the option being
        // tested.
        const auto refused = run("arc", std::string("--line1 1,2 --line2 3,4 --number-from 300 ") + options);
        EXPECT_EQ(refused.exitCode, 1);
        EXPECT_EQ(refused.err, said(err));
    }
}

TEST_F(CoordsCurveTools, ClothoidWritesItsTableAndAddsItsPoints)
{
    // L = A²/R = 1600 / 60 = 26.6667, and the end tangent angle is L / 2R = 0.2222 rad = 14.1471
    // gon. The table is written beside the job as job.txt, and its path is printed before the
    // job's.
    const auto curve = run("clothoid", "--start 5 --end 14 --radius 60 --a 40 --segments 2 --number-from 700 --right");
    EXPECT_EQ(curve.exitCode, 0) << curve.err;
    const std::filesystem::path table = temp / "job.txt";
    EXPECT_EQ(curve.out, "L 26.6667\nend tangent angle 14.1471 gon\nshift 0.4930\nlong tangent 17.8240\n"
                         "short tangent 8.9309\n" + table.string() + "\n" + job().string() + "\n");
    const auto text = fileLines(table);
    ASSERT_EQ(text.size(), 8u);
    EXPECT_EQ(text[1], "The clothoid is determined by R =   60.000 , A =   40.000, curve to the right");
    // The clothoid's origin 700 lies 15 m north of 5, and 15 + 26.667 = 41.667 m to point 14. With
    // --segments 2 it gets points 700 to 702, and 702 lands exactly on 14.
    EXPECT_EQ(text[2], "The clothoid starts at distance   15.000");
    EXPECT_EQ(text[3], "The length between begin point and end point is   41.667");
    EXPECT_EQ(text[4], " 700 , 155000.0000, 463015.0000");
    EXPECT_EQ(text[6], " 702 , 155001.9684, 463041.5353");
    EXPECT_EQ(text[7], ";eof");
    const auto lines = fileLines(job());
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(lines[10], "     700, 155000.0000, 463015.0000,   9999.9999,                    ");

    // Numbering from 699 would give the next point 700, which the previous run took.
    const auto clash = run("clothoid", "--start 5 --end 14 --radius 60 --a 40 --number-from 699 --left");
    EXPECT_EQ(clash.exitCode, 1);
    EXPECT_EQ(clash.err, said("Point nr. 700 point number.\n"));
    // A/R = 22.1 / 10 = 2.21 lies just outside the allowed range.
    EXPECT_EQ(run("clothoid", "--start 5 --end 14 --radius 10 --a 22.1 --number-from 800 --left").err, said("0 < A/R < 2.2\n"));
    // Neither --left nor --right is given, which is a usage error.
    EXPECT_EQ(run("clothoid", "--start 5 --end 14 --radius 60 --a 40 --number-from 800").exitCode, 2);
}

TEST_F(CoordsCurveTools, IntervalInsertsPointsNumberedZero)
{
    // Points 5 and 6 lie 3.2 m apart, so points at 1, 2 and 3 m are inserted after 5 and before 6,
    // each numbered 0. The result goes to out.coo and job.coo is left untouched.
    const auto fixed = run("interval", "--length 1,0 --points 5,6 -o '" + (temp / "out.coo").string() + "'");
    EXPECT_EQ(fixed.exitCode, 0) << fixed.err;
    const auto lines = fileLines(temp / "out.coo");
    ASSERT_EQ(lines.size(), 14u);
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 8, lines.begin() + 11),
              (std::vector<std::string>{"       0, 155000.0000, 463001.0000,   9999.9999,                    ",
                                        "       0, 155000.0000, 463002.0000,   9999.9999,                    ",
                                        "       0, 155000.0000, 463003.0000,   9999.9999,                    "}));
    EXPECT_EQ(readBytes(job()), kJob);

    // Without --points or -o, every one of the 9 consecutive row pairs gets one midpoint, written
    // back into job.coo: 10 rows, 9 new points and a closing line.
    EXPECT_EQ(run("interval", "--segments 2").exitCode, 0);
    EXPECT_EQ(fileLines(job()).size(), 10u + 9u + 1u);
    EXPECT_EQ(run("interval", "--length 0").err, said("Invalid input value(s).\n"));
    // --segments and --length together are a usage error.
    EXPECT_EQ(run("interval", "--segments 2 --length 1").exitCode, 2);
}

TEST(CoordsCone, PrintsTheCirclesOfACylinderOnItsAxis)
{
    // A vertical cylinder of radius 5 about 155100, 463100, its points at uneven heights.
    TempDir temp;
    const auto tank = temp / "tank.coo";
    writeBytes(tank, "      31,  155105.0000,  463100.0000,      10.0000\r\n"
                     "      32,  155100.0000,  463105.0000,      10.5000\r\n"
                     "      33,  155095.0000,  463100.0000,       9.7000\r\n"
                     "      34,  155100.0000,  463095.0000,      15.0000\r\n"
                     "      35,  155103.0000,  463104.0000,      15.4000\r\n"
                     "      36,  155096.0000,  463097.0000,      14.8000\r\n");
    // All six points lie 5 m from 155100, 463100. Each perimeter's three points fix one circle.
    const auto cone = runCli("coords cone '" + tank.string() + "' --perimeter1 31,32,33 --perimeter2 34,35,36");
    EXPECT_EQ(cone.exitCode, 0) << cone.err;
    EXPECT_EQ(cone.out, "Report of cylinder calculation for file " + tank.string() +
                            "\n\n"
                            "Circle 1: x:   155100.0000 y:   463100.0000 z:       10.0000 Radius:    5.0000\n"
                            "Circle 2: x:   155100.0000 y:   463100.0000 z:       15.0000 Radius:    5.0000\n");
    // A repeated point cannot fix a circle.
    const auto onLine = runCli("coords cone '" + tank.string() + "' --perimeter1 31,31,33 --perimeter2 34,35,36");
    EXPECT_EQ(onLine.exitCode, 1);
    EXPECT_EQ(onLine.err, said("Invalid input value(s).\n"));
}

} // namespace
} // namespace meridan::testing
