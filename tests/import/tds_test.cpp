/*
 * Checks importTds, which turns raw records (mode, occupied point, backsight and observation
 * lines) into the fixed-column data lines of a .mes file. It also writes a report beside that file
 * as job.meslog and keeps descriptions that are no object codes in job.attr. The fixture writes
 * text as job.rw5 in a temporary directory, imports it to job.mes and reads both outputs back
 * through mesDataLines and reportBody. A CodeTable read from a file and held by an
 * ImportCodeTableScope turns descriptions into codes for the imports made while that scope lives.
 * Cases that loop open their own ScriptedHostScope, so host messages and reports of one import are
 * checked apart from the next.
 */
#include "core/catalogue.h"
#include "import/codetable.h"
#include "import/importformats.h"
#include "import/tds.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace meridan::testing {
namespace {

class TdsImport : public ::testing::Test {
protected:
    // English is chosen before every test because each expected report line below is compared as
    // English text.
    void SetUp() override { setLanguage(kEnglish); }

    // Always writes to job.rw5 and imports to job.mes in the same directory, so the report of
    // every import lands in job.meslog, which report() reads.
    bool import(const std::string& text)
    {
        writeBytes(dir / "job.rw5", text);
        return importTds(dir / "job.rw5", dir / "job.mes");
    }
    std::vector<std::string> lines() { return mesDataLines(dir / "job.mes"); }
    std::vector<std::string> report() { return reportBody(dir / "job.meslog"); }

    // Fresh directory for each test; the cases that loop remove job.mes themselves before
    // reimporting into it.
    TempDir dir;
    // Collects the messages and reports the import sends to the host for the whole test, unless a
    // test opens a narrower scope of its own.
    ScriptedHostScope scope;
};

// Mode record used for gon and metres with scale factor 1; because it is the first record, the
// first observation after it is reported as row 2.
constexpr const char* kGonMetres = "MO,AD0,UN1,SF1.00000000,EC1,EO0.0,AU1\r\n";

TEST_F(TdsImport, Records)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::vector<std::string> report;
    };
    // Occupied point 1 and a backsight with azimuth 100.0000, so the angle-right records that
    // follow become azimuths: AR350 gives 350 + 100 = 450, reduced by 400 to 50.0000, and AR210
    // gives 310.0000.
    const std::string setUp = std::string(kGonMetres) + "OC,OP1,N 0,E 0,EL 0\r\nBK,OP1,BP2,BS100.0000,BC0\r\n";
    // Each case holds the records, the expected data lines (empty when nothing is imported) and
    // the expected report body. In the first case "12+3+4+1.5+77" is split at + into the three
    // code columns, the measure 1.500 and the last column 77, and the expected line shows the
    // one-digit parts 3 and 4 as 30 and 40. A scale factor of 0.9996 is only named in the report:
    // SD5 still gives 5.000.
    const Case cases[] = {
        {"azimuth, codes split at +", std::string(kGonMetres) + "SS,OP1,FP12,AZ123.4567,ZE98.7654,SD12.345,--12+3+4+1.5+77\r\n",
         {"      12,      12,      30,      40,   1.500,              77,123.4567, 98.7654,   12.345,   0,   0"},
         {"", "Import successful.", "", ""}},
        {"angle right from the backsight azimuth", setUp + "SS,OP1,FP3,AR350.0000,ZE100,SD5,--\r\n",
         {"       3,      00,      00,      00,   0.000,               0, 50.0000,100.0000,    5.000,   0,   0"},
         {"", "Import successful.", "", ""}},
        {"face I and face II of a foresight",
         setUp + "FD,OP1,FP3,AR10.0000,ZE99.0000,SD5,--\r\nFR,OP1,FP3,AR210.0000,ZE301.0000,SD5,--\r\n",
         {"       3,      00,      00,      00,   0.000,               0,110.0000, 99.0000,    5.000,   0,   0",
          "       3,      00,      00,      00,   0.000,               0,310.0000,301.0000,    5.000,   0,   0"},
         {"", "Import successful.", "", ""}},
        {"angle right without a backsight", std::string(kGonMetres) + "SS,OP1,FP3,AR10,ZE100,SD5,--\r\n", {},
         {"Incomplete row nr. 2: angle right without a backsight", "", "Error at import.", "", ""}},
        {"FP, AZ and SD only", std::string(kGonMetres) + "SS,OP1,FP3,AZ10,SD5,--1\r\n", {},
         {"Incomplete row nr. 2: point, horizontal angle, zenith angle or slope distance missing", "",
          "Error at import.", "", ""}},
        {"a value that is no number", std::string(kGonMetres) + "SS,OP1,FP3,AZ1x,ZE100,SD5,--1\r\n", {},
         {"Incomplete row nr. 2: value is not a number: 1x", "", "Error at import.", "", ""}},
        {"a description with a comma keeps the observation",
         std::string(kGonMetres) + "SS,OP1,FP3,AZ10,ZE100,SD5,--FENCE,1\r\n",
         {"       3,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         {"Warning: Row nr. 2: code not held by the measurement file, imported as 0: \"FENCE,1\" (kept in job.attr)", "",
          "Import successful.", "", ""}},
        {"no mode record: gon and metres", "SS,OP1,FP3,AZ10,ZE100,SD5\r\n",
         {"       3,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         {"No units declared in the file: angles read in gon, distances in metres.", "", "Import successful.", "",
          ""}},
        {"a scale factor other than 1 is named, not applied",
         "MO,AD0,UN1,SF0.99960000,AU1\r\nSS,OP1,FP3,AZ10,ZE100,SD5\r\n",
         {"       3,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         {"Scale factor of the file not applied to the distances (the line enlargement of the project data takes its "
          "place): SF0.99960000",
          "", "Import successful.", "", ""}},
        {"the mode as a note: degrees-minutes-seconds and US survey feet",
         "--MO,AD0,UN2,SF1.0,AU0\r\nSS,OP1,FP3,AZ90.3000,ZE90,SD3937,--\r\n",
         {"       3,      00,      00,      00,   0.000,               0,100.5556,100.0000, 1200.000,   0,   0"},
         {"", "Import successful.", "", ""}},
    };
    // The last case reads AZ90.3000 as 90°30'00" = 90.5° × 400/360 = 100.5556 gon, ZE90 as
    // 100.0000, and SD3937 in US survey feet as 3937 × 1200/3937 = 1200.000 m.
    for (const auto& c : cases) {
        // A new scope per case, so each report is compared against that case's import only.
        ScriptedHostScope local;
        // Removed so that a case expecting no lines cannot see the data lines left by the case
        // before it.
        std::filesystem::remove(dir / "job.mes");
        import(c.text);
        EXPECT_EQ(lines(), c.lines) << c.name;
        EXPECT_EQ(report(), c.report) << c.name;
    }
}

