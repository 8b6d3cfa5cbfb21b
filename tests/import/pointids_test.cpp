// Point ids that are no point numbers: refused with honest counts, or numbered through the
// line builder with their table beside the measurement.
#include "core/catalogue.h"
#include "core/formats.h"
#include "import/gsi.h"
#include "import/linebuilder.h"
#include "import/pointid.h"
#include "import/text.h"
#include "import/topcon.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace meridan::testing {
namespace {

// Blanks around the id are trimmed. Only digits are allowed, and at most eight of them once
// leading zeros are dropped. "00000000099999999" passes with 99999999, while "123456789" has nine
// significant digits and gives nullopt. A blank inside the id, letters or an empty id give nullopt
// as well.
TEST(NumericPointId, DigitsOnlyAndAtMostEightAfterTheLeadingZeros)
{
    EXPECT_EQ(numericPointId("1000"), 1000);
    EXPECT_EQ(numericPointId(" 42 "), 42);
    EXPECT_EQ(numericPointId("0000"), 0);
    EXPECT_EQ(numericPointId("00000000099999999"), 99999999);
    EXPECT_EQ(numericPointId("123456789"), std::nullopt);
    EXPECT_EQ(numericPointId("4 2"), std::nullopt);
    EXPECT_EQ(numericPointId("A12"), std::nullopt);
    EXPECT_EQ(numericPointId(""), std::nullopt);
}

// Fixture for GSI imports, with optional numbering of ids that are no point numbers; every file of
// a test goes to the same folder.
class PointIdImport : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    bool importGsi(const std::string& gsi)
    {
        writeBytes(dir / "job.gsi", gsi);
        // The import writes job.mes, and the tests expect job.ids, job.attr and job.meslog beside
        // it.
        return importGsiMeasurements(dir / "job.gsi", dir / "job.mes", false, numbering);
    }
    // Turns numbering on, with first as the lowest number an id may be given.
    void numberFrom(std::int64_t first) { numbering = {true, first}; }
    // Report lines after the four header lines.
    std::vector<std::string> reportLines() { return reportBody(dir / "job.meslog"); }

    PointIdNumbering numbering; // of the next import
    TempDir dir;
    ScriptedHostScope scope;
};

// A GSI8 measurement block with the given id (8 characters of data) and readings.
std::string block(int row, const std::string& id, const std::string& hz = "10000000")
{
    // Zero-pads the row to four characters, for example 1 to "0001", giving "110001+" before the
    // id; callers with higher rows pass row % 10000.
    std::string rowText = std::to_string(row);
    rowText.insert(0, 4 - rowText.size(), '0');
    // The readings are the same in every block except hz. With the default hz the .mes line shows
    // 100.0000 for both angles and 12.345 as the distance, and "20000000" shows as 200.0000.
    return "11" + rowText + "+" + id + " 21.322+" + hz + " 22.322+10000000 31..00+00012345 \r\n";
}

TEST_F(PointIdImport, WithoutTheOptionTheReportCountsRefusedRows)
{
    // Two good rows, one with letters, one without a distance.
    ASSERT_TRUE(importGsi(block(1, "00000001") + block(2, "00STAZ02") + block(3, "00000003") +
                          "110004+00000004 21.322+10000000 22.322+10000000 \r\n"));
    // Row 2 is refused for its letters and row 4 for lacking readings. The body ends with an empty
    // line, the summary and two empty lines.
    EXPECT_EQ(reportLines(), (std::vector<std::string>{
                                 "Incomplete row nr. 2: point id is not a number of at most 8 digits: STAZ02",
                                 "Incomplete row nr. 4: no hz, v format",
                                 "",
                                 "Import finished: imported rows: 2, refused rows: 2.",
                                 "",
                                 ""}));
    // lastImportCounts agrees with the summary line of the report.
    EXPECT_EQ(lastImportCounts().imported, 2);
    EXPECT_EQ(lastImportCounts().refused, 2);
    // No table file is written when numbering is off.
    EXPECT_FALSE(std::filesystem::exists(dir / "job.ids"));
}

