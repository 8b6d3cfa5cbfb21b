/*
 * Checks the example job a first start provides: writing it into a folder must go silently, and
 * the measurement, calculation and lists it leaves must read back as the simulated survey
 * describes them. The same writer is then tried on a folder that does not exist, which must give
 * one message and create nothing. Last, preparing the default project directory under a temporary
 * HOME writes the job once, and a second preparation leaves a changed measurement and a deleted
 * station list as the user left them.
 */
#include "reduction/examplejob.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/records.h"
#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// The job as the surveyor brings it home: the measurement with its calculation, and only
// the known points in the project's lists.
TEST(ExampleJob, AMeasurementWithOnlyTheKnownPointsBesideIt)
{
    setLanguage(kEnglish);
    setDecimillimetre(false);
    ScriptedHostScope scope;
    TempDir dir;
    ASSERT_TRUE(writeExampleJob(dir.path()));
    EXPECT_TRUE(scope.host.messages.empty());
    EXPECT_TRUE(scope.host.reports.empty());
    // The simulated truth is rebuilt independently, so the measurement read back must hold exactly
    // as many records as the simulation produces.
    const ExampleTruth truth = surveyExampleJob();

    CProjectSettings mesProject;
    const auto mes = readMesRecords(dir / kExampleMeasurement, mesProject);
    ASSERT_TRUE(mes.ok);
    EXPECT_EQ(mes.records.size(), truth.survey.records().size());
    EXPECT_EQ(mesProject.projectomschrijving, "Worked example");
    EXPECT_GE(truth.detailPoints.size(), 100u);

    CProjectSettings calProject;
    ASSERT_TRUE(readCalRecords(dir / kExampleCalculation, calProject).ok);
    EXPECT_FALSE(calProject.GPS);
    // The callog text is printed on failure, so a failed conversion shows its own wording in the
    // test output.
    EXPECT_NE(readBytes(dir / "example.callog").find("Conversion successful."), std::string::npos)
        << readBytes(dir / "example.callog");

    std::vector<std::string> stations, benchmarks;
    // No station in example.cfp may carry a height, while both benchmarks in example.chp do,
    // printed with three decimals (10.547 as "10.547").
    for (const CChp& point : readChpRecords(dir / "example.cfp").records)
        stations.push_back(std::to_string(point.puntnr) + (hasHeight(point.z) ? " with height" : ""));
    for (const CChp& point : readChpRecords(dir / "example.chp").records)
        benchmarks.push_back(std::to_string(point.puntnr) + " " + formatField(point.z, 1, 3));
    EXPECT_EQ(stations, (std::vector<std::string>{"10", "1", "4", "11"}));
    EXPECT_EQ(benchmarks, (std::vector<std::string>{"501 10.000", "502 10.547"}));
}

TEST(ExampleJob, AFolderThatCannotBeWrittenIsReported)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    // The subfolder is never created beforehand; the writer must report once and must not create
    // it either.
    EXPECT_FALSE(writeExampleJob(dir / "missing"));
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

TEST(ExampleJob, TheFirstStartWritesItAndALaterStartKeepsTheUsersChanges)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir home;
    // HOME points at the temporary folder only while homeVariable lives, so both preparations work
    // beneath it.
    ScopedEnv homeVariable("HOME", home.path().string());
    settings().projectDirectory = defaultProjectDirectory();
    prepareDefaultProjectDirectory();
    const auto measurement = defaultProjectDirectory() / kExampleMeasurement;
    ASSERT_TRUE(std::filesystem::is_regular_file(measurement));
    EXPECT_TRUE(std::filesystem::is_regular_file(defaultProjectDirectory() / "example.cfp"));

    writeBytes(measurement, "changed by the user\r\n");
    std::filesystem::remove(defaultProjectDirectory() / "example.cfp");
    // A second preparation sees the changed measurement and the missing example.cfp and must
    // restore neither.
    prepareDefaultProjectDirectory();
    EXPECT_EQ(readBytes(measurement), "changed by the user\r\n");
    EXPECT_FALSE(std::filesystem::exists(defaultProjectDirectory() / "example.cfp"));
    // Settings are global, so the project directory set above is cleared before later tests run.
    settings() = Settings{};
}

} // namespace
} // namespace meridan::testing
