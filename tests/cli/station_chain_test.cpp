// meridan-cli station-chain: the chain's files named by the project, what it prints and its
// exit codes.

#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <map>
#include <string>

namespace meridan::testing {
namespace {

// Single-quotes a path for the command string given to runCli, so a temporary folder's path is
// passed as one argument.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Three set-ups on 1, 2, 3 (backsight 90 from the first, foresight 94 from the last), three
// tie points between neighbours; `ties` false leaves those between 2 and 3 out.
SurveySim chainJob(bool ties = true)
{
    SurveySim sim;
    sim.place(90, -50.0, 20.0, 9.0);
    sim.place(1, 0.0, 0.0, 10.0);
    sim.place(2, 70.0, 30.0, 11.0);
    sim.place(3, 140.0, 0.0, 10.5);
    sim.place(94, 190.0, 25.0, 9.5);
    // Tie points get numbers 10·i+j. For example i=1, j=1 gives point 11 at (41, 25, 10.3), and
    // i=2, j=2 gives point 22 at (117, −8, 10.6). Odd j lies on the +25 side and even j on the −8
    // side.
    for (const int i : {1, 2})
        for (int j = 1; j <= 3; ++j)
            sim.place(10 * i + j, 35.0 + 70.0 * (i - 1) + 6.0 * j, j % 2 ? 25.0 : -8.0, 10.0 + 0.3 * j);
    // Each row lists the backsight and foresight of set-up s. For instance, set-up 2 sights
    // stations 1 and 3.
    const int targets[][2] = {{90, 2}, {1, 3}, {2, 94}};
    for (int s = 1; s <= 3; ++s) {
        sim.setUp(s, 1.6);
        sim.direction(targets[s - 1][0], 1.6);
        sim.direction(targets[s - 1][1], 1.6);
        // Set-up s sights the tie groups s−1 and s, keeping only groups 1 and 2. Set-up 1 sees
        // 11–13, set-up 2 sees both groups, and set-up 3 sees 21–23. With ties false, group 2 is
        // dropped, which leaves set-ups 2 and 3 without shared tie points.
        for (const int pair : {s - 1, s})
            for (int j = 1; pair >= 1 && pair <= 2 && (ties || pair != 2) && j <= 3; ++j)
                sim.sight(10 * pair + j, sim.at(10 * pair + j), 1.6, 48, std::to_string(10 * pair + j));
    }
    return sim;
}

TEST(CliStationChain, WritesTheResultNamedByTheProjectAndPrintsReportThenResult)
{
    TempDir dir;
    const SurveySim sim = chainJob();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));

    {
        const auto result = runCli("station-chain " + quoted(dir / "job01.cal"));
        ASSERT_EQ(result.exitCode, 0) << result.err;
        // The report path is named after the input (job01.chainlog), while the result path takes
        // the project's name, jobdef.coo.
        EXPECT_EQ(result.out, (dir / "job01.chainlog").string() + "\n" + (dir / "jobdef.coo").string() + "\n");
        EXPECT_THAT(result.err, ::testing::HasSubstr("Results have been saved in " + (dir / "jobdef.coo").string()));
        std::map<int, CCoo> points;
        {
            ScriptedHostScope scope;
            for (const CCoo& p : readCooRecords(dir / "jobdef.coo").records)
                points.emplace(p.puntnr, p);
        }
        // Eleven points: the five stations 90, 1, 2, 3 and 94 plus the six tie points.
        ASSERT_EQ(points.size(), 11u);
        // Station 3 lies 140 m from station 1, 0.5 m above its axis.
        EXPECT_NEAR(std::hypot(points.at(3).x, points.at(3).y), 140.0, 0.003);
        EXPECT_NEAR(points.at(3).z, 0.5, 0.003);
    }

    // With -o, the result goes to the named file, while the report keeps its name beside the
    // input.
    const auto named = runCli("station-chain " + quoted(dir / "job01.cal") + " -o " + quoted(dir / "net.coo"));
    ASSERT_EQ(named.exitCode, 0) << named.err;
    EXPECT_EQ(named.out, (dir / "job01.chainlog").string() + "\n" + (dir / "net.coo").string() + "\n");
    EXPECT_FALSE(std::filesystem::exists(dir / "jobdef.coo"));
}

TEST(CliStationChain, AReportedFailureExitsOneAndUsageErrorsTwo)
{
    TempDir dir;
    ASSERT_TRUE(chainJob(false).writeCal(dir / "job01.cal"));
    // The report is still written and printed, but without a result file.
    const auto failed = runCli("station-chain " + quoted(dir / "job01.cal"));
    EXPECT_EQ(failed.exitCode, 1);
    EXPECT_EQ(failed.out, (dir / "job01.chainlog").string() + "\n");
    EXPECT_THAT(failed.err, ::testing::HasSubstr(
                                "The set-ups on 3 and 2 share 2 common points; at least 3 are needed to chain them."));
    EXPECT_FALSE(std::filesystem::exists(dir / "jobdef.coo"));

    // A closed chain ties the last set-up to the first, which share only station 1 here.
    ASSERT_TRUE(chainJob().writeCal(dir / "job01.cal"));
    const auto closed = runCli("station-chain " + quoted(dir / "job01.cal") + " --closed");
    EXPECT_EQ(closed.exitCode, 1);
    EXPECT_THAT(closed.err, ::testing::HasSubstr("The set-ups on 3 and 1 share 1 common points"));

    // A missing calculation and an unknown face are usage errors, which exit 2.
    EXPECT_EQ(runCli("station-chain").exitCode, 2);
    EXPECT_EQ(runCli("station-chain " + quoted(dir / "job01.cal") + " --face III").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
