/*
 * Tests the traverse command, which computes station coordinates from a calculation's set-ups and
 * writes them into a control-station list. twoSidedJob builds a traverse of seven stations, and
 * readList reads the written list back by point number for comparison with the simulated
 * positions. The runs cover the kinds of traverse, the --cfp and -o files, and network adjustment
 * files that depend on the movefiles setting. They also cover questions answered by options,
 * refusals that exit 1 and write nothing, and usage errors that exit 2.
 */
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

namespace meridan::testing {
namespace {

// Single-quotes a path for the command string given to runCli, so a temporary folder's path is
// passed as one argument.
std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// Stations 2 .. 6 between the known points 1 and 7, the stations 2 and 6 known as well.
SurveySim twoSidedJob()
{
    SurveySim sim(120);
    // A traverse that winds north-west, across the 0/400 gon bearing.
    sim.place(1, 155200.0, 463000.0, 2.0);
    // The stations wind north-west: x falls from 155200 to 154700 while y rises, and the course
    // turns back east at 3 and 5.
    sim.place(2, 155100.4, 463150.2, 2.5);
    sim.place(3, 155120.8, 463330.9, 3.1);
    sim.place(4, 154960.1, 463420.3, 2.2);
    sim.place(5, 154990.7, 463610.5, 1.9);
    sim.place(6, 154850.0, 463720.0, 2.4);
    sim.place(7, 154700.0, 463900.0, 3.0);
    sim.setUpsAlong({1, 2, 3, 4, 5, 6, 7}, 1.55, 1.30);
    return sim;
}

// Keys the list by point number. A number listed twice keeps its first record, because emplace
// does not overwrite.
std::map<int, CChp> readList(const std::filesystem::path& path)
{
    ScriptedHostScope scope;
    std::map<int, CChp> points;
    for (const CChp& c : readChpRecords(path).records)
        points.emplace(c.puntnr, c);
    return points;
}

TEST(CliTraverse, ComputesTheNetworkIntoTheProjectsControlStations)
{
    TempDir dir;
    ScriptedHostScope scope;
    const SurveySim sim = twoSidedJob();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    // Points 1, 2, 6 and 7 are known, so both ends of the traverse are fixed and stations 3, 4 and
    // 5 are computed.
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 6, 7}));

    const auto result = runCli("traverse " + quoted(dir / "job01.cal"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The network adjustment files follow the list, the observations first.
    EXPECT_EQ(result.out, (dir / "job01.cfplog").string() + "\n" + (dir / "job01_I.wfp").string() + "\n" +
                              (dir / "job.cfp").string() + "\n" + (dir / "job01.obs").string() + "\n" +
                              (dir / "job01.tco").string() + "\n" + (dir / "job01.prj").string() + "\n");
    EXPECT_EQ(result.err, "");
    EXPECT_NE(readBytes(dir / "job01.cfplog").find("Traverse calculation of both sided connected polygon.\r\n"),
              std::string::npos);
    const auto list = readList(dir / "job.cfp");
    // Seven entries: the four known points plus the three computed.
    ASSERT_EQ(list.size(), 7u);
    for (const int number : {3, 4, 5}) {
        EXPECT_NEAR(list.at(number).x, sim.at(number).x, 0.002) << number;
        EXPECT_NEAR(list.at(number).y, sim.at(number).y, 0.002) << number;
        // Only x and y are computed; the height is left as kUnknownHeight.
        EXPECT_EQ(list.at(number).z, kUnknownHeight);
    }
}

TEST(CliTraverse, KindFixedPointAndFilesFromTheOptions)
{
    TempDir dir;
    ScriptedHostScope scope;
    const SurveySim sim = twoSidedJob();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    // Only 1 and 2 are known, so the run depends on --kind one-sided.
    ASSERT_TRUE(sim.writeCfp(dir / "known.cfp", {1, 2}));

    // Only the start is known: a one-sided traverse from station 2 that also fixes point 7.
    const auto result = runCli("traverse " + quoted(dir / "job01.cal") + " --kind one-sided --cfp " +
                               quoted(dir / "known.cfp") + " -o " + quoted(dir / "out.cfp"));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The list path given by -o is printed right after the _I.wfp file.
    EXPECT_THAT(result.out, ::testing::HasSubstr("_I.wfp\n" + (dir / "out.cfp").string() + "\n"));
    // With -o set, no list is written under the project's default name.
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cfp"));
    const auto list = readList(dir / "out.cfp");
    ASSERT_EQ(list.size(), 7u);
    // Points 6 and 7 are computed here too, and the tolerance is 3 mm rather than 2 mm, since only
    // one end is fixed.
    for (const int number : {3, 4, 5, 6, 7}) {
        EXPECT_NEAR(list.at(number).x, sim.at(number).x, 0.003) << number;
        EXPECT_NEAR(list.at(number).y, sim.at(number).y, 0.003) << number;
    }
}

TEST(CliTraverse, NoNetworkAdjustmentFilesWithTheSettingOff)
{
    TempDir dir;
    ScriptedHostScope scope;
    const SurveySim sim = twoSidedJob();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 6, 7}));

    ASSERT_EQ(runCli("settings set Options movefiles 0").exitCode, 0);
    const auto result = runCli("traverse " + quoted(dir / "job01.cal"));
    // The setting is switched back on before the result is checked, so a failed traverse cannot
    // leave it off for later runs.
    ASSERT_EQ(runCli("settings set Options movefiles 1").exitCode, 0);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // With movefiles 0, the output stops after the control-station list.
    EXPECT_EQ(result.out, (dir / "job01.cfplog").string() + "\n" + (dir / "job01_I.wfp").string() + "\n" +
                              (dir / "job.cfp").string() + "\n");
    for (const char* extension : {".obs", ".tco", ".prj"})
        EXPECT_FALSE(std::filesystem::exists(dir / ("job01" + std::string(extension)))) << extension;
}

