// meridan-cli coords transform and zero-plane, run as a user runs them: the files written,
// line by line, and what the command prints.

#include "core/recordfiles.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Four control points on the national grid, and the same points in a local system: turned
// by 100 gon and shifted, heights 0.5 m lower; local point 6 lies at (155130, 463240, 10.5).
const char* const kReference = "       1, 155100.0000, 463200.0000,     10.0000,\r\n"
                               "       2, 155150.0000, 463210.0000,     12.0000,\r\n"
                               "       3, 155120.0000, 463260.0000,      9.0000,\r\n"
                               "       4, 155090.0000, 463230.0000,     11.0000,\r\n"
                               "; eof\r\n";
const char* const kLocal = "       1,      0.0000,      0.0000,      9.5000,               first\r\n"
                           "       2,     10.0000,    -50.0000,     11.5000,\r\n"
                           "       3,     60.0000,    -20.0000,      8.5000,\r\n"
                           "       4,     30.0000,     10.0000,     10.5000,\r\n"
                           "       6,     40.0000,    -30.0000,     10.0000,\r\n"
                           "; eof\r\n";

TEST(CoordsTransform, InSpaceTheLocalPointsLandOnTheGridAndTheReportSaysSo)
{
    TempDir dir;
    writeBytes(dir / "ref.coo", kReference);
    writeBytes(dir / "local.coo", kLocal);
    // Local point 6, which has no reference point, follows the fit. Turning (40, -30) so that x
    // becomes -y and y becomes x gives (30, 40); adding the origin 155100, 463200 and 0.5 in
    // height gives (155130, 463240, 10.5).
    const auto result =
        runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo") + " --space -o " +
               quoted(dir / "out.coo"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The report is named after the local file, local.translog, and is printed before the output
    // path.
    EXPECT_EQ(result.out, (dir / "local.translog").string() + "\n" + (dir / "out.coo").string() + "\n");
    // The info of point 1 comes through, and the empty info fields are padded to full width.
    EXPECT_EQ(fileLines(dir / "out.coo"),
              (std::vector<std::string>{"       1, 155100.0000, 463200.0000,     10.0000,               first",
                                        "       2, 155150.0000, 463210.0000,     12.0000,                    ",
                                        "       3, 155120.0000, 463260.0000,      9.0000,                    ",
                                        "       4, 155090.0000, 463230.0000,     11.0000,                    ",
                                        "       6, 155130.0000, 463240.0000,     10.5000,                    ",
                                        "; eof"}));
    const std::vector<std::string> report = fileLines(dir / "local.translog");
    // Of the thirteen lines, the test pins these: the title, the residual line of point 1, the
    // line of point 6 (which has no reference and so no dx, dy, dz), the rotation, the count of
    // residuals over 20 mm when --mark is not given, and an empty last line.
    ASSERT_EQ(report.size(), 13u) << readBytes(dir / "local.translog");
    EXPECT_EQ(report[0], "Coordinates transformed of " + (dir / "local.coo").string() + " on " +
                             (dir / "ref.coo").string());
    EXPECT_EQ(report[2], "       1, 155100.0000, 463200.0000,     10.0000, dx=     0.0000, dy=     0.0000, dz=     0.0000");
    EXPECT_EQ(report[6], "       6, 155130.0000, 463240.0000,     10.5000");
    // The quarter turn shows as kappa -100 gon with no tilt, since the heights only shift.
    EXPECT_EQ(report[8], "Rotation (gon): omega=     0.0000, phi=     0.0000, kappa=  -100.0000");
    EXPECT_EQ(report[11], "There are 0 residues greater than 20 mm");
    EXPECT_EQ(report[12], "");
}

TEST(CoordsTransform, JsonGivesTheFittedFiguresForScripts)
{
    TempDir dir;
    writeBytes(dir / "ref.coo", kReference);
    writeBytes(dir / "local.coo", kLocal);
    const auto result = runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo") +
                               " --space --exclude 4 --json");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // --exclude 4 keeps point 4 out of the JSON residuals. Without -o the local file itself is the
    // output, as the "output" field shows.
    EXPECT_EQ(result.out.substr(0, 14), "{\"rotation\": {");
    EXPECT_NE(result.out.find("\"residuals\": [{\"point\": 1, \"reference\": 1, \"weight\": 1, \"dx\": "),
              std::string::npos);
    EXPECT_EQ(result.out.find("\"point\": 4"), std::string::npos); // left out by its weight
    EXPECT_NE(result.out.find("\"report\": \"" + (dir / "local.translog").string() + "\", \"output\": \"" +
                              (dir / "local.coo").string() + "\"}\n"),
              std::string::npos)
        << result.out;

    // --json without --space is an option error.
    const auto plan = runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo") + " --json");
    EXPECT_EQ(plan.exitCode, 2);
}

