/*
 * Runs the detail-points command of meridan-cli end to end. Each test writes a calculation (.cal),
 * control-station (.cfp) and benchmark (.chp) file into a temporary folder, calls runCli, and
 * checks the exit code, stdout and stderr, the coordinate file (.cpt) and the report (.cptlog).
 * Unless --cfp, --chp or -o is given, the input and output files share the calculation's stem and
 * folder. In every failing case checked here, no .cpt is left behind. The last scenario feeds a
 * GSI file through import, convert, check-codes and detail-points in turn.
 */
#include "core/version.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

// Wraps the path in single quotes so that a temporary folder whose path has spaces still reaches
// the command as one argument.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Station 1 on control station 1, oriented on 2 (north) and 3 (east) with orientation 0,
// then point 101 east and point 102 sighted north with an offset of 12 m to the left.
const std::string kCalculation =
    ";pointnr,oc,lc,pc,measure,       reference,trun,proje,hz.angle,ve.angle,slopedist,ppm,  MM,    info\r\n"
    "       1,00,00,35,  1.500,               1,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,        \r\n"
    "       2,00,00,45,  0.000,               2,   0,    0,  0.0000,100.0000,  100.000,  0,   0,        \r\n"
    "       3,00,00,45,  0.000,               3,   0,    0,100.0000,100.0000,  100.000,  0,   0,        \r\n"
    "     101,.1,05,55,  0.000,               0,   0,    0,100.0000,100.0000,   10.000,  0,   0,        \r\n"
    "     102,01,05,54, 12.000,               0,   0,    0,  0.0000,100.0000,   10.000,  0,   0,        \r\n"
    "; eof\r\n";

const std::string kControlStations = "       1, 1000.0000, 2000.0000, 9999.9999\r\n"
                                     "       2, 1000.0000, 2100.0000, 9999.9999\r\n"
                                     "       3, 1100.0000, 2000.0000, 9999.9999\r\n"
                                     "; eof\r\n";

// Benchmarks 50 and 51 lie 50 m from station 1, in y and in x respectively, matching the 50 m
// staff sights that the height tests insert.
const std::string kBenchmarks = "      50, 1000.0000, 2050.0000,   10.0000\r\n"
                                "      51, 1050.0000, 2000.0000,   10.0000\r\n"
                                "; eof\r\n";

// The data lines of a written file: after the three header lines, without "; eof".
std::vector<std::string> cptData(const std::filesystem::path& path)
{
    const auto lines = fileLines(path);
    // These are EXPECT checks because gtest's ASSERT macros can only be used in functions that
    // return void.
    EXPECT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.back(), "; eof");
    return std::vector<std::string>(lines.begin() + 3, lines.end() - 1);
}

