/*
 * Tests the SDR readers. importSdrMeasurements turns observation records (09) into .mes lines, or
 * coordinate records (08) in GPS mode, and takes the code fields from the 13 note records that
 * follow each record. importSdrCoordinates writes coordinate records to a coordinate file with a
 * .coolog report. Helpers build records in the SDR33 layout and in a shorter version-2 layout;
 * each import writes job.sdr in the test's own folder. Four header digits set angle unit, distance
 * unit, coordinate order and vertical-angle reference, and a missing or unknown value falls back
 * with a report line.
 */
#include "core/catalogue.h"
#include "import/sdr.h"
#include "tests/import/lines.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// Pads text to width with blanks; width must be at least the text's length.
std::string left(const std::string& text, std::size_t width) { return text + std::string(width - text.size(), ' '); }
std::string right(const std::string& text, std::size_t width) { return std::string(width - text.size(), ' ') + text; }

// Records in the SDR33 layout: ids right-aligned, values left-aligned in 16 characters.
std::string header33(const std::string& unitDigits)
{
    // Header text padded to 40 characters, with the unit digits right after it.
    return left("00NMSDR33 V04-04.02     00-000-00 00:00", 40) + unitDigits + "\r\n";
}
std::string observation33(const std::string& id, const std::string& sd, const std::string& v, const std::string& hz,
                          const std::string& code = "")
{
    // "09F1", a first id fixed at "1" and the point id, each right-aligned in 16, then slope
    // distance, vertical angle, horizontal angle and code, each left-aligned in 16; without CRLF
    // the record is 100 characters.
    return "09F1" + right("1", 16) + right(id, 16) + left(sd, 16) + left(v, 16) + left(hz, 16) + left(code, 16) + "\r\n";
}
std::string coordinates33(const std::string& id, const std::string& first, const std::string& second,
                          const std::string& third, const std::string& code = "")
{
    // "08KI", the right-aligned point id, then three values and a code.
    return "08KI" + right(id, 16) + left(first, 16) + left(second, 16) + left(third, 16) + left(code, 16) + "\r\n";
}
// "13AT" padded to 24 characters, with the note text after it.
std::string note(const std::string& text) { return left("13AT", 24) + text + "\r\n"; }
std::string notes(const std::vector<std::string>& texts)
{
    std::string all;
    for (const auto& text : texts)
        all += note(text);
    return all;
}

class SdrImport : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }

    // With gps set, coordinate records become the .mes lines; otherwise observation records do.
    bool import(const std::string& sdr, bool gps = false)
    {
        writeBytes(dir / "job.sdr", sdr);
        return importSdrMeasurements(dir / "job.sdr", dir / "job.mes", gps);
    }
    std::vector<std::string> lines() { return mesDataLines(dir / "job.mes"); }
    std::string report() { return readBytes(dir / "job.meslog"); }
    // Requires CRLF straight after the text, so a longer line that only starts with it does not
    // match.
    bool reportHas(const std::string& line) { return report().find(line + "\r\n") != std::string::npos; }

    TempDir dir;
    ScriptedHostScope scope;
};

TEST_F(SdrImport, AnObservationTakesItsFiveCodeNotes)
{
    // The five notes fill the code fields in order: single digits gain a trailing zero (5 to 50, 3
    // to 30), 1.5 is written as 1.500 and "ref 12" fills the text field. The record's own code X
    // is not used, and the .mes line orders hz, V, sd.
    ASSERT_TRUE(import(header33("211121") + observation33("1234", "12.345", "98.7654", "123.4567", "X") +
                       notes({"5", "22", "3", "1.5", "ref 12"})));
    EXPECT_EQ(lines(), std::vector<std::string>{"    1234,      50,      22,      30,   1.500,          ref 12,"
                                                "123.4567, 98.7654,   12.345,   0,   0"});
    // A clean import ends with "Import successful.", and the host gets exactly one report whose
    // title names both paths.
    EXPECT_EQ(reportBody(dir / "job.meslog"), (std::vector<std::string>{"", "Import successful.", "", ""}));
    ASSERT_EQ(scope.host.reports.size(), 1u);
    EXPECT_EQ(scope.host.reports[0].title,
              "Report of sdr-import of " + (dir / "job.sdr").string() + " to " + (dir / "job.mes").string());
}

