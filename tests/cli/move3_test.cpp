// meridan-cli move3: the three MOVE3 files of a calculation as a user runs it.

#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;

// Single quotes keep the path as one word in the command line that runCli is given.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Station 1 set up twice towards 2 and 3, face I and face II; the stations known with heights.
SurveySim twiceSetUp()
{
    SurveySim sim;
    sim.place(1, 155000.0, 463000.0, 2.0);
    sim.place(2, 155040.0, 463030.0, 2.5);
    sim.place(3, 154980.0, 463050.0, 3.0);
    for (int round = 0; round < 2; ++round) {
        sim.setUp(1, 1.5);
        sim.direction(2, 1.3);
        sim.direction(3, 1.3);
        sim.direction(2, 1.3, 46);
    }
    return sim;
}

// Keeps only the lines that start with "TS", which are the observation lines the tests count.
std::vector<std::string> tsLines(const std::filesystem::path& path)
{
    std::vector<std::string> lines;
    for (const std::string& line : fileLines(path))
        if (line.rfind("TS", 0) == 0)
            lines.push_back(line);
    return lines;
}

class CliMove3 : public ::testing::Test {
protected:
    void SetUp() override
    {
        // ScriptedHostScope is held only while the control stations are written, after the .cal
        // already exists.
        ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
        ScriptedHostScope quiet;
        std::vector<CChp> stations = sim.controlStations({1, 2, 3}, true);
        ASSERT_TRUE(writeChpRecords(dir / "job.cfp", stations));
    }

    // Members are initialised before SetUp runs, so sim already holds both set-ups when SetUp
    // writes them.
    SurveySim sim = twiceSetUp();
    TempDir dir;
};

TEST_F(CliMove3, WritesTheThreeFilesTheObservationsFirst)
{
    // --heights makes the run three-dimensional: the .prj gives Dimension 3 and each TS line ends
    // with "3D".
    const auto result = runCli("move3 " + quoted(dir / "job01.cal") + " --heights");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    // The files are printed in the order observations, coordinates, project.
    EXPECT_EQ(result.out, (dir / "job01.obs").string() + "\n" + (dir / "job01.tco").string() + "\n" +
                              (dir / "job01.prj").string() + "\n");
    const auto lines = tsLines(dir / "job01.obs");
    ASSERT_EQ(lines.size(), 4u); // the face I directions of two set-ups
    // 1.30000 is the target height passed to sim.direction. The first line is set-up R1 towards 2
    // and the fourth is set-up R2 towards 3.
    EXPECT_THAT(lines[0], ::testing::StartsWith("TS             1          2      0.00000        1.30000  R1 "));
    EXPECT_THAT(lines[3], ::testing::StartsWith("TS             1          3      0.00000        1.30000  R2 "));
    EXPECT_THAT(lines[3], ::testing::EndsWith("3D"));
    EXPECT_EQ(fileLines(dir / "job01.tco").at(4), "PROJECTION RD");
    EXPECT_EQ(fileLines(dir / "job01.tco").at(6),
              "    1                      155000.0000        463000.0000             2.0000");
    EXPECT_EQ(fileLines(dir / "job01.prj").at(11), "Dimension           3");
}

TEST_F(CliMove3, FaceTwoAndAuxiliaryModeChooseTheDirections)
{
    // Without --heights the .prj gives Dimension 2. Face II keeps one direction per set-up, so
    // there are two in all.
    const auto faceTwo = runCli("move3 " + quoted(dir / "job01.cal") + " --face II");
    ASSERT_EQ(faceTwo.exitCode, 0) << faceTwo.err;
    EXPECT_EQ(tsLines(dir / "job01.obs").size(), 2u);
    EXPECT_EQ(fileLines(dir / "job01.prj").at(11), "Dimension           2");

    // Each target once per set-up: face II of target 2 repeats the face I reading.
    const auto auxiliary = runCli("move3 " + quoted(dir / "job01.cal") + " --auxiliary");
    ASSERT_EQ(auxiliary.exitCode, 0) << auxiliary.err;
    EXPECT_EQ(tsLines(dir / "job01.obs").size(), 4u);
}

TEST_F(CliMove3, RefusalsAndUsageErrors)
{
    // A .cfp that does not exist leaves no known control stations: the run exits 1 and writes
    // neither the observations nor the coordinates.
    const auto noStations = runCli("move3 " + quoted(dir / "job01.cal") + " --cfp " + quoted(dir / "none.cfp"));
    EXPECT_EQ(noStations.exitCode, 1);
    EXPECT_EQ(noStations.err, said("No known control stations\n"));
    EXPECT_EQ(noStations.out, "");
    EXPECT_FALSE(std::filesystem::exists(dir / "job01.obs"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job01.tco"));

    // Each must be a usage error with exit code 2: no file, face III, --cfp with no value, the
    // misspelt --height, and two inputs.
    for (const std::string arguments : {"", "job.cal --face III", "job.cal --cfp", "job.cal --height", "a.cal b.cal"}) {
        const auto result = runCli("move3 " + arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments;
        EXPECT_NE(result.err.find("usage"), std::string::npos) << arguments << result.err;
    }
}

} // namespace
} // namespace meridan::testing