TEST(CoordsTransform, PairsChangedOnTheCommandLine)
{
    TempDir dir;
    writeBytes(dir / "ref.coo", kReference);
    writeBytes(dir / "local.coo", kLocal);
    // Point 4 left out: its residual is listed against reference point 4 after the fit.
    const auto excluded = runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo") +
                                 " --space --exclude 4 --mark 5");
    ASSERT_EQ(excluded.exitCode, 0) << excluded.err;
    const std::vector<std::string> report = fileLines(dir / "local.translog");
    EXPECT_EQ(report[5], "       4, 155090.0000, 463230.0000,     11.0000, dx=     0.0000, dy=     0.0000, dz=     0.0000");
    // --mark 5 moves the threshold of the count line to 5 mm. The residuals are zero because the
    // data fit exactly.
    EXPECT_EQ(report[report.size() - 2], "There are 0 residues greater than 5 mm");

    // Two rows on one reference point are refused, and the file stays as it was.
    writeBytes(dir / "local.coo", kLocal);
    // This run needs the original local.coo, which was rewritten just before because the run above
    // transformed it in place. --pair 6=1 ties local 6 to reference 1, which local 1 already has.
    const auto doubled = runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo") +
                                " --space --pair 6=1");
    EXPECT_EQ(doubled.exitCode, 1);
    EXPECT_EQ(doubled.err, said("Error: Double point number 1\n"));
    EXPECT_EQ(readBytes(dir / "local.coo"), kLocal);

    // Local point 9 does not exist, so the pairing is an option error whose first stderr line
    // names the local file.
    const auto unknown = runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo") +
                                " --space --pair 9=1:2");
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err.substr(0, unknown.err.find('\n')),
              "meridan-cli: point 9 is not in " + (dir / "local.coo").string());
}

TEST(CoordsTransform, InPlanTheHeightsStay)
{
    TempDir dir;
    writeBytes(dir / "ref.coo", kReference);
    writeBytes(dir / "local.coo", kLocal);
    // Without --space the fit is in plan: x and y move as before, the heights 9.5 and 10.0 stay,
    // and the local file is rewritten.
    const auto result = runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "local.translog").string() + "\n" + (dir / "local.coo").string() + "\n");
    const std::vector<std::string> lines = fileLines(dir / "local.coo");
    EXPECT_EQ(lines[0], "       1, 155100.0000, 463200.0000,      9.5000,               first");
    EXPECT_EQ(lines[4], "       6, 155130.0000, 463240.0000,     10.0000,                    ");
}

TEST(CoordsTransform, RefusalsLeaveTheFileAsItWas)
{
    TempDir dir;
    writeBytes(dir / "local.coo", kLocal);
    struct Case {
        const char* name;
        std::string reference;
        std::string error;
    };
    // The reference text of each case replaces ref.coo. Every refusal gives exit code 1, with
    // nothing on stdout and local.coo unchanged. The three points of "on a line" step by 10, 10, 1
    // each time.
    const Case cases[] = {
        {"two points", "       1, 155100.0000, 463200.0000,     10.0000,\r\n"
                       "       2, 155150.0000, 463210.0000,     12.0000,\r\n; eof\r\n",
         "Not enough data points.\n"},
        {"a doubled number", std::string(kReference) + "       2, 155150.0000, 463210.0000,     12.0000,\r\n",
         "Error: Double point number 2 in reference file.\n"},
        {"on a line", "       1, 155100.0000, 463200.0000,     10.0000,\r\n"
                      "       2, 155110.0000, 463210.0000,     11.0000,\r\n"
                      "       3, 155120.0000, 463220.0000,     12.0000,\r\n",
         "Points on a line, transformation not possible.\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / "ref.coo", c.reference);
        const auto result =
            runCli("coords transform " + quoted(dir / "local.coo") + " " + quoted(dir / "ref.coo") + " --space");
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, said(c.error));
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(readBytes(dir / "local.coo"), kLocal);
    }
}

TEST(CoordsTransform, AGpsCalculationKeepsEveryFieldButItsCoordinates)
{
    TempDir dir;
    writeBytes(dir / "ref.coo", kReference);
    CProjectSettings gps;
    gps.GPS = true;
    // Four .cal records sit at the local positions of points 1 to 4, with a tc and info the test
    // expects to survive. The settings have GPS set, to check that the flag is still there after
    // the rewrite.
    std::vector<CCal> records(4);
    const double local[4][3] = {{0, 0, 9.5}, {10, -50, 11.5}, {60, -20, 8.5}, {30, 10, 10.5}};
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].puntnr = static_cast<std::int32_t>(i + 1);
        records[i].x = local[i][0];
        records[i].y = local[i][1];
        records[i].z = local[i][2];
        records[i].tc = "15";
        records[i].info = "gps";
    }
    // read is filled by readCalRecords from the file, so its GPS flag shows what the transform
    // wrote back into job.cal.
    ASSERT_TRUE(writeCalRecords(dir / "job.cal", records, gps));
    const auto result =
        runCli("coords transform " + quoted(dir / "job.cal") + " " + quoted(dir / "ref.coo") + " --space");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    CProjectSettings read;
    const RecordFile<CCal> moved = readCalRecords(dir / "job.cal", read);
    ASSERT_TRUE(moved.ok);
    EXPECT_TRUE(read.GPS);
    // The four points fit the reference exactly, so each lands on its grid point within 1e-6.
    const double grid[4][3] = {{155100, 463200, 10}, {155150, 463210, 12}, {155120, 463260, 9}, {155090, 463230, 11}};
    ASSERT_EQ(moved.records.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(moved.records[i].x, grid[i][0], 1e-6);
        EXPECT_NEAR(moved.records[i].y, grid[i][1], 1e-6);
        EXPECT_NEAR(moved.records[i].z, grid[i][2], 1e-6);
        EXPECT_EQ(std::string(moved.records[i].tc), "15");
        EXPECT_EQ(std::string(moved.records[i].info), "gps");
    }
}

