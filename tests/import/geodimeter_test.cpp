/*
 * Checks the import of label-coded job and area files, one "label=value" pair per line, into
 * measurement and coordinate files. Each test writes input bytes into the fixture's temporary
 * directory and runs importGeodiMeasurements or importGeodiCoordinates. It then compares the data
 * lines of the written file and the body of the report beside it ("job.meslog" or "job.coolog").
 * Label 23 sets the units for what follows it, and label 5 starts each observation or point. The
 * scripted host in scope records the reports handed to it, and one test checks the title.
 */
#include "core/catalogue.h"
#include "import/geodimeter.h"
#include "import/importformats.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Every test works on the fixed names job.job, job.mes and job.meslog in a fresh temporary
// directory, so a loop that imports several times overwrites the same files.
class GeodiImport : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    // Writes the text as job.job and imports it into job.mes. The result is the importer's success
    // flag, so tests that expect a failed import ignore it.
    bool import(const std::string& text)
    {
        writeBytes(dir / "job.job", text);
        return importGeodiMeasurements(dir / "job.job", dir / "job.mes");
    }
    // Reads back only the data rows of job.mes and the body of the report written beside it.
    std::vector<std::string> lines() { return mesDataLines(dir / "job.mes"); }
    std::vector<std::string> report() { return reportBody(dir / "job.meslog"); }

    TempDir dir;
    ScriptedHostScope scope;
};

// Declares gon angles and metre distances up front, so the "No units declared" notice of the third
// IncompleteObservations case does not appear in the report.
constexpr const char* kGon = "23=1111\r\n";

TEST_F(GeodiImport, ObservationWithStickyPpmAndPrismConstant)
{
    // Labels 30 and 20 appear once before the first observation and still show as 12 and -30 in
    // the last two columns of the second row. Labels 90 to 94 belong to one observation only, so
    // the second row shows "00", "0.000" and "0" where it gives none. Its 7=399.99996 rounds to
    // 400.0000 at four decimals and wraps to 0.0000.
    ASSERT_TRUE(import(std::string(kGon) + "30=12\r\n20=-30\r\n5=1234\r\n90=001234\r\n91=12\r\n92=3\r\n93=1.5\r\n"
                                           "94=77\r\n7=123.4567\r\n8=98.7654\r\n9=12.345\r\n"
                                           "5=1235\r\n90=0012\r\n7=399.99996\r\n8=100\r\n9=1\r\n"));
    // Code 001234 and 0012 come out as 1234 and 12 with their leading zeros dropped, as
    // TargetCodes checks directly.
    EXPECT_EQ(lines(), (std::vector<std::string>{
                           "    1234,    1234,      12,      30,   1.500,              77,123.4567, 98.7654,   12.345,  12, -30",
                           "    1235,      12,      00,      00,   0.000,               0,  0.0000,100.0000,    1.000,  12, -30"}));
    // A clean import gives a body of an empty line, "Import successful." and two empty lines.
    EXPECT_EQ(report(), (std::vector<std::string>{"", "Import successful.", "", ""}));
    EXPECT_EQ(scope.host.reports.at(0).title,
              "Report of Geodi-import of " + (dir / "job.job").string() + " to " + (dir / "job.mes").string());
}

TEST_F(GeodiImport, TargetCodes)
{
    // Leading zeros are dropped from four- and six-character codes, blanks around the code are
    // trimmed, and an empty value stays empty.
    const std::pair<const char*, const char*> cases[] = {
        {"001234", "1234"}, {"01234", "1234"}, {"0012", "12"}, {"012", "12"}, {"1234", "1234"},
        {"000012", "12"},   {"12", "12"},      {" 12 ", "12"}, {"", ""},
    };
    for (const auto& [value, code] : cases)
        EXPECT_EQ(geodiTargetCode(value), code) << value;
}