TEST_F(TdsImport, SampleFileInFeetAndDegrees)
{
    const auto sample = samplesDir() / "tds" / "Leica1200.rw5";
    // The sample sits outside the test fixtures; without it the test is skipped, not failed.
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no samples beside the checkout";
    // Imported straight from the sample path, not through the fixture's import(), which would
    // overwrite job.rw5.
    ASSERT_TRUE(importTds(sample, dir / "job.mes"));
    // With feet and degrees-minutes-seconds, data[1] reads AR55.05521 as 55°05'52.1" = 55.09781° =
    // 61.2198 gon, after a backsight azimuth of 0, and SD3.3566 ft × 0.3048 = 1.023 m; ZE0.00017
    // is 17" = 0.0005 gon.
    const auto data = lines();
    ASSERT_EQ(data.size(), 10u);
    // SS,OP111,FP108,AR0.00000,ZE0.00017,SD3.3566,--FENCE1 (backsight azimuth 0, feet): a
    // description, no object code
    EXPECT_EQ(data[0], "     108,      00,      00,      00,   0.000,               0,  0.0000,  0.0005,    1.023,   0,   0");
    // SS,OP111,FP101,AR55.05521,ZE0.00014,SD3.3566,--LIGHT POLE
    EXPECT_EQ(data[1], "     101,      00,      00,      00,   0.000,               0, 61.2198,  0.0004,    1.023,   0,   0");
    const auto body = report();
    EXPECT_EQ(body.size(), 14u);
    // Row 12 is the LIGHT POLE sight; its description is not a code, so it is reported once and
    // kept in job.attr.
    EXPECT_EQ(body[1], "Warning: Row nr. 12: code not held by the measurement file, imported as 0: \"LIGHT POLE\" (kept in job.attr)");
    // The closing line sits at index 11 of the 14 lines of the report body.
    EXPECT_EQ(body[11], "Import successful.");
}