TEST_F(SdrImport, ShortLayoutOfVersion2)
{
    // 09: point (9,4), distance (13,10), zenith angle (23,10), horizontal angle (33,10),
    // code (43,16); 08: point (5,4), three values of 10 from 9.
    const std::string header = left("00NMSDR20 V03-05", 40) + "211111\r\n";
    // Point "0001" comes out as 1, and the angles are swapped into hz-then-V order as in the SDR33
    // layout.
    const std::string observation = "09F1  100001" + left("10.000", 10) + left("100.0000", 10) + left("50.0000", 10) + "C\r\n";
    const std::string point = "08KI0002" + left("100.000", 10) + left("200.000", 10) + left("10.000", 10) + "C\r\n";
    ASSERT_TRUE(import(header + observation + notes({"12", "0", "0", "0", "0"}) + point));
    EXPECT_EQ(lines().at(0).substr(0, 17), "       1,      12");
    EXPECT_EQ(lines().at(0).substr(62), " 50.0000,100.0000,   10.000,   0,   0");
    // Same header in GPS mode, with the 08 record first and the notes after it.
    ASSERT_TRUE(import(header + point + notes({"12", "0", "0", "0", "0"}), true));
    EXPECT_EQ(lines().at(0).substr(62), "   200.0000,   100.0000,    10.0000"); // north first: x is east
}

TEST_F(SdrImport, NotesAndTheirObservations)
{
    struct Case {
        const char* name;
        std::string records;
        std::vector<std::string> expectedLines; // tc of every measurement
        std::vector<std::string> reportLines;
    };
    // Gon, metres, east before north, zenith angles.
    const std::string h = header33("211121");
    // A record needs exactly five notes: four or six drop it, and notes with no record before them
    // are reported too. With no notes the record's own code is used and counted. A note with a
    // comma or a non-number is written as 0 and kept in job.attr. An 08 record in total-station
    // mode is invalid and takes its notes with it, so the following observation has none and gets
    // 00.
    const Case cases[] = {
        {"four notes drop the observation", h + observation33("1", "1", "100", "0") + notes({"1", "2", "3", "4"}) +
                                                observation33("2", "1", "100", "0") + notes({"5", "6", "7", "8", "9"}),
         {"      50"},
         {"Attributes incomplete at observation on line nr. 2"}},
        {"six notes drop it too", h + observation33("1", "1", "100", "0") + notes({"1", "2", "3", "4", "5", "6"}), {},
         {"Attributes incomplete at observation on line nr. 2"}},
        {"no notes: the record's code, counted", h + observation33("1", "1", "100", "0", "11") +
                                                     observation33("2", "1", "100", "0"),
         {"      11", "      00"},
         {"Observations without code notes, imported with the code of their record:  2"}},
        {"a code the file cannot hold", h + observation33("1", "1", "100", "0") + notes({"fence,wd", "1", "1", "x", "1"}),
         {"      00"},
         {"Warning: Row nr. 2: code not held by the measurement file, imported as 0: \"fence,wd\", \"x\" (kept in job.attr)"}},
        {"notes before any record", h + notes({"1"}) + observation33("1", "1", "100", "0"), {"      00"},
         {"Attributes incomplete at observation on line nr. 2"}},
        {"notes of a refused id go with it", h + observation33("A1", "1", "100", "0") + notes({"1", "2"}),
         {},
         {"Incomplete row nr. 2: point id is not a number of at most 8 digits: A1"}},
        {"a coordinate record in total-station mode", h + coordinates33("5", "1", "2", "3") + notes({"1", "2", "3", "4", "5"}) +
                                                          observation33("6", "1", "100", "0"),
         {"      00"},
         {"Invalid observation on line nr. 2"}},
    };
    // Each case gets its own host record and a fresh job.mes, so a case that writes no lines
    // cannot see the previous case's lines.
    for (const auto& c : cases) {
        ScriptedHostScope local;
        std::filesystem::remove(dir / "job.mes");
        import(c.records);
        std::vector<std::string> codes;
        for (const auto& line : lines())
            codes.push_back(line.substr(9, 8));
        EXPECT_EQ(codes, c.expectedLines) << c.name;
        for (const auto& line : c.reportLines)
            EXPECT_TRUE(reportHas(line)) << c.name << "\n" << line << "\n" << report();
    }
}

