/*
 * Tests the conversion of measurement records into a calculation file, with a conversion report
 * saved beside it and shown through the host. Conversion starts either from records already in
 * memory or from a measurement file that is read as it streams. Each test runs under a scripted
 * host that records the reports and messages it is given, and uses a temporary directory whose
 * contents are checked afterwards. The tests check four things: the report text and side files,
 * that a failure writes no new files and leaves an earlier calculation as it was, that the two
 * kinds of conversion agree apart from one header line, and how the report and proposed paths are
 * named.
 */
#include "reduction/calconversion.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/pointids.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace meridan::testing {
namespace {

// Loads each line with laad(line, false). A line that fails to load fails the test and names the
// line, but its record is still pushed, so the result always holds one record per line.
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
    // English and whole-millimetre output make the literal message and report texts below
    // comparable.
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
    // rfind(prefix, 0) == 0 checks only the start, because the date that follows changes from run
    // to run.
    EXPECT_EQ(shown.text.rfind("Report of conversion to Calculation of " + mes.string() + "\r\nDate: ", 0), 0u);
    // Everything from the first blank line on must match exactly, so nothing is reported between
    // the header and the success line.
    EXPECT_EQ(shown.text.substr(shown.text.find("\r\n\r\n")), "\r\n\r\n\r\nConversion successful.\r\n");
    // The saved log is the shown text with one more CRLF at its end.
    EXPECT_EQ(readBytes(dir / "job.callog"), shown.text + "\r\n");
    EXPECT_TRUE(scope.host.messages.empty());
    // The caller's project data does not take the two comment lines.
    EXPECT_EQ(project.ExtraCommentaar, "");
    // The calculation itself does carry the two comment lines, naming the source file and the
    // project description.
    EXPECT_NE(readBytes(cal).find("\r\n;Conversion of " + mes.string() + "\r\n;project description: Dorpsstraat\r\n"),
              std::string::npos);
}

TEST_F(CalConversionTest, TheReportNamesNumberedIdsAndTheTableGoesWithTheCalculation)
{
    ASSERT_TRUE(writePointIds(dir / "job.ids", {{1000017, "STAZ02"}, {1000018, "BP03"}, {1000019, "BP04"}}));
    // A station set-up on 1000017, both faces to 1000019, a face II reading to 1000018
    // without its face I reading, a construction on two equal points and a reference that
    // is no number on point 1000018.
    ASSERT_TRUE(MesCalConversie(measurements({"1000017,00,00,35,0,1000017,0,100,0,0,0",
                                              "1000019,00,00,45,0,1000019,10,100,10,0,0",
                                              "1000019,00,00,47,0,1000019,210.001,300.002,10,0,0",
                                              "1000018,00,00,47,0,1000018,150,300,10,0,0",
                                              "1000019,15,05,0,0,0,100,100,10,0,0",
                                              "1000019,15,05,0,0,0,100,100,10,0,0",
                                              "1000018,00,00,74,0,0,0,0,0,0,0",
                                              "1000018,15,05,75,0,x,100,100,10,0,0"}),
                                CProjectSettings{}, dir / "job.mes", dir / "other.cal"));
    // The report takes its name from the calculation (other.cal gives other.callog), not from the
    // measurement file.
    const std::string report = readBytes(dir / "other.callog");
    EXPECT_NE(report.find("\r\nReading difference or collimation error at station setup 1000017 (STAZ02) to direction "
                          "1000019 (BP04):      0.0010 gon\r\nReading difference or index error at station setup "
                          "1000017 (STAZ02) to direction 1000019 (BP04):      0.0020 gon\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n" + msgText(1305) + " 1000017 (STAZ02)\r\n"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\nConstruction at point nr. 1000018 (BP03) has no direction\r\n"), std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n" + msgText(1306) + "1000018 (BP03)\r\n"), std::string::npos) << report;
    // The point-id table is copied under the calculation's stem, byte for byte.
    EXPECT_EQ(readBytes(dir / "other.ids"), readBytes(dir / "job.ids"));
}