// A tilted roof: 100, 101 and 102 define the plane; 7 lies off it and 103 has no height.
const char* const kRoof = "       7, 155095.0000, 463190.0000,      8.0000,\r\n"
                          "     100, 155100.0000, 463200.0000,     10.0000,                roof\r\n"
                          "     101, 155110.0000, 463203.0000,     11.0000,\r\n"
                          "     102, 155104.0000, 463209.0000,     14.0000,\r\n"
                          "     103, 155106.0000, 463204.0000,   9999.9999,\r\n"
                          "; eof\r\n";

TEST(CoordsZeroPlane, TheRoofLiesFlatWithItsFirstPointAtTheOrigin)
{
    TempDir dir;
    writeBytes(dir / "roof.coo", kRoof);
    // Point 100 goes to the origin, 101 onto the x axis and 102 into the plane z = 0, and the
    // other points move with them. 101 lies 10, 3, 1 from 100, so it sits at sqrt(110) = 10.4881.
    // Three paths are printed: the .coonul, the report, and the rewritten input.
    const auto result = runCli("coords zero-plane " + quoted(dir / "roof.coo") + " --points 100,101,102");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "roof.coonul").string() + "\n" + (dir / "roof.translog").string() + "\n" +
                              (dir / "roof.coo").string() + "\n");
    // 101 at |P1P2| = sqrt(110) on the x axis; 102 at (71, sqrt(7389)) / sqrt(110); point 7
    // in the frame of the three: (-82 / sqrt(110), ...), the same distances as before.
    EXPECT_EQ(fileLines(dir / "roof.coo"),
              (std::vector<std::string>{"       7,     -7.8184,     -7.9397,      2.1987,                    ",
                                        "     100,      0.0000,      0.0000,      0.0000,                roof",
                                        "     101,     10.4881,      0.0000,      0.0000,                    ",
                                        "     102,      6.7696,      8.1959,      0.0000,                    ",
                                        "     103, 155106.0000, 463204.0000,   9999.9999,                    ",
                                        "; eof"}));
    // The .coonul holds a header and the three plane points only; the info of 100 is empty there.
    EXPECT_EQ(fileLines(dir / "roof.coonul"),
              (std::vector<std::string>{";pointnr,           x,           y,           z,            info",
                                        "     100,      0.0000,      0.0000,      0.0000,                    ",
                                        "     101,     10.4881,      0.0000,      0.0000,                    ",
                                        "     102,      6.7696,      8.1959,      0.0000,                    ",
                                        "; eof"}));
    const std::vector<std::string> report = fileLines(dir / "roof.translog");
    EXPECT_EQ(report[2], "     100,      0.0000,      0.0000,      0.0000");
    // Point 103 has no height, so it keeps its grid coordinates and the report names it.
    EXPECT_EQ(report[6], "Not moved, without height: 103");
}

TEST(CoordsZeroPlane, DegeneratePointsChangeNothing)
{
    TempDir dir;
    const std::string table = "       1,     10.0000,     10.0000,      5.0000,\r\n"
                              "       2,     10.0000,     10.0000,      5.0000,\r\n"
                              "       3,     20.0000,     30.0000,      6.0000,\r\n"
                              "       4,     30.0000,     50.0000,      7.0000,\r\n"
                              "; eof\r\n";
    writeBytes(dir / "t.coo", table);
    struct Case {
        const char* points;
        const char* error;
    };
    // Points 1 and 2 coincide, 1, 3 and 4 step by 10, 20, 1 each time and so lie on one line, and
    // 9 does not exist. Each case gives exit code 1, with t.coo unchanged and no .coonul.
    for (const Case& c : {Case{"1,2,3", "Points on a straight line\n"}, Case{"1,3,4", "Points on a straight line\n"},
                          Case{"1,3,9", "Point nr. 9 not found.\n"}}) {
        SCOPED_TRACE(c.points);
        const auto result = runCli("coords zero-plane " + quoted(dir / "t.coo") + " --points " + c.points);
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.err, said(c.error));
        EXPECT_EQ(readBytes(dir / "t.coo"), table);
        EXPECT_FALSE(std::filesystem::exists(dir / "t.coonul"));
    }
}

} // namespace
} // namespace meridan::testing