TEST_F(SdrImport, UnitsOfTheHeader)
{
    struct Case {
        const char* name;
        std::string header;
        std::string observation;
        std::string angles; // hz, V, sd as written
        std::string reportLine;
    };
    // hz, V and sd as the .mes line shows them. 180 degrees gives 200.0000 gon; 10 feet gives
    // 3.048 m; 3937 US feet gives 1200.000 m; 1600 and 3200 mil give 100 and 200 gon; 5.5 gon
    // above the horizon gives 94.5000 zenith. An angle just below a full circle rounds to 0.0000.
    const Case cases[] = {
        {"gon, metres", header33("211121"), observation33("1", "10", "100", "399.99996"), "  0.0000,100.0000,   10.000", ""},
        {"degrees, feet", header33("121121"), observation33("1", "10", "90", "180"), "200.0000,100.0000,    3.048", ""},
        {"a date with an accented month: columns count characters",
         left("00NMSDR33  V04-04.34    25-D\xe9" "c-15 12:33", 40) + "111121\r\n", observation33("1", "10", "90", "180"),
         "200.0000,100.0000,   10.000", ""},
        {"degrees, a full circle", header33("111121"), observation33("1", "10", "90", "359.99999"),
         "  0.0000,100.0000,   10.000", ""},
        {"mil, US feet", header33("331121"), observation33("1", "3937", "1600", "3200"), "200.0000,100.0000, 1200.000", ""},
        {"vertical angles from the horizon", header33("211122"), observation33("1", "10", "5.5", "0"),
         "  0.0000, 94.5000,   10.000", ""},
        {"no header", "", observation33("1", "10", "100", "50"), " 50.0000,100.0000,   10.000",
         "No units declared in the file: angles read in gon, distances in metres."},
        {"unknown unit digits", header33("991199"), observation33("1", "10", "100", "50"), " 50.0000,100.0000,   10.000",
         "Unknown angle unit in the header, read in gon: 9"},
    };
    for (const auto& c : cases) {
        ScriptedHostScope local;
        ASSERT_TRUE(import(c.header + c.observation)) << c.name << "\n" << report();
        // Characters 62 to 88 hold hz, V and sd.
        EXPECT_EQ(lines().at(0).substr(62, 27), c.angles) << c.name;
        if (!c.reportLine.empty()) {
            EXPECT_TRUE(reportHas(c.reportLine)) << c.name << "\n" << report();
        }
    }
    // The four digits in use are each reported with the value read and the fallback applied.
    ASSERT_TRUE(import(header33("991199") + observation33("1", "10", "100", "50")));
    for (const char* line : {"Unknown distance unit in the header, read in metres: 9",
                             "Unknown coordinate order in the header, read as north, east: 9",
                             "Unknown vertical-angle reference in the header, read as zenith angles: 9"})
        EXPECT_TRUE(reportHas(line)) << line;
}

TEST_F(SdrImport, CoordinateOrderOfTheHeaderInGpsMode)
{
    // Digit 45: 1 north, east; 2 east, north. x is always east.
    for (const char* digits : {"211111", "211121"}) {
        ScriptedHostScope local;
        const bool eastFirst = digits[4] == '2';
        // The digit decides which value is written first, so both headers describe the same point
        // and must give the same line.
        ASSERT_TRUE(import(header33(digits) + coordinates33("7", eastFirst ? "200" : "100", eastFirst ? "100" : "200", "3"),
                           true));
        EXPECT_EQ(lines().at(0).substr(62), "   200.0000,   100.0000,     3.0000") << digits;
    }
}

TEST_F(SdrImport, BadRecordsAreReportedAndTheRestImported)
{
    const std::string good = observation33("2", "10", "100", "50");
    ASSERT_TRUE(import(header33("211121") +
                       observation33("1", "10", "100", "50", "CODE") +
                       observation33("3", "1O", "100", "50") +                     // a letter O in a number
                       observation33("4", "", "", "50") +                          // no zenith angle
                       good + "  \r\n"));
    EXPECT_EQ(lines().size(), 2u); // rows 2 and 6
    EXPECT_TRUE(reportHas("Incomplete row nr. 3: value is not a number: 1O"));
    EXPECT_TRUE(reportHas("Incomplete row nr. 4: no hz, v format"));
    // Replacing the CRLF with X\r\n makes the record one character too long; it is refused with no
    // reason after the row number.
    const std::string tooLong = observation33("1", "10", "100", "50", "CODE");
    ASSERT_TRUE(import(header33("211121") + tooLong.substr(0, tooLong.size() - 2) + "X\r\n" + good));
    EXPECT_TRUE(reportHas("Incomplete row nr. 2"));
    // Trailing blanks never make a record too long.
    ASSERT_TRUE(import(header33("211121") + observation33("1", "10", "100", "50").insert(100, "      ")));
}