TEST_F(PointIdImport, FreeNumbersSkipEveryNumberTheFileUsesEvenLater)
{
    numberFrom(1000);
    // A is met before the file's own 1001 and 1003; row 6 is refused, but its 1004 stays
    // the file's own: the surveyor who types that row in later must not find it taken by C.
    ASSERT_TRUE(importGsi("410001+00000015 46....+00000007 \r\n" + block(1, "0000000A") + block(2, "00001001") +
                          block(3, "0000000B") + block(4, "0000000A", "20000000") + block(5, "00001003") +
                          "110006+00001004 21.322+10000000 \r\n" + block(7, "0000000C")));
    // Trace from 1000: A takes 1000. 1001 belongs to the file, so B skips it and takes 1002. A's
    // second row reuses 1000. 1003 belongs to the file. Row 6 is refused but still holds 1004, so
    // C takes 1005. Each .mes line keeps its block's own hz (row 4 shows 200.0000).
    EXPECT_EQ(mesDataLines(dir / "job.mes"),
              (std::vector<std::string>{
                  "    1000,      15,      00,      00,   0.000,               0,100.0000,100.0000,   12.345,   0,   0",
                  "    1001,      25,      00,      00,   0.000,               0,100.0000,100.0000,   12.345,   0,   0",
                  "    1002,      05,      00,      00,   0.000,               0,100.0000,100.0000,   12.345,   0,   0",
                  "    1000,      05,      00,      00,   0.000,               0,200.0000,100.0000,   12.345,   0,   0",
                  "    1003,      05,      00,      00,   0.000,               0,100.0000,100.0000,   12.345,   0,   0",
                  "    1005,      05,      00,      00,   0.000,               0,100.0000,100.0000,   12.345,   0,   0"}));
    // Each id appears once, in order of first use, with its number right-aligned in eight
    // characters and a comma before the id.
    EXPECT_EQ(fileLines(dir / "job.ids"),
              (std::vector<std::string>{"; pointnr,id", "    1000,A", "    1002,B", "    1005,C", "; eof"}));
    // The attribute of the code block went with A's first observation.
    EXPECT_NE(readBytes(dir / "job.attr").find("1000"), std::string::npos);
    const auto report = reportLines();
    // Only the last ten report lines are checked. The numbered ids are listed with two blanks
    // between number and id, and the code block is counted neither as imported nor as refused.
    const std::vector<std::string> tail(report.end() - 10, report.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Incomplete row nr. 6: no hz, v format", "",
                                              "Point ids given a point number (point number, id):", "    1000  A",
                                              "    1002  B", "    1005  C", "",
                                              "Import finished: imported rows: 6, refused rows: 1.", "", ""}));
}

TEST_F(PointIdImport, AnIdThatFindsNoFreeNumberIsRefused)
{
    // Row 2 takes 99999998 itself, which leaves only 99999999 for ids: A gets it, and B and C are
    // refused with a reason of their own.
    numberFrom(99999998);
    ASSERT_TRUE(importGsi(block(1, "0000000A") + block(2, "99999998") + block(3, "0000000B") + block(4, "0000000C")));
    // Only rows 1 and 2 reach the .mes file.
    EXPECT_EQ(mesDataLines(dir / "job.mes").size(), 2u);
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "99999999,A", "; eof"}));
    const std::string report = readBytes(dir / "job.meslog");
    EXPECT_NE(report.find("Incomplete row nr. 3: no free point number left for id: B\r\n"), std::string::npos);
    EXPECT_NE(report.find("Incomplete row nr. 4: no free point number left for id: C\r\n"), std::string::npos);
    EXPECT_NE(report.find("Import finished: imported rows: 2, refused rows: 2."), std::string::npos);
}

// A table entry whose number the file now uses itself would name the wrong point.
TEST_F(PointIdImport, AnOldTableGoesWhenTheFileUsesItsNumbers)
{
    numberFrom(1000);
    ASSERT_TRUE(importGsi(block(1, "0000000A")));
    ASSERT_TRUE(std::filesystem::exists(dir / "job.ids"));
    // In the second import of the same job the file uses 1000 itself. The entry 1000,A is dropped,
    // and with no entry left the .ids file is deleted.
    ASSERT_TRUE(importGsi(block(1, "00001000")));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.ids"));
    // The dropped entries come first in the report body, between empty lines.
    const auto report = reportLines();
    EXPECT_EQ(std::vector<std::string>(report.begin(), report.begin() + 4),
              (std::vector<std::string>{
                  "",
                  "Dropped from the job's point-id table, the file uses their point numbers itself (point number, id):",
                  "    1000  A", ""}));

    // Met again, A gets the next free number, and the table holds it.
    ASSERT_TRUE(importGsi(block(1, "00001000") + block(2, "0000000A")));
    // 1000 belongs to the file in this import, so A is given the next free number, 1001.
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "    1001,A", "; eof"}));
}

