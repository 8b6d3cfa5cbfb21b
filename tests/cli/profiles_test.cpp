/*
 * Runs meridan-cli profiles, which writes a profile-point file (.pro) and a report (.prolog) and
 * prints the report's path, then the .pro's. The first fixture writes computed points by hand: one
 * cross profile of three points plus a detail point, so the report's distances can be worked out
 * by hand. The second writes a road survey from LevelSim as a calculation with its control-station
 * and benchmark files, then compares each .pro point with the position it was surveyed at. Missing
 * profile points, bad object codes and bad arguments are refused without writing a .pro.
 */
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/roadsim.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Every point gets layer code 01, which the report prints in its lc column.
CCpt point(int puntnr, const char* tc, int rc, const char* verwijsnr, double x, double y, double z)
{
    CCpt cpt;
    cpt.puntnr = puntnr;
    cpt.tc = tc;
    cpt.lc = "01";
    cpt.rc = rc;
    cpt.verwijsnr = verwijsnr;
    cpt.x = x;
    cpt.y = y;
    cpt.z = z;
    return cpt;
}

class CliProfiles : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    // Computed points with one cross profile of three points (the middle one the origin)
    // and a detail point.
    std::filesystem::path writeCpt(const std::string& name, bool withProfile)
    {
        // Point 1, with code .1 and rc 51, is not a profile point. The other three share rc 83 and
        // reference 5, which the report lists as cross profile 5.
        std::vector<CCpt> points{point(1, ".1", 51, "0", 90, 90, 1)};
        if (withProfile) {
            points.push_back(point(11, "99", 83, "5", 100, 100, 1.5));
            points.push_back(point(12, "0", 83, "5", 104, 100, 1.75));
            points.push_back(point(13, "98", 83, "5", 110, 100, 0.5));
        }
        const auto path = dir / name;
        // The write is checked with EXPECT because an ASSERT cannot be used in a function that
        // returns a value.
        ScriptedHostScope quiet;
        EXPECT_TRUE(writeCptRecords(path, points));
        return path;
    }
    TempDir dir;
};

TEST_F(CliProfiles, WritesTheProFileAndPrintsTheReportPathThenTheProFile)
{
    const auto cpt = writeCpt("road.cpt", true);
    const auto result = runCli("profiles " + quoted(cpt));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, (dir / "road.prolog").string() + "\n" + (dir / "road.pro").string() + "\n");
    const std::string report = reportText(dir / "road.prolog");
    // Point 12, with code 0 at x 104, is the origin. Point 11 at x 100 lies 4 to one side, shown
    // as -4.000, and point 13 at x 110 lies 6.000 to the other; heights are the z values.
    EXPECT_NE(report.find("Cross profile 5\n"
                              "  point nr oc lc   distance     height\n"
                              "        11 99 01     -4.000      1.500\n"
                              "        12 00 01      0.000      1.750\n"
                              "        13 98 01      6.000      0.500\n"),
              std::string::npos)
        << report;
    const auto pro = readProRecords(dir / "road.pro");
    ASSERT_TRUE(pro.ok);
    // Only the three profile points reach the .pro; detail point 1 is left out.
    EXPECT_EQ(pro.records.size(), 3u);
    EXPECT_TRUE(std::filesystem::exists(dir / "road.prolog"));
}

TEST_F(CliProfiles, WritesTheProFileWhereTheOptionSays)
{
    const auto cpt = writeCpt("road.cpt", true);
    const auto result = runCli("profiles " + quoted(cpt) + " -o " + quoted(dir / "other.pro"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // -o sets the .pro path, and the report follows it as other.prolog; road.pro is not written.
    EXPECT_EQ(result.out.substr(0, result.out.find('\n')), (dir / "other.prolog").string());
    EXPECT_TRUE(std::filesystem::exists(dir / "other.pro"));
    EXPECT_FALSE(std::filesystem::exists(dir / "road.pro"));
}

TEST_F(CliProfiles, FailsWithoutProfilePointsAndOnBadArguments)
{
    const auto cpt = writeCpt("plain.cpt", false);
    const auto none = runCli("profiles " + quoted(cpt));
    // Without profile points the run fails with exit 1 and writes no plain.pro.
    EXPECT_EQ(none.exitCode, 1);
    EXPECT_NE(none.err.find("No profile points found in file."), std::string::npos) << none.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "plain.pro"));

    // Usage errors exit 2: no input, an option profiles does not take, and -o without a path. A
    // missing input file exits 1 instead.
    EXPECT_EQ(runCli("profiles").exitCode, 2);
    EXPECT_EQ(runCli("profiles " + quoted(cpt) + " --scale 5").exitCode, 2);
    EXPECT_EQ(runCli("profiles " + quoted(cpt) + " -o").exitCode, 2);
    EXPECT_EQ(runCli("profiles " + quoted(dir / "missing.cpt")).exitCode, 1);
}

