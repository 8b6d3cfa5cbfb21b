/*
 * Runs the constructions command on simulated survey jobs and checks the sorted coordinate file,
 * its report and the refusals. Job writes the simulator's calculation and control stations and
 * keeps the positions from surveyConstructionJob that the checks measure against. fileLines splits
 * an output into lines and fails the test on a line without CR LF. The outputs are read back with
 * the record reader, so apart from the exact header, report and eof lines the checks compare point
 * numbers, codes and positions within tolerances rather than whole files.
 */
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "drawing/constants.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "tests/support/constructionsim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Splits on CR LF only; any text after the last CR LF is reported and dropped, so an empty file
// gives no lines and the last element is the last terminated line.
std::vector<std::string> fileLines(const std::filesystem::path& path)
{
    const std::string bytes = readBytes(path);
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < bytes.size()) {
        const std::size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) {
            ADD_FAILURE() << "every line ends in CR LF";
            break;
        }
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The job of the construction pass written as a calculation with its control stations.
struct Job {
    SurveySim sim;
    // Initialised from sim, which is declared first, so sim is already constructed when
    // surveyConstructionJob runs; swapping the two members would hand it an unconstructed
    // simulator.
    ConstructionJob truth = surveyConstructionJob(sim);

    // Writes to the same names in dir each time, so calling it again after sim changes replaces
    // both files; FailuresAndUsage relies on this to bring back the removed job.cfp.
    void write(const TempDir& dir) const
    {
        ASSERT_TRUE(sim.writeCal(dir / "job.cal"));
        ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    }
};

TEST(CliConstructions, WritesTheSortedFileAndItsReport)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    Job job;
    job.write(dir);

    // Without -o the output takes the calculation's stem with .sor and the report the same stem
    // with .sorlog; standard output lists the report path first.
    const auto result = runCli("constructions " + quoted(dir / "job.cal"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto sor = dir / "job.sor";
    EXPECT_EQ(result.out, (dir / "job.sorlog").string() + "\n" + sor.string() + "\n");

    const auto lines = fileLines(sor);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], ";Sorted coordinate file of the detail points of " + (dir / "job.cal").string());
    EXPECT_EQ(lines[1], ";processed on: " + todayText());
    EXPECT_EQ(lines[2],
              ";pointnr,oc,lc,pc,       reference,          x,          y,          z,station ,trunk/proj");
    EXPECT_EQ(lines.back(), "; eof");

    const RecordFile<CCpt> points = readCptRecords(sor);
    ASSERT_TRUE(points.ok);
    std::vector<int> numbers;
    std::vector<std::string> codes;
    for (const CCpt& point : points.records) {
        numbers.push_back(point.puntnr);
        codes.push_back(point.tc);
    }
    // Point 301 appears twice: index 9 is the constructed fourth corner and index 13 the closing
    // record back to it, which the near checks below tie to the same true point.
    EXPECT_EQ(numbers, (std::vector<int>{101, 102, 103, 201, 202, 203, 204, 205, 206, 301, 301, 302, 303, 304}));
    EXPECT_EQ(codes, (std::vector<std::string>{".1", "01", "01", ".2", "02", "02", "12", "22", "02", ".3", "03", "03",
                                               "03", "03"}));
    // Compares only the horizontal position, by the distance in x and y against a tolerance in the
    // file's units; heights are checked on their own.
    auto near = [&](std::size_t i, const SimPoint& truth, double tolerance) {
        EXPECT_LT(std::hypot(points.records[i].x - truth.x, points.records[i].y - truth.y), tolerance)
            << points.records[i].puntnr << " at " << points.records[i].x << ", " << points.records[i].y;
    };
    near(1, job.truth.roadVertex, 0.002);
    near(5, job.truth.tangentStart, 0.005); // the arc ends on the tangent points
    near(7, job.truth.tangentEnd, 0.005);
    near(9, job.truth.fourthCorner, 0.003);  // the fourth corner
    near(13, job.truth.fourthCorner, 0.003); // the close back to it
    // The constructed corner gets exactly 9999.9999 as z rather than a height of its own.
    EXPECT_EQ(points.records[9].z, 9999.9999);

    const auto report = fileLines(dir / "job.sorlog");
    ASSERT_GE(report.size(), 6u);
    EXPECT_EQ(report[0], "Process report of " + sor.string());
    EXPECT_EQ(report[3], "");
    // The detail computation's lines, then the construction pass's.
    const std::vector<std::string> body(report.begin() + 4, report.end());
    // Nine lines: five from the detail computation, then a blank, the squaring line, the tangent
    // shift line and a closing blank; a change to the wording or the count of either pass breaks
    // this split.
    ASSERT_EQ(body.size(), 9u) << readBytes(dir / "job.sorlog");
    EXPECT_EQ(std::vector<std::string>(body.begin(), body.begin() + 5),
              (std::vector<std::string>{"", "The hor. distance error at station 1 to 2 ( I):   0.000 m.",
                                        "The hor. distance error at station 1 to 3 ( I):   0.000 m.", "",
                                        "Closing angle error at station 1 ( I):   0.0000 grad."}));
    EXPECT_EQ(body[5], "");
    // The squaring line quotes the fourth corner's coordinates as the report formats them, 11 wide
    // with 3 decimals, taken from the sorted file so the two outputs must agree.
    EXPECT_EQ(body[6], "at line coord. " + formatField(points.records[9].x, 11, 3) + ", " +
                           formatField(points.records[9].y, 11, 3) + " 0 times routine rectangle");
    EXPECT_EQ(body[7], "Tangent shift from point number 204");
    EXPECT_EQ(body[8], "");
}