TEST_F(PointIdImport, WithoutTheOptionTheUserIsAskedOnceAndTheChoiceIsRemembered)
{
    // The remembered choice in a settings file of this test's own: tests run side by side.
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    // The stored setting is numbering off, from 1000, and the question is expected to start from
    // it.
    storePointIdNumbering({false, 1000});
    // The queued answer turns numbering on from 70 and confirms.
    scope.host.pointIdNumberingAnswers.push_back([](PointIdNumbering& fields) {
        fields.enabled = true;
        fields.firstNumber = 70;
        return true;
    });
    ASSERT_TRUE(importGsi(block(1, "00000001") + block(2, "00STAZ02") + block(3, "0000STAZ")));
    // The question comes only once per import, at the first id with letters (STAZ02 in row 2),
    // even though row 3 has letters too.
    ASSERT_EQ(scope.host.pointIdNumberingRequests.size(), 1u);
    const PointIdNumbering& asked = scope.host.pointIdNumberingRequests[0];
    EXPECT_FALSE(asked.enabled);
    EXPECT_EQ(asked.firstNumber, 1000);
    // idMet and rowMet tell the user which id and which row raised the question.
    EXPECT_EQ(asked.idMet, "STAZ02");
    EXPECT_EQ(asked.rowMet, 2);
    // Leading zeros are dropped from ids before numbering, so 0000STAZ is entered as STAZ.
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "      70,STAZ02", "      71,STAZ", "; eof"}));
    // A confirmed answer replaces the stored setting.
    const PointIdNumbering stored = storedPointIdNumbering();
    EXPECT_TRUE(stored.enabled);
    EXPECT_EQ(stored.firstNumber, 70);

    // Cancelled: the rows are refused, the next question comes with the next import, and
    // the job's table stays as it was.
    ASSERT_TRUE(importGsi(block(1, "00000001") + block(2, "00STAZ02") + block(3, "0000STAZ")));
    // The second import asks again, because nothing is stored that would skip the question.
    EXPECT_EQ(scope.host.pointIdNumberingRequests.size(), 2u);
    EXPECT_TRUE(scope.host.pointIdNumberingRequests[1].enabled); // as remembered
    EXPECT_EQ(reportLines().at(3), "Import finished: imported rows: 1, refused rows: 2.");
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "      70,STAZ02", "      71,STAZ", "; eof"}));
}

TEST_F(PointIdImport, TheTextReaderNumbersThroughTheSameBuilder)
{
    numberFrom(500);
    // ST1 is met in row 1, yet it gets 501 because the file itself uses 500 in row 2; its later
    // row reuses 501.
    writeBytes(dir / "job.txt", "ST1,1,5,45,1.5,1000,1,2,3\r\n500,1,5,45,1.5,1000,1,2,3\r\nST1,1,5,45,1.5,1000,4,5,6\r\n");
    ASSERT_TRUE(importText(dir / "job.txt", dir / "job.mes", false, numbering));
    const auto lines = mesDataLines(dir / "job.mes");
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].substr(0, 8), "     501");
    EXPECT_EQ(lines[1].substr(0, 8), "     500");
    EXPECT_EQ(lines[2].substr(0, 8), "     501");
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "     501,ST1", "; eof"}));
}

// A row refused before its observation is read keeps its point number the file's own in
// every reader: B skips the 1001 of the refused row.
TEST_F(PointIdImport, ARefusedRowKeepsItsNumberInTheTextAndTopconReaders)
{
    // One case per reader: a file whose middle row names point 1001 but is refused. The import
    // field points to that reader's entry function.
    struct Case {
        const char* name;
        const char* file;
        std::string bytes;
        bool (*import)(const std::filesystem::path&, const std::filesystem::path&, bool, const PointIdNumbering&);
        std::string refusal;
    };
    const std::vector<Case> cases{
        {"text, a short row", "job.txt",
         "A,1,5,45,1.5,1000,1,2,3\r\n1001,1,5\r\nB,1,5,45,1.5,1000,1,2,3\r\n", importText,
         "Incomplete row nr. 2"},
        {"Topcon, a reading that is no number", "job.gts7",
         "UNITS   M,G\r\nSS      A,0,21\r\nSD      1,100,10\r\nSS      1001,0,21\r\nSD      1,1x,10\r\n"
         "SS      B,0,21\r\nSD      1,100,10\r\n",
         importTopcon, "Incomplete row nr. 5: value is not a number: 1x"},
        {"Topcon, an observation with a field too few", "job.gts7",
         "UNITS   M,G\r\nSS      A,0,21\r\nSD      1,100,10\r\nSS      1001,0,21\r\nSD      1,100\r\n"
         "SS      B,0,21\r\nSD      1,100,10\r\n",
         importTopcon, "Incomplete row nr. 5"},
    };
    // From 1000: A takes 1000, the refused row still holds 1001, so B gets 1002 in every case.
    numberFrom(1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(dir / c.file, c.bytes);
        // All cases write the same job.mes and job.ids, and the table must come out as the same
        // two entries each time.
        ASSERT_TRUE(c.import(dir / c.file, dir / "job.mes", false, numbering));
        EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "    1000,A", "    1002,B", "; eof"}));
        const auto report = reportLines();
        // Refusals are matched as line prefixes, since some carry a reason after the row number.
        EXPECT_TRUE(std::any_of(report.begin(), report.end(),
                                [&](const std::string& line) { return line.starts_with(c.refusal); }))
            << ::testing::PrintToString(report);
    }
}