TEST_F(GeodiImport, UnitsOfLabel23)
{
    struct Case {
        const char* units;
        const char* hz;
        const char* distance;
        const char* values; // hz, V, sd as written
    };
    // Each angle is converted to gon. For example 84.0459 as degrees-minutes-seconds is 84 + 4/60
    // + 59/3600 = 84.083056 degrees, times 10/9 = 93.4256 gon; 1600 mil is a quarter of 6400, so
    // 100 gon; and 10 feet times 0.3048 gives 3.048 metres.
    const Case cases[] = {
        {"1111", "123.4567", "10", "123.4567,100.0000,   10.000"},
        {"2111", "84.0459", "10", " 93.4256,100.0000,   10.000"},  // degrees-minutes-seconds
        {"3111", "90", "10", "100.0000,100.0000,   10.000"},       // decimal degrees
        {"4111", "1600", "10", "100.0000,100.0000,   10.000"},     // mil
        {"1211", "50", "10", " 50.0000,100.0000,    3.048"},       // feet
    };
    for (const auto& c : cases) {
        // A fresh scripted host for each case, so its reports are not mixed with those of the
        // fixture's scope or of the previous case.
        ScriptedHostScope local;
        // The zenith angle is a level sight in each unit: 100 gon, 1600 mil, or 90 degrees for
        // both degree formats. The feet case starts with '1' and so also gets 100, so every case
        // expects 100.0000.
        ASSERT_TRUE(import(std::string("23=") + c.units + "\r\n5=1\r\n7=" + c.hz + "\r\n8=" +
                           (c.units[0] == '1' ? "100" : c.units[0] == '4' ? "1600" : "90") + "\r\n9=" + c.distance +
                           "\r\n"))
            << c.units;
        // Without labels 90 to 94, 30 and 20, the row carries the default codes "00", 0.000, 0 and
        // the two trailing zeros.
        EXPECT_EQ(lines(), std::vector<std::string>{"       1,      00,      00,      00,   0.000,               0," +
                                                    std::string(c.values) + ",   0,   0"})
            << c.units;
    }
}