TEST(CliConstructions, OptionsChangeThePass)
{
    TempDir dir;
    Job job;
    job.write(dir);
    const auto out = dir / "plain.sor";
    // With -o the report name follows the given output, plain.sorlog beside plain.sor.
    const auto result = runCli("constructions " + quoted(dir / "job.cal") + " --no-square --tangent-shift 0.1 -o " +
                               quoted(out));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "plain.sorlog").string() + "\n" + out.string() + "\n");
    // No squaring line; 0.1 % of the 27 m before the arc is less than the 4 cm shift.
    const auto report = fileLines(dir / "plain.sorlog");
    ASSERT_GE(report.size(), 2u);
    EXPECT_EQ(report[report.size() - 2], "Tangent shift impossible at arc through point number 204");
    EXPECT_EQ(report.back(), "");
    for (const std::string& line : report)
        EXPECT_EQ(line.find("routine rectangle"), std::string::npos) << line;
}

// The levelled set-up, then detail points of the given positioning
// code: a roof edge of which three corners were measured.
void writeLevelledJob(const TempDir& dir, int rc)
{
    // The benchmark file .chp is written along with the stations, because the 3D pass needs
    // heights.
    LevelSim sim;
    setUpLevelledStation(sim);
    sim.detail(201, 1070, 2020, 15, ".2", 1.3, rc);
    sim.detail(202, 1070, 2010, 15, "02", 1.3, rc);
    sim.detail(203, 1080, 2010, 13, "42", 1.3, rc);
    ASSERT_TRUE(sim.writeCal(dir / "roof.cal"));
    ASSERT_TRUE(sim.writeCfp(dir / "roof.cfp", {1, 2, 3}));
    ASSERT_TRUE(sim.writeChp(dir / "roof.chp", {501, 502}));
}