TEST(CliDetailPoints, WritesTheComputedPointsAndTheReport)
{
    TempDir dir;
    writeBytes(dir / "job.cal", kCalculation);
    writeBytes(dir / "job.cfp", kControlStations);
    // Only the .cal file is named, so the command looks for job.cfp beside it and writes job.cpt
    // and job.cptlog there.
    const auto result = runCli("detail-points " + quoted(dir / "job.cal"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Stdout lists the report first, then the coordinate file, one path per line.
    EXPECT_EQ(result.out, (dir / "job.cptlog").string() + "\n" + (dir / "job.cpt").string() + "\n");
    EXPECT_EQ(result.err, "");

    const auto lines = fileLines(dir / "job.cpt");
    // Nine lines: three header lines, five records and "; eof".
    ASSERT_EQ(lines.size(), 9u);
    EXPECT_EQ(lines[0], ";Coordinate file of the detail points of " + (dir / "job.cal").string());
    EXPECT_TRUE(lines[1].starts_with(";processed on: ")) << lines[1];
    EXPECT_EQ(lines[2], ";pointnr,oc,lc,pc,       reference,          x,          y,          z,station ,trunk/proj");
    // The expected numbers trace as follows. Point 101 is sighted at hz 100 grad with a horizontal
    // 10 m, giving x 1000 + 10 = 1010 and y 2000. Point 102 is sighted at hz 0 over 10 m, giving y
    // 2010, and its 12 m left offset gives x 1000 - 12 = 988; its positioning code is written back
    // as 55. Stations 2 and 3 keep zero coordinates and are tagged with station 1. Station 1
    // itself is tagged with station 0.
    EXPECT_EQ(cptData(dir / "job.cpt"),
              (std::vector<std::string>{
                  "       1,00,00,35,               1,     0.0000,     0.0000,     0.0000,       0,   0,    0",
                  "       2,00,00,45,               2,     0.0000,     0.0000,     0.0000,       1,   0,    0",
                  "       3,00,00,45,               3,     0.0000,     0.0000,     0.0000,       1,   0,    0",
                  "     101,.1,05,55,               0,  1010.0000,  2000.0000,  9999.9999,       1,   0,    0",
                  "     102,01,05,55,               0,   988.0000,  2010.0000,  9999.9999,       1,   0,    0",
              }));

    const auto report = fileLines(dir / "job.cptlog");
    ASSERT_GE(report.size(), 3u);
    EXPECT_EQ(report[0], "Process report of " + (dir / "job.cpt").string());
    EXPECT_TRUE(report[1].starts_with("Date: ")) << report[1];
    EXPECT_EQ(report[2], std::string("Meridan ") + programVersion());
    // The 12 m offset of point 102 triggers the margin warning. The distance errors are 0.000
    // because the fixture distances are exactly 100 m, and the closing angle error is 0 because hz
    // 0 and 100 grad match the bearings to 2 and 3.
    EXPECT_EQ(std::vector<std::string>(report.begin() + 3, report.end()),
              (std::vector<std::string>{
                  "",
                  "The stereographic line enlargement (in mm/km) is: 0",
                  "",
                  "Measure greater than margin at point no. 102",
                  "",
                  "The hor. distance error at station 1 to 2 ( I):   0.000 m.",
                  "The hor. distance error at station 1 to 3 ( I):   0.000 m.",
                  "",
                  "Closing angle error at station 1 ( I):   0.0000 grad.",
                  "",
                  "",
              }));
}

TEST(CliDetailPoints, ProfilePointsStayOutOfTheCoordinateFile)
{
    TempDir dir;
    std::string calculation = kCalculation;
    // Inserts the records just before "; eof". They are a back staff (81) on benchmark 50, a fore
    // staff (89) on 51, point 201 with positioning code 82, and point 202 with code 85.
    calculation.insert(calculation.find("; eof"),
                       "     150,00,00,81,  1.500,              50,   0,    0,  0.0000,100.0000,   50.000,  0,   0,        \r\n"
                       "     151,00,00,89,  1.500,              51,   0,    0,100.0000,100.0000,   50.000,  0,   0,        \r\n"
                       "     201,00,00,82,  1.300,               0,   0,    0,100.0000,100.0000,   20.000,  0,   0,        \r\n"
                       "     202,00,00,85,  1.300,               0,   0,    0,100.0000,100.0000,   30.000,  0,   0,        \r\n");
    writeBytes(dir / "job.cal", calculation);
    writeBytes(dir / "job.cfp", kControlStations);
    writeBytes(dir / "heights.chp", kBenchmarks);
    // With -o the outputs take the stem "out", and --chp names a benchmark file whose stem differs
    // from the job's.
    const auto result = runCli("detail-points " + quoted(dir / "job.cal") + " --chp " + quoted(dir / "heights.chp") +
                               " -o " + quoted(dir / "out.cpt"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "out.cptlog").string() + "\n" + (dir / "out.cpt").string() + "\n");
    // Axis height 10 + 1.5 - 0.068 (50 / 1000)² = 11.49983 from both staffs; the station's
    // ground 1.5 m below it; 202 at 11.49983 + 0.068 (30 / 1000)² - 1.3.
    const auto data = cptData(dir / "out.cpt");
    // There are eight records: the five of kCalculation plus 150, 151 and 202. Point 201 does not
    // appear.
    ASSERT_EQ(data.size(), 8u);
    // The station's z is the axis height less 1.5 m: 11.49983 - 1.5 = 9.99983, written as 9.9998.
    EXPECT_EQ(data[0], "       1,00,00,35,               1,     0.0000,     0.0000,     9.9998,       0,   0,    0");
    EXPECT_EQ(data[5], "     150,00,00,81,              50,  1000.0000,  2050.0000,    10.0000,       1,   0,    0");
    EXPECT_EQ(data[6], "     151,00,00,89,              51,  1050.0000,  2000.0000,    10.0000,       1,   0,    0");
    // Point 202 is sighted at hz 100 grad over 30 m, so x = 1000 + 30.
    EXPECT_EQ(data[7], "     202,00,00,85,               0,  1030.0000,  2000.0000,    10.1999,       1,   0,    0");
    const auto report = fileLines(dir / "out.cptlog");
    // The back and fore staffs give the same axis height, so the closing height error is zero and
    // IH is 11.4998.
    EXPECT_NE(std::find(report.begin(), report.end(),
                        "Closing height error at station 1 (bs 50, fs 51,  I):    0.0000 m, IH:   11.4998 m."),
              report.end());
}

TEST(CliDetailPoints, StaffSightsAreCheckedAsLevelTracksFirst)
{
    // A back staff whose track never reaches a benchmark again (84 is a turning point).
    TempDir dir;
    std::string calculation = kCalculation;
    calculation.insert(calculation.find("; eof"),
                       "     150,00,00,81,  1.500,              50,   0,    0,  0.0000,100.0000,   50.000,  0,   0,        \r\n"
                       "     151,00,00,84,  1.500,              51,   0,    0,100.0000,100.0000,   50.000,  0,   0,        \r\n");
    writeBytes(dir / "job.cal", calculation);
    writeBytes(dir / "job.cfp", kControlStations);
    writeBytes(dir / "job.chp", kBenchmarks);
    const auto result = runCli("detail-points " + quoted(dir / "job.cal"));
    // The track that starts at back staff 150 ends at turning point 151 (code 84) and never
    // reaches a fore staff on a benchmark. The job therefore fails with exit code 1.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, said("line 8:\nLevel track is not closed with 89 from point nr. 151.\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cpt"));
}

TEST(CliDetailPoints, AMissingFileTheJobNeedsIsAFailure)
{
    TempDir dir;
    writeBytes(dir / "job.cal", kCalculation);
    const auto noStations = runCli("detail-points " + quoted(dir / "job.cal"));
    EXPECT_EQ(noStations.exitCode, 1);
    EXPECT_EQ(noStations.out, "");
    // The message names the default path derived from job.cal and points to --cfp.
    EXPECT_EQ(noStations.err, "meridan-cli: the control-station file " + (dir / "job.cfp").string() +
                                  " does not exist (give --cfp FILE)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cpt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cptlog"));

    // A plan job needs no benchmarks; one with a height point does.
    writeBytes(dir / "job.cfp", kControlStations);
    EXPECT_EQ(runCli("detail-points " + quoted(dir / "job.cal")).exitCode, 0);
    // Removes the outputs of the successful run so that the existence checks below test the next
    // run only.
    std::filesystem::remove(dir / "job.cpt");
    std::filesystem::remove(dir / "job.cptlog");
    // Changing point 101's positioning code from 55 to 85 turns it into a height point, so the
    // same job now needs job.chp.
    writeBytes(dir / "job.cal", std::string(kCalculation).replace(kCalculation.find(".1,05,55"), 8, ".1,05,85"));
    const auto noBenchmarks = runCli("detail-points " + quoted(dir / "job.cal"));
    EXPECT_EQ(noBenchmarks.exitCode, 1);
    EXPECT_EQ(noBenchmarks.err,
              "meridan-cli: the benchmark file " + (dir / "job.chp").string() + " does not exist (give --chp FILE)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cpt"));

    writeBytes(dir / "job.cal", kCalculation);
    writeBytes(dir / "empty.cfp", "; eof\r\n");
    const auto empty = runCli("detail-points " + quoted(dir / "job.cal") + " --cfp " + quoted(dir / "empty.cfp"));
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err, said("line 2:\nError: control station 1 not found in control stations\n"));
}