TEST_F(CalConversionTest, NothingConvertedWritesNothing)
{
    // A face II reading alone gives no calculation record.
    EXPECT_FALSE(MesCalConversie(measurements({"2000,00,00,47,0,2000,150,300,10,0,0"}), CProjectSettings{}, dir / "a.mes",
                                 dir / "a.cal"));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No points found in file."});
    EXPECT_TRUE(scope.host.reports.empty());
    // Neither a calculation nor a report file is created when nothing converts.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(CalConversionTest, ACalculationThatCannotBeWrittenLeavesNoReport)
{
    // The parent directory does not exist, so opening the calculation for writing fails.
    const auto cal = dir / "missing" / "a.cal";
    EXPECT_FALSE(MesCalConversie(measurements({"1,15,05,0,0,0,100,100,10,0,0"}), CProjectSettings{}, dir / "a.mes", cal));
    ASSERT_EQ(scope.host.messages.size(), 1u);
    // Only the start of the message is checked: the text for message 708, then the path.
    EXPECT_EQ(scope.host.messages[0].text.rfind(msgText(708) + cal.string(), 0), 0u) << scope.host.messages[0].text;
    EXPECT_TRUE(scope.host.reports.empty());
    // Without a calculation no report is written beside it.
    EXPECT_FALSE(std::filesystem::exists(dir / "missing" / "a.callog"));
}

// A measurement file as the program writes it, with a remark between the data lines and
// one after them: both belong to the header of the calculation.
std::string measurementFile(bool gps, const std::vector<std::string>& lines)
{
    CProjectSettings project;
    project.GPS = gps;
    project.projectomschrijving = "Dorpsstraat";
    // The header is the one the program writes, so readFromFile and readMesRecords can parse it
    // back.
    std::string text = project.fileHeader(false);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        text += lines[i] + "\r\n";
        // The remark goes after the second data line, between data lines.
        if (i == 1)
            text += ";staff changed\r\n";
    }
    return text + ";checked by JB\r\n; eof\r\n";
}