// The road surveyed from a levelled station, as the conversion writes it.
class CliProfilesFromReadings : public ::testing::Test {
protected:
    // Only the survey is built here. The files are written by write(), so a test can change
    // sim.records() first.
    void SetUp() override
    {
        setLanguage(kEnglish);
        surveyRoad(sim);
    }
    void write()
    {
        ScriptedHostScope quiet;
        ASSERT_TRUE(sim.writeCal(dir / "road.cal"));
        ASSERT_TRUE(writeChpRecords(dir / "road.cfp", sim.controlStations({1, 2, 3})));
        ASSERT_TRUE(writeChpRecords(dir / "road.chp", sim.benchmarks({501, 502})));
    }
    LevelSim sim;
    TempDir dir;
};

TEST_F(CliProfilesFromReadings, ProfilePointsLandWhereTheyWereSurveyed)
{
    write();
    const auto result = runCli("profiles " + quoted(dir / "road.cal"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (dir / "road.prolog").string() + "\n" + (dir / "road.pro").string() + "\n");
    const std::string report = reportText(dir / "road.prolog");

    // The .pro holds the profile points sorted by profile, each at its true position
    // within what the rounding of the readings explains.
    const auto pro = readProRecords(dir / "road.pro");
    ASSERT_TRUE(pro.ok);
    std::vector<RoadPoint> expected;
    // Expected order: profiles 1, 2 and 10, and within each profile the order of roadSurvey().
    for (int profile : {1, 2, 10})
        for (const RoadPoint& point : roadSurvey())
            if (point.verwijsnr == std::to_string(profile))
                expected.push_back(point);
    ASSERT_EQ(pro.records.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const CPro& got = pro.records[i];
        const SimPoint truth = roadPosition(expected[i]);
        EXPECT_EQ(got.puntnr, expected[i].puntnr);
        EXPECT_EQ(std::to_string(got.profielnr), expected[i].verwijsnr);
        EXPECT_EQ(got.tc, expected[i].tc);
        EXPECT_EQ(got.rc, expected[i].rc);
        EXPECT_NEAR(got.x, truth.x, 0.002) << got.puntnr;
        EXPECT_NEAR(got.y, truth.y, 0.002) << got.puntnr;
        EXPECT_NEAR(got.z, truth.z, 0.002) << got.puntnr;
    }

    // Distances in the report count from the centre line of each cross profile.
    for (const RoadPoint& point : roadSurvey()) {
        // Each point with rc 83 is looked up in the report by its number.
        if (point.rc != 83)
            continue;
        // A report row starts with the point number right-aligned in 10 characters and a space, as
        // in "        11 99 01     -4.000". Five more characters skip the two codes and the space
        // between them, and the next 11 hold the distance.
        const std::string prefix = formatField(point.puntnr, 10) + " ";
        const std::size_t at = report.find(prefix);
        ASSERT_NE(at, std::string::npos) << point.puntnr;
        const auto distance = parseDouble(report.substr(at + prefix.size() + 5, 11));
        ASSERT_TRUE(distance) << report.substr(at, 40);
        // The distance must match the point's offset from the centre line.
        EXPECT_NEAR(*distance, point.offset, 0.002) << point.puntnr;
    }
}

TEST_F(CliProfilesFromReadings, AProfilePointWithAnObjectCodeOfNoProfileIsRefused)
{
    // Only point 203's record with code 91 changes, to 55. The run must refuse it by number and
    // write no road.pro.
    for (CCal& record : sim.records())
        if (record.puntnr == 203 && record.tc == "91")
            record.tc = "55";
    write();
    const auto result = runCli("profiles " + quoted(dir / "road.cal"));
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find("Invalid object or positioning code at number 203."), std::string::npos) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "road.pro"));
}

} // namespace
} // namespace meridan::testing
