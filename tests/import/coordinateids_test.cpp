// Point ids that are no point numbers in the coordinate imports: numbered as the
// measurement import numbers them, with the job's table shared by both; without numbering
// the report counts the refused rows.
#include "core/catalogue.h"
#include "import/geodimeter.h"
#include "import/gsi.h"
#include "import/importformats.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace meridan::testing {
namespace {

// The header line that opens every written .coo file; tests compare it as the first entry of
// fileLines.
constexpr const char* kCooHeader = ";pointnr,           x,           y,           z,            info";

// Each test gets a fresh temporary folder, a scripted host and English messages. numbering is what
// importGsi passes; it starts default-constructed.
class CoordinateIds : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    // Writes the GSI text as job.gsi and imports its coordinates into the named file in the same
    // folder, using the fixture's current numbering.
    bool importGsi(const std::string& gsi, const std::string& output = "job.coo")
    {
        writeBytes(dir / "job.gsi", gsi);
        return importGsiCoordinates(dir / "job.gsi", dir / output, numbering);
    }
    // Returns the last count lines of the report body, or all of them when there are fewer.
    // Several expectations end in two empty lines.
    std::vector<std::string> reportTail(const std::string& report, std::size_t count)
    {
        const auto lines = reportBody(dir / report);
        return lines.size() < count ? lines : std::vector<std::string>(lines.end() - static_cast<long>(count), lines.end());
    }

    PointIdNumbering numbering; // of the next import
    TempDir dir;
    ScriptedHostScope scope;
};

// A GSI8 block with target coordinates: the id in 8 characters, x in millimetres.
std::string point(int row, const std::string& id, const std::string& x)
{
    // The row number is zero-padded to four digits. y is fixed at 2000 mm and z at 300 mm, so
    // every point reads y 2.0000 and z 0.3000, while an x of 00001000 gives 1.0000.
    std::string rowText = std::to_string(row);
    rowText.insert(0, 4 - rowText.size(), '0');
    return "11" + rowText + "+" + id + " 81..00+" + x + " 82..00+00002000 83..00+00000300 \r\n";
}

TEST_F(CoordinateIds, TheSameIdTheSameNumberSkippingEveryNumberTheFileUses)
{
    // Worked: with 1000 and 1001 taken, A gets 1002, B 1003, the second A the same 1002, and C
    // 1004. The ids file and the report list each id only once, in the order met.
    numbering = {true, 1000};
    // A is met before the file's own 1000; row 5 is refused (no y), but its 1001 stays the
    // file's own.
    ASSERT_TRUE(importGsi(point(1, "0000000A", "00001000") + point(2, "00001000", "00002000") +
                          point(3, "0000000B", "00003000") + point(4, "0000000A", "00004000") +
                          "110005+00001001 81..00+00005000 \r\n" + point(6, "0000000C", "00006000")));
    EXPECT_EQ(fileLines(dir / "job.coo"), (std::vector<std::string>{kCooHeader,
                                                                     "    1002,      1.0000,      2.0000,      0.3000,",
                                                                     "    1000,      2.0000,      2.0000,      0.3000,",
                                                                     "    1003,      3.0000,      2.0000,      0.3000,",
                                                                     "    1002,      4.0000,      2.0000,      0.3000,",
                                                                     "    1004,      6.0000,      2.0000,      0.3000,"}));
    EXPECT_EQ(fileLines(dir / "job.ids"),
              (std::vector<std::string>{"; pointnr,id", "    1002,A", "    1003,B", "    1004,C", "; eof"}));
    EXPECT_EQ(reportTail("job.coolog", 10),
              (std::vector<std::string>{"Incomplete row nr. 5", "", "Point ids given a point number (point number, id):",
                                        "    1002  A", "    1003  B", "    1004  C", "",
                                        "Import finished: imported rows: 5, refused rows: 1.", "", ""}));
    // The counts of the last import must agree with the closing line of the report.
    EXPECT_EQ(lastImportCounts().imported, 5);
    EXPECT_EQ(lastImportCounts().refused, 1);
}

