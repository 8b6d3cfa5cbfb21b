// Questions in batch work: --yes takes the question's default, --confirm answers Yes, and
// a question left without an answer fails the command and leaves the files as they were.

#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "core/levelsim.h"

#include <gtest/gtest.h>

#include <string>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

const std::string kAskAverage = "Average anyway? Coordinate difference more than margin at point ";
const std::string kNeedsAnAnswer =
    "meridan-cli: this needs an answer (Yes, No); give --yes to take \"No\" or --confirm to answer \"Yes\"\n";

struct AnswerCase {
    const char* answer;
    int exitCode;
    bool asked;   // the command stopped on the question
    bool written; // the list was saved
};

const AnswerCase kAnswers[] = {
    {"", 1, true, false},
    {"--yes", 1, false, false}, // No: the doubles stay, and the save refuses them
    {"--confirm", 0, false, true},
};

TEST(CliAnswers, AveragingAListBeyondTheMargin)
{
    const std::string bytes = "       5,     10.0000,     20.0000,      1.0000\r\n"
                              "       5,     10.0000,     20.0000,      1.1000\r\n"
                              "; eof\r\n";
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.answer);
        TempDir dir;
        const auto chp = dir / "job.chp";
        writeBytes(chp, bytes);
        const auto result = runCli("control-list " + quoted(chp) + " --average-all " + c.answer);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(kAskAverage + "5\n"), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(kNeedsAnAnswer) != std::string::npos, c.asked) << result.err;
        EXPECT_EQ(readBytes(chp), c.written ? "       5,     10.0000,     20.0000,      1.0500\r\n; eof\r\n" : bytes);
    }
}

// Benchmark 601 of the track is in the file 0.3 m above where the track puts it, beyond the
// margin: averaging the two with --doubles average asks.
TEST(CliAnswers, AveragingComputedBenchmarks)
{
    setLanguage(kEnglish);
    for (const AnswerCase& c : kAnswers) {
        SCOPED_TRACE(c.answer);
        TempDir temp;
        ScopedEnv config{"XDG_CONFIG_HOME", (temp / "config").string()};
        LevelSim sim;
        sim.placeExampleTrack();
        sim.measureExampleTrack();
        ASSERT_TRUE(sim.writeCfp(temp / "job.cfp", {1, 2, 3}));
        ASSERT_TRUE(sim.writeCal(temp / "job.cal"));
        auto known = sim.benchmarks({501, 502});
        known.push_back(sim.benchmarks({601}, 0.3).front());
        ASSERT_TRUE(writeChpRecords(temp / "job.chp", known));
        const std::string before = readBytes(temp / "job.chp");

        const auto result = runCli("benchmarks " + quoted(temp / "job.cal") + " --doubles average " + c.answer);
        EXPECT_EQ(result.exitCode, c.exitCode) << result.err;
        EXPECT_NE(result.err.find(kAskAverage), std::string::npos) << result.err;
        EXPECT_EQ(result.err.find(kNeedsAnAnswer) != std::string::npos, c.asked) << result.err;
        EXPECT_EQ(readBytes(temp / "job.chp") != before, c.written);
    }
}

TEST(CliAnswers, OnlyACommandThatCanAskTakesTheAnswerOptions)
{
    TempDir dir;
    std::filesystem::copy_file(fixturesDir() / "reduction" / "job.mes", dir / "job.mes");
    const auto result = runCli("convert " + quoted(dir / "job.mes") + " --yes");
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_EQ(result.err.rfind("meridan-cli: unknown option \"--yes\"\n", 0), 0u) << result.err;
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cal"));
}

} // namespace
} // namespace meridan::testing
