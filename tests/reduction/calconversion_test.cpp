#include "reduction/calconversion.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/pointids.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

std::vector<CMes> measurements(const std::vector<std::string>& lines)
{
    std::vector<CMes> records;
    for (const auto& line : lines) {
        CMes m;
        EXPECT_TRUE(m.laad(line, false).gelukt) << line;
        records.push_back(m);
    }
    return records;
}

class CalConversionTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
    }
    ScriptedHostScope scope;
    TempDir dir;
};

TEST_F(CalConversionTest, ShowsTheReportItSavedBesideTheCalculation)
{
    CProjectSettings project;
    project.projectomschrijving = "Dorpsstraat";
    const auto mes = dir / "job.mes";
    const auto cal = dir / "job.cal";
    ASSERT_TRUE(MesCalConversie(measurements({"1,15,05,0,0,0,100,100,10,0,0"}), project, mes, cal));

    ASSERT_EQ(scope.host.reports.size(), 1u);
    const ShownReport& shown = scope.host.reports[0];
    EXPECT_EQ(shown.title, "Report of conversion of " + mes.string());
    EXPECT_FALSE(shown.withOpenDxf);
    EXPECT_EQ(shown.text.rfind("Report of conversion to Calculation of " + mes.string() + "\r\nDate: ", 0), 0u);
    EXPECT_EQ(shown.text.substr(shown.text.find("\r\n\r\n")), "\r\n\r\n\r\nConversion successful.\r\n");
    EXPECT_EQ(readBytes(dir / "job.callog"), shown.text + "\r\n");
    EXPECT_TRUE(scope.host.messages.empty());
    // The caller's project data does not take the two comment lines.
    EXPECT_EQ(project.ExtraCommentaar, "");
    EXPECT_NE(readBytes(cal).find("\r\n;Conversion of " + mes.string() + "\r\n;project description: Dorpsstraat\r\n"),
              std::string::npos);
}

TEST_F(CalConversionTest, TheReportNamesNumberedIdsAndTheTableGoesWithTheCalculation)
{
    ASSERT_TRUE(writePointIds(dir / "job.ids", {{1000017, "STAZ02"}, {1000018, "BP03"}}));
    // A station set-up on 1000017, a face II reading to 1000018 without its face I reading,
    // and a reference that is no number on point 1000018.
    ASSERT_TRUE(MesCalConversie(measurements({"1000017,00,00,35,0,1000017,0,100,0,0,0",
                                              "1000018,00,00,47,0,1000018,150,300,10,0,0",
                                              "1000018,15,05,75,0,x,100,100,10,0,0"}),
                                CProjectSettings{}, dir / "job.mes", dir / "other.cal"));
    const std::string report = readBytes(dir / "other.callog");
    EXPECT_NE(report.find("\r\n" + msgText(1305) + " 1000017 (STAZ02)\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n" + msgText(1306) + "1000018 (BP03)\r\n"), std::string::npos) << report;
    EXPECT_EQ(readBytes(dir / "other.ids"), readBytes(dir / "job.ids"));
}

TEST_F(CalConversionTest, NothingConvertedWritesNothing)
{
    // A face II reading alone gives no calculation record.
    EXPECT_FALSE(MesCalConversie(measurements({"2000,00,00,47,0,2000,150,300,10,0,0"}), CProjectSettings{}, dir / "a.mes",
                                 dir / "a.cal"));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No points found in file."});
    EXPECT_TRUE(scope.host.reports.empty());
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(CalConversionTest, ACalculationThatCannotBeWrittenLeavesNoReport)
{
    const auto cal = dir / "missing" / "a.cal";
    EXPECT_FALSE(MesCalConversie(measurements({"1,15,05,0,0,0,100,100,10,0,0"}), CProjectSettings{}, dir / "a.mes", cal));
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_EQ(scope.host.messages[0].text.rfind(msgText(708) + cal.string(), 0), 0u) << scope.host.messages[0].text;
    EXPECT_TRUE(scope.host.reports.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing" / "a.callog"));
}

TEST(CalConversionPaths, ReportAndProposedNamesReplaceTheExtensionOnly)
{
    EXPECT_EQ(conversionReportPath("/x.cal/job.cal"), std::filesystem::path("/x.cal/job.callog"));
    EXPECT_EQ(conversionReportPath("/x/JOB.CAL"), std::filesystem::path("/x/JOB.callog"));
    EXPECT_EQ(conversionReportPath("/x/job.txt"), std::filesystem::path("/x/job.txt.callog"));
    EXPECT_EQ(proposedCalculationPath("/x.mes/job.mes"), std::filesystem::path("/x.mes/job.cal"));
    EXPECT_EQ(proposedCalculationPath("/x/job"), std::filesystem::path("/x/job.cal"));
}

} // namespace
} // namespace meridan::testing