TEST_F(CoordinateIds, APointWhoseIdFindsNoFreeNumberIsRefused)
{
    // 99999999 is the highest eight-digit number, so A takes it and B finds nothing free. Point 7
    // keeps its own number.
    numbering = {true, 99999999};
    ASSERT_TRUE(importGsi(point(1, "0000000A", "00001000") + point(2, "0000000B", "00002000") +
                              point(3, "00000007", "00003000"),
                          "job.cfp"));
    // A .cfp output has no header and ends with an eof line. Its report is named after the output
    // with log appended.
    EXPECT_EQ(fileLines(dir / "job.cfp"), (std::vector<std::string>{"99999999,      1.0000,      2.0000,      0.3000",
                                                                     "       7,      3.0000,      2.0000,      0.3000",
                                                                     "; eof"}));
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "99999999,A", "; eof"}));
    const std::string report = readBytes(dir / "job.cfplog");
    EXPECT_NE(report.find("\r\nIncomplete row nr. 2: no free point number left for id: B\r\n"), std::string::npos);
    EXPECT_NE(report.find("\r\nImport finished: imported rows: 2, refused rows: 1.\r\n"), std::string::npos);
}

TEST_F(CoordinateIds, WithoutTheOptionTheUserIsAskedOnceAndRefusedRowsAreCounted)
{
    // Points the stored settings at the temporary folder, so storing and reading the numbering
    // choice touch only this test's files.
    ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
    // Numbering is stored as off, so meeting the first id makes the import ask the host.
    storePointIdNumbering({false, 1000});
    const std::string gsi = point(1, "00STAZ02", "00001000") + point(2, "00000001", "00002000") +
                            point(3, "0000STAZ", "00003000");

    // Cancelled: the rows are refused and counted; no table.
    ASSERT_TRUE(importGsi(gsi));
    // The question is asked once per import and names the first id met and its row. With no answer
    // queued, it counts as cancelled.
    ASSERT_EQ(scope.host.pointIdNumberingRequests.size(), 1u);
    EXPECT_EQ(scope.host.pointIdNumberingRequests[0].idMet, "STAZ02");
    EXPECT_EQ(scope.host.pointIdNumberingRequests[0].rowMet, 1);
    EXPECT_EQ(reportBody(dir / "job.coolog"),
              (std::vector<std::string>{"Incomplete row nr. 1: point id is not a number of at most 8 digits: STAZ02",
                                        "Incomplete row nr. 3: point id is not a number of at most 8 digits: STAZ", "",
                                        "Import finished: imported rows: 1, refused rows: 2.", "", ""}));
    // Only point 2 is written after the header, and no id table is created.
    EXPECT_EQ(fileLines(dir / "job.coo").size(), 2u);
    EXPECT_FALSE(std::filesystem::exists(dir / "job.ids"));

    // Answered: numbered from the number chosen, which is remembered.
    scope.host.pointIdNumberingAnswers.push_back([](PointIdNumbering& fields) {
        fields.enabled = true;
        fields.firstNumber = 70;
        return true;
    });
    // The queued answer turns numbering on from 70 and confirms. The ids are then numbered 70 and
    // 71 in the order met, and 70 is stored as the first number.
    ASSERT_TRUE(importGsi(gsi));
    EXPECT_EQ(scope.host.pointIdNumberingRequests.size(), 2u);
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "      70,STAZ02", "      71,STAZ", "; eof"}));
    // With every row imported, the report ends with the success line instead of the counts line.
    EXPECT_EQ(reportTail("job.coolog", 3), (std::vector<std::string>{"Import successful.", "", ""}));
    EXPECT_EQ(storedPointIdNumbering().firstNumber, 70);
}

TEST_F(CoordinateIds, GeodimeterPointsWithLetters)
{
    writeBytes(dir / "job.job", "23=1111\r\n5=P1\r\n37=20\r\n38=10\r\n39=1\r\n5=7\r\n37=2\r\n38=1\r\n39=3\r\n"
                                "5=P1\r\n37=21\r\n38=11\r\n39=2\r\n");
    // Numbering starts at 7, which the file already uses, so P1 gets 8 both times it is met and
    // point 7 keeps its number.
    ASSERT_TRUE(importGeodiCoordinates(dir / "job.job", dir / "job.coo", {true, 7}));
    EXPECT_EQ(fileLines(dir / "job.coo"), (std::vector<std::string>{kCooHeader,
                                                                     "       8,     10.0000,     20.0000,      1.0000,",
                                                                     "       7,      1.0000,      2.0000,      3.0000,",
                                                                     "       8,     11.0000,     21.0000,      2.0000,"}));
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", "       8,P1", "; eof"}));
}

