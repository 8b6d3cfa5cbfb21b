#include "reduction/examplejob.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

TEST(ExampleJob, AMeasurementAndItsCalculationThatReadBackAsAJob)
{
    setLanguage(kEnglish);
    setDecimillimetre(false);
    ScriptedHostScope scope;
    TempDir dir;
    ASSERT_TRUE(writeExampleJob(dir.path()));
    EXPECT_TRUE(scope.host.messages.empty());
    EXPECT_TRUE(scope.host.reports.empty());

    CProjectSettings mesProject;
    const auto mes = readMesRecords(dir / kExampleMeasurement, mesProject);
    ASSERT_TRUE(mes.ok);
    ASSERT_EQ(mes.records.size(), 11u);
    EXPECT_EQ(mes.records.front().rc, 35);
    EXPECT_EQ(mesProject.projectomschrijving, "Worked example");

    CProjectSettings calProject;
    const auto cal = readCalRecords(dir / kExampleCalculation, calProject);
    ASSERT_TRUE(cal.ok);
    // The face II reading is compared with face I and left out; each of the seven detail
    // points gives its coded record and its point record, the last corner its close too.
    ASSERT_EQ(cal.records.size(), 18u) << readBytes(dir / kExampleCalculation);
    EXPECT_EQ(cal.records[0].rc, 35);
    EXPECT_EQ(cal.records[1].rc, 45);
    EXPECT_EQ(cal.records[2].rc, 45);
    EXPECT_EQ(cal.records[3].puntnr, 101);
    EXPECT_EQ(cal.records[3].tc, ".1");
    EXPECT_EQ(fileLines(dir / "example.cfp").size(), 4u); // three stations and "; eof"
    EXPECT_EQ(cal.records.back().puntnr, 203);
    EXPECT_FALSE(calProject.GPS);
    const std::string report = readBytes(dir / "example.callog");
    EXPECT_NE(report.find("at station setup 1 to direction 2:      0.0002 gon"), std::string::npos) << report;
    EXPECT_NE(report.find("Conversion successful."), std::string::npos) << report;
}

TEST(ExampleJob, AFolderThatCannotBeWrittenIsReported)
{
    setLanguage(kEnglish);
    ScriptedHostScope scope;
    TempDir dir;
    EXPECT_FALSE(writeExampleJob(dir / "missing"));
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

} // namespace
} // namespace meridan::testing