TEST(CliDetailPoints, ARecordFailurePrintsItsLine)
{
    TempDir dir;
    writeBytes(dir / "job.cfp", kControlStations);
    struct Case {
        const char* name;
        std::string from, to;
        std::string err;
    };
    for (const Case& c : std::vector<Case>{
             {"unknown station", "       1,00,00,35,  1.500,               1", "       1,00,00,35,  1.500,               9",
              "line 2:\nError: control station 9 not found in control stations\n"},
             {"line code", "     102,01,05,54", "     102,-1,05,54",
              "line 6:\nInvalid object code at number 102.\nClose not allowed after single line point.\nConflicting with "
              "number 101.\n"},
             {"code combination", "     101,.1,05,55", "     101,.1,05,35",
              "line 5:\nInvalid object or positioning code at number 101.\n"},
         }) {
        SCOPED_TRACE(c.name);
        std::string calculation = kCalculation;
        calculation.replace(calculation.find(c.from), c.from.size(), c.to);
        writeBytes(dir / "job.cal", calculation);
        const auto result = runCli("detail-points " + quoted(dir / "job.cal"));
        EXPECT_EQ(result.exitCode, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, said(c.err));
        EXPECT_FALSE(std::filesystem::exists(dir / "job.cpt"));
    }
}

// The whole road of a coded detail job: a Leica GSI file imported, converted and computed.
// The surveyor codes a line as the import's carry-over expects: a code block starts line 1
// (".1") and the following measurements carry it as vertices ("01"); a code block "-1"
// closes it. A vertex typed as "01" in a measurement's own code word loses its leading
// zero in the import and reaches the calculation as "10", a point of no line.
TEST(CliDetailPoints, AGsiJobImportedAndConvertedComputes)
{
    TempDir dir;
    writeBytes(dir / "job.gsi",
               // Station 1000, oriented on 2000 (north) and 3000 (east), levelled on 50 and 51.
               "410001+00000000 42....+00000000 43....+00000035 44....+0001.500 45....+00001000 \r\n"
               "110002+00001000 21.322+00000000 22.322+00000000 31..00+00000000 \r\n"
               "410003+00000000 42....+00000000 43....+00000045 44....+00000000 45....+00002000 \r\n"
               "110004+00002000 21.322+00000000 22.322+10000000 31..00+00100000 \r\n"
               "410005+00000000 42....+00000000 43....+00000045 44....+00000000 45....+00003000 \r\n"
               "110006+00003000 21.322+10000000 22.322+10000000 31..00+00100000 \r\n"
               "410007+00000000 42....+00000000 43....+00000081 44....+0001.500 45....+00000050 \r\n"
               "110008+00000150 21.322+00000000 22.322+10000000 31..00+00050000 \r\n"
               "410009+00000000 42....+00000000 43....+00000089 44....+0001.500 45....+00000051 \r\n"
               "110010+00000151 21.322+10000000 22.322+10000000 31..00+00050000 \r\n"
               // Line 1 in layer 12: a start and two vertices with heights, then its close.
               "410011+000000.1 42....+00000012 43....+00000085 44....+0001.300 45....+00000000 \r\n"
               "110012+00000101 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
               "110013+00000102 21.322+05000000 22.322+10000000 31..00+00014142 \r\n"
               "110014+00000103 21.322+00000000 22.322+10000000 31..00+00010000 \r\n"
               "410015+000000-1 42....+00000012 43....+00000085 44....+0001.300 45....+00000000 \r\n"
               "110016+00000104 21.322+00000000 22.322+10000000 31..00+00005000 \r\n"
               "110017+00000105 21.322+15000000 22.322+10000000 31..00+00010000 72....+00000001 \r\n");
    // Uses the same coordinates as kControlStations, renumbered to the GSI station numbers 1000,
    // 2000 and 3000.
    writeBytes(dir / "job.cfp", "    1000, 1000.0000, 2000.0000, 9999.9999\r\n"
                                "    2000, 1000.0000, 2100.0000, 9999.9999\r\n"
                                "    3000, 1100.0000, 2000.0000, 9999.9999\r\n"
                                "; eof\r\n");
    writeBytes(dir / "job.chp", kBenchmarks);

    // Import writes job.mes. Convert then writes job.cal beside it, and the later steps read that
    // file.
    const auto imported = runCli("import --format gsi " + quoted(dir / "job.gsi") + " -o " + quoted(dir / "job.mes") +
                                 " --description Road --date 03/07/2024");
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    const auto converted = runCli("convert " + quoted(dir / "job.mes"));
    ASSERT_EQ(converted.exitCode, 0) << converted.err;
    // Every measured point has its own record "00" with its positioning code beside the
    // records of its drawing codes; both code checks accept them.
    const auto calculation = fileLines(dir / "job.cal");
    const auto has = [&calculation](const std::string& start) {
        return std::any_of(calculation.begin(), calculation.end(),
                           [&start](const std::string& line) { return line.starts_with(start); });
    };
    EXPECT_TRUE(has("     101,.1,12,85,  1.300,"));
    EXPECT_TRUE(has("     101,00,00,85,  1.300,"));
    EXPECT_TRUE(has("     102,01,12,85,  1.300,"));
    EXPECT_TRUE(has("     104,-1,12,85,  1.300,"));
    // Point 105 carries the "10" that the import made of its own "01" code word.
    EXPECT_TRUE(has("     105,10,12,85,  1.300,"));
    const auto checked = runCli("check-codes " + quoted(dir / "job.cal"));
    // check-codes accepts the converted file and reports only "OK".
    EXPECT_EQ(checked.out, "OK\n");

    const auto computed = runCli("detail-points " + quoted(dir / "job.cal"));
    ASSERT_EQ(computed.exitCode, 0) << computed.out << computed.err;
    const auto data = cptData(dir / "job.cpt");
    // Twenty-two records, because each coded point also has its own "00" record.
    ASSERT_EQ(data.size(), 22u);
    // As in the profile test, both staffs at 50 m give axis height 11.49983. The station ground is
    // 1.5 m below it, at 9.9998.
    EXPECT_EQ(data[0], "    1000,00,00,35,            1000,     0.0000,     0.0000,     9.9998,       0,   0,    0");
    // At 10 m the curvature term 0.068 × 0.01² is negligible, so z = 11.4998 - 1.3 = 10.1998.
    EXPECT_EQ(data[7], "     101,.1,12,85,               0,  1010.0000,  2000.0000,    10.1998,    1000,   0,    0");
    EXPECT_EQ(data[8], "     101,00,00,85,               0,  1010.0000,  2000.0000,    10.1998,    1000,   0,    0");
    // Point 103 is sighted at hz 0 over 10 m, so y = 2010.
    EXPECT_EQ(data[13], "     103,01,12,85,               0,  1000.0000,  2010.0000,    10.1998,    1000,   0,    0");
    // The close became the last vertex of line 1, back on its start.
    EXPECT_EQ(data[16], "     101,01,12,85,               0,  1010.0000,  2000.0000,    10.1998,    1000,   0,    0");
    // Point 104 is sighted at hz 0 over 5 m, so y = 2005.
    EXPECT_EQ(data[17], "     104,00,00,85,               0,  1000.0000,  2005.0000,    10.1998,    1000,   0,    0");
}

TEST(CliDetailPoints, UsageErrors)
{
    // The argument lists are: none, two calculation files, --cfp without a value, and an unknown
    // option. Each must end in usage exit code 2.
    for (const char* arguments : {"", "a.cal b.cal", "a.cal --cfp", "a.cal --bogus"}) {
        SCOPED_TRACE(arguments);
        EXPECT_EQ(runCli(std::string("detail-points ") + arguments).exitCode, 2);
    }
}

} // namespace
} // namespace meridan::testing
