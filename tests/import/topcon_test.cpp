/*
 * Checks importTopcon, which reads keyword records (UNITS, JOB, NAME, INST, NOTE, SS point records
 * followed by one SD or HV observation, and BS backsight readings) or, with the gps flag, lines of
 * point coordinates. It writes data lines to job.mes, a report to job.meslog and descriptions that
 * are no object codes to job.attr. Project data found in the file are sent to the host for
 * confirmation before anything is written. Expected reports are built from the case's own lines
 * followed by one of the common trailers.
 */
#include "core/catalogue.h"
#include "import/codetable.h"
#include "import/importformats.h"
#include "import/topcon.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class TopconImport : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    bool import(const std::string& text, bool gps = false)
    {
        writeBytes(dir / "job.gts7", text);
        return importTopcon(dir / "job.gts7", dir / "job.mes", gps);
    }
    std::vector<std::string> lines() { return mesDataLines(dir / "job.mes"); }
    std::vector<std::string> report() { return reportBody(dir / "job.meslog"); }

    TempDir dir;
    ScriptedHostScope scope;
};

// Trailer of a report in which every row was imported; with refused rows or readings left out, the
// cases expect an "Import finished" line with counts instead.
const std::vector<std::string> kSuccessful{"", "Import successful.", "", ""};
// Trailer of a report of an import that wrote no data line.
const std::vector<std::string> kFailed{"", "Error at import.", "", ""};

// The left list is taken by value and extended, so a case's own report lines can be written
// followed by a shared trailer.
std::vector<std::string> operator+(std::vector<std::string> front, const std::vector<std::string>& back)
{
    front.insert(front.end(), back.begin(), back.end());
    return front;
}

// Header for metres and gon; being row 1, it makes a report on the first SD after one SS name row
// 3.
constexpr const char* kGon = "UNITS   M,G\r\n";