TEST_F(GeodiImport, IncompleteObservations)
{
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
        std::vector<std::string> report;
    };
    const Case cases[] = {
        {"no slope distance: reported, not written with 0",
         std::string(kGon) + "5=1\r\n7=10\r\n8=100\r\n5=2\r\n7=20\r\n8=100\r\n9=5\r\n",
         {"       2,      00,      00,      00,   0.000,               0, 20.0000,100.0000,    5.000,   0,   0"},
         {"Incomplete row nr. 2: no slope or horizontal distance: not imported", "",
          "Import finished: imported rows: 1, refused rows: 1.", "", ""}},
        {"a line with a comma, a line without =",
         std::string(kGon) + "5=1\r\n91=a,b\r\nabc\r\n7=10\r\n8=100\r\n9=5\r\n",
         {"       1,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         {"Incomplete row nr. 3", "Incomplete row nr. 4", "",
          "Import finished: imported rows: 1, refused rows: 2.", "", ""}},
        {"no units: read in gon and metres", "5=1\r\n7=10\r\n8=100\r\n9=5\r\n",
         {"       1,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         {"No units declared in the file: angles read in gon, distances in metres.", "", "Import successful.", "", ""}},
        {"no horizontal angle", std::string(kGon) + "5=1\r\n8=100\r\n9=5\r\n", {},
         {"Incomplete data on line nr. 2", "", "Error at import.", "", ""}},
        {"a distance that is no number", std::string(kGon) + "5=1\r\n7=10\r\n8=100\r\n9=x\r\n", {},
         {"Incomplete row nr. 5: value is not a number: x", "", "Error at import.", "", ""}},
        {"set-up labels and coordinates are named, not read",
         std::string(kGon) + "2=100\r\n3=1.55\r\n21=12.3456\r\n5=1\r\n7=10\r\n8=100\r\n9=5\r\n37=1\r\n3=1.6\r\n",
         {"       1,      00,      00,      00,   0.000,               0, 10.0000,100.0000,    5.000,   0,   0"},
         {"Labels not read (label): 03, 21, 37", "", "Import successful.", "", ""}},
    };
    for (const auto& c : cases) {
        ScriptedHostScope local;
        // Removes the previous case's output, so a case whose import fails sees an empty result
        // instead of the last case's rows.
        std::filesystem::remove(dir / "job.mes");
        import(c.text);
        EXPECT_EQ(lines(), c.lines) << c.name;
        EXPECT_EQ(report(), c.report) << c.name;
    }
}

// The face I and face II directions of one pointing with a horizontal distance.
TEST_F(GeodiImport, SampleFile)
{
    // The sample file is optional, so the test skips when the samples directory is absent.
    const auto sample = samplesDir() / "geodimeter" / "DT.job";
    if (!std::filesystem::exists(sample))
        GTEST_SKIP() << "no samples beside the checkout";
    // {true, 1000} numbers the point ids from 1000, so the letter ids F1 and F3 become 1000 and
    // 1002 (the third pointing). Both faces of a pointing share one id.
    ASSERT_TRUE(importGeodiMeasurements(sample, dir / "job.mes", {true, 1000}));
    const auto data = lines();
    ASSERT_EQ(data.size(), 174u); // 87 pointings, two faces each
    // 5=F1, 17=84.0459, 24=264.0449, 11=32.392 (degrees-minutes-seconds, metres)
    EXPECT_EQ(data[0], "    1000,      00,      00,      00,   0.000,               0, 93.4256,100.0000,   32.392,   0,   0");
    // Face II's hz 264.0449 degrees-minutes-seconds is 264.080278 degrees, or 293.4225 gon. Its
    // missing zenith angle is written as 300, against 100 in face I.
    EXPECT_EQ(data[1], "    1000,      00,      00,      00,   0.000,               0,293.4225,300.0000,   32.392,   0,   0");
    // 5=F3, 17=200.0333, 24=20.0322, 11=91.452
    EXPECT_EQ(data[4], "    1002,      00,      00,      00,   0.000,               0,222.2880,100.0000,   91.452,   0,   0");
    EXPECT_EQ(data[5], "    1002,      00,      00,      00,   0.000,               0, 22.2846,300.0000,   91.452,   0,   0");
    const auto body = report();
    // The report counts the 87 pointings that got the substituted zenith angle.
    EXPECT_NE(std::find(body.begin(), body.end(),
                        "Observations with a horizontal distance and no zenith angle, imported with zenith angle 100 "
                        "(300 in face II):  87"),
              body.end());
    // The set-up's instrument height (3) and backsight bearing (21) are named.
    EXPECT_NE(std::find(body.begin(), body.end(), "Labels not read (label): 03, 21"), body.end());
    // The status line is third from the end because the body ends with two empty lines.
    EXPECT_EQ(body.at(body.size() - 3), "Import successful.");
}

TEST_F(GeodiImport, Coordinates)
{
    writeBytes(dir / "job.job", "23=1211\r\n5=101\r\n37=20\r\n38=10\r\n39=1\r\n5=102\r\n38=5\r\n39=2\r\n5=10,3\r\n");
    ASSERT_TRUE(importGeodiCoordinates(dir / "job.job", dir / "job.coo"));
    EXPECT_EQ(fileLines(dir / "job.coo"),
              (std::vector<std::string>{";pointnr,           x,           y,           z,            info",
                                        "     101,      3.0480,      6.0960,      0.3048,",
                                        "     102,      1.5240,      0.0000,      0.6096,"}));
    EXPECT_EQ(reportBody(dir / "job.coolog"),
              (std::vector<std::string>{"Incomplete data on line nr. 8", "Incomplete row nr. 9", "",
                                        "Import finished: imported rows: 2, refused rows: 1.", "", ""}));
}

// An area file as the instrument writes it: 37 north, 38 east, 39 height. A point without a
// height ends at the next point id or at the end of the file.
TEST_F(GeodiImport, AreaFileInTheInstrumentsLabelOrder)
{
    // Point 3 gives 38 before 37 and is still read by label, not by position. Points 2 and 4 have
    // no 39 label.
    writeBytes(dir / "job.are", "5=1\r\n37=463000.123\r\n38=155000.456\r\n39=12.500\r\n"
                                "5=2\r\n37=463010.000\r\n38=155020.000\r\n"
                                "5=3\r\n38=-1.5\r\n37=2.25\r\n39=-0.75\r\n"
                                "5=4\r\n37=-7\r\n38=8\r\n");
    ASSERT_TRUE(importGeodiCoordinates(dir / "job.are", dir / "job.coo"));
    // Label 38 (east) fills the x column and 37 (north) the y column. A point without a height is
    // written with 9999.9999.
    EXPECT_EQ(fileLines(dir / "job.coo"),
              (std::vector<std::string>{";pointnr,           x,           y,           z,            info",
                                        "       1, 155000.4560, 463000.1230,     12.5000,",
                                        "       2, 155020.0000, 463010.0000,   9999.9999,",
                                        "       3,     -1.5000,      2.2500,     -0.7500,",
                                        "       4,      8.0000,     -7.0000,   9999.9999,"}));
    // Missing heights are not refused rows, so the report is the plain success body.
    EXPECT_EQ(reportBody(dir / "job.coolog"), (std::vector<std::string>{"", "Import successful.", "", ""}));
}

TEST_F(GeodiImport, TheTypeListEntry)
{
    // The reader is looked up by its type-list key. This key is expected to offer coordinate
    // import as well as measurement import.
    const InstrumentReader* reader = findInstrumentReader("geodimeter");
    ASSERT_NE(reader, nullptr);
    EXPECT_TRUE(reader->readsCoordinates());
}

} // namespace
} // namespace meridan::testing
