/*
 * Runs the benchmarks command on the simulator's example level track through the CliBenchmarks
 * fixture. SetUp writes the control stations once, and each run writes job.cal anew from sim, so a
 * test can change sim's records before running. The tests cover heights given with --height, known
 * heights read from job.chp and their doubles, continuous levelling output, the line of a failing
 * record, and the refusals and usage errors.
 */
#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "core/levelsim.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>


namespace meridan::testing {
namespace {

// The example level track of the simulator (501 - 601 - 502 from stations 1 and 2), written
// as job.cal with the control stations in job.cfp.
class CliBenchmarks : public ::testing::Test {
protected:
    void SetUp() override
    {
        // English messages are needed because the tests compare output text exactly.
        setLanguage(kEnglish);
        sim.placeExampleTrack();
        sim.measureExampleTrack();
        // A failed assertion in SetUp stops the test before its body runs.
        ASSERT_TRUE(sim.writeCfp(temp / "job.cfp", {1, 2, 3}));
    }

    std::filesystem::path writeCal()
    {
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value.
        EXPECT_TRUE(sim.writeCal(cal));
        return cal;
    }
    CliResult run(const std::string& options) { return runCli("benchmarks '" + writeCal().string() + "' " + options); }

    // Declared before config and cal because both are initialised from temp, and members are
    // initialised in declaration order.
    TempDir temp;
    ScopedEnv config{"XDG_CONFIG_HOME", (temp / "config").string()}; // settings of the test's own
    ScriptedHostScope scripted;
    LevelSim sim;
    std::filesystem::path cal = temp / "job.cal";
};

TEST_F(CliBenchmarks, HeightsFromTheOptionsGiveTheReportAndTheList)
{
    // "0502" with its leading zero is taken as point 502, as the list below shows.
    const auto result = run("--height 501=10.000 --height 0502=10.003");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (temp / "jobI.chplog").string() + "\n" + (temp / "job.chp").string() + "\n");
    const auto report = fileLines(temp / "jobI.chplog");
    // The closing error line may stand anywhere in the report.
    EXPECT_NE(std::find(report.begin(), report.end(), "Closing error of height track  1:     0.0030m"), report.end());
    EXPECT_EQ(fileLines(temp / "job.chp"), (std::vector<std::string>{"     501,     70.0000,    100.0000,     10.0000",
                                                                     "     502,    230.0000,    100.0000,     10.0030",
                                                                     "     601,    130.0000,    100.0000,     10.2485",
                                                                     "; eof"}));
}

TEST_F(CliBenchmarks, KnownHeightsFromTheBenchmarkFileAndTheirDoubles)
{
    // Benchmark 501 is written as simulated and 502 3 mm lower, so both come back as doubles when
    // computed.
    ASSERT_TRUE(writeChpRecords(temp / "job.chp", [&] {
        auto known = sim.benchmarks({501});
        known.push_back(sim.benchmarks({502}, -0.003).front());
        return known;
    }()));
    const std::string before = readBytes(temp / "job.chp");

    // The known benchmarks come back computed: doubles, which block the save by default.
    auto result = run("");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, (temp / "jobI.chplog").string() + "\n");
    EXPECT_NE(result.err.find("Points are doubled; you can average or remove."), std::string::npos) << result.err;
    EXPECT_EQ(readBytes(temp / "job.chp"), before);

    result = run("--doubles average");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(fileLines(temp / "job.chp"), (std::vector<std::string>{"     501,     70.0000,    100.0000,     10.0000",
                                                                     "     502,    230.0000,    100.0000,     10.0030",
                                                                     "     601,    130.0000,    100.0000,     10.2485",
                                                                     "; eof"}));
}

TEST_F(CliBenchmarks, ContinuousLevellingWritesItsRunAndNoList)
{
    // Continuous levelling writes only its .chprun report; the -o list is never created.
    auto result = run("--levelling --height 501=10 --height 502=10.002 -o '" + (temp / "out.chp").string() + "'");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (temp / "jobI.chprun").string() + "\n");
    const auto report = fileLines(temp / "jobI.chprun");
    // The report file ends with the empty line that saving a report adds.
    EXPECT_EQ(std::vector<std::string>(report.end() - 3, report.end()),
              (std::vector<std::string>{"Total distance:    160.0m (back staff:    80.0m, fore staff:    80.0m)",
                                        "    4 = 10 x l^0.5", ""}));
    EXPECT_FALSE(std::filesystem::exists(temp / "out.chp"));

    // With 502 given as unknown, --coo-export writes the computed heights to a .coo file next to
    // the run.
    result = run("--levelling --coo-export --height 501=10 --height 502=?");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, (temp / "jobI.chprun.coo").string() + "\n");
    const auto coo = fileLines(temp / "jobI.chprun.coo");
    EXPECT_EQ(coo[coo.size() - 2], "     502,      0.0000,      0.0000,     10.0060,             track 1");
}

TEST_F(CliBenchmarks, ARecordFailurePrintsItsLine)
{
    // A reference number that is not a whole number makes the run fail on this record.
    sim.records()[8].verwijsnr = "601.5"; // the back staff from station 2
    const auto result = run("--height 501=10");
    EXPECT_EQ(result.exitCode, 1);
    CProjectSettings project;
    // The file is read back because the line number in the message is the one reading assigns to
    // the record.
    const auto file = readCalRecords(cal, project);
    ASSERT_TRUE(file.ok);
    // A failed run names no files on standard output.
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, said("line " + std::to_string(file.records[8].linenr) +
                              ":\nInvalid object or positioning code at number 20.\n"));
}

TEST_F(CliBenchmarks, FailuresAndUsage)
{
    // Without job.cfp there are no control stations to work from.
    std::filesystem::remove(temp / "job.cfp");
    auto result = run("--height 501=10");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, said("No known control stations\n"));

    ASSERT_TRUE(sim.writeCfp(temp / "job.cfp", {1, 2, 3}));
    // Only one height per track may be left unknown.
    result = run("--height 501=? --height 502=?");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, said("Two question marks per track not allowed\n"));

    result = run("--face II --height 501=10");
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_EQ(result.err, "meridan-cli: the job has no level tracks in face II\n");

    // Each option is either out of range, malformed or not allowed here; all must end as usage
    // errors.
    for (const char* options : {"--face III", "--height 501", "--height 501=x", "--coo-export", "--doubles some"})
        EXPECT_EQ(run(options).exitCode, 2) << options;
    // The command without a calculation file is a usage error too.
    EXPECT_EQ(runCli("benchmarks").exitCode, 2);
}

} // namespace
} // namespace meridan::testing
