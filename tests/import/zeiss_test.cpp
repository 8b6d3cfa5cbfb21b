/*
 * Tests the import of Zeiss Rec500 and M5 text files into measurement (.mes) and coordinate (.coo)
 * files, together with the reports written beside them (.meslog, .coolog). The helpers rec500 and
 * m5 build fixed-column lines from three label, value and unit blocks. The ZeissImport fixture
 * writes such text to job.dat in a temporary folder, runs the importer and reads back the data
 * lines and the report. A ScriptedHostScope records the host's reports, messages and dialogue
 * answers, and loop cases open a local scope of their own. ZeissSamples adds real files copied
 * from a samples folder and skips when that folder is absent.
 */
#include "core/catalogue.h"
#include "import/importformats.h"
#include "import/zeiss.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::testing {
namespace {

// Pads text with trailing spaces to width, and right pads with leading spaces; text must not be
// longer than width, because the subtraction is unsigned.
std::string left(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }
std::string right(const std::string& text, std::size_t width) { return std::string(width - text.size(), ' ') + text; }

// An empty Block, written {}, gives blank columns of the full width, as in set-up or text lines.
struct Block {
    std::string label, value, unit;
};

// A Rec500 line: address (1-7), point identification (9-35), blocks at 37, 52 and 68.
std::string rec500(const std::string& identification, const Block& a, const Block& b, const Block& c)
{
    // The value widths 12, 13 and 9 put the blocks on their columns: 37+2+12 ends block a at
    // column 50, and after the space block b starts at 52 and ends at 66. Every line ends with a
    // space and CRLF.
    return right("0001", 7) + " " + left(identification, 27) + " " + left(a.label, 2) + right(a.value, 12) + " " +
           left(b.label, 2) + right(b.value, 13) + " " + left(c.label, 2) + right(c.value, 9) + " \r\n";
}

// A RecM5 line: point identification (22, 27), blocks of label, value and unit from 50.
std::string m5(const std::string& identification, const Block& a, const Block& b, const Block& c)
{
    // The fixed prefix is 21 characters long, so the identification starts at column 22, and its
    // 27 characters end before the bar at column 49.
    std::string line = "For M5|Adr 00001|PI1 " + left(identification, 27) + "|";
    for (const Block* block : {&a, &b, &c})
        line += left(block->label, 2) + " " + right(block->value, 14) + " " + left(block->unit, 4) + "|";
    return line + " \r\n";
}

class ZeissImport : public ::testing::Test {
protected:
    // The expected report texts are English, so the language is set before every test.
    void SetUp() override { setLanguage(kEnglish); }

    // Each call overwrites job.dat and job.mes, so a loop can reuse the same fixture case after
    // case.
    bool import(const std::string& text)
    {
        writeBytes(dir / "job.dat", text);
        return importRecMeasurements(dir / "job.dat", dir / "job.mes");
    }
    std::vector<std::string> lines() { return mesDataLines(dir / "job.mes"); }
    std::string report() { return readBytes(dir / "job.meslog"); }
    // Appending CRLF makes a count match the end of the line: "...:  3" does not match a line
    // reading "...:  32".
    bool reportHas(const std::string& line) { return report().find(line + "\r\n") != std::string::npos; }