TEST_F(TopconImport, Records)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::vector<std::string> report;
    };
    // Held as a std::string so that + with string literals builds each case text.
    const std::string gon = kGon;
    // SS codes may be split by #, ! or commas: 12#34#51#7 fills the three code columns with 12, 34
    // and 51 and the last column with 7. A seven-field SS puts its sixth value 2.25 in the measure
    // column instead of 1.500, while an empty sixth value keeps 1.500. The text after a
    // back-quote, 12#, is moved behind the second field, giving the same codes as 12#34#51#7. A
    // three-field SS holds point, measure and one code; empty codes become 00.
    const Case cases[] = {
        {"six fields with # between the codes", gon + "SS      12,1.500,12#34#51#7\r\nSD      123.4567,98.7654,12.345\r\n",
         {"      12,      12,      34,      51,   1.500,               7,123.4567, 98.7654,   12.345,   0,   0"},
         kSuccessful},
        {"seven fields: a sixth field replaces the measure", gon + "SS      12,1.500,12!34!51!2.25!7\r\nHV      1,2\r\n",
         {"      12,      12,      34,      51,   2.250,               7,  1.0000,  2.0000,    0.000,   0,   0"},
         kSuccessful},
        {"seven fields with an empty sixth keep the measure", gon + "SS      12,1.500,12,34,51,,7\r\nHV      1,2\r\n",
         {"      12,      12,      34,      51,   1.500,               7,  1.0000,  2.0000,    0.000,   0,   0"},
         kSuccessful},
        {"the text after a back-quote goes behind the second field",
         gon + "SS      12,1.500,34#51#7`12#\r\nHV      1,2\r\n",
         {"      12,      12,      34,      51,   1.500,               7,  1.0000,  2.0000,    0.000,   0,   0"},
         kSuccessful},
        {"three fields: point, measure and code; empty codes 0",
         gon + "SS      100,0.000,21\r\nSD      10,100,5\r\nSS      101,,\r\nSD      10,100,5\r\n",
         {"     100,      21,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0",
          "     101,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         kSuccessful},
        {"keyword separated by one blank", gon + "SS 12,0,21\r\nSD 10,100,5\r\n",
         {"      12,      21,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         kSuccessful},
        {"a negative hz: nearly 0 is 0, otherwise + 400",
         gon + "SS      1,0,21\r\nHV      -0.000005,100\r\nSS      2,0,21\r\nHV      -10,100\r\n",
         {"       1,      21,      00,      00,   0.000,               0,  0.0000,100.0000,    0.000,   0,   0",
          "       2,      21,      00,      00,   0.000,               0,390.0000,100.0000,    0.000,   0,   0"},
         kSuccessful},
        {"feet", "UNITS   F,G\r\nSS      1,0,21\r\nSD      1,100,10\r\n",
         {"       1,      21,      00,      00,   0.000,               0,  1.0000,100.0000,    3.048,   0,   0"},
         kSuccessful},
        {"no UNITS line: gon and metres, and the report says so", "SS      1,0,21\r\nSD      1,100,10\r\n",
         {"       1,      21,      00,      00,   0.000,               0,  1.0000,100.0000,   10.000,   0,   0"},
         std::vector<std::string>{"No units declared in the file: angles read in gon, distances in metres."} +
             kSuccessful},
        {"units not known: read in metres and gon", "UNITS   F,D\r\nUNITS   Y,Z\r\nSS      1,0,21\r\nSD      1,100,10\r\n",
         {"       1,      21,      00,      00,   0.000,               0,  1.0000,100.0000,   10.000,   0,   0"},
         std::vector<std::string>{"Unknown distance unit in the header, read in metres: UNITS Y,Z",
                                  "Unknown angle unit in the header, read in gon: UNITS Y,Z"} +
             kSuccessful},
        {"SD without SS", gon + "SD      1,100,10\r\n", {},
         std::vector<std::string>{"Incomplete row nr. 2: observation without a point record (SS) before it"} + kFailed},
        {"a second SD after one SS", gon + "SS      1,0,21\r\nSD      1,100,10\r\nSD      2,100,10\r\n",
         {"       1,      21,      00,      00,   0.000,               0,  1.0000,100.0000,   10.000,   0,   0"},
         std::vector<std::string>{"Incomplete row nr. 4: observation without a point record (SS) before it", "",
                                  "Import finished: imported rows: 1, refused rows: 1.", "", ""}},
        {"an unknown keyword is reported and forgets the SS before it",
         gon + "SS      1,0,21\r\nFOO     1\r\nSD      1,100,10\r\n", {},
         std::vector<std::string>{"Unknown row identification FOO at row nr. 3", "Incomplete row nr. 3",
                                  "Incomplete row nr. 4: observation without a point record (SS) before it"} +
             kFailed},
        {"short lines are incomplete, a lone end-of-transmission character is not",
         gon + "SS 1,0\r\n\x04\r\n   \r\nSS      1,0,21\r\nSD      1,100,10\r\n",
         {"       1,      21,      00,      00,   0.000,               0,  1.0000,100.0000,   10.000,   0,   0"},
         std::vector<std::string>{"Incomplete row nr. 2", "", "Import finished: imported rows: 1, refused rows: 1.", "",
                                  ""}},
        {"values that are no numbers", gon + "SS      1,0,21\r\nSD      1,1x,10\r\nSS      1,0,21\r\nSD      1,2,\r\n",
         {},
         std::vector<std::string>{"Incomplete row nr. 3: value is not a number: 1x",
                                  "Incomplete row nr. 5: value is not a number: "} +
             kFailed},
        {"records with the wrong number of fields",
         gon + "SS      1,0,21,3\r\nSD      1,100,10\r\nSS      1,0,21\r\nSD      1,100\r\nHV      1,100,10\r\n", {},
         std::vector<std::string>{"Incomplete row nr. 2: unexpected number of fields: 4",
                                  "Incomplete row nr. 3: observation without a point record (SS) before it",
                                  "Incomplete row nr. 5: unexpected number of fields: 2",
                                  "Incomplete row nr. 6: unexpected number of fields: 3"} +
             kFailed},
        {"a code the measurement file cannot hold becomes 0, the observation stays",
         gon + "SS      1,0,12#34#x5#7\r\nSD      1,100,10\r\n",
         {"       1,      12,      34,      00,   0.000,               7,  1.0000,100.0000,   10.000,   0,   0"},
         std::vector<std::string>{
             "Warning: Row nr. 2: code not held by the measurement file, imported as 0: \"x5\" (kept in job.attr)"} +
             kSuccessful},
        {"a backsight reading is named, not imported",
         "UNITS   M,D\r\nBS      1002,0.000\r\nHV      45.00000,87.46350\r\nBS      1003,1.5\r\nSD      90,90,12.3456\r\n",
         {},
         std::vector<std::string>{"Warning: Row nr. 3: backsight reading not imported, the measurement file holds "
                                  "no set-up: point 1002, hz 50.0000, V 97.5293",
                                  "Warning: Row nr. 5: backsight reading not imported, the measurement file holds "
                                  "no set-up: point 1003, hz 100.0000, V 100.0000, sd 12.346"} +
             kFailed},
        {"a reading left out ends the report with the counts",
         gon + "BS      1002,0.000\r\nHV      50,97.5\r\nSS      1,0,21\r\nSD      1,100,10\r\n",
         {"       1,      21,      00,      00,   0.000,               0,  1.0000,100.0000,   10.000,   0,   0"},
         std::vector<std::string>{"Warning: Row nr. 3: backsight reading not imported, the measurement file holds "
                                  "no set-up: point 1002, hz 50.0000, V 97.5000",
                                  "", "Import finished: imported rows: 1, refused rows: 0, readings left out: 1.", "", ""}},
        {"a point id with letters is refused without numbering", gon + "SS      A1,0,21\r\nSD      1,100,10\r\n", {},
         std::vector<std::string>{"Incomplete row nr. 3: " + msgText(2400) + "A1"} + kFailed},
    };
    // A negative hz of -0.000005 counts as 0, while -10 becomes -10 + 400 = 390.0000. In feet, SD
    // 10 gives 10 × 0.3048 = 3.048 m. Of two UNITS lines the later one governs: only Y,Z is
    // reported as unknown, and the distance stays 10.000 m.
    for (const auto& c : cases) {
        // One SS covers one observation only, so a second SD is refused. An unknown keyword such
        // as FOO is refused itself and drops the pending SS, so the SD after it fails too. "SS
        // 1,0" is too short and incomplete, while a lone end-of-transmission character and a blank
        // line are not reported.
        ScriptedHostScope local;
        // A value such as 1x, or an empty one, is reported as no number. An SS of four fields is
        // refused and leaves the SD after it without a point record; SD needs three fields and HV
        // two. An object code such as x5 that a row cannot hold becomes 00 and is kept in
        // job.attr, while the observation is still imported.
        std::filesystem::remove(dir / "job.mes");
        // The result must be true exactly when the case expects data lines. BS readings are only
        // reported: with UNITS M,D, HV 45.00000,87.46350 gives hz 50.0000 and V 97.5293, and SD
        // 90,90,12.3456 gives hz 100.0000, V 100.0000 and sd 12.346. When nothing is imported the
        // trailer is kFailed; otherwise the count line names the readings left out.
        EXPECT_EQ(import(c.text), !c.lines.empty()) << c.name;
        EXPECT_EQ(lines(), c.lines) << c.name;
        // The point id A1 is refused without numbering, and the refusal is reported on row 3, the
        // SD row, not on the SS row.
        EXPECT_EQ(report(), c.report) << c.name;
    }
}

TEST_F(TopconImport, ProjectDataFromTheFileAreShownAndWritten)
{
    // JOB and NAME keep only their first field, and INST keeps its whole value, comma included.
    // The two NOTE lines are joined with ", ", and the later "JOB ," with empty fields does not
    // overwrite the description.
    ASSERT_TRUE(import("JOB     Dike 12,survey of the dike\r\nNAME    A. Jansen,B. Smit\r\nINST    GTS-7, no. 77\r\n"
                       "NOTE    wet day\r\nNOTE    wind 5\r\nJOB     ,\r\n" +
                       std::string(kGon) + "SS      1,0,21\r\nSD      1,100,10\r\n"));
    // The project data are shown exactly once per import.
    ASSERT_EQ(scope.host.projectDataRequests.size(), 1u);
    const CProjectSettings& shown = scope.host.projectDataRequests[0];
    EXPECT_EQ(shown.projectomschrijving, "Dike 12");
    EXPECT_EQ(shown.namen, "A. Jansen");
    EXPECT_EQ(shown.instrument, "GTS-7, no. 77");
    EXPECT_EQ(shown.commentaar, "wet day, wind 5");
    // False because the import ran without the gps flag.
    EXPECT_FALSE(shown.GPS);
    const std::string mes = readBytes(dir / "job.mes");
    // The confirmed project data also head job.mes as ";" comment lines ended by CRLF.
    for (const char* line : {";project description: Dike 12\r\n", ";instrument: GTS-7, no. 77\r\n",
                             ";remarks:    wet day, wind 5\r\n"})
        EXPECT_NE(mes.find(line), std::string::npos) << line << mes;
}

TEST_F(TopconImport, CancelledProjectDataWritesNothing)
{
    // A missing answer to the project-data request counts as cancelling it.
    scope.host.projectDataAnswers.push_back(std::nullopt);
    EXPECT_FALSE(import(std::string(kGon) + "SS      1,0,21\r\nSD      1,100,10\r\n"));
    // The cancellation is remembered, so callers can tell it apart from a failed import.
    EXPECT_TRUE(LineBuilder::lastImportCancelled());
    EXPECT_FALSE(std::filesystem::exists(dir / "job.mes"));
    // Cancelling writes neither the measurement file nor the report.
    EXPECT_FALSE(std::filesystem::exists(dir / "job.meslog"));
}

TEST_F(TopconImport, AFileOfAnotherFormatIsRefusedBeforeAnythingIsAskedOrWritten)
{
    // Each text is another layout, or, in the third case, a valid keyword file read with the gps
    // flag set, which is refused as well.
    const std::pair<const char*, bool> cases[] = {
        {"110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 \r\n", false}, // GSI
        {"1,155000.123,463000.456,2.345,21\r\n", false},                                 // a point file
        {"JOB     Dike\r\nSS      1,0,21\r\nSD      1,100,10\r\n", true},                // GTS-7 as GPS
        {"_'1_(0.000_)21_+1 ?+00010000m0972000+1000000d+0000000t00+00\r\n", false},       // GTS-200 raw
    };
    for (const auto& [text, gps] : cases) {
        ScriptedHostScope local;
        EXPECT_FALSE(import(text, gps)) << text;
        // The only sign is one box naming the unknown format; no project data are asked for and no
        // report file is started.
        EXPECT_EQ(local.host.texts(), std::vector<std::string>{"Error: Unknown file format: " + (dir / "job.gts7").string()})
            << text;
        EXPECT_TRUE(local.host.projectDataRequests.empty()) << text;
        EXPECT_FALSE(std::filesystem::exists(dir / "job.meslog")) << text;
    }
}

TEST_F(TopconImport, GpsPointFile)
{
    // GPS lines hold point id, x, y, z and codes. Row 3 has four fields, row 4 has a z that is no
    // number, and row 5 is refused with the same field-count message as row 3.
    ASSERT_TRUE(import("100,155000.123,463000.456,2.345,12#34#51#7\r\n101,1,2,3,21\r\n102,1,2,3\r\n"
                       "103,1,2,z,21\r\n104,1,2,3,12#34\r\n",
                       true));
    // GPS lines leave the measure at 0.000 and print the coordinates with four decimals in wider
    // columns.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "     100,      12,      34,      51,   0.000,               7,155000.1230,463000.4560,     2.3450",
                           "     101,      21,      00,      00,   0.000,               0,     1.0000,     2.0000,     3.0000"}));
    EXPECT_EQ(report(), (std::vector<std::string>{"Incomplete row nr. 3: unexpected number of fields: 4",
                                                  "Incomplete row nr. 4: value is not a number: z",
                                                  "Incomplete row nr. 5: unexpected number of fields: 4", "",
                                                  "Import finished: imported rows: 2, refused rows: 3.", "", ""}));
    // The project data sent to the host are marked as GPS.
    EXPECT_TRUE(scope.host.projectDataRequests.at(0).GPS);
}

