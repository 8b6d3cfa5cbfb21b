/*
 * Checks importText, which reads comma-separated lines of nine fields (point, three codes,
 * measure, a text field and three values, or coordinates when the gps flag is set) into job.mes
 * and writes the report to job.meslog. The fixture writes the text as job.txt, and each test
 * compares the data lines, the report body, the host's message boxes and the title of the single
 * report.
 */
#include "core/catalogue.h"
#include "import/text.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class TextImport : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    // The gps flag is passed through unchanged; it is false unless a test sets it.
    bool import(const std::string& text, bool gps = false)
    {
        writeBytes(dir / "job.txt", text);
        return importText(dir / "job.txt", dir / "job.mes", gps);
    }
    TempDir dir;
    ScriptedHostScope scope;
};

TEST_F(TextImport, EveryLineOfNineFieldsIsOneMeasurementNumberedByItsLine)
{
    // The empty line and "x" are skipped but still counted. Overlong fields keep only their last
    // characters: "abcdefghi1" becomes "CDEFGHI1" with the letters upper-cased. "1.5x" is read as
    // 1.5 and a tenth field is ignored.
    ASSERT_TRUE(import("1001,1,5,45,1.5,1000,123.4567,99.8765,45.678\r\n"
                       "\r\n"
                       "x\n" // shorter than 2 characters: skipped, but counted
                       "1002,abcdefghi1,0105,0,0,reference-number-1234,1.5x,2,3,ignored\r\n"));
    EXPECT_EQ(mesDataLines(dir / "job.mes"), (std::vector<std::string>{
                          "    1001,      01,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.678,   0,   0",
                          "    1002,CDEFGHI1,    0105,      00,   0.000,  ce-number-1234,  1.5000,  2.0000,    3.000,   0,   0",
                      }));
    EXPECT_EQ(reportBody(dir / "job.meslog"), (std::vector<std::string>{"", "Import successful.", "", ""}));
    // A successful import shows no message box.
    EXPECT_TRUE(scope.host.texts().empty());
    // The report names the text reader, not another one.
    const std::string title = "Report of TXT-import of " + (dir / "job.txt").string() + " to " + (dir / "job.mes").string();
    ASSERT_EQ(scope.host.reports.size(), 1u);
    EXPECT_EQ(scope.host.reports[0].title, title);
    // The same title heads job.meslog, ended by CRLF.
    EXPECT_EQ(readBytes(dir / "job.meslog").substr(0, title.size() + 2), title + "\r\n");
}

TEST_F(TextImport, ShortLinesAreIncompleteRowsWithOneBoxAfterTheReport)
{
    // Rows 1 (eight fields), 3 (two fields), 4 (point 0) and 5 ("12a") are refused; row 2 alone is
    // imported, which is enough for success.
    ASSERT_TRUE(import("1,2,3,4,5,6,7,8\r\n"
                       "1001,1,5,45,1.5,1000,1,2,3\r\n"
                       "a,b\r\n"
                       "0,1,5,45,1.5,1000,1,2,3\r\n"
                       "12a,1,5,45,1.5,1000,1,2,3\r\n"));
    EXPECT_EQ(reportBody(dir / "job.meslog"), (std::vector<std::string>{
                                "Incomplete row nr. 1",
                                "Incomplete row nr. 3",
                                "Incomplete row nr. 4: invalid point number.",
                                "Incomplete row nr. 5: invalid point number.",
                                "",
                                "Import finished: imported rows: 1, refused rows: 4.",
                                "",
                                "",
                            }));
    // A single box names the nine-field rule, although four rows were refused.
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Valid row contains 9 comma separated fields"});
    ASSERT_EQ(scope.host.reports.size(), 1u);
}

TEST_F(TextImport, RefusedFieldsDropTheRow)
{
    // A bad rc is refused without a reason, while an sd of 12345678 is refused because it cannot
    // fit its column.
    ASSERT_TRUE(import("1001,1,5,4x,1.5,1000,1,2,3\r\n" // rc
                       "1002,1,5,45,1.5,1000,1,2,3\r\n"
                       "1003,1,5,45,1.5,1000,1,2,12345678\r\n")); // sd does not fit its column
    EXPECT_EQ(mesDataLines(dir / "job.mes").size(), 1u);
    EXPECT_EQ(reportBody(dir / "job.meslog")[0], "Incomplete row nr. 1");
    EXPECT_EQ(reportBody(dir / "job.meslog")[1], "Incomplete row nr. 3: Invalid column: sd");
}

TEST_F(TextImport, GpsLayout)
{
    // With gps the coordinates get four decimals in wider columns, the empty sixth field stays
    // blank and the two trailing "0" columns are absent.
    ASSERT_TRUE(import("2001,1,5,5,0,,155000.123,463000.456,2.345\r\n", true));
    EXPECT_EQ(mesDataLines(dir / "job.mes"), std::vector<std::string>{
                          "    2001,      01,      05,      05,   0.000,                ,155000.1230,463000.4560,     2.3450"});
}

TEST_F(TextImport, NoValidLineLeavesNoMeasurementFileButTheReport)
{
    // When no row is valid the import fails and no job.mes exists, yet the report and the box
    // still appear.
    EXPECT_FALSE(import("1,2,3\r\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.mes"));
    EXPECT_EQ(reportBody(dir / "job.meslog"), (std::vector<std::string>{"Incomplete row nr. 1", "", "Error at import.", "", ""}));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Valid row contains 9 comma separated fields"});
}

TEST_F(TextImport, AMissingInputShowsTheReadFailure)
{
    EXPECT_FALSE(importText(dir / "missing.txt", dir / "job.mes", false));
    ASSERT_EQ(scope.host.texts().size(), 1u);
    // rfind with position 0 checks that the single box text begins with the read-failure message.
    EXPECT_EQ(scope.host.texts()[0].rfind("Error in reading of " + (dir / "missing.txt").string(), 0), 0u);
}

} // namespace
} // namespace meridan::testing