// The measurement lines go to the file in blocks of about a megabyte: ids numbered after
// the first block, and a row refused between, leave every other line where it was.
TEST_F(PointIdImport, AFileOfSeveralBlocksKeepsEveryLineInOrder)
{
    // Ids equal the row numbers except for rows 15000 and 19999. From 19990, every number up to
    // 20000 belongs to the file except 19999, so A gets 19999 and B gets 20001.
    numberFrom(19990);
    constexpr int kRows = 20000; // about 2 MB of measurement lines
    std::string gsi;
    std::vector<std::string> expected;
    for (int row = 1; row <= kRows; ++row) {
        std::string id = std::to_string(row);
        if (row == 15000)
            id = "A"; // the file's own numbers leave 19999 free
        else if (row == 19999)
            id = "B"; // 20000 is taken: the next free one is 20001
        if (row == 12345) {
            gsi += "111234+00012345 21.322+10000000 \r\n"; // refused: no V, no distance
            continue;
        }
        // The block row wraps at 10000 to fit the four-digit field, and the id is zero-padded to
        // eight characters.
        gsi += block(row % 10000, std::string(8 - id.size(), '0') + id);
        // formatField right-aligns the number in eight characters, matching the first column of a
        // .mes line.
        expected.push_back(formatField(static_cast<long long>(row == 15000 ? 19999 : row == 19999 ? 20001 : row), 8));
    }
    ASSERT_TRUE(importGsi(gsi));
    std::vector<std::string> numbers;
    for (const std::string& line : mesDataLines(dir / "job.mes"))
        numbers.push_back(line.substr(0, 8));
    EXPECT_EQ(numbers, expected);
    // The eof marker still ends the file after several blocks have been written.
    EXPECT_EQ(fileLines(dir / "job.mes").back(), "; eof");
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "   19999,A", "   20001,B", "; eof"}));
    // Every row except the refused row 12345 counts as imported.
    EXPECT_EQ(lastImportCounts().imported, kRows - 1);
}

// Real files -----------------------------------------------------------------------------

// The id and whether the block has all three readings, per measurement block of a GSI file.
struct GsiBlock {
    // The id with its leading zeros removed; an all-zero id becomes empty.
    std::string id;
    bool complete = false;
};

// Splits the bytes at LF, drops a trailing CR and a leading '*', and keeps only lines starting
// with "11". The id runs from position 7 to the first blank: "110001+00000015 ..." gives
// "00000015", which is then trimmed to "15".
std::vector<GsiBlock> measurementBlocks(const std::string& bytes)
{
    std::vector<GsiBlock> blocks;
    for (std::size_t start = 0; start < bytes.size();) {
        // A last line without LF ends at the end of the bytes, and start then passes the size,
        // which ends the loop.
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line[0] == '*')
            line.erase(0, 1);
        if (line.rfind("11", 0) != 0)
            continue;
        std::string id = line.substr(7, line.find(' ') - 7);
        // find_first_not_of gives npos for an all-zero id, and min caps that at the size, so the
        // whole id is erased.
        id.erase(0, std::min(id.find_first_not_of('0'), id.size()));
        // A word counts only when a blank precedes it, so "21." inside a value is not mistaken for
        // a word.
        const auto has = [&](const char* word) { return line.find(std::string(" ") + word) != std::string::npos; };
        blocks.push_back({id, has("21.") && has("22.") && has("31.")});
    }
    return blocks;
}

// Sample-file tests; each is skipped when samplesDir has no gsi folder.
class PointIdSamples : public PointIdImport {
protected:
    void SetUp() override
    {
        PointIdImport::SetUp();
        if (!std::filesystem::exists(samplesDir() / "gsi"))
            GTEST_SKIP() << "no samples beside the checkout";
    }
};

