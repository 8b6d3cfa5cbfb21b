/*
 * Checks the import of word-coded block files into measurement files and into coordinate or
 * control-station files. Each line is a block of blank-separated words whose first two digits give
 * the word index. A measurement import also writes a report and, when there are attribute words, a
 * job.attr file. Fixture tests write small inputs and compare results through mesDataLines,
 * fileLines or the raw bytes. The sample tests run files from a samples directory beside the
 * checkout and skip when it is missing. The scripted host gives the project-data answers queued
 * before an import and records the reports and project-data requests that import makes.
 */
#include "core/catalogue.h"
#include "import/gsi.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>


namespace meridan::testing {
namespace {

class GsiImport : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    // Writes the text as job.gsi and imports it into job.mes. The gps flag chooses between target
    // coordinates and angles with a distance.
    bool import(const std::string& gsi, bool gps = false)
    {
        writeBytes(dir / "job.gsi", gsi);
        return importGsiMeasurements(dir / "job.gsi", dir / "job.mes", gps);
    }

    TempDir dir;
    ScriptedHostScope scope;
};

// The record for point 1234: 21.322+12345678 becomes 123.4568 (123.45678 rounded to four
// decimals), 22.322+09876543 becomes 98.7654, and 31..00+00012345 becomes 12.345.
constexpr const char* kTotalStationLine =
    "    1234,      00,      00,      00,   0.000,               0,123.4568, 98.7654,   12.345,   0,   0";

TEST_F(GsiImport, Gsi8BlockOfFourWords)
{
    ASSERT_TRUE(import("110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 \r\n"));
    EXPECT_EQ(mesDataLines(dir / "job.mes"), std::vector<std::string>{kTotalStationLine});
    EXPECT_EQ(reportBody(dir / "job.meslog"), (std::vector<std::string>{"", "Import successful.", "", ""}));
    ASSERT_EQ(scope.host.reports.size(), 1u);
    EXPECT_EQ(scope.host.reports[0].title,
              "Report of gsi-import of " + (dir / "job.gsi").string() + " to " + (dir / "job.mes").string());
    // Without attribute words no job.attr file is written.
    EXPECT_FALSE(std::filesystem::exists(dir / "job.attr"));
}

// Code words as a network file carries them: a positioning code of four digits cannot be a
// positioning code of the measurement file (two digits at most, as the grid takes it); the
// observation is kept with 0 there and the report quotes the text, on every row that has it.
TEST_F(GsiImport, CodeWordsTheMeasurementRowCannotHoldBecomeZero)
{
    // Word 73 gives "BP" for the second code column. Word 74's four-digit 1538 cannot be held, so
    // the row keeps 0 and the attribute file keeps the text. The code block applies to row 2 as
    // well, so both rows get "BP" and the warning.
    ASSERT_TRUE(import("110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 73....+000000BP "
                       "74....+00001538 \r\n"
                       "110002+00001235 21.322+12345678 22.322+09876543 31..00+00012345 \r\n"));
    EXPECT_EQ(mesDataLines(dir / "job.mes"),
              (std::vector<std::string>{
                  "    1234,      00,      BP,      00,   0.000,               0,123.4568, 98.7654,   12.345,   0,   0",
                  "    1235,      00,      BP,      00,   0.000,               0,123.4568, 98.7654,   12.345,   0,   0",
              }));
    EXPECT_EQ(reportBody(dir / "job.meslog"),
              (std::vector<std::string>{"Warning: Row nr. 1: code not held by the measurement file, imported as 0: \"1538\" (kept in job.attr)",
                                        "Warning: Row nr. 2: code not held by the measurement file, imported as 0: \"1538\" (kept in job.attr)",
                                        "", "Import successful.", "", ""}));
}

TEST_F(GsiImport, Gsi16GivesTheSameRecordsAsGsi8)
{
    // Words with a leading '*' carry 16-digit values. The same numbers with eight more leading
    // zeros must give exactly the record of the eight-digit test.
    ASSERT_TRUE(import("*110001+0000000000001234 21.322+0000000012345678 22.322+0000000009876543 "
                       "31..00+0000000000012345 \r\n"));
    EXPECT_EQ(mesDataLines(dir / "job.mes"), std::vector<std::string>{kTotalStationLine});
}

TEST_F(GsiImport, AnglesByUnitsDigitAndAFullCircle)
{
    // The last digit of "21.323" reads hz in degrees: 123.45678 times 10/9 = 137.1742 gon. In row
    // 2, 399.99996 gon rounds to 400.0000 and wraps to 0.0000.
    ASSERT_TRUE(import("110001+00000001 21.323+12345678 22.322+09876543 31..00+00012345\n"
                       "110002+00000002 21.322+39999996 22.322+10000000 31..00+00012345\n"));
    const auto lines = mesDataLines(dir / "job.mes");
    ASSERT_EQ(lines.size(), 2u);
    // Characters 62 to 69 of a data row hold the hz column.
    EXPECT_EQ(lines[0].substr(62, 8), "137.1742"); // 123.45678 degrees in gon
    EXPECT_EQ(lines[1].substr(62, 8), "  0.0000");
}

TEST_F(GsiImport, CodesCarryOverAndCountDown)
{
    // Blocks starting with 41 are code blocks, not measurements, so six lines give four rows.
    // 41=15 and 42=123 apply to the rows that follow. The column values each row must show are
    // listed below; the block at line five changes them for the last row.
    ASSERT_TRUE(import("410001+00000015 42....+00000123 \r\n"
                       "110002+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                       "110003+00000002 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                       "110004+00000003 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                       "410005+00000005 \r\n"
                       "110006+00000004 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"));
    const auto lines = mesDataLines(dir / "job.mes");
    ASSERT_EQ(lines.size(), 4u);
    std::vector<std::string> codes;
    for (const auto& line : lines)
        codes.push_back(line.substr(9, 17)); // tc and lc
    EXPECT_EQ(codes, (std::vector<std::string>{"      15,    1230", "      25,    1230", "      05,    1230",
                                               "      50,    1230"}));
}

// The second of two adjacent code blocks replaces the first. The message names the row of the
// second block, and only once.
TEST_F(GsiImport, TwoCodeBlocksInARowAreReportedOnceAndTheSecondWins)
{
    ASSERT_TRUE(import("410001+00000011 \r\n"
                       "410002+00000022 \r\n"
                       "110003+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"));
    EXPECT_EQ(mesDataLines(dir / "job.mes")[0].substr(9, 8), "      22");
    EXPECT_EQ(reportBody(dir / "job.meslog"),
              (std::vector<std::string>{"Double code record at row number 2", "", "Import successful.", "", ""}));
}

TEST_F(GsiImport, AttributesAttachToTheFirstFollowingMeasurementOnly)
{
    // Words 46 and 48 of the code block go to job.attr against the first measured point, 1001.
    // Point 1002 gets no attribute line, and the file ends with "; eof".
    ASSERT_TRUE(import("410001+00000011 46....+000000A1 48....+00000300 \r\n"
                       "110002+00001001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                       "110003+00001002 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"));
    EXPECT_EQ(fileLines(dir / "job.attr"), (std::vector<std::string>{"1001,\"A1\",\"0\",\"300\",\"0\"", "; eof"}));
}

TEST_F(GsiImport, RefusedRowsAreReportedAndTheRestImported)
{
    // Five blocks are refused or unknown for different reasons. The comment line and the empty
    // line are skipped without a message. The last block is therefore reported as row 7 although
    // it is the ninth line.
    ASSERT_TRUE(import("110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                       "110002+00000002 21.322+10000000 22.322+10000000 \r\n"            // no 31
                       "110003+00000003 21.322+10000000 22.322+10000000  31..00+00010000\r\n" // two blanks
                       "110004+00000000 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                       "110005+0000BP03 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"
                       "120006+00000006 \r\n"
                       "; a comment\r\n"
                       "\r\n"
                       "110007+00000007 21.022+10000000 22.332+10000000 31..00+00010000 87..10+00001500 \r\n"));
    EXPECT_EQ(mesDataLines(dir / "job.mes").size(), 2u);
    // Rows 2 to 5 are the four refused rows. The unknown identification 12 at row 6 is reported
    // but not counted. Row 7 is imported with two warnings from the info digits of its 21 and 22
    // words, and its word 87 is the one reading left out.
    EXPECT_EQ(reportBody(dir / "job.meslog"),
              (std::vector<std::string>{
                  "Incomplete row nr. 2: no hz, v format",
                  "Incomplete row nr. 3",
                  "Incomplete row nr. 4: invalid point number.",
                  "Incomplete row nr. 5: point id is not a number of at most 8 digits: BP03",
                  "Unknown row identification  12 at row nr. 6",
                  "Warning: Row nr. 7 measured without height-index and/or compensator.",
                  "Warning: Row nr. 7 measured without Hz-corrections.",
                  "Words not read (word index): 87",
                  "",
                  "Import finished: imported rows: 2, refused rows: 4, readings left out: 1.",
                  "",
                  "",
              }));
}

TEST_F(GsiImport, GpsModeReadsTargetCoordinates)
{
    // In gps mode words 81, 82 and 83 give a row with three coordinate columns and no trailing
    // code columns. 00515836 is written as 515.8360. Row 2 lacks word 83 and is refused.
    ASSERT_TRUE(import("110001+00000001 81..00+00515836 82..00+00525871 83..00-00003079 \r\n"
                       "110002+00000002 81..00+00515836 82..00+00525871 \r\n",
                       true));
    EXPECT_EQ(mesDataLines(dir / "job.mes"),
              std::vector<std::string>{
                  "       1,      00,      00,      00,   0.000,               0,   515.8360,   525.8710,    -3.0790"});
    EXPECT_EQ(reportBody(dir / "job.meslog")[0], "Incomplete row nr. 2: no x, y, z format");
}

TEST_F(GsiImport, NoValidBlockStillWritesTheReportButNoMeasurementFile)
{
    // With no valid block the import fails and writes no measurement file. The report is still
    // written and handed to the host once.
    EXPECT_FALSE(import("110001+00000001 21.322+10000000 \r\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.mes"));
    EXPECT_EQ(reportBody(dir / "job.meslog"),
              (std::vector<std::string>{"Incomplete row nr. 1: no hz, v format", "", "Error at import.", "", ""}));
    EXPECT_EQ(scope.host.reports.size(), 1u);
}

TEST_F(GsiImport, CancelledProjectDataReadsNothing)
{
    // A std::nullopt answer stands for a cancelled project-data dialog. The import then stops
    // before writing either the measurement file or its report.
    scope.host.projectDataAnswers.push_back(std::nullopt);
    EXPECT_FALSE(import("110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.mes"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.meslog"));
}

TEST_F(GsiImport, ProjectDataOfTheDialogHeadTheFile)
{
    // The dialog's answer is written as comment lines at the head of job.mes, which mesDataLines
    // would skip, so fileLines is used to see them.
    CProjectSettings data;
    data.projectomschrijving = "Dike survey";
    data.ordernummer = "2024-17";
    scope.host.projectDataAnswers.push_back(data);
    ASSERT_TRUE(import("110001+00000001 21.322+10000000 22.322+10000000 31..00+00010000 \r\n"));
    const auto lines = fileLines(dir / "job.mes");
    EXPECT_NE(std::find(lines.begin(), lines.end(), ";project description: Dike survey"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), ";job number:  2024-17"), lines.end());
    ASSERT_EQ(scope.host.projectDataRequests.size(), 1u);
    // The request carries the gps argument, which is false here.
    EXPECT_FALSE(scope.host.projectDataRequests[0].GPS);
}

class GsiCoordinates : public GsiImport {
protected:
    // The second block has only word 81 and is refused. The code block at the third line produces
    // no message. In the last block word 83 holds dashes instead of digits.
    static constexpr const char* kInput = "*110001+0000000000009001 81..10+0000000698460332 82..10+0000000173419641 "
                                          "83..10-0000000000000092 \r\n"
                                          "*110002+0000000000009002 81..10+0000000698415980 \r\n"
                                          "*410003+0000000000000021 \r\n"
                                          "*110004+0000000000009003 81..10+0000000698434705 82..10+0000000173455362 "
                                          "83..10+00000000000----- \r\n"; // a height not measured: unknown
};

TEST_F(GsiCoordinates, IntoACoordinateFileWithItsHeaderAndNoClosingLine)
{
    writeBytes(dir / "job.gsi", kInput);
    ASSERT_TRUE(importGsiCoordinates(dir / "job.gsi", dir / "job.coo"));
    // The .coo output starts with a header line, and the unknown height of 9003 becomes 9999.9999.
    // Word 81's 698460332 is written as 698460.3320. Lines end in CR LF.
    EXPECT_EQ(readBytes(dir / "job.coo"), ";pointnr,           x,           y,           z,            info\r\n"
                                          "    9001, 698460.3320, 173419.6410,     -0.0920,\r\n"
                                          "    9003, 698434.7050, 173455.3620,   9999.9999,\r\n");
    EXPECT_EQ(reportBody(dir / "job.coolog"), (std::vector<std::string>{
                                                  "Incomplete row nr. 2",
                                                  "Warning: Row nr. 4: word 83 holds no number.",
                                                  "",
                                                  "Import finished: imported rows: 2, refused rows: 1.",
                                                  "",
                                                  "",
                                              }));
}

TEST_F(GsiCoordinates, IntoAControlStationFileWithoutHeaderEndingInEof)
{
    writeBytes(dir / "job.gsi", kInput);
    // The .cfp extension gives the same points without header or info column, followed by a
    // closing "; eof" line. The report is the output path with "log" appended.
    ASSERT_TRUE(importGsiCoordinates(dir / "job.gsi", dir / "job.cfp"));
    EXPECT_EQ(readBytes(dir / "job.cfp"), "    9001, 698460.3320, 173419.6410,     -0.0920\r\n"
                                          "    9003, 698434.7050, 173455.3620,   9999.9999\r\n"
                                          "; eof\r\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "job.cfplog"));
}

TEST_F(GsiCoordinates, NoCoordinatesStillSucceedsWithTheFailureInTheReport)
{
    writeBytes(dir / "job.gsi", "110001+00000001 21.322+10000000\r\n");
    // Unlike the measurement import, the coordinate import returns true even when nothing is
    // written. The failure shows only in the report, as "Error at gsi-import.".
    EXPECT_TRUE(importGsiCoordinates(dir / "job.gsi", dir / "job.coo"));
    EXPECT_EQ(reportBody(dir / "job.coolog"),
              (std::vector<std::string>{"Incomplete row nr. 1", "", "Error at gsi-import.", "", ""}));
}

// Real files -----------------------------------------------------------------------------

class GsiSamples : public GsiImport {
protected:
    // Skipping in SetUp skips every test of this fixture when the samples directory is absent.
    void SetUp() override
    {
        GsiImport::SetUp();
        if (!std::filesystem::exists(samplesDir() / "gsi"))
            GTEST_SKIP() << "no samples beside the checkout";
    }
    bool importSample(const std::string& name, bool gps = false)
    {
        // Copies into the fixture's fresh directory. copy_file without options fails if job.gsi
        // already exists, so each test calls this at most once.
        std::filesystem::copy_file(samplesDir() / "gsi" / name, dir / "job.gsi");
        return importGsiMeasurements(dir / "job.gsi", dir / "job.mes", gps);
    }
    std::string reportText() { return readBytes(dir / "job.meslog"); }
};

TEST_F(GsiSamples, Gsi8ErtolaEndToEnd)
{
    ASSERT_TRUE(importSample("leica_gsi8_ertola.gsi"));
    const auto lines = mesDataLines(dir / "job.mes");
    // Row 1: 110001+00000001 21.322+03496940 22.322+09364360 31..00+00030485 51..1.+0000+000
    EXPECT_EQ(lines.at(0), "       1,      00,      00,      00,   0.000,               0, 34.9694, 93.6436,   30.485,   0,   0");
    // Row 5: 110005+00000005 21.322+39544000 22.322+09616900 31..00+00030738
    EXPECT_EQ(lines.at(4), "       5,      00,      00,      00,   0.000,               0,395.4400, 96.1690,   30.738,   0,   0");
    const std::string report = reportText();
    // Station blocks carry letters and no angles: 110496+00STAZ02 and 110498+STAZLIB3.
    EXPECT_NE(report.find("Incomplete row nr. 496: point id is not a number of at most 8 digits: STAZ02\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("Incomplete row nr. 498: no hz, v format\r\n"), std::string::npos);
    // Words the importer does not read are listed once for the whole file, by index.
    EXPECT_NE(report.find("Words not read (word index): 25, 32, 71, 84, 85, 86, 87, 88\r\n"), std::string::npos);
}

TEST_F(GsiSamples, Gsi8ErtolaTargetCoordinatesInGpsMode)
{
    ASSERT_TRUE(importSample("leica_gsi8_ertola.gsi", true));
    // Row 1: 81..00+00515836 82..00+00525871 83..00+00003079
    EXPECT_EQ(mesDataLines(dir / "job.mes").at(0),
              "       1,      00,      00,      00,   0.000,               0,   515.8360,   525.8710,     3.0790");
}

TEST_F(GsiSamples, NetworkListsEveryLetterIdAndKeepsNumericOnes)
{
    // Every point id of network.GSI has letters (BP03, SP02, S1, ...): each of its 1400
    // measurement blocks is refused with its id, and no measurement file is written.
    EXPECT_FALSE(importSample("network.GSI"));
    const std::string report = reportText();
    // Row 15: *110015+000000000000BP03 21.322+0000000016901313 ...
    EXPECT_NE(report.find("Incomplete row nr. 15: point id is not a number of at most 8 digits: BP03\r\n"),
              std::string::npos);
    std::size_t refused = 0;
    // Searching again from at + 1 counts each refusal message once.
    for (std::size_t at = report.find("point id is not a number"); at != std::string::npos;
         at = report.find("point id is not a number", at + 1))
        ++refused;
    EXPECT_EQ(refused, 1400u);
    EXPECT_FALSE(std::filesystem::exists(dir / "job.mes"));

    // The same blocks with a numeric id are kept.
    std::string bytes = readBytes(samplesDir() / "gsi" / "network.GSI");
    // Keeps the file up to the end of the line holding "*110016", which covers the code block and
    // rows 15 and 16.
    bytes = bytes.substr(0, bytes.find("\r\n", bytes.find("*110016")) + 2); // code block and rows 15, 16
    // Replaces the 16-digit id BP03 with 1003 at the same width, so the rest of the block keeps
    // its positions.
    bytes.replace(bytes.find("000000000000BP03"), 16, "0000000000001003");
    writeBytes(dir / "part.gsi", bytes);
    // This import succeeds because row 15 is now numeric, while row 16 is still refused.
    ASSERT_TRUE(importGsiMeasurements(dir / "part.gsi", dir / "part.mes", false));
    // 21.322+0000000016901313 22.322+0000000009955914 31..00+0000000000029462 51..1.+00000008+0000000; the
    // code block before it: 41 = 21, 42 = BP04, 43 = 1538, which no positioning code is.
    EXPECT_EQ(mesDataLines(dir / "part.mes"),
              std::vector<std::string>{
                  "    1003,      21,    BP04,      00,   0.000,               0,169.0131, 99.5591,   29.462,   8,   0"});
    EXPECT_NE(readBytes(dir / "part.meslog")
                  .find("Warning: Row nr. 15: code not held by the measurement file, imported as 0: \"1538\" (kept in part.attr)\r\n"),
              std::string::npos);
    EXPECT_NE(readBytes(dir / "part.meslog").find("Incomplete row nr. 16: point id is not a number of at most 8 digits: BP02"),
              std::string::npos);
}

TEST_F(GsiSamples, EveryFileGetsThroughInBothModesAndAsCoordinates)
{
    for (const auto& entry : std::filesystem::directory_iterator(samplesDir() / "gsi")) {
        for (const bool gps : {false, true}) {
            // Each sample is read in both modes into the same file names, so the copy overwrites
            // the previous input.
            std::filesystem::copy_file(entry.path(), dir / "in.gsi", std::filesystem::copy_options::overwrite_existing);
            // The result is not checked, since some samples hold no importable block. Only the
            // report has to appear.
            importGsiMeasurements(dir / "in.gsi", dir / "out.mes", gps);
            EXPECT_TRUE(std::filesystem::exists(dir / "out.meslog")) << entry.path();
            // Removes the report so the next mode cannot pass on a log left from this run.
            std::filesystem::remove(dir / "out.meslog");
        }
        // The coordinate import is expected to return true for every sample, since it reports
        // failures instead of returning false.
        EXPECT_TRUE(importGsiCoordinates(dir / "in.gsi", dir / "out.coo")) << entry.path();
    }
}

TEST_F(GsiSamples, Gsi16SexagesimalAnglesAreConvertedToGon)
{
    // Every point id of this file has letters (GDEM5415), so no block becomes a record
    // unless the ids are numbered.
    importSample("leica_gsi16_gurob.gsi");
    const std::string report = reportText();
    EXPECT_NE(report.find("Incomplete row nr. 2: point id is not a number of at most 8 digits: GDEM5415\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("Warning: Row nr. 2 measured without height-index and/or compensator.\r\n"),
              std::string::npos);
    // The report must not mention a unit, so units digit 4 is read without complaint.
    EXPECT_EQ(report.find("unit"), std::string::npos); // units digit 4 is understood

    // Numbered from 9000, row 2 (*110002+00000000GDEM5415 21.024+0000000003545100
    // 22.024+0000000009117510 31...0+0000000000013825) is the first measurement. Units digit 4
    // is degrees, minutes and seconds (DDD.MMSSs): hz 35°45'10.0" = 35.752778° = 39.7253 gon,
    // V 91°17'51.0" = 91.2975° = 101.4417 gon; the distance is in millimetres.
    std::filesystem::remove(dir / "job.mes");
    // PointIdNumbering{true, 9000} gives the measurement points ids from 9000. The first
    // measurement therefore gets id 9000 whatever letters its own id holds.
    ASSERT_TRUE(importGsiMeasurements(dir / "job.gsi", dir / "job.mes", false, PointIdNumbering{true, 9000}));
    const auto lines = mesDataLines(dir / "job.mes");
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.at(0).substr(0, 9), "    9000,");
    // 13825 in millimetres is 13.825 metres.
    EXPECT_NE(lines.at(0).find(", 39.7253,101.4417,   13.825,"), std::string::npos) << lines.at(0);
}

} // namespace
} // namespace meridan::testing