    TempDir dir;
    ScriptedHostScope scope;
};

TEST_F(ZeissImport, Rec500Observation)
{
    // These Rec500 blocks have no units, so the report notes that gon and metres are assumed. Hz
    // 400.0000 is a full circle and comes out as 0.0000.
    ASSERT_TRUE(import(rec500("1234 5", {"D", "12.345", ""}, {"Hz", "400.0000", ""}, {"V1", "98.7654", ""})));
    EXPECT_EQ(lines(), std::vector<std::string>{
                           "    1234,      50,      00,      00,   0.000,               0,  0.0000, 98.7654,   12.345,   0,   0"});
    EXPECT_EQ(reportBody(dir / "job.meslog"),
              (std::vector<std::string>{"No units declared in the file: angles read in gon, distances in metres.", "",
                                        "Import successful.", "", ""}));
    // Exactly one report reaches the host. Its title reads "Report of Rec500/M5-import", while the
    // log's first line reads "Report of the Rec500/M5-import"; both wordings are pinned.
    ASSERT_EQ(scope.host.reports.size(), 1u);
    EXPECT_EQ(scope.host.reports[0].title,
              "Report of Rec500/M5-import of " + (dir / "job.dat").string() + " to " + (dir / "job.mes").string());
    EXPECT_EQ(fileLines(dir / "job.meslog").at(0),
              "Report of the Rec500/M5-import of " + (dir / "job.dat").string() + " to " + (dir / "job.mes").string());
}

TEST_F(ZeissImport, M5BlocksInAnyOrderAndTheirUnits)
{
    struct Case {
        const char* name;
        Block a, b, c;
        std::string values; // hz, V, sd as written
    };
    // Worked cases: 340.0105 DMS is 340°01'05", which is 340.01806° × 400/360 = 377.7978 gon.
    // 90.3000 DMS is 90.5°, which is 100.5556 gon. 10 ft × 0.3048 = 3.048 m. 6399.9995 mil ×
    // 400/6400 = 399.99997 gon, which rounds to a full circle and shows as 0.0000.
    const Case cases[] = {
        {"SD, Hz, V1 in gon", {"SD", "12.345", "m"}, {"Hz", "123.4567", "gon"}, {"V1", "98.7654", "gon"},
         "123.4567, 98.7654,   12.345"},
        {"Hz, V1, SD", {"Hz", "123.4567", "gon"}, {"V1", "98.7654", "gon"}, {"SD", "12.345", "m"},
         "123.4567, 98.7654,   12.345"},
        {"D and upper-case labels", {"HZ", "123.4567", "gon"}, {"D", "12.345", "m"}, {"v1", "98.7654", "gon"},
         "123.4567, 98.7654,   12.345"},
        {"degrees-minutes-seconds", {"SD", "10", "m"}, {"Hz", "340.0105", "DMS"}, {"V1", "90.3000", "DMS"},
         "377.7978,100.5556,   10.000"},
        {"decimal degrees and feet", {"SD", "10", "ft"}, {"Hz", "180", "deg"}, {"V1", "90", "deg"},
         "200.0000,100.0000,    3.048"},
        {"mil and a full circle", {"SD", "10", "m"}, {"Hz", "6399.9995", "mil"}, {"V1", "1600", "mil"},
         "  0.0000,100.0000,   10.000"},
        {"no distance: a backsight", {"", "", ""}, {"Hz", "50", "gon"}, {"V1", "100", "gon"},
         " 50.0000,100.0000,    0.000"},
    };
    for (const auto& c : cases) {
        // A fresh host scope per case keeps one case's messages out of the next case's check.
        ScriptedHostScope local;
        ASSERT_TRUE(import(m5("7", c.a, c.b, c.c))) << c.name << "\n" << report();
        // Columns 62 to 88 hold hz (8), a comma, V (8), a comma and sd (9), which is 27
        // characters.
        EXPECT_EQ(lines().at(0).substr(62, 27), c.values) << c.name;
        // Every M5 block here states its unit, so the note about undeclared units must not appear.
        EXPECT_EQ(report().find("No units declared"), std::string::npos) << c.name;
    }
}

TEST_F(ZeissImport, RefusedLinesAndCodes)
{
    const Block sd{"SD", "10", "m"}, hz{"Hz", "50", "gon"}, v{"V1", "100", "gon"};
    // The rows are numbered 1 to 8 in the report. Row 6 is kept with code 0, its text going to
    // job.attr, and row 7 is counted as a line without an observation. Of the rest, rows 6 and 8
    // are imported and rows 1 to 5 are refused.
    ASSERT_TRUE(import(m5("1", sd, hz, {"X", "5", "m"}) +          // row 1: no zenith angle
                       m5("A1", sd, hz, v) +                      // row 2: letters
                       m5("123456789", sd, hz, v) +               // row 3: nine digits
                       m5("4", sd, {"Hz", "5O", "gon"}, v) +      // row 4: a letter O
                       m5("5", sd, {"Hz", "50", "rad"}, v) +      // row 5: unknown unit
                       m5("6 FENCE,WD", sd, hz, v) +              // row 6: a code the file cannot hold
                       m5("7", {"th", "1.5", "m"}, {}, {}) +      // row 7: a set-up line
                       m5("0000008 21", sd, hz, v) + "END\r\n"));
    // In "0000008 21" the leading zeros are dropped from the point number and 21 becomes the code.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "       6,      00,      00,      00,   0.000,               0, 50.0000,100.0000,   10.000,   0,   0",
                           "       8,      21,      00,      00,   0.000,               0, 50.0000,100.0000,   10.000,   0,   0"}));
    EXPECT_EQ(reportBody(dir / "job.meslog"),
              (std::vector<std::string>{
                  "Incomplete row nr. 1: no hz, v format",
                  "Incomplete row nr. 2: point id is not a number of at most 8 digits: A1",
                  "Incomplete row nr. 3: point id is not a number of at most 8 digits: 123456789",
                  "Incomplete row nr. 4: value is not a number: 5O", "Incomplete row nr. 5: unknown unit: rad",
                  "Warning: Row nr. 6: code not held by the measurement file, imported as 0: \"FENCE,WD\" (kept in job.attr)",
                  "Lines without an observation (text, set-up, coordinates):  1", "", "Import finished: imported rows: 2, refused rows: 5.", "", ""}));
}