TEST_F(PointIdSamples, EveryObservationKeptAndTheSameIdAlwaysTheSameNumber)
{
    for (const char* name : {"leica_gsi8_ertola.gsi", "network.GSI", "leica_gsi16_gurob.gsi"}) {
        SCOPED_TRACE(name);
        // Numbering restarts at 1000000 and the table is removed, so no entries carry over from
        // the previous file.
        numberFrom(1000000);
        std::filesystem::remove(dir / "job.ids"); // each file a job of its own
        const std::string bytes = readBytes(samplesDir() / "gsi" / name);
        ASSERT_TRUE(importGsi(bytes));

        std::vector<GsiBlock> observations;
        for (const GsiBlock& b : measurementBlocks(bytes))
            if (b.complete)
                observations.push_back(b);
        const auto lines = mesDataLines(dir / "job.mes");
        // One .mes line per complete measurement block, in file order, so lines[i] pairs with
        // observations[i].
        ASSERT_EQ(lines.size(), observations.size());

        // Each id one number and each number one id, in file order; the ids with letters
        // numbered from 1000000 on in order of their first observation.
        std::map<std::string, long> numberOf;
        std::map<long, std::string> idOf;
        std::vector<std::string> expectedTable{"; pointnr,id"};
        for (std::size_t i = 0; i < lines.size(); ++i) {
            const long number = std::stol(lines[i].substr(0, 8));
            const std::string& id = observations[i].id;
            // emplace keeps the first number seen for an id, so a later, different number fails
            // the check; idOf checks the reverse, so no two ids share a number.
            const auto [known, added] = numberOf.emplace(id, number);
            EXPECT_EQ(known->second, number) << id;
            const auto [owner, first] = idOf.emplace(number, id);
            EXPECT_EQ(owner->second, id) << number;
            // Only ids with letters enter the table, once each, at their first observation;
            // numeric ids must keep their own value.
            const bool letters = id.find_first_not_of("0123456789") != std::string::npos;
            if (letters && added)
                expectedTable.push_back(formatField(static_cast<long long>(number), 8) + "," + id);
            if (!letters) {
                EXPECT_EQ(std::to_string(number), id);
            }
        }
        expectedTable.push_back("; eof");
        EXPECT_EQ(fileLines(dir / "job.ids"), expectedTable);
        const std::string report = readBytes(dir / "job.meslog");
        EXPECT_EQ(report.find("point id is not a number"), std::string::npos);
    }
}

TEST_F(PointIdSamples, ErtolaTableAndItsReport)
{
    numberFrom(1000000);
    ASSERT_TRUE(importGsi(readBytes(samplesDir() / "gsi" / "leica_gsi8_ertola.gsi")));
    // 110496+00STAZ02, 110497+00STAZ03 and 110526+STAZION1 are sights; STAZLIB3/4 (rows
    // 498, 499, 527) are set-up blocks without readings and stay refused as such.
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", " 1000000,STAZ02",
                                                                    " 1000001,STAZ03", " 1000002,STAZION1", "; eof"}));
    const auto lines = mesDataLines(dir / "job.mes");
    EXPECT_EQ(lines.at(495).substr(0, 8), " 1000000"); // row 496, after 495 numbered rows
    const auto report = reportLines();
    // With numbering on, 694 rows are imported against 688 without it (next test); the six extra
    // rows are sights to the three ids in the table.
    const std::vector<std::string> tail(report.end() - 10, report.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Words not read (word index): 25, 32, 71, 84, 85, 86, 87, 88", "",
                                              "Point ids given a point number (point number, id):",
                                              " 1000000  STAZ02", " 1000001  STAZ03", " 1000002  STAZION1", "",
                                              "Import finished: imported rows: 694, refused rows: 5.", "", ""}));
}

TEST_F(PointIdSamples, WithoutTheOptionTheCountsAndNeverImportSuccessful)
{
    // Without numbering, refused rows turn the closing line into counts instead of "Import
    // successful.", even though the import still returns true.
    ASSERT_TRUE(importGsi(readBytes(samplesDir() / "gsi" / "leica_gsi8_ertola.gsi")));
    std::string report = readBytes(dir / "job.meslog");
    EXPECT_EQ(report.find("Import successful."), std::string::npos);
    EXPECT_NE(report.find("\r\nImport finished: imported rows: 688, refused rows: 11.\r\n"), std::string::npos);

    for (const char* name : {"network.GSI", "leica_gsi16_gurob.gsi"}) {
        // For these two files the import returns false, and the report ends in an error line
        // instead of counts.
        EXPECT_FALSE(importGsi(readBytes(samplesDir() / "gsi" / name))) << name;
        report = readBytes(dir / "job.meslog");
        EXPECT_EQ(report.find("Import successful."), std::string::npos) << name;
        EXPECT_NE(report.find("\r\nError at import.\r\n"), std::string::npos) << name;
    }
}

} // namespace
} // namespace meridan::testing