TEST(CliConstructions, WireModel)
{
    TempDir dir;
    writeLevelledJob(dir, 85);
    // --3d changes the output extension to .sor3D and the report's to .sor3Dlog.
    auto result = runCli("constructions --3d " + quoted(dir / "roof.cal"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto sor = dir / "roof.sor3D";
    EXPECT_EQ(result.out, (dir / "roof.sor3Dlog").string() + "\n" + sor.string() + "\n");
    const auto lines = fileLines(sor);
    // Eight lines: three header lines, four points and the eof line.
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_EQ(lines[0], ";Sorted 3D coordinate file of the detail points of " + (dir / "roof.cal").string());
    // D, A, C, E: the fourth corner with its height in space.
    const RecordFile<CCpt> points = readCptRecords(sor);
    ASSERT_TRUE(points.ok);
    ASSERT_EQ(points.records.size(), 4u);
    // The first record keeps point 201's number and code .2, but lies at the corner opposite 202
    // on the measured corners: x 1070 + 1080 - 1070 = 1080, y 2020 + 2010 - 2010 = 2020, z 15 + 13
    // - 15 = 13.
    const CCpt& d = points.records[0];
    EXPECT_EQ(d.puntnr, 201);
    EXPECT_EQ(d.tc, ".2");
    EXPECT_LT(std::fabs(d.x - 1080) + std::fabs(d.y - 2020) + std::fabs(d.z - 13), 0.003) << lines[3];
    // Point 203 was measured with code 42 but is written with 02 and the rc 85 the job was given.
    EXPECT_TRUE(lines[6].starts_with("     203,02,00,85,")) << lines[6];

    // Without heights nothing is left to draw.
    writeLevelledJob(dir, 55);
    // roof.cal is now rewritten with rc 55; the command fails before writing, so none.sor3D never
    // appears.
    result = runCli("constructions --3d " + quoted(dir / "roof.cal") + " -o " + quoted(dir / "none.sor3D"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_TRUE(result.err.ends_with("No 3D points found in file.\n")) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "none.sor3D"));
}

TEST(CliConstructions, FailuresAndUsage)
{
    TempDir dir;
    Job job;
    job.write(dir);

    // Without the control stations the job cannot be computed; nothing is written.
    std::filesystem::remove(dir / "job.cfp");
    // The stations are looked for beside the calculation under its stem, job.cfp, unless --cfp
    // names another file.
    auto result = runCli("constructions " + quoted(dir / "job.cal"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("job.cfp does not exist (give --cfp FILE)"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "job.sor"));

    // The wire model needs heights, and so the benchmarks.
    job.write(dir);
    result = runCli("constructions --3d " + quoted(dir / "job.cal"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("job.chp does not exist (give --chp FILE)"), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "job.sor3D"));

    // A code-check failure names the grid line and the message.
    job.sim.records().back().tc = ".4";
    // Rewrites both files with the last record's code now .4, which the code check refuses at
    // point 304 before any output is written.
    job.write(dir);
    result = runCli("constructions " + quoted(dir / "job.cal"));
    EXPECT_EQ(result.exitCode, 1);
    // The grid line of the record: its line in the file.
    const auto calLines = fileLines(dir / "job.cal");
    // The expected line number is the 1-based position of point 304's line in the written file,
    // found by its fixed-width number field rather than by a count of header lines.
    const auto last = std::find_if(calLines.begin(), calLines.end(),
                                   [](const std::string& line) { return line.starts_with("     304,"); });
    ASSERT_NE(last, calLines.end());
    const std::string failure = "line " + std::to_string(last - calLines.begin() + 1) +
                                ":\nInvalid object code at number 304.\nStart of line not continued.\n"
                                "Conflicting with number 304.\n";
    // ends_with lets earlier diagnostics come first; only the tail with the code-check message is
    // exact.
    EXPECT_TRUE(result.err.ends_with(failure)) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "job.sor"));

    // Each of these is a usage error with exit code 2: a tangent shift of 100, a shift that is not
    // a number, --cfp without its file, and an unknown option.
    for (const char* arguments : {" --tangent-shift 100", " --tangent-shift x", " --cfp", " --bogus"}) {
        result = runCli("constructions " + quoted(dir / "job.cal") + arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments;
        EXPECT_NE(result.err.find("usage"), std::string::npos) << result.err;
    }
    EXPECT_EQ(runCli("constructions").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