TEST_F(TopconImport, SampleFileInMetresAndDegreesMinutesSeconds)
{
    const auto sample = samplesDir() / "topcon" / "jkv.gts7";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no samples beside the checkout";
    // Imported straight from the sample path, not through the fixture's import(), which would
    // overwrite job.gts7.
    ASSERT_TRUE(importTopcon(sample, dir / "job.mes", false));
    // UNITS M,D: angles DDD.MMSS in degrees, x 400/360 for gon. Row 15 "SD 74.39010,87.47000,
    // 2.1650": 74 + 39/60 + 1.0/3600 = 74.650278 deg = 82.944753 gon; 87 + 47/60 = 87.783333
    // deg = 97.537037 gon. Row 19 "SD 97.35400,61.33110,3.2020": 97 + 35/60 + 40/3600 =
    // 97.594444 deg = 108.438272 gon; 61 + 33/60 + 11/3600 = 61.553056 deg = 68.392284 gon.
    // The description "epsarok" of the three-field SS records is no object code: 0, the text
    // kept in the .attr file.
    const auto data = lines();
    // Three observations; the middle one, data[1], is not checked line by line.
    ASSERT_EQ(data.size(), 3u);
    EXPECT_EQ(data[0], "     100,      00,      00,      00,   0.000,               0, 82.9448, 97.5370,    2.165,   0,   0");
    EXPECT_EQ(data[2], "     102,      00,      00,      00,   0.000,               0,108.4383, 68.3923,    3.202,   0,   0");
    // Row 13 "HV 45.00000,87.46350" after "BS 1002": 45 deg = 50 gon; 87 + 46/60 + 35/3600 =
    // 87.776389 deg = 97.529321 gon. Rows 8-11 are STN, XYZ, BKB, XYZ.
    // The backsight reading left out: the report ends with the counts.
    const std::string dropped = ": code not held by the measurement file, imported as 0: \"epsarok\" (kept in job.attr)";
    // The report counts four lines without an observation, and because a reading was left out it
    // ends with the counts rather than the plain success line.
    EXPECT_EQ(report(), (std::vector<std::string>{"Warning: Row nr. 13: backsight reading not imported, the "
                                                  "measurement file holds no set-up: point 1002, hz 50.0000, V 97.5293",
                                                  "Warning: Row nr. 14" + dropped, "Warning: Row nr. 16" + dropped,
                                                  "Warning: Row nr. 18" + dropped,
                                                  "Lines without an observation (text, set-up, coordinates):  4", "",
                                                  "Import finished: imported rows: 3, refused rows: 0, readings left out: 1.",
                                                  "", ""}));
    // Both values come from the header of the sample file.
    EXPECT_EQ(scope.host.projectDataRequests.at(0).projectomschrijving, "GeoEasy2");
    EXPECT_EQ(scope.host.projectDataRequests.at(0).instrument, "GPT-7000");
}