TEST_F(ZeissImport, AnotherVendorsFileIsAnUnknownFormat)
{
    // This is a line in another fixed layout. Both importers must reject it with the same message,
    // asking for no project data and writing no log.
    writeBytes(dir / "job.dat", "110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345\r\n");
    EXPECT_FALSE(importRecMeasurements(dir / "job.dat", dir / "job.mes"));
    EXPECT_FALSE(importRecCoordinates(dir / "job.dat", dir / "job.coo"));
    const std::string message = "Error: Unknown file format: " + (dir / "job.dat").string();
    EXPECT_EQ(scope.host.texts(), (std::vector<std::string>{message, message}));
    EXPECT_TRUE(scope.host.projectDataRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "job.meslog"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.coolog"));
}

TEST_F(ZeissImport, CoordinatesWithYEastAndXNorth)
{
    // The header line "OR.COOR" has no blocks, so it is counted as a line without coordinates. Row
    // 4 holds only Z and is refused, and row 3's "506S" is not a number.
    writeBytes(dir / "job.dat", rec500("   OR.COOR", {}, {}, {}) +
                                    rec500("508 0863", {"X", "77.688", ""}, {"Y", "-91.484", ""}, {"Z", "156.261", ""}) +
                                    rec500("506S", {"X", "63.174", ""}, {"Y", "-107.371", ""}, {"Z", "0.000", ""}) +
                                    rec500("507", {}, {}, {"Z", "157.454", ""}) +
                                    m5("9", {"Y", "10", "ft"}, {"X", "20", "m"}, {}) + "END\r\n");
    ASSERT_TRUE(importRecCoordinates(dir / "job.dat", dir / "job.coo"));
    // The file's Y (east) lands in the x column and X (north) in the y column. In the M5 row, Y 10
    // ft becomes x 3.048, and the missing Z is written as 9999.9999.
    EXPECT_EQ(fileLines(dir / "job.coo"),
              (std::vector<std::string>{";pointnr,           x,           y,           z,            info",
                                        "     508,    -91.4840,     77.6880,    156.2610,",
                                        "       9,      3.0480,     20.0000,   9999.9999,"}));
    EXPECT_EQ(reportBody(dir / "job.coolog"),
              (std::vector<std::string>{"No units declared in the file: angles read in gon, distances in metres.",
                                        "Incomplete row nr. 3: point id is not a number of at most 8 digits: 506S",
                                        "Incomplete row nr. 4: no x, y, z format",
                                        "Lines without coordinates (text, set-up, observations):  1", "",
                                        "Import finished: imported rows: 2, refused rows: 2.", "", ""}));
    // The coordinate import's title names Rec500 alone, unlike the measurement import's title.
    EXPECT_EQ(scope.host.reports.back().title,
              "Report of Rec500-import of " + (dir / "job.dat").string() + " to " + (dir / "job.coo").string());
}

TEST_F(ZeissImport, TheTypeListEntries)
{
    writeBytes(dir / "job.dat", m5("7", {"SD", "10", "m"}, {"Hz", "50", "gon"}, {"V1", "100", "gon"}));
    // With the save dialogue answered by job.mes and choice 1, both format numbers return that
    // file.
    for (const int format : {3, 4}) {
        ScriptedHostScope local;
        local.host.saveAnswers.push_back(FileChoice{dir / "job.mes", 1});
        EXPECT_EQ(importBestand(dir / "job.dat", format), dir / "job.mes") << format;
    }
    ScriptedHostScope local;
    // Choosing a .coo target with choice 2 makes the M5 import fail with two messages, and no file
    // is created.
    local.host.saveAnswers.push_back(FileChoice{dir / "m5.coo", 2});
    EXPECT_FALSE(importBestand(dir / "job.dat", 4));
    EXPECT_EQ(local.host.texts(),
              (std::vector<std::string>{"coordinates import from Rec500/M5 not supported", "Error in M5-import."}));
    EXPECT_FALSE(std::filesystem::exists(dir / "m5.coo"));
}

// Real files -----------------------------------------------------------------------------

class ZeissSamples : public ZeissImport {
protected:
    void SetUp() override
    {
        ZeissImport::SetUp();
        // The sample files are optional, so their absence skips the test instead of failing it.
        if (!std::filesystem::exists(samplesDir() / "zeiss"))
            GTEST_SKIP() << "no samples beside the checkout";
    }
    std::filesystem::path sample(const std::string& name)
    {
        // Overwriting lets one test copy the same sample more than once.
        std::filesystem::copy_file(samplesDir() / "zeiss" / name, dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
        return dir / name;
    }
};

TEST_F(ZeissSamples, M5InDegreesMinutesSeconds)
{
    ASSERT_TRUE(importRecMeasurements(sample("180416-1.m5"), dir / "job.mes"));
    const auto mes = lines();
    // Only 19 of the file's lines are observations. The comments below give the raw file rows
    // behind three of the expected lines.
    ASSERT_EQ(mes.size(), 19u);
    // Row 9: PI1 2 | SD 6.552 m | Hz 340.0105 DMS | V1 91.1619 DMS
    EXPECT_EQ(mes[0], "       2,      00,      00,      00,   0.000,               0,377.7978,101.4133,    6.552,   0,   0");
    // Row 12: PI1 3 | SD 6.654 m | Hz 13.3541 DMS | V1 91.1618 DMS
    EXPECT_EQ(mes[1], "       3,      00,      00,      00,   0.000,               0, 15.1052,101.4130,    6.654,   0,   0");
    // Row 51: PI1 26 | SD 14.924 m | Hz 268.0321 DMS | V1 64.0442 DMS
    EXPECT_EQ(mes[18], "      26,      00,      00,      00,   0.000,               0,297.8398, 71.1981,   14.924,   0,   0");
    // Row 2 is the backsight "A 0"; the coordinate and text lines are counted.
    EXPECT_TRUE(reportHas("Incomplete row nr. 2: point id is not a number of at most 8 digits: A"));
    // The sample's coordinate and text lines, 32 in total, are counted and not refused.
    EXPECT_TRUE(reportHas("Lines without an observation (text, set-up, coordinates):  32"));
    EXPECT_EQ(report().find("No units declared"), std::string::npos);
}

TEST_F(ZeissSamples, M5ObservationsLandOnTheCoordinatesTheInstrumentComputed)
{
    // The station is at 0, 0 and oriented to north; after every observation the instrument
    // recorded the target's coordinates (Y east, X north). The imported hz, V and sd, in
    // gon and metres, must give them back within the rounding of the file.
    const auto file = sample("180416-1.m5");
    ASSERT_TRUE(importRecMeasurements(file, dir / "job.mes"));
    ASSERT_TRUE(importRecCoordinates(file, dir / "job.coo"));
    const auto coordinates = fileLines(dir / "job.coo");
    const auto mes = lines();
    ASSERT_EQ(coordinates.size(), mes.size() + 1); // the header line
    // This is 200/π gon per radian, so dividing by it turns gon into radians.
    constexpr double kRho = 63.661977236758;
    for (std::size_t i = 0; i < mes.size(); ++i) {
        // The columns are read as in the .mes layout: hz at 62 (8 wide), V at 71 (8 wide) and sd
        // at 80 (9 wide).
        const double hz = std::stod(mes[i].substr(62, 8)) / kRho;
        const double v = std::stod(mes[i].substr(71, 8)) / kRho;
        const double sd = std::stod(mes[i].substr(80, 9));
        // In the .coo layout, the first value (east) is at 9 and the second (north) at 22, each 12
        // wide after the 8-character point number.
        const double east = std::stod(coordinates[i + 1].substr(9, 12));
        const double north = std::stod(coordinates[i + 1].substr(22, 12));
        // Both importers must keep the same points in the same order, so the rows pair up one to
        // one.
        EXPECT_EQ(mes[i].substr(0, 8), coordinates[i + 1].substr(0, 8));
        // The horizontal distance sd·sin V, turned by hz clockwise from north, gives east by sin
        // hz and north by cos hz, within 3 mm.
        EXPECT_NEAR(sd * std::sin(v) * std::sin(hz), east, 0.003) << mes[i];
        EXPECT_NEAR(sd * std::sin(v) * std::cos(hz), north, 0.003) << mes[i];
    }
}

TEST_F(ZeissSamples, Rec500CoordinateFile)
{
    // The file holds the coordinates of a polar job: no observation to import.
    const auto file = sample("zeiss_elta_r55-REC_500.tops");
    // No line of this file is an observation, so all 128 are counted and the import reports an
    // error.
    EXPECT_FALSE(importRecMeasurements(file, dir / "job.mes"));
    EXPECT_TRUE(reportHas("Lines without an observation (text, set-up, coordinates):  128"));
    EXPECT_TRUE(reportHas("Error at import."));

    ASSERT_TRUE(importRecCoordinates(file, dir / "job.coo"));
    const auto coo = fileLines(dir / "job.coo");
    // 119 points follow the header line.
    ASSERT_EQ(coo.size(), 120u); // the header line and points 508 to 628 less 602LIMIT and 603LIMIT
    // Row 7: "   0007                 508 0863    X       77.688 Y       -91.484 Z   156.261 "
    EXPECT_EQ(coo[1], "     508,    -91.4840,     77.6880,    156.2610,");
    // Row 128: "   0128                 628  872    X       69.085 Y       -94.570 Z   155.802 "
    EXPECT_EQ(coo[119], "     628,    -94.5700,     69.0850,    155.8020,");
    const std::string report = readBytes(dir / "job.coolog");
    EXPECT_NE(report.find("Incomplete row nr. 2: point id is not a number of at most 8 digits: 506A\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("Incomplete row nr. 6: no x, y, z format\r\n"), std::string::npos);
    EXPECT_NE(report.find("Incomplete row nr. 102: point id is not a number of at most 8 digits: 602LIMIT\r\n"),
              std::string::npos);
    EXPECT_NE(report.find("Lines without coordinates (text, set-up, observations):  4\r\n"), std::string::npos);
}

TEST_F(ZeissSamples, EveryFileGetsThroughAndR5IsNoRec500OrM5)
{
    // Every sample must get through both importers without aborting. Their results are not checked
    // here, and each file gets its own host scope.
    for (const auto& entry : std::filesystem::directory_iterator(samplesDir() / "zeiss")) {
        ScriptedHostScope local;
        const auto file = sample(entry.path().filename().string());
        importRecMeasurements(file, dir / "job.mes");
        importRecCoordinates(file, dir / "job.coo");
    }
    const auto r5 = sample("zeiss_elta_r55-R5.tops");
    ScriptedHostScope local;
    // The R5 sample is rejected with exactly one message, naming the file.
    EXPECT_FALSE(importRecMeasurements(r5, dir / "r5.mes"));
    EXPECT_EQ(local.host.texts(), std::vector<std::string>{"Error: Unknown file format: " + r5.string()});
}

} // namespace
} // namespace meridan::testing