// Descriptions typed on the instrument are no object codes: each becomes 0 with one report
// line, its text kept for the point in job.attr; a code table turns them into codes.
TEST_F(TdsImport, DescriptionsBecome0WithTheirTextsKeptOrCodedByACodeTable)
{
    // Rows 2 to 6 after the mode record. "--5+12" is a code (object 5, layer 12) and gets no
    // warning, while "--EP+12" is the description EP with layer 12.
    const std::string job = std::string(kGonMetres) +
                            "SS,OP1,FP101,AZ10,ZE100,SD5,--FENCE1\r\n"
                            "SS,OP1,FP102,AZ20,ZE100,SD5,--0FENCE\r\n"
                            "SS,OP1,FP103,AZ30,ZE100,SD5,--EP+12\r\n"
                            "SS,OP1,FP104,AZ40,ZE100,SD5,--5+12\r\n"
                            "SS,OP1,FP105,AZ50,ZE100,SD5,--LIGHT POLE\r\n";
    // Without a code table every description becomes object 00 and its layer part, if any, is
    // still taken: row 4 keeps layer 12.
    ASSERT_TRUE(import(job));
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "     101,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0",
                           "     102,      00,      00,      00,   0.000,               0, 20.0000,100.0000,    5.000,   0,   0",
                           "     103,      00,      12,      00,   0.000,               0, 30.0000,100.0000,    5.000,   0,   0",
                           "     104,      50,      12,      00,   0.000,               0, 40.0000,100.0000,    5.000,   0,   0",
                           "     105,      00,      00,      00,   0.000,               0, 50.0000,100.0000,    5.000,   0,   0"}));
    const std::string dropped = ": code not held by the measurement file, imported as 0: ";
    EXPECT_EQ(report(), (std::vector<std::string>{
                            "Warning: Row nr. 2" + dropped + "\"FENCE1\" (kept in job.attr)",
                            "Warning: Row nr. 3" + dropped + "\"0FENCE\" (kept in job.attr)",
                            "Warning: Row nr. 4" + dropped + "\"EP\" (kept in job.attr)",
                            "Warning: Row nr. 6" + dropped + "\"LIGHT POLE\" (kept in job.attr)", "",
                            "Import successful.", "", ""}));
    // One line per point with a description, holding the point id and the quoted text, closed by
    // "; eof"; point 104 carries codes and is absent.
    EXPECT_EQ(fileLines(dir / "job.attr"),
              (std::vector<std::string>{"101,\"FENCE1\"", "102,\"0FENCE\"", "103,\"EP\"",
                                        "105,\"LIGHT POLE\"", "; eof"}));

    // The table accepts ";" comment lines, trailing ";" comments, blank lines and a line ending in
    // LF only. "FENCE*" matches any description beginning with FENCE, and "0fence" matches
    // "0FENCE", so the letters are compared without regard to case.
    writeBytes(dir / "codes.txt", "; the office's field codes\r\n"
                                  "FENCE*,1,12,0   ; every fence\r\n"
                                  "0fence,02,12,0\r\n"
                                  "\r\n"
                                  "EP,50,3,85\n"
                                  "KERB*,03,4,0\r\n");
    const auto table = CodeTable::read(dir / "codes.txt");
    ASSERT_TRUE(table);
    // Removed so that the job.attr checked after the second import holds only what that import
    // wrote.
    std::filesystem::remove(dir / "job.attr");
    {
        // The table is used only by the import inside this block; the scope ends before the checks
        // below.
        const ImportCodeTableScope scope(&*table);
        ASSERT_TRUE(import(job));
    }
    // The EP row takes object 50, layer 03 and positioning 85 from the table in place of the layer
    // 12 in its record; the coded row 104 is unchanged.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "     101,      01,      12,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0",
                           "     102,      02,      12,      00,   0.000,               0, 20.0000,100.0000,    5.000,   0,   0",
                           "     103,      50,      03,      85,   0.000,               0, 30.0000,100.0000,    5.000,   0,   0",
                           "     104,      50,      12,      00,   0.000,               0, 40.0000,100.0000,    5.000,   0,   0",
                           "     105,      00,      00,      00,   0.000,               0, 50.0000,100.0000,    5.000,   0,   0"}));
    // After the remaining warning, the report names the table, lists each entry with the rows it
    // coded (KERB* coded none) and counts the descriptions that matched nothing.
    EXPECT_EQ(report(), (std::vector<std::string>{
                            "Warning: Row nr. 6" + dropped + "\"LIGHT POLE\" (kept in job.attr)", "",
                            "Code table: " + (dir / "codes.txt").string(), "  FENCE*,1,12,0; rows coded: 1",
                            "  0fence,02,12,0; rows coded: 1", "  EP,50,3,85; rows coded: 1",
                            "  KERB*,03,4,0; rows coded: 0", "Descriptions that matched no entry (rows): LIGHT POLE (1)",
                            "", "Import successful.", "", ""}));
    // Only the description no entry matched is still kept for its point.
    EXPECT_EQ(fileLines(dir / "job.attr"), (std::vector<std::string>{"105,\"LIGHT POLE\"", "; eof"}));
}

