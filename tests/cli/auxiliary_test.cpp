/*
 * Runs the auxiliary command on a job with control station 1 sighting stations 2 and 3, a
 * levelling between points 50 and 51, and two sights aimed at the new points 1001 and 1002. The
 * tests check the points and station heights the command adds to the control list, the files it
 * names, a run without heights into a separate output list, and its failures. Each test builds the
 * job afresh from auxiliaryJob and writes it into its own temporary directory.
 */
#include "core/recordfiles.h"
#include "tests/support/detailsim.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Station 1 on a staff pair with two auxiliary sights to the new points 1001 and 1002.
DetailSim auxiliaryJob()
{
    DetailSim job;
    SurveySim& sim = job.sim();
    // Points 1 to 3 are the control stations, 50 and 51 the levelled points, 1001 and 1002 the
    // points to be found.
    sim.place(1, 155000, 463000, 10.0);
    sim.place(2, 155100, 463050, 11.0);
    sim.place(3, 154950, 463120, 9.0);
    sim.place(50, 155012, 463008, 10.512);
    sim.place(51, 154990, 462994, 10.205);
    sim.place(1001, 155043.217, 463071.554, 10.873);
    sim.place(1002, 154961.5, 462932.25, 9.402);
    job.station(1, 1.55, {2, 3});
    job.level(50, 51);
    // The sights aim at the simulated positions of 1001 and 1002, so the computed coordinates can
    // be compared with sim.at.
    sim.sight(501, sim.at(1001), 1.3, 48, "1001");
    sim.sight(502, sim.at(1002), 1.6, 48, "1002");
    return job;
}

std::map<int, CChp> readList(const std::filesystem::path& path)
{
    ScriptedHostScope scope;
    std::map<int, CChp> points;
    // Keyed by point number; emplace keeps the first record of a number.
    for (const CChp& c : readChpRecords(path).records)
        points.emplace(c.puntnr, c);
    return points;
}

TEST(CliAuxiliary, AddsThePointsAndTheStationHeightsToTheControlStations)
{
    TempDir dir;
    DetailSim job = auxiliaryJob();
    const SurveySim& sim = job.sim();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    // The heights of 50 and 51 in job.chp are what give the stations their heights.
    ASSERT_TRUE(sim.writeChp(dir / "job.chp", {50, 51}));

    const auto result = runCli("auxiliary " + quoted(dir / "job01.cal") + " --doubles keep-new");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The command names each file it writes, one per line, in this order.
    EXPECT_EQ(result.out, (dir / "job01.caplog").string() + "\n" + (dir / "job.cfp").string() + "\n" +
                              (dir / "job01.obs").string() + "\n" + (dir / "job01.tco").string() + "\n" +
                              (dir / "job01.prj").string() + "\n");
    const auto list = readList(dir / "job.cfp");
    for (const int number : {1001, 1002}) {
        SCOPED_TRACE(number);
        ASSERT_EQ(list.count(number), 1u);
        EXPECT_NEAR(list.at(number).x, sim.at(number).x, 0.002);
        EXPECT_NEAR(list.at(number).y, sim.at(number).y, 0.002);
        EXPECT_NEAR(list.at(number).z, sim.at(number).z, 0.002);
    }
    // Station 1 gets its height from the run, within 2 mm of the simulated 10.0.
    EXPECT_NEAR(list.at(1).z, 10.0, 0.002);
    // Its plan position stays exactly as written in job.cfp.
    EXPECT_EQ(list.at(1).x, 155000.0);
    EXPECT_THAT(readBytes(dir / "job01.caplog"), ::testing::HasSubstr("The calculated coordinates of the auxiliary points are:\r\n1  X:  155000.0000  Y: 463000.0000  Z:   10.0000\r\n1001  X:  155043.21"));
}

TEST(CliAuxiliary, WithoutHeightToAnotherListAndItsFailures)
{
    TempDir dir;
    DetailSim job = auxiliaryJob();
    ASSERT_TRUE(job.sim().writeCal(dir / "job01.cal"));
    ASSERT_TRUE(job.sim().writeCfp(dir / "known.cfp", {1, 2, 3}));

    // The known stations come from a separate list and the result goes to out.cfp, so known.cfp is
    // read only.
    const auto result = runCli("auxiliary " + quoted(dir / "job01.cal") + " --without-height --cfp " +
                               quoted(dir / "known.cfp") + " -o " + quoted(dir / "out.cfp") + " --doubles keep-new");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto list = readList(dir / "out.cfp");
    ASSERT_EQ(list.count(1001), 1u);
    // Without heights, both the new point and the station keep an unknown height.
    EXPECT_EQ(list.at(1001).z, kUnknownHeight);
    EXPECT_EQ(list.at(1).z, kUnknownHeight);

    // none.cfp is never written, so there are no known stations to work from.
    const auto noStations = runCli("auxiliary " + quoted(dir / "job01.cal") + " --cfp " + quoted(dir / "none.cfp"));
    EXPECT_EQ(noStations.exitCode, 1);
    EXPECT_THAT(noStations.err, ::testing::HasSubstr("No known control stations"));
    // --cfp without its path is a usage error.
    EXPECT_EQ(runCli("auxiliary " + quoted(dir / "job01.cal") + " --cfp").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