TEST(CliTraverse, RefusalsExitWithTheirMessage)
{
    TempDir dir;
    ScriptedHostScope scope;
    SurveySim sim = twoSidedJob();
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    // A calculation of plain measurements with no set-up line, used for the first refusal.
    writeBytes(dir / "lines01.cal",
               ";pointnr,oc,lc,pc,measure,       reference,trun,proje,hz.angle,ve.angle,slopedist,ppm,  MM,    info\r\n"
               "     101,.1,05,55,  0.000,               0,   0,    0,100.0000,100.0000,   10.000,  0,   0,        \r\n"
               "     102,01,05,54, 12.000,               0,   0,    0,  0.0000,100.0000,   10.000,  0,   0,        \r\n"
               "; eof\r\n");

    struct Case {
        std::string arguments;
        std::string err;
    };
    // No job.cfp exists in this test, which is why the two-sided case cannot find its first
    // station.
    const std::vector<Case> cases{
        {quoted(dir / "lines01.cal"),
         "The calculation holds no station set-up (positioning code 35 or 39): there is no traverse to compute.\n"},
        {quoted(dir / "job01.cal") + " --face II",
         "Face II needs directions recorded with positioning code 46; this calculation has none.\n"},
        {quoted(dir / "job01.cal") + " --kind free-loop",
         "The stations do not form a loop; choose a traverse connected at both ends or at one end.\n"},
        // Without control stations the end of a two-sided traverse is not known.
        {quoted(dir / "job01.cal") + " --kind two-sided", "X first station invalid\n"},
    };
    for (const Case& c : cases) {
        const auto result = runCli("traverse " + c.arguments);
        EXPECT_EQ(result.exitCode, 1) << c.arguments;
        EXPECT_EQ(result.err, said(c.err)) << c.arguments;
        EXPECT_EQ(result.out, "") << c.arguments;
    }
    // No refusal leaves a log or a list behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "job01.cfplog"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cfp"));
}

// An eccentric station with a third direction, the question answered by the option; a
// distance longer than the base refused or placed by --long-distance.
TEST(CliTraverse, EccentricStationsWithTheirQuestionsAnswered)
{
    TempDir dir;
    ScriptedHostScope scope;
    SurveySim sim;
    sim.place(9, 1000.0, 2000.0);
    sim.place(1, 1010.0, 2003.0);
    sim.place(2, 1060.0, 2080.0);
    sim.place(3, 930.0, 2050.0);
    // Station 9 is set up with positioning code 39, and the direction to 3 is recorded with code
    // 49, which raises the question checked next.
    sim.setUp(9, 1.5, 39);
    sim.direction(1, 1.3);
    sim.direction(2, 1.3);
    sim.direction(3, 1.3, 49);
    ASSERT_TRUE(sim.writeCal(dir / "job01.cal"));
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));

    // Without the option, the question is printed and the run exits 1, because nothing can answer
    // it.
    const auto asked = runCli("traverse " + quoted(dir / "job01.cal"));
    EXPECT_EQ(asked.exitCode, 1);
    EXPECT_THAT(asked.err, ::testing::StartsWith(said("Add first occurrence of positioning code 49 to calculation?\n"
                                                 "meridan-cli: this needs an answer (Yes, No)")));

    const auto result = runCli("traverse " + quoted(dir / "job01.cal") + " --third-direction yes --doubles average");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const auto list = readList(dir / "job.cfp");
    // Four entries: the three known points and station 9.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_NEAR(list.at(9).x, 1000.0, 0.002);
    EXPECT_NEAR(list.at(9).y, 2000.0, 0.002);
    EXPECT_THAT(readBytes(dir / "job01.cfplog"), ::testing::HasSubstr("9 (2, 3)  X: "));
}

TEST(CliTraverse, UsageErrors)
{
    // None of these files exist, and the result is still exit 2, so the arguments are refused
    // before the calculation is read. The empty case lacks the file itself.
    for (const std::string arguments : {"", "job.cal --kind spiral", "job.cal --face III", "job.cal --fix 100",
                                        "job.cal --doubles maybe", "job.cal other.cal", "job.cal --cfp",
                                        "job.cal --third-direction maybe", "job.cal --long-distance"}) {
        const auto result = runCli("traverse " + arguments);
        EXPECT_EQ(result.exitCode, 2) << arguments;
        EXPECT_NE(result.err.find("usage"), std::string::npos) << arguments << result.err;
    }
}

} // namespace
} // namespace meridan::testing
