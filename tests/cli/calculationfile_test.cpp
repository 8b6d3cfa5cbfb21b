#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace meridan::testing {
namespace {

// A calculation whose every line is switched off, or that has no line at all, holds nothing
// to compute: each command that computes on the enabled records gives the one same answer
// before it starts, writes nothing beside the input and fails.
TEST(CliCalculationInput, NothingEnabledIsNoPointsFoundForEveryCommand)
{
    setLanguage(kEnglish);
    TempDir dir;
    ScriptedHostScope scope;
    SurveySim sim(7);
    sim.place(1, 1000.0, 2000.0, 1.0);
    sim.place(2, 1100.0, 2050.0, 1.5);
    sim.place(3, 1180.0, 2150.0, 2.0);
    sim.setUpsAlong({1, 2, 3}, 1.55, 1.30);
    const std::filesystem::path cal = dir / "job01.cal";
    ASSERT_TRUE(sim.writeCal(cal));
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 3}));
    CProjectSettings project;
    RecordFile<CCal> file = readCalRecords(cal, project);
    ASSERT_TRUE(file.ok);
    ASSERT_FALSE(file.records.empty());
    for (CCal& record : file.records)
        record.enabled = false;
    ASSERT_TRUE(writeCalRecords(cal, file.records, project));
    const std::filesystem::path empty = dir / "job02.cal";
    ASSERT_TRUE(writeCalRecords(empty, {}, project));

    for (const std::filesystem::path& input : {cal, empty})
        for (const std::string command : {"benchmarks", "benchmarks --levelling", "traverse", "auxiliary", "adjust",
                                          "station-chain", "move3", "detail-points", "constructions", "topo",
                                          "profiles", "profile-drawing", "check-codes"}) {
            SCOPED_TRACE(command + " " + input.filename().string());
            const auto result = runCli(command + " '" + input.string() + "'");
            EXPECT_EQ(result.exitCode, 1);
            EXPECT_EQ(result.out, "");
            EXPECT_EQ(result.err, said("No points found in file.\n"));
            std::size_t files = 0;
            for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(dir.path()))
                ++files;
            EXPECT_EQ(files, 3u); // the two calculations and the control stations
        }
}

} // namespace
} // namespace meridan::testing