TEST_F(TopconImport, TheTypeListEntries)
{
    EXPECT_NE(findInstrumentReader("topcon"), nullptr);
    // Both the non-GPS and the GPS format entries lead to the same reader that
    // findInstrumentReader finds.
    EXPECT_EQ(findImportFormat(false, 6)->reader, "topcon");
    EXPECT_EQ(findImportFormat(true, 2)->reader, "topcon");
}

// The descriptions of a GTS-7 job ("epsarok") are kept beside the job and coded by a table.
TEST_F(TopconImport, DescriptionsBecome0WithTheirTextsKeptOrCodedByACodeTable)
{
    // Two SS records carry descriptions as their code, and the third carries the numeric code 21.
    const std::string job = std::string(kGon) +
                            "SS      100,1.500,epsarok\r\nSD      10,100,5\r\n"
                            "SS      101,1.500,fence\r\nSD      20,100,5\r\n"
                            "SS      102,1.500,21\r\nSD      30,100,5\r\n";
    ASSERT_TRUE(import(job));
    // The measure 1.500 is kept on every line; only the numeric code reaches the object column.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "     100,      00,      00,      00,   1.500,               0, 10.0000,100.0000,    5.000,   0,   0",
                           "     101,      00,      00,      00,   1.500,               0, 20.0000,100.0000,    5.000,   0,   0",
                           "     102,      21,      00,      00,   1.500,               0, 30.0000,100.0000,    5.000,   0,   0"}));
    EXPECT_EQ(report(), (std::vector<std::string>{
                            "Warning: Row nr. 2: code not held by the measurement file, imported as 0: \"epsarok\" "
                            "(kept in job.attr)",
                            "Warning: Row nr. 4: code not held by the measurement file, imported as 0: \"fence\" "
                            "(kept in job.attr)"} + kSuccessful));
    // Only the two description rows are kept, each with its point id.
    EXPECT_EQ(fileLines(dir / "job.attr"),
              (std::vector<std::string>{"100,\"epsarok\"", "101,\"fence\"", "; eof"}));

    // The entry is upper case, yet it matches "epsarok", so matching ignores case; "fence" has no
    // entry.
    writeBytes(dir / "codes.txt", "EPSAROK,50,5,0\r\n");
    const auto table = CodeTable::read(dir / "codes.txt");
    ASSERT_TRUE(table);
    // This scope lives to the end of the test, so the table applies to the import below.
    const ImportCodeTableScope scope(&*table);
    ASSERT_TRUE(import(job));
    // The table's object 50 and layer 5, written as 05, replace the description of point 100.
    EXPECT_EQ(lines()[0],
              "     100,      50,      05,      00,   1.500,               0, 10.0000,100.0000,    5.000,   0,   0");
    // After the warning for "fence", the report names the table, the rows its entry coded and the
    // description that matched nothing.
    EXPECT_EQ(report(), (std::vector<std::string>{
                            "Warning: Row nr. 4: code not held by the measurement file, imported as 0: \"fence\" "
                            "(kept in job.attr)",
                            "", "Code table: " + (dir / "codes.txt").string(), "  EPSAROK,50,5,0; rows coded: 1",
                            "Descriptions that matched no entry (rows): fence (1)"} +
                            kSuccessful));
}

} // namespace
} // namespace meridan::testing