TEST_F(SdrImport, RefusalsOfTheWholeFile)
{
    // A GSI line is not an SDR file: it is refused before any project-data request, and no report
    // is written.
    writeBytes(dir / "job.gsi", "110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345\r\n");
    EXPECT_FALSE(importSdrMeasurements(dir / "job.gsi", dir / "job.mes", false));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Error: Unknown file format: " + (dir / "job.gsi").string()});
    EXPECT_TRUE(scope.host.projectDataRequests.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "job.meslog"));

    ScriptedHostScope local;
    // An SDR version the reader does not support refuses the whole file, and no .mes file is
    // written.
    EXPECT_FALSE(import(left("00NMSDR45", 40) + "211121\r\n" + observation33("1", "10", "100", "50")));
    EXPECT_EQ(local.host.texts(), std::vector<std::string>{"Sdr-version is not supported"});
    EXPECT_FALSE(std::filesystem::exists(dir / "job.mes"));
}

TEST_F(SdrImport, CoordinateReader)
{
    // P8 is refused for its letters; point 9 has no third value, so 9999.9999 is written in z.
    writeBytes(dir / "job.sdr", header33("211121") + coordinates33("7", "200", "100", "3") +
                                    coordinates33("P8", "1", "2", "3") + coordinates33("9", "5", "6", "") +
                                    observation33("1", "10", "100", "50"));
    ASSERT_TRUE(importSdrCoordinates(dir / "job.sdr", dir / "job.coo"));
    EXPECT_EQ(fileLines(dir / "job.coo"),
              (std::vector<std::string>{";pointnr,           x,           y,           z,            info",
                                        "       7,    200.0000,    100.0000,      3.0000,",
                                        "       9,      5.0000,      6.0000,   9999.9999,"}));
    EXPECT_EQ(reportBody(dir / "job.coolog"),
              (std::vector<std::string>{"Incomplete row nr. 3: point id is not a number of at most 8 digits: P8", "",
                                        "Import finished: imported rows: 2, refused rows: 1.", "", ""}));
    // The .cfp target ends with an eof line, which the .coo file above does not have.
    ASSERT_TRUE(importSdrCoordinates(dir / "job.sdr", dir / "job.cfp"));
    EXPECT_EQ(fileLines(dir / "job.cfp").back(), "; eof");

    // Nothing to write: no empty file, and the report says so.
    writeBytes(dir / "none.sdr", header33("211121") + observation33("1", "10", "100", "50"));
    EXPECT_FALSE(importSdrCoordinates(dir / "none.sdr", dir / "none.coo"));
    EXPECT_FALSE(std::filesystem::exists(dir / "none.coo"));
    EXPECT_EQ(reportBody(dir / "none.coolog"), (std::vector<std::string>{"", "Error at import.", "", ""}));
}

// Real files -----------------------------------------------------------------------------

class SdrSamples : public SdrImport {
protected:
    // Skipped when samplesDir has no sdr folder.
    void SetUp() override
    {
        SdrImport::SetUp();
        if (!std::filesystem::exists(samplesDir() / "sdr"))
            GTEST_SKIP() << "no samples beside the checkout";
    }
    bool importSample(const std::string& name, bool gps = false)
    {
        // Each sample overwrites job.sdr, so the .mes and report names stay the same for every
        // sample.
        std::filesystem::copy_file(samplesDir() / "sdr" / name, dir / "job.sdr",
                                   std::filesystem::copy_options::overwrite_existing);
        return importSdrMeasurements(dir / "job.sdr", dir / "job.mes", gps);
    }
};

