/*
 * Tests the topo command, which draws a calculation as DXF together with its side files and a
 * report. writeJob builds the construction job as a calculation, with or without its
 * control-station and benchmark files. A full run prints the report path and then the drawing
 * path. An option value the dialog would refuse is a usage error, which exits 2 before any file is
 * written. A missing control-station file, or a 3D run on a job without heights, exits 1 and
 * writes no drawing.
 */
#include "core/catalogue.h"
#include "tests/support/constructionsim.h"
#include "tests/support/fixtures.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

// Single-quotes a path for the command string given to runCli, so a temporary folder's path is
// passed as one argument.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The job of the construction pass (a road edge, a kerb with an arc and a building, no
// heights) written as a calculation with its control stations and benchmarks.
void writeJob(const TempDir& dir, bool withControlFiles = true)
{
    SurveySim sim;
    surveyConstructionJob(sim);
    ASSERT_TRUE(sim.writeCal(dir / "job.cal"));
    if (withControlFiles) {
        // Stations 1, 2 and 3 are written both as control stations (.cfp) and as benchmarks
        // (.chp). withControlFiles false leaves both files out.
        ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
        ASSERT_TRUE(sim.writeChp(dir / "job.chp", {1, 2, 3}));
    }
}

TEST(CliTopo, WritesTheDrawingAndEverySideFileAndPrintsTheReportThenTheDrawing)
{
    TempDir dir;
    writeJob(dir);
    // Scale 1:500 with heights in mm, which the report echoes below.
    const auto result = runCli("topo " + quoted(dir / "job.cal") + " --scale 500 --heights mm");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, (dir / "job.dxflog").string() + "\n" + (dir / "job.dxf").string() + "\n");
    // The side files are written beside the input, named after it.
    for (const char* file : {"job.cpt", "job.pro", "job.sor", "job.blo", "job.dxf"})
        EXPECT_TRUE(std::filesystem::exists(dir / file)) << file;
    const std::string report = readBytes(dir / "job.dxflog");
    // At scale 500 the report gives block scale 1.000 and LT scale 0.500, and lines end in CRLF.
    EXPECT_NE(report.find("The drawing scale is 1 : 500\r\nBlock scale is 1.000\r\nThe LT scale is 0.500\r\n"
                          "Detail heights are displayed in mm\r\n"),
              std::string::npos)
        << report;

    // The construction job has no heights: nothing for the wire model.
    const auto wire = runCli("topo " + quoted(dir / "job.cal") + " --3d");
    // With --3d, the job's missing heights are a reported failure, which exits 1, and no _3D
    // drawing is written.
    EXPECT_EQ(wire.exitCode, 1);
    EXPECT_EQ(wire.out, "");
    EXPECT_EQ(wire.err, said("No 3D points found in file.\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job_3D.dxf"));
}

TEST(CliTopo, ARefusedValueIsAUsageErrorWithTheDialogsMessage)
{
    TempDir dir;
    writeJob(dir);
    const struct {
        const char* options;
        const char* message;
    } cases[] = {
        {"--scale 0", "Invalid input value(s)."},
        {"--scale 12.5", "Invalid input value(s)."},
        {"--tangent-percent 100", "Invalid input value(s)."},
        {"--tangent-shift x", "Invalid input value(s)."},
        {"--heights m", "Invalid input value(s)."},
        {"--3d --scale 10001", "Scale invalid"},
        {"--3d --height-decimals 4", "--height-decimals takes none, 2 or 3"},
        {"--3d --arcs spline", "--arcs takes arc or polyline"},
        {"--colour red", "unknown option \"--colour\""},
        {"--scale", "--scale needs a value"},
    };
    // Each case must exit 2, with stderr starting with the message; any usage text may follow.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options);
        const auto result = runCli("topo " + quoted(dir / "job.cal") + " " + c.options);
        EXPECT_EQ(result.exitCode, 2);
        EXPECT_TRUE(result.err.starts_with(std::string("meridan-cli: ") + c.message + "\n")) << result.err;
    }
    // No side file exists after any refusal, so options are checked before anything is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cpt"));
}

TEST(CliTopo, AMissingControlStationFileNamesTheOption)
{
    TempDir dir;
    writeJob(dir, false);
    const auto result = runCli("topo " + quoted(dir / "job.cal") + " -o " + quoted(dir / "plan.dxf"));
    // The missing .cfp, looked for beside the calculation, is a reported failure (exit 1), and the
    // message points to --cfp.
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "meridan-cli: the control-station file " + (dir / "job.cfp").string() +
                              " does not exist (give --cfp FILE)\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.dxf"));
}

} // namespace
} // namespace meridan::testing