// Real files -----------------------------------------------------------------------------

class CoordinateIdSamples : public CoordinateIds {
protected:
    void SetUp() override
    {
        CoordinateIds::SetUp();
        // The sample tests are skipped when the samples folder is not beside the checkout.
        if (!std::filesystem::exists(samplesDir() / "gsi"))
            GTEST_SKIP() << "no samples beside the checkout";
    }
};

// Every sample with letter ids in coordinate mode, through the reader of its type-list
// entry: with the numbering every point is kept, the points with numbers stay as they
// were, in order, and the ids get numbers from the first one on in the order met.
TEST_F(CoordinateIdSamples, EveryPointKeptInEveryReader)
{
    // Per sample: the file, the reader's name, the id table expected with numbering, one line
    // expected in the numbered output, and the report's counts line without numbering.
    struct Case {
        const char* file;
        const char* reader;
        std::vector<std::string> table;
        std::string line; // the line of the first numbered point
        std::string countsWithout;
    };
    const std::vector<Case> cases{
        {"gsi/leica_gsi8_ertola.gsi", "gsi", {" 1000000,STAZION1"},
         " 1000000,    500.0000,    500.0000,      0.0000,", "Import finished: imported rows: 688, refused rows: 11."},
        {"gsi/coords.gsi", "gsi", {" 1000000,w1", " 1000001,w2", " 1000002,w3"},
         " 1000000, 698423.4870, 173444.5250,      0.0000,", "Import finished: imported rows: 45, refused rows: 3."},
        {"sdr/20151125.sdr", "sdr",
         {" 1000000,STLEV", " 1000001,KRYSHA", " 1000002,BVV", " 1000003,BVN", " 1000004,MOS", " 1000005,VTB"},
         " 1000000,   6594.3630,  15102.1060,    163.4030,", "Error at import."},
        {"zeiss/zeiss_elta_r55-REC_500.tops", "rec500",
         {" 1000000,506A", " 1000001,506S", " 1000002,602LIMIT", " 1000003,603LIMIT"},
         " 1000000,    -59.8530,     58.6700,   9999.9999,", "Import finished: imported rows: 119, refused rows: 5."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        const InstrumentReader* reader = findInstrumentReader(c.reader);
        ASSERT_NE(reader, nullptr);
        const auto input = samplesDir() / c.file;
        // Without this removal, the ids of an earlier sample would already hold numbers from
        // 1000000 on.
        std::filesystem::remove(dir / "numbered.ids"); // each file a job of its own

        // Without the numbering: the rows with letters refused and counted.
        const bool plainWritten = reader->importCoordinates(input, dir / "plain.coo", {});
        // When the plain import writes nothing, plain stays empty and counts as zero points.
        const std::vector<std::string> plain = plainWritten ? fileLines(dir / "plain.coo") : std::vector<std::string>{};
        const auto plainReport = reportBody(dir / "plain.coolog");
        // The counts line is third from the end, before the two empty lines. There must be one
        // refusal line for each id that the numbered table gets.
        EXPECT_EQ(plainReport.at(plainReport.size() - 3), c.countsWithout);
        const auto refusedIds = std::count_if(plainReport.begin(), plainReport.end(), [](const std::string& line) {
            return line.find("point id is not a number") != std::string::npos;
        });
        EXPECT_EQ(refusedIds, static_cast<long>(c.table.size()));

        ASSERT_TRUE(reader->importCoordinates(input, dir / "numbered.coo", {true, 1000000}));
        std::vector<std::string> expectedTable{"; pointnr,id"};
        expectedTable.insert(expectedTable.end(), c.table.begin(), c.table.end());
        expectedTable.push_back("; eof");
        EXPECT_EQ(fileLines(dir / "numbered.ids"), expectedTable);

        const auto numbered = fileLines(dir / "numbered.coo");
        const std::size_t plainPoints = plain.empty() ? 0 : plain.size() - 1; // without the header
        // Numbering adds exactly one point per table entry; the header is excluded on both sides.
        EXPECT_EQ(numbered.size() - 1, plainPoints + c.table.size());
        EXPECT_NE(std::find(numbered.begin(), numbered.end(), c.line), numbered.end());
        // Without the lines of the numbered ids, the file is the one written without numbering.
        std::set<std::string> numbers;
        // The first eight characters of a table entry are the number as padded in the output
        // lines. Dropping the lines that start with one of these leaves the header and the
        // numbered points, which must equal the plain output.
        for (const std::string& entry : c.table)
            numbers.insert(entry.substr(0, 8));
        std::vector<std::string> withoutNumbered;
        std::copy_if(numbered.begin(), numbered.end(), std::back_inserter(withoutNumbered),
                     [&](const std::string& line) { return !numbers.contains(line.substr(0, 8)); });
        if (plainWritten) {
            EXPECT_EQ(withoutNumbered, plain);
        }
        const std::string report = readBytes(dir / "numbered.coolog");
        EXPECT_EQ(report.find("point id is not a number"), std::string::npos);
        // The numbered report must contain no id refusals, and its imported count must match the
        // points written.
        EXPECT_EQ(lastImportCounts().imported, static_cast<long>(numbered.size()) - 1);
    }
}

// One job, one table: the coordinates of an id get the number its observations got, and
// the other way round; the numbers of either import stay in the table.
TEST_F(CoordinateIdSamples, MeasurementAndCoordinateImportsShareTheJobsTable)
{
    const auto ertola = samplesDir() / "gsi" / "leica_gsi8_ertola.gsi";
    // The first import assigns the numbers, and the second import must leave the table as it is.
    numbering = {true, 1000000};
    const std::vector<std::string> measurementsFirst{"; pointnr,id", " 1000000,STAZ02", " 1000001,STAZ03",
                                                     " 1000002,STAZION1", "; eof"};

    // Measurements first: STAZ02, STAZ03 and STAZION1 get 1000000 to 1000002. The coordinate
    // import then reuses STAZION1's 1000002 and adds nothing to the table, so its report lists
    // only that id.
    ASSERT_TRUE(importGsiMeasurements(ertola, dir / "job.mes", false, numbering));
    ASSERT_EQ(fileLines(dir / "job.ids"), measurementsFirst);
    ASSERT_TRUE(importGsiCoordinates(ertola, dir / "job.coo", numbering));
    EXPECT_EQ(fileLines(dir / "job.ids"), measurementsFirst);
    const auto coo = fileLines(dir / "job.coo");
    EXPECT_NE(std::find(coo.begin(), coo.end(), " 1000002,    500.0000,    500.0000,      0.0000,"), coo.end());
    // With numbering, the coordinate import keeps one more row than without it: 689 against the
    // plain 688, with one fewer refused.
    EXPECT_EQ(reportTail("job.coolog", 6),
              (std::vector<std::string>{"Point ids given a point number (point number, id):", " 1000002  STAZION1", "",
                                        "Import finished: imported rows: 689, refused rows: 10.", "", ""}));

    // Coordinates first: the measurement import keeps STAZION1's number and adds its own.
    std::filesystem::remove(dir / "job.ids");
    // Coordinates first: STAZION1 takes 1000000. The measurement import then keeps that number and
    // numbers its own ids after it.
    ASSERT_TRUE(importGsiCoordinates(ertola, dir / "job.coo", numbering));
    ASSERT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", " 1000000,STAZION1", "; eof"}));
    ASSERT_TRUE(importGsiMeasurements(ertola, dir / "job.mes", false, numbering));
    EXPECT_EQ(fileLines(dir / "job.ids"), (std::vector<std::string>{"; pointnr,id", " 1000000,STAZION1",
                                                                    " 1000001,STAZ02", " 1000002,STAZ03", "; eof"}));
    const auto mes = mesDataLines(dir / "job.mes");
    EXPECT_EQ(mes.at(495).substr(0, 8), " 1000001"); // row 496, STAZ02
    // Counts the data lines whose first eight characters are STAZION1's padded number.
    const auto stazione = std::count_if(mes.begin(), mes.end(), [](const std::string& line) {
        return line.compare(0, 8, " 1000000") == 0;
    });
    EXPECT_EQ(stazione, 2); // rows 526 and 529
}

} // namespace
} // namespace meridan::testing