TEST_F(SdrSamples, Sdr33InDegreesWithACyrillicHeader)
{
    // Header "00NMSDR33  V04-04.34    25-<month in Cyrillic>-15 12:33 111121": degrees,
    // metres, east before north, zenith angles. 13 observations to numeric points 0004 to
    // 0016; the backsight to KRYSHA has letters.
    ASSERT_TRUE(importSample("20151125.sdr"));
    const auto mes = lines();
    // One line per observation to a numeric point.
    ASSERT_EQ(mes.size(), 13u);
    // Line 24: 09F1 STLEV 0004 79.32300000 122.85694444 212.36416667
    EXPECT_EQ(mes[0], "       4,      00,      00,      00,   0.000,               0,235.9602,136.5077,   79.323,   0,   0");
    // Line 36: 09F1 STLEV 0016 81.15800000 119.53305556 215.91000000
    EXPECT_EQ(mes[12], "      16,      00,      00,      00,   0.000,               0,239.9000,132.8145,   81.158,   0,   0");
    EXPECT_EQ(mes[4].substr(0, 8), "       8");
    EXPECT_EQ(mes[4].substr(62), "233.3645,135.9660,   79.999,   0,   0"); // line 28
    EXPECT_TRUE(reportHas("Incomplete row nr. 18: point id is not a number of at most 8 digits: KRYSHA"));
    for (const int row : {9, 15, 20, 22, 38, 40})
        EXPECT_TRUE(reportHas("Invalid observation on line nr. " + std::to_string(row))) << row;
    // None of the 13 observations has notes, so each one takes the code of its own record.
    EXPECT_TRUE(reportHas("Observations without code notes, imported with the code of their record:  13"));
    EXPECT_TRUE(reportHas("Records not read (record type): 01, 02, 03, 06, 07, 10"));
}

TEST_F(SdrSamples, Sdr33CoordinatesNorthBeforeEast)
{
    // Header "00NMSDR33 V04-04.02     00-000-00 00:00 211111": gon, metres, north before east.
    // Twelve coordinate records 0009 to 0020 with code 11, one of them with trailing blanks.
    EXPECT_FALSE(importSample("sokkia_sdr33.tops")); // no observations
    EXPECT_TRUE(reportHas("Invalid observation on line nr. 9"));

    // In GPS mode the twelve coordinate records become lines. The header puts north first, so x is
    // the second value of each record.
    ASSERT_TRUE(importSample("sokkia_sdr33.tops", true));
    const auto mes = lines();
    ASSERT_EQ(mes.size(), 12u);
    // Line 9: 08TP 00000009 510.50400000 908.83800000 19.69900000 11
    EXPECT_EQ(mes[0], "       9,      11,      00,      00,   0.000,               0,   908.8380,   510.5040,    19.6990");
    // Line 20 (97 characters): 08TP 00000020 506.79700000 915.51400000 19.55600000 11
    EXPECT_EQ(mes[11], "      20,      11,      00,      00,   0.000,               0,   915.5140,   506.7970,    19.5560");
    // The start and end bytes of the transfer (STX, ETX and a checksum) are no records.
    EXPECT_TRUE(reportHas("Records not read (record type): ??, 01, 02, 03, 06, 10"));

    // The coordinate reader writes the same points, and the .coo file holds a header line plus
    // twelve points.
    ASSERT_TRUE(importSdrCoordinates(dir / "job.sdr", dir / "job.coo"));
    const auto coo = fileLines(dir / "job.coo");
    ASSERT_EQ(coo.size(), 13u);
    EXPECT_EQ(coo[1], "       9,    908.8380,    510.5040,     19.6990,");
}

TEST_F(SdrSamples, EveryFileGetsThroughEveryMode)
{
    for (const auto& entry : std::filesystem::directory_iterator(samplesDir() / "sdr")) {
        for (const bool gps : {false, true}) {
            // The result is ignored: every sample, in either mode, must at least leave a report.
            importSample(entry.path().filename().string(), gps);
            EXPECT_TRUE(std::filesystem::exists(dir / "job.meslog")) << entry.path();
            // The report is removed so that the next check sees only the next import's report.
            std::filesystem::remove(dir / "job.meslog");
        }
        importSdrCoordinates(dir / "job.sdr", dir / "job.coo");
        EXPECT_TRUE(std::filesystem::exists(dir / "job.coolog")) << entry.path();
    }
    // The Cyrillic file holds letter ids only.
    importSample("20151125.sdr");
    // The loop left the last sample in job.sdr, so the Cyrillic file is copied back first. The
    // coordinate reader then finds only letter ids and returns false.
    EXPECT_FALSE(importSdrCoordinates(dir / "job.sdr", dir / "job.coo"));
    EXPECT_NE(readBytes(dir / "job.coolog").find("Incomplete row nr. 9: point id is not a number of at most 8 digits: STLEV"),
              std::string::npos);
}

} // namespace
} // namespace meridan::testing