TEST_F(CalConversionTest, AFileConvertedAsItIsReadGivesWhatItsRecordsGive)
{
    struct Case {
        const char* name;
        bool gps;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases{
        {"total station",
         false,
         {"1000,00,00,35,1.55,1000,0,0,0,0,0", "2000,00,00,45,1.6,2000,350,98,120,0,0",
          "2000,00,00,47,1.6,2000,150.001,302.002,120,0,0", "1,.1,05,0,0,0,12.3456,99.1234,23.456,0,0",
          "2,1190,0305,0,0,17,15.6789,99.5678,25.678,0,0", "3,60,07,0,0,30.150,20.1111,100.2222,30.333,0,0",
          "4,55,03,75,0,0,20,100,0,0,0", "5,00,00,72,0,0,0,0,0,0,0", "6,00,00,72,0,0,0,0,0,0,0",
          "7,00,00,81,2.5,0,10,100,5,0,0", "8,11,03,85,2.5,0,11,100,6,0,0", "9,00,00,88,2.5,0,12,100,7,0,0"}},
        {"GPS", true, {"1,15,05,0,0,0,155000.123,463000.456,2.345", "2,1190,0305,0,0,17,155001,463001,2.5"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto mes = dir / (std::string(c.gps ? "gps" : "tps") + ".mes");
        writeBytes(mes, measurementFile(c.gps, c.lines));

        CProjectSettings read;
        // Reading fills read with the file's header settings, which the in-memory conversion then
        // uses.
        const RecordFile<CMes> records = readMesRecords(mes, read);
        ASSERT_TRUE(records.ok);
        ASSERT_TRUE(MesCalConversie(records.records, read, mes, dir / "records.cal"));

        CProjectSettings header;
        ASSERT_TRUE(header.readFromFile(mes));
        // The streamed path reads the same file again, with a header read separately.
        ASSERT_EQ(MesCalConversie(mes, header, dir / "streamed.cal"), FileConversion::Converted);

        // The remarks of the file come first, then a line that names the calculation itself;
        // the rest is the same to the byte.
        auto streamed = fileLines(dir / "streamed.cal");
        auto whole = fileLines(dir / "records.cal");
        // Guards the indexed checks below from running past the end.
        ASSERT_GT(streamed.size(), 12u);
        ASSERT_GT(whole.size(), 12u);
        EXPECT_EQ(streamed[0], ";staff changed");
        EXPECT_EQ(streamed[1], ";checked by JB");
        // The File line names each output's own path followed by spaces, so it is removed from
        // both before the rest is compared.
        EXPECT_EQ(streamed[2].rfind(";File: " + (dir / "streamed.cal").string() + "        ", 0), 0u);
        EXPECT_EQ(whole[2].rfind(";File: " + (dir / "records.cal").string() + "        ", 0), 0u);
        streamed.erase(streamed.begin() + 2);
        whole.erase(whole.begin() + 2);
        EXPECT_EQ(streamed, whole);
        // crlfLines compares the logs line by line, since each names its own calculation.
        EXPECT_EQ(crlfLines(readBytes(dir / "streamed.callog")), crlfLines(readBytes(dir / "records.callog")));
        ASSERT_EQ(scope.host.reports.size(), 2u);
        // Both conversions show the same report text under a title naming the measurement file.
        EXPECT_EQ(scope.host.reports[1].text, scope.host.reports[0].text);
        EXPECT_EQ(scope.host.reports[1].title, "Report of conversion of " + mes.string());
        // Cleared so the next case again expects exactly two reports.
        scope.host.reports.clear();
    }
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST_F(CalConversionTest, AFileUnreadablePartWayLeavesTheCalculationAsItWas)
{
    const auto mes = dir / "job.mes";
    // Enough measurements that more than a block of the calculation reaches its temporary
    // file before the bad line.
    std::vector<std::string> lines(8000, "1,15,05,0,0,0,100,100,10,0,0");
    // The SD column holds 1x, which cannot be read as a number.
    lines.push_back("2,15,05,0,0,0,100,100,1x,0,0");
    writeBytes(mes, measurementFile(false, lines));
    // An earlier calculation that a failed conversion must not replace.
    writeBytes(dir / "job.cal", "the calculation of yesterday\r\n");

    CProjectSettings header;
    ASSERT_TRUE(header.readFromFile(mes));
    // Unreadable rather than Failed: the input could not be read, as opposed to a record being
    // refused.
    EXPECT_EQ(MesCalConversie(mes, header, dir / "job.cal"), FileConversion::Unreadable);
    // Eight header lines and the remark between the data lines come before the bad line.
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Incomplete data on line nr. 8010\r\nInvalid column: SD"});
    EXPECT_TRUE(scope.host.reports.empty());
    EXPECT_EQ(readBytes(dir / "job.cal"), "the calculation of yesterday\r\n");
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        left.push_back(entry.path().filename().string());
    std::sort(left.begin(), left.end());
    // Only the two files the test wrote remain: the temporary calculation is gone and no report
    // was saved.
    EXPECT_EQ(left, (std::vector<std::string>{"job.cal", "job.mes"}));
}

// The lines are written a little behind the reading: a record refused before a bad line
// is still the problem named, as when each line is written as soon as it is made.
// The same far into a long file, which is read ahead on a thread of its own.
TEST_F(CalConversionTest, ARecordRefusedBeforeABadLineIsTheProblemNamed)
{
    // Run once near the start of the file and once far into it.
    for (const std::size_t before : {std::size_t{100}, std::size_t{6000}}) {
        SCOPED_TRACE(before);
        const auto mes = dir / "job.mes";
        std::vector<std::string> lines(before, "1,15,05,0,0,0,100,100,10,0,0");
        lines.push_back("7,15,05,0,0,0,100,100,10,1000,0"); // ppm takes three characters in a calculation
        // A hundred good lines between the refused record and the bad line, so the refusal is
        // written well after it is read.
        lines.insert(lines.end(), 100, "1,15,05,0,0,0,100,100,10,0,0");
        lines.push_back("2,15,05,0,0,0,100,100,1x,0,0");
        writeBytes(mes, measurementFile(false, lines));

        // The host lives for the whole test, so messages from the first pass are cleared.
        scope.host.messages.clear();
        CProjectSettings header;
        ASSERT_TRUE(header.readFromFile(mes));
        // Failed, with the write error, wins over the later unreadable line.
        EXPECT_EQ(MesCalConversie(mes, header, dir / "job.cal"), FileConversion::Failed);
        EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Error in writing to " + (dir / "job.cal").string() +
                                                               "\r\nNumber too large for its field: point 7, field ppm"});
        // No calculation existed before, so none is left after.
        EXPECT_FALSE(std::filesystem::exists(dir / "job.cal"));
    }
}

TEST_F(CalConversionTest, AFileWithNothingToConvertWritesNothing)
{
    const auto mes = dir / "face2.mes";
    writeBytes(mes, measurementFile(false, {"2000,00,00,47,0,2000,150,300,10,0,0"}));
    CProjectSettings header;
    ASSERT_TRUE(header.readFromFile(mes));
    // The streamed path reports this as Failed with the same message as the in-memory path.
    EXPECT_EQ(MesCalConversie(mes, header, dir / "face2.cal"), FileConversion::Failed);
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No points found in file."});
    EXPECT_FALSE(std::filesystem::exists(dir / "face2.cal"));
    EXPECT_FALSE(std::filesystem::exists(dir / "face2.callog"));
}

TEST(CalConversionPaths, ReportAndProposedNamesReplaceTheExtensionOnly)
{
    // Only the final extension is replaced; a directory named like x.cal is left alone.
    EXPECT_EQ(conversionReportPath("/x.cal/job.cal"), std::filesystem::path("/x.cal/job.callog"));
    // A .cal extension in upper case is still replaced, and the new one is always lower case
    // .callog.
    EXPECT_EQ(conversionReportPath("/x/JOB.CAL"), std::filesystem::path("/x/JOB.callog"));
    // Any other extension is kept and .callog is appended.
    EXPECT_EQ(conversionReportPath("/x/job.txt"), std::filesystem::path("/x/job.txt.callog"));
    EXPECT_EQ(proposedCalculationPath("/x.mes/job.mes"), std::filesystem::path("/x.mes/job.cal"));
    // A name with no extension gets .cal added.
    EXPECT_EQ(proposedCalculationPath("/x/job"), std::filesystem::path("/x/job.cal"));
}

} // namespace
} // namespace meridan::testing
