/*
 * Tests LineBuilder, which is started with startImport, takes measurement and attribute rows and
 * writes its files in finishImport. The tests cover the report header, the rows that the record
 * setters refuse, when the .attr, .mes and .meslog files appear, and what happens when the report
 * cannot be written. Each test works in its own TempDir, and ScriptedHostScope records what
 * reaches the host. The report texts are compared word for word, so the language is fixed first.
 */
#include "core/catalogue.h"
#include "import/linebuilder.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class LineBuilderTest : public ::testing::Test {
protected:
    // The expected report lines are English texts, so every test switches the language before
    // anything is built.
    void SetUp() override { setLanguage(kEnglish); }

    // Builds an attribute record for point number puntnr with value stored as its value 1, so a
    // test can see where addAttributes output ends up.
    CAttr attribute(const char* puntnr, const char* value)
    {
        CAttr attr;
        attr.set_puntnr(puntnr);
        attr.setVal(1, value);
        return attr;
    }

    TempDir dir;
    ScriptedHostScope scope;
};

TEST_F(LineBuilderTest, ReportStartsWithTitleDateAndProduct)
{
    LineBuilder builder;
    builder.startImport(dir / "job.mes", false, "Report title");
    const std::string& report = builder.report();
    // rfind from position 0 is a prefix test: the report must begin with the title, a CRLF and
    // then the date line.
    EXPECT_EQ(report.rfind("Report title\r\nDate: ", 0), 0u);
    EXPECT_NE(report.find(", time: "), std::string::npos);
    EXPECT_NE(report.find("\r\nMeridan "), std::string::npos);
    // The header closes with an empty line, so the last four bytes are two CRLFs.
    EXPECT_EQ(report.substr(report.size() - 4), "\r\n\r\n");
}

TEST_F(LineBuilderTest, RowsAreValidatedByTheRecordsSetters)
{
    LineBuilder builder;
    builder.startImport(dir / "job.mes", false, "t");
    // Row 1 has point number 0 and is reported as an invalid point number. Row 2 has an x in its
    // fifth field and row 3 a 17-character seventh field; both are refused with no reason after
    // the row number.
    builder.addMeasurement(1, 0, "1", "5", "45", "1.5", "7", 1, 2, 3, 0, 0);
    builder.addMeasurement(2, 12, "1", "5", "x", "1.5", "7", 1, 2, 3, 0, 0);
    builder.addMeasurement(3, 13, "1", "5", "45", "1.5", "12345678901234567", 1, 2, 3, 0, 0);
    // The eleventh argument becomes ppm, rounded half to even: 2.5 gives 2 and 3.5 gives 4, so
    // rounding away from zero would fail one of the two checks.
    ASSERT_TRUE(builder.addMeasurement(4, 14, "1", "5", "45", "1.5", "7", 1, 2, 3, 2.5, 0));
    EXPECT_EQ(builder.lastMeasurement().ppm, 2); // halves to the even neighbour
    ASSERT_TRUE(builder.addMeasurement(5, 15, "1", "5", "45", "1.5", "7", 1, 2, 3, 3.5, 0));
    EXPECT_EQ(builder.lastMeasurement().ppm, 4);
    EXPECT_EQ(builder.lastMeasurement().linenr, 5);
    // A row number of -1 is written straight after "nr." with no blank, and it adds no accepted
    // row; only rows 4 and 5 count.
    builder.logIncompleteRow(-1, "");
    EXPECT_EQ(builder.acceptedCount(), 2);
    const std::string& report = builder.report();
    EXPECT_NE(report.find("Incomplete row nr. 1: invalid point number.\r\n"
                          "Incomplete row nr. 2\r\n"
                          "Incomplete row nr. 3\r\n"
                          "Incomplete row nr.-1\r\n"),
              std::string::npos);
}

TEST_F(LineBuilderTest, AttributesAreWrittenOnlyWithTheMeasurementFile)
{
    {
        LineBuilder builder;
        builder.startImport(dir / "none.mes", false, "t");
        builder.addAttributes(attribute("12", "oak"));
        // With no accepted measurement, finishImport fails and neither .attr nor .mes is created,
        // but the .meslog report is still written.
        EXPECT_FALSE(builder.finishImport());
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "none.attr"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.mes"));
    EXPECT_TRUE(std::filesystem::exists(dir / "none.meslog"));

    LineBuilder builder;
    builder.startImport(dir / "job.mes", false, "t");
    builder.addMeasurement(1, 12, "1", "5", "45", "1.5", "7", 1, 2, 3, 0, 0);
    builder.addAttributes(attribute("12", "oak"));
    EXPECT_TRUE(builder.finishImport());
    // Point number, quoted value and an eof line, each ended by CRLF.
    EXPECT_EQ(readBytes(dir / "job.attr"), "12,\"oak\"\r\n; eof\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "job.meslog"));
    // finishImport resets the builder, so the count and the report are both empty afterwards.
    EXPECT_EQ(builder.acceptedCount(), 0); // cleared after the import
    EXPECT_TRUE(builder.report().empty());
}

TEST_F(LineBuilderTest, AnImportNotFinishedLeavesNoFileBehind)
{
    {
        LineBuilder builder;
        builder.startImport(dir / "job.mes", false, "t");
        for (long row = 1; row <= 20000; ++row) // past the first block that goes to the disk
            ASSERT_TRUE(builder.addMeasurement(row, row, "1", "5", "45", "1.5", "7", 1, 2, 3, 0, 0));
    }
    // Destroying the builder without finishImport leaves nothing on the disk, neither the lines
    // already written nor a report.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(LineBuilderTest, AReportThatCannotBeWrittenFailsTheImport)
{
    LineBuilder builder;
    // The parent folder does not exist, so the report cannot be written there.
    builder.startImport(dir / "missing-folder" / "job.mes", false, "t");
    builder.addMeasurement(1, 12, "1", "5", "45", "1.5", "7", 1, 2, 3, 0, 0);
    EXPECT_FALSE(builder.finishImport());
    // A report that could not be written is not passed to the host as a report; the host gets a
    // text instead.
    EXPECT_TRUE(scope.host.reports.empty());
    EXPECT_FALSE(scope.host.texts().empty());
}

} // namespace
} // namespace meridan::testing