TEST_F(TdsImport, ACodeTableLineThatCannotBeTakenIsNamed)
{
    const struct {
        const char* line;
        const char* reason;
    } cases[] = {
        {"FENCE,01,12", "four fields are needed: DESCRIPTION,OBJECT,LAYER,POSITIONING."},
        {" ,01,12,0", "the description is empty."},
        {"FE*NCE,01,12,0", "a \"*\" stands only at the end of a description: FE*NCE"},
        {"FENCE,AB,12,0", "the object code is not one a measurement row holds: AB"},
        {"FENCE,01,1.5,0", "the layer code is not one a measurement row holds: 1.5"},
        {"FENCE,01,12,100", "the positioning code is not a number of one or two digits: 100"},
    };
    for (const auto& c : cases) {
        ScriptedHostScope scripted;
        // CRLF line ends, as in the table files above.
        writeBytes(dir / "codes.txt", std::string("EP,50,3,0\r\n") + c.line + "\r\n");
        // A table with any line it cannot take is refused as a whole, and exactly one host message
        // says why.
        EXPECT_FALSE(CodeTable::read(dir / "codes.txt")) << c.line;
        ASSERT_EQ(scripted.host.messages.size(), 1u) << c.line;
        EXPECT_EQ(scripted.host.messages[0].text,
                  "Code table " + (dir / "codes.txt").string() + ", line 2: " + c.reason);
    }
}

// A traverse as a data collector recorded it in 1998: every back-sight record with an
// empty back azimuth ("BS," then the circle BC), the angle sets in both faces and a side
// shot; the control point CP1 has a name. Angles in degrees-minutes-seconds, read by hand:
// 180°00'10" = 200.0031 gon, 269°59'50" = 299.9969, 175°30'20" = 195.0062,
// 89°45'30" = 99.7315, 355°30'30" = 395.0093, 270°15'20" = 300.2840, 90°15'20" = 100.2840,
// 200°15'45" = 222.5139, 42°15'00" = 46.9444, 91°30'00" = 101.6667.
TEST_F(TdsImport, ATraverseWithEmptyBackAzimuthsImportsEverySet)
{
    const std::filesystem::path job = fixturesDir() / "import" / "traverse1998.rw5";
    const std::vector<std::string> numbered{
        "     103,      00,      00,      00,   0.000,               0,  0.0000,100.0000,  125.432,   0,   0",
        "     103,      00,      00,      00,   0.000,               0,200.0031,299.9969,  125.434,   0,   0",
        "     104,      00,      00,      00,   0.000,               0,195.0062, 99.7315,   98.765,   0,   0",
        "     104,      00,      00,      00,   0.000,               0,395.0093,300.2840,   98.767,   0,   0",
        "    5000,      00,      00,      00,   0.000,               0,  0.0000,100.2840,   98.766,   0,   0",
        "     105,      00,      00,      00,   0.000,               0,222.5139,100.0000,  110.020,   0,   0",
        "    1001,      00,      00,      00,   0.000,               0, 46.9444,101.6667,   23.456,   0,   0",
    };
    // With numbering on, the sight on the named control point CP1 gets the id 5000, the fifth
    // expected line; the numeric point ids stay as they are.
    ASSERT_TRUE(importTds(job, dir / "job.mes", PointIdNumbering{true, 5000}));
    EXPECT_EQ(lines(), numbered);
    const auto withNumbers = report();
    // Only the presence of the success line is checked, not the full report.
    EXPECT_NE(std::find(withNumbers.begin(), withNumbers.end(), "Import successful."), withNumbers.end());

    // Without numbering only the sight on the named control point is refused.
    ScriptedHostScope local;
    std::filesystem::remove(dir / "job.mes");
    // Without numbering the import still succeeds, because every other sight is imported.
    ASSERT_TRUE(importTds(job, dir / "job.mes"));
    std::vector<std::string> withoutCp1 = numbered;
    // Drops index 4, the line numbered 5000, which is the one refused sight.
    withoutCp1.erase(withoutCp1.begin() + 4);
    EXPECT_EQ(lines(), withoutCp1);
    const auto refused = report();
    ASSERT_FALSE(refused.empty());
    // The refusal is the first report line and names row 14, the CP1 sight.
    EXPECT_NE(refused[0].find("nr. 14"), std::string::npos) << refused[0];
    ASSERT_EQ(local.host.reports.size(), 1u);
    // The report title names the TDS reader and both the source and the target path.
    EXPECT_EQ(local.host.reports[0].title, "Report of TDS-import of " + job.string() + " to " + (dir / "job.mes").string());
}

// The reader must be registered under "tds" so it can be looked up by that name.
TEST_F(TdsImport, TheTypeListEntry) { EXPECT_NE(findInstrumentReader("tds"), nullptr); }

} // namespace
} // namespace meridan::testing
