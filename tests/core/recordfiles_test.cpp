/*
 * Tests the record files: measurement, calculation, coordinate, control, detail, profile and
 * attribute files. It also tests the project header read from their comment lines, survey dates,
 * backups, project file names and the record helpers. A read returns ok and the records, or
 * reports the problem through the scripted host. A write stores text as Windows-1252 and either
 * replaces the file whole or refuses, leaving the old file and no temporary file behind. The
 * fixture sets English texts and switches decimillimetre off, which the expected fixed-width lines
 * below assume.
 */
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/textcodec.h"
#include "tests/support/cataloguetexts.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <sys/resource.h>

namespace meridan::testing {
namespace {

namespace fs = std::filesystem;

class RecordFilesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
    }
    TempDir dir;
    ScriptedHostScope scripted;
};

#define REQUIRE_CATALOGUE_TEXTS(...) ASSERT_CATALOGUE_TEXTS(__VA_ARGS__)

// These are format lines the readers recognise as layouts: English and German measurement ones, an
// English calculation one and a Dutch GPS calculation one.
const std::string kMesFormatEn =
    ";pointnr,      oc,      dc,      pc, measure,       reference,hz.angle,ve.angle,slopedist, ppm,  MM";
const std::string kMesFormatDe =
    ";Punktnr,      Ob,      Ec,      Er,    Mass,       Verweisnr,hor.Wink,ver.Wink,schr.Dist, ppm,  MM";
const std::string kCalFormatEn =
    ";pointnr,oc,lc,pc,measure,       reference,trun,proje,hz.angle,ve.angle,slopedist,ppm,  MM,    info";
const std::string kCalGpsFormatNl =
    "; puntnr,tc,lc,rc,   maat,       verwijsnr,stam,kroon,          x,          y,          z,    info";
// Data lines in the measurement layout; the second has an empty third field.
const std::string kMesLine1 =
    "    1001,      01,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.678,   0,   0";
const std::string kMesLine2 =
    "    1002,      02,        ,      00,   0.000,            1000,200.0000,100.0000,   12.000,   0,   0";
// A calculation line whose info, the last field, is blank.
const std::string kCalLine =
    "    1001,01,05,45,  1.500,            1000,   0,    0,123.4567, 99.8765,   45.678,  0,   0,        ";

// The header of a measurement file as this program writes it in English.
std::string englishHeader(const std::string& date, const std::string& description = "")
{
    // Seven header lines in a fixed order, where an empty value still carries its label.
    return ";project description: " + description + "\r\n;measure date: " + date +
           "\r\n;carried out by:  \r\n;job number:  \r\n;instrument: \r\n;remarks:    \r\n;line enlargement: 0\r\n";
}

// ---------------------------------------------------------------------------------------
// Measurement and calculation files

TEST_F(RecordFilesTest, GermanMeasurementFileIsReadAndWrittenBackInEnglish)
{
    REQUIRE_CATALOGUE_TEXTS(1388, 1394, 1550);
    const auto path = dir / "job.mes";
    // The German labels come with the Windows-1252 bytes 0xFC and 0xF6, and a blank line sits
    // between the two data lines.
    writeBytes(path, ";Projektumschreibung: Br\xFC" "cke S\xFC" "d\r\n;Messdatum: 3/7/2024\r\n"
                     ";Linienvergr\xF6sserung: 12\r\n" + kMesFormatDe + "\r\n" + kMesLine1 + "\r\n\r\n" + kMesLine2 +
                     "\r\n; eof\r\n");
    CProjectSettings settings;
    const auto read = readMesRecords(path, settings);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(scripted.host.messages.empty());
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_EQ(read.records[0].linenr, 5);
    EXPECT_EQ(read.records[1].linenr, 7);
    EXPECT_EQ(settings.projectomschrijving, "Brücke Süd");
    // The date is kept as read; only the write puts it as 03/07/2024.
    EXPECT_EQ(settings.opnamedatum, "3/7/2024");
    EXPECT_EQ(settings.lijnvergroting, "12");
    EXPECT_TRUE(settings.LijnvergrotingIngelezen);
    EXPECT_TRUE(settings.FormaatRegelIngelezen);
    EXPECT_FALSE(settings.GPS);
    EXPECT_EQ(settings.ExtraCommentaar, "");

    ASSERT_TRUE(writeMesRecords(path, read.records, settings));
    // Written back with every English label and the English format line, the blank line dropped
    // and "; eof" at the end. The 0xFC bytes come back unchanged.
    EXPECT_EQ(readBytes(path), ";project description: Br\xFC" "cke S\xFC" "d\r\n;measure date: 03/07/2024\r\n"
                               ";carried out by:  \r\n;job number:  \r\n;instrument: \r\n;remarks:    \r\n"
                               ";line enlargement: 12\r\n" + kMesFormatEn + "\r\n" + kMesLine1 + "\r\n" + kMesLine2 +
                               "\r\n; eof\r\n");
}

TEST_F(RecordFilesTest, UnrecognisedCommentLinesMoveToTheTop)
{
    REQUIRE_CATALOGUE_TEXTS(1388, 1550);
    const auto path = dir / "job.mes";
    // "; checked by JB" and ";second remark" match no label; one comes before the format line and
    // one after the data.
    writeBytes(path, englishHeader("01/02/2023") + "; checked by JB\r\n" + kMesFormatEn + "\r\n" + kMesLine1 +
                         "\r\n;second remark\r\n; eof\r\n");
    CProjectSettings settings;
    const auto read = readMesRecords(path, settings);
    ASSERT_TRUE(read.ok);
    // Such lines are joined with CRLF in the order they were read.
    EXPECT_EQ(settings.ExtraCommentaar, "; checked by JB\r\n;second remark");
    ASSERT_TRUE(writeMesRecords(path, read.records, settings));
    // On writing they come first, ahead of the header.
    EXPECT_EQ(readBytes(path), "; checked by JB\r\n;second remark\r\n" + englishHeader("01/02/2023") + kMesFormatEn +
                                   "\r\n" + kMesLine1 + "\r\n; eof\r\n");
}

// A long file is read a batch ahead of the caller: its lines keep their layout (a format
// line half-way changes it), their line numbers and their remarks, and a bad line far in
// loads nothing and is named.
TEST_F(RecordFilesTest, ALongMeasurementFileIsReadAheadLineForLine)
{
    REQUIRE_CATALOGUE_TEXTS(755, 1875, 1550, 1552);
    const std::size_t tpsCount = 3000, gpsCount = 2500;
    const auto tpsLine = [](std::size_t i) {
        // TPS lines carry a horizontal angle of i mod 400 plus 0.5. GPS lines carry x = 155000
        // plus i mod 10 tenths, and z = 2.5.
        return std::to_string(1000 + i) + ",15,05,0,0,0," + std::to_string(i % 400) + ".5,100,10,0,0";
    };
    const auto gpsLine = [](std::size_t i) {
        return std::to_string(9000 + i) + ",15,05,0,0,0,155000." + std::to_string(i % 10) + ",463000,2.5";
    };
    struct Case {
        const char* what;
        std::size_t badGpsLine; // gpsCount for none
        std::string message;
    };
    // Lines: the format line, the measurements (a blank line after the 1000th), a remark,
    // the GPS format line and the GPS measurements.
    const int firstGpsLine = static_cast<int>(tpsCount) + 5;
    const std::vector<Case> cases{
        {"all good", gpsCount, ""},
        {"a bad line far in", 2000, "Incomplete data on line nr. " + std::to_string(firstGpsLine + 2000) +
                                        "\r\nInvalid column: z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string text = kMesFormatEn + "\r\n";
        for (std::size_t i = 0; i < tpsCount; ++i)
            text += tpsLine(i) + (i == 999 ? "\r\n\r\n" : "\r\n");
        text += "; remark half-way\r\n" + msgText(1552) + "\r\n";
        // The bad line's z, "1x", is no number.
        for (std::size_t i = 0; i < gpsCount; ++i)
            text += (i == c.badGpsLine ? std::string("1,15,05,0,0,0,1,2,1x") : gpsLine(i)) + "\r\n";
        text += "; eof\r\n";
        const auto path = dir / "long.mes";
        writeBytes(path, text);
        // Messages are cleared so that each case sees only its own.
        scripted.host.messages.clear();
        CProjectSettings settings;
        const auto read = readMesRecords(path, settings);
        if (!c.message.empty()) {
            EXPECT_FALSE(read.ok);
            // A bad line anywhere yields no records at all, not even the ones before it.
            EXPECT_TRUE(read.records.empty());
            EXPECT_EQ(scripted.host.texts(), std::vector<std::string>{c.message});
            continue;
        }
        ASSERT_TRUE(read.ok);
        EXPECT_TRUE(scripted.host.messages.empty());
        ASSERT_EQ(read.records.size(), tpsCount + gpsCount);
        // The checks cover indices on each side of the blank line and of 2048, plus the last TPS
        // record.
        for (const std::size_t i : {std::size_t{0}, std::size_t{999}, std::size_t{1000}, std::size_t{2047},
                                    std::size_t{2048}, tpsCount - 1}) {
            const CMes& r = read.records[i];
            EXPECT_EQ(r.puntnr, static_cast<std::int32_t>(1000 + i)) << i;
            // The line number is i + 2, or i + 3 after the blank line that follows i = 999.
            EXPECT_EQ(r.linenr, static_cast<std::int32_t>(i + (i >= 1000 ? 3 : 2))) << i;
            EXPECT_EQ(r.hz, static_cast<double>(i % 400) + 0.5) << i;
            // TPS lines leave x at 0 and GPS lines leave hz and sd at 0, since each layout fills
            // only its own fields.
            EXPECT_EQ(r.x, 0) << i;
        }
        for (const std::size_t i : {std::size_t{0}, std::size_t{1}, std::size_t{1500}, gpsCount - 1}) {
            const CMes& r = read.records[tpsCount + i];
            EXPECT_EQ(r.puntnr, static_cast<std::int32_t>(9000 + i)) << i;
            EXPECT_EQ(r.linenr, firstGpsLine + static_cast<std::int32_t>(i)) << i;
            EXPECT_EQ(r.x, 155000.0 + static_cast<double>(i % 10) / 10) << i;
            EXPECT_EQ(r.z, 2.5) << i;
            EXPECT_EQ(r.hz, 0) << i;
            EXPECT_EQ(r.sd, 0) << i;
        }
        // One GPS format line half-way is enough to mark the settings as GPS.
        EXPECT_TRUE(settings.GPS);
        EXPECT_EQ(settings.ExtraCommentaar, "; remark half-way");
    }
}

TEST_F(RecordFilesTest, ThirdLineWithTooFewFieldsLoadsNothing)
{
    REQUIRE_CATALOGUE_TEXTS(755, 251);
    const auto mes = dir / "bad.mes";
    // The third line loses its last field.
    writeBytes(mes, kMesFormatEn + "\r\n" + kMesLine1 + "\r\n" + kMesLine2.substr(0, kMesLine2.rfind(',')) + "\r\n");
    CProjectSettings settings;
    const auto read = readMesRecords(mes, settings);
    EXPECT_FALSE(read.ok);
    EXPECT_TRUE(read.records.empty());
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].text,
              "Incomplete data on line nr. 3\r\nValid row contains 9 comma separated fields");
    EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Warning);

    const auto coo = dir / "bad.coo";
    writeBytes(coo, "    1001, 1.0, 2.0, 3.0,\n    1002, 1.0, 2.0, 3.0,\n    1003, 1.0, 2.0\n");
    const auto cooRead = readCooRecords(coo);
    EXPECT_FALSE(cooRead.ok);
    EXPECT_TRUE(cooRead.records.empty());
    EXPECT_EQ(scripted.host.texts().back(), "Incomplete data on line nr. 3");

    const auto cal = dir / "bad.cal";
    // The third calculation line is cut after 40 characters.
    writeBytes(cal, kCalFormatEn + "\r\n" + kCalLine + "\r\n" + kCalLine.substr(0, 40) + "\r\n");
    CProjectSettings calSettings;
    EXPECT_TRUE(readCalRecords(cal, calSettings).records.empty());
    EXPECT_EQ(scripted.host.texts().back(), "Incomplete data on line nr. 3");

    const auto chp = dir / "bad.cfp";
    writeBytes(chp, "; control\r\n    1001, 1.0, 2.0, 3.0\r\n    1002, 1.0\r\n");
    EXPECT_TRUE(readChpRecords(chp).records.empty());
    EXPECT_EQ(scripted.host.texts().back(), "Incomplete data on line nr. 3");
}

TEST_F(RecordFilesTest, DataBeforeAnyFormatLineIsAnUnknownHeader)
{
    REQUIRE_CATALOGUE_TEXTS(1549);
    const auto path = dir / "noformat.cal";
    // A data line comes before any format line; the label line before it is not enough.
    writeBytes(path, ";project description: x\r\n" + kCalLine + "\r\n");
    CProjectSettings settings;
    EXPECT_FALSE(readCalRecords(path, settings).ok);
    EXPECT_EQ(scripted.host.texts(), std::vector<std::string>{"Error: unknown or missing header."});
}

// The header of a file of several read blocks: comment lines anywhere (the first line, the
// last without a line end, across the ends of blocks), a ";" inside data lines, LF-only line
// ends and a Windows-1252 character.
TEST_F(RecordFilesTest, HeaderOfALargeFileIsReadFromEveryCommentLine)
{
    const auto path = dir / "large.mes";
    std::string bytes = ";project description: Br\xFC" "cke\r\n" + kMesFormatEn + "\n";
    std::string expectedRemarks;
    // The ";" here sits inside a field, so the line is data, not a comment.
    const std::string lineWithSemicolon =
        "    1003,      ;1,      05,      45,   1.500,            1000,123.4567, 99.8765,   45.678,   0,   0\r\n";
    for (int i = 0; i < 40000; ++i) {
        bytes += kMesLine1 + (i % 2 == 0 ? "\r\n" : "\n");
        // The file is read in blocks of 1 MiB: the ";" of a data line is the first byte of
        // the second block, as if it started a line.
        constexpr std::size_t kBlockEnd = 1 << 20;
        // Padding is added only once, when the next lines would cross the 1 MiB mark.
        if (bytes.size() < kBlockEnd && bytes.size() + 300 > kBlockEnd) {
            const std::size_t semicolon = lineWithSemicolon.find(';');
            // The "0"s line is sized so that the ";" lands exactly on byte 1 << 20. After the
            // padding the size is kBlockEnd − semicolon, and the ";" is semicolon bytes into the
            // next line.
            bytes += std::string(kBlockEnd - semicolon - bytes.size() - 2, '0') + "\r\n";
        }
        bytes += lineWithSemicolon;
        // A remark comes every 997 iterations, joined with CRLF the way the reader joins them.
        if (i % 997 == 0) {
            const std::string remark = "; remark " + std::to_string(i);
            bytes += remark + "\r\n";
            expectedRemarks += (expectedRemarks.empty() ? "" : "\r\n") + remark;
        }
    }
    // The last line has no line end and must still be read.
    bytes += ";line enlargement: 12";
    ASSERT_GT(bytes.size(), 3u << 20);
    writeBytes(path, bytes);

    CProjectSettings settings;
    // readFromFile reads only the header, but from every block of the file.
    ASSERT_TRUE(settings.readFromFile(path));
    // The 0xFC byte comes out as its UTF-8 bytes.
    EXPECT_EQ(settings.projectomschrijving, "Br\xC3\xBC" "cke");
    EXPECT_TRUE(settings.FormaatRegelIngelezen);
    EXPECT_FALSE(settings.GPS);
    EXPECT_EQ(settings.ExtraCommentaar, expectedRemarks);
    EXPECT_EQ(settings.lijnvergroting, "12");
    EXPECT_TRUE(settings.LijnvergrotingIngelezen);
}

TEST_F(RecordFilesTest, CalculationFileKeepsDisabledRecordsAndItsGpsLayout)
{
    REQUIRE_CATALOGUE_TEXTS(1553);
    const auto path = dir / "gps.cal";
    const std::string gpsLine =
        "    2001,01,05,05,  0.000,                ,   0,    0,155000.1230,463000.4560,     2.3450,     a,b";
    // LF-only line ends and the GPS format line in Dutch.
    writeBytes(path, kCalGpsFormatNl + "\n;\n;*" + gpsLine + "\n;just a remark\n" + gpsLine + "\n");
    CProjectSettings settings;
    const auto read = readCalRecords(path, settings);
    ASSERT_TRUE(read.ok);
    EXPECT_TRUE(settings.GPS);
    ASSERT_EQ(read.records.size(), 2u);
    EXPECT_FALSE(read.records[0].enabled);
    EXPECT_EQ(read.records[0].linenr, 3);
    EXPECT_TRUE(read.records[1].enabled);
    // The info keeps its comma: everything after the z field is info.
    EXPECT_EQ(read.records[1].info, "a,b");
    // The lone ";" counts as a remark, like ";just a remark".
    EXPECT_EQ(settings.ExtraCommentaar, ";\r\n;just a remark");

    // Cleared so that the file's end can be compared from the format line on.
    settings.ExtraCommentaar.clear();
    ASSERT_TRUE(writeCalRecords(path, read.records, settings));
    const std::string written = readBytes(path);
    // The file is written with the English GPS format line, the switched-off record still starting
    // with ";*", CRLF line ends and "; eof".
    const std::string expectedTail =
        ";pointnr,oc,lc,pc,measure,       reference,trun,proje,          x,          y,          z,    info\r\n;*" +
        gpsLine + "\r\n" + gpsLine + "\r\n; eof\r\n";
    ASSERT_GE(written.size(), expectedTail.size());
    EXPECT_EQ(written.substr(written.size() - expectedTail.size()), expectedTail);
}

TEST_F(RecordFilesTest, WindowsCharactersSurviveAReadAndAWrite)
{
    const auto path = dir / "points.coo";
    // Both the header comment and the info carry Windows-1252 bytes.
    const std::string bytes = "; Kerkstra\xDF" "e\r\n"
                              "    1001, 155000.1234, 463000.5678,      2.3456,       caf\xE9 K\xF6ln 90\xB0\r\n; eof\r\n";
    writeBytes(path, bytes);
    const auto read = readCooRecords(path);
    ASSERT_TRUE(read.ok);
    ASSERT_EQ(read.records.size(), 1u);
    // The bytes are read into UTF-8.
    EXPECT_EQ(read.records[0].info, "café Köln 90°");
    ASSERT_TRUE(writeCooRecords(path, read.records, "; Kerkstraße"));
    // The file is written back byte for byte the same.
    EXPECT_EQ(readBytes(path), bytes);
}

TEST_F(RecordFilesTest, CharacterThatWindows1252CannotHoldRefusesTheFile)
{
    REQUIRE_CATALOGUE_TEXTS(708);
    const auto path = dir / "points.coo";
    writeBytes(path, "old content\r\n");
    std::vector<CCoo> points(3);
    points[0].puntnr = 1;
    points[1].puntnr = 2;
    // "ő" has no Windows-1252 byte.
    points[1].info = "Szőlő utca";
    points[2].puntnr = 3;
    EXPECT_FALSE(writeCooRecords(path, points, "; header"));
    EXPECT_EQ(scripted.host.texts(),
              std::vector<std::string>{"Error in writing to " + path.string() +
                                       "\r\nCharacter not possible in a Windows-1252 file: \"ő\", line 3"});
    // The refused write leaves the old content and no other file in the folder.
    EXPECT_EQ(readBytes(path), "old content\r\n");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary file left";
}

TEST_F(RecordFilesTest, NumberThatDoesNotFitRefusesTheFileAndWritesNothing)
{
    REQUIRE_CATALOGUE_TEXTS(708);
    const auto path = dir / "new.coo";
    std::vector<CCoo> points(2);
    // The point number field is eight characters wide, so 12345678 fits and 123456789 does not.
    points[0].puntnr = 12345678;
    points[1].puntnr = 123456789;
    EXPECT_FALSE(writeCooRecords(path, points));
    EXPECT_EQ(scripted.host.texts(),
              std::vector<std::string>{"Error in writing to " + path.string() +
                                       "\r\nNumber too large for its field: point 123456789, field point number"});
    // Nothing is created, not even an empty file.
    EXPECT_FALSE(fs::exists(path));
    EXPECT_TRUE(fs::is_empty(dir.path()));

    const auto cal = dir / "old.cal";
    writeBytes(cal, "unchanged");
    std::vector<CCal> records(1);
    records[0].puntnr = 7;
    records[0].x = 1234567.0;
    CProjectSettings gps;
    gps.GPS = true;
    // In the GPS layout, 1234567.0 overflows the x field.
    EXPECT_FALSE(writeCalRecords(cal, records, gps));
    EXPECT_EQ(scripted.host.texts().back(),
              "Error in writing to " + cal.string() + "\r\nNumber too large for its field: point 7, field x");
    EXPECT_EQ(readBytes(cal), "unchanged");
}

// A calculation's lines are made in batches, ahead of the writing: a long file is written
// line for line as each record saves itself, and a record refused deep in it is named.
TEST_F(RecordFilesTest, LongCalculationFilesAreWrittenLineForLine)
{
    REQUIRE_CATALOGUE_TEXTS(708);
    std::vector<CCal> records(10000);
    for (std::size_t i = 0; i < records.size(); ++i) {
        CCal& r = records[i];
        r.puntnr = static_cast<std::int32_t>(1000 + i);
        // The fields vary with i, so lines differ in content and width. Every 13th record is
        // switched off.
        r.tc = i % 3 == 0 ? "15" : "";
        r.lc = i % 5 == 0 ? "3" : "07";
        r.verwijsnr = i % 7 == 0 ? "kerb of the road" : "0";
        r.info = i % 11 == 0 ? "café" : "";
        r.hz = static_cast<double>(i) * 0.0371;
        r.V = 100.0 + static_cast<double>(i % 90) / 7.0;
        r.sd = 3.0 + static_cast<double>(i) / 1000.0;
        r.enabled = i % 13 != 0;
    }
    const auto path = dir / "long.cal";
    ASSERT_TRUE(writeCalRecords(path, records, CProjectSettings{}));
    const std::vector<std::string> file = fileLines(path);
    std::vector<std::string> written = file;
    // Dropping the header comments and "; eof", but keeping the ";*" lines, leaves one line per
    // record.
    written.erase(std::remove_if(written.begin(), written.end(),
                                 [](const std::string& line) { return line.starts_with(";") && !line.starts_with(";*"); }),
                  written.end());
    ASSERT_EQ(written.size(), records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(fromWindows1252(written[i]), records[i].Save(false)) << "record " << i;

    // Record 9000 has point number 10000, and a ppm of 1000 does not fit its field.
    records[9000].ppm = 1000;
    EXPECT_FALSE(writeCalRecords(path, records, CProjectSettings{}));
    EXPECT_EQ(scripted.host.texts(), std::vector<std::string>{"Error in writing to " + path.string() +
                                                              "\r\nNumber too large for its field: point 10000, field ppm"});
    // The earlier file stays line for line.
    EXPECT_EQ(fileLines(path), file) << "the file written before stays";
}

// Plain lines go to the file without a copy and a character check: the lines are counted all
// the same, so that a character refused further on names its line.
TEST_F(RecordFilesTest, ACharacterRefusedDeepInALongCalculationNamesItsLine)
{
    REQUIRE_CATALOGUE_TEXTS(708);
    std::vector<CCal> records(3 * CalLinesAhead::kBatch + 7);
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].puntnr = static_cast<std::int32_t>(i + 1);
        records[i].hz = static_cast<double>(i) * 0.0371;
        records[i].verwijsnr = i % 7 == 0 ? "kerb of the road" : "0";
    }
    const CProjectSettings settings;
    const std::string header = settings.fileHeader(true);
    // The header's line count, so that a record's file line is headerLines + index + 1.
    const int headerLines = static_cast<int>(std::count(header.begin(), header.end(), '\n'));
    const auto path = dir / "long.cal";
    std::string expected = header;
    // The expected file is the header, each record's Save(false) with CRLF, then "; eof".
    for (const CCal& record : records)
        expected += record.Save(false) + "\r\n";
    expected += "; eof\r\n";
    ASSERT_TRUE(writeCalRecords(path, records, settings));
    EXPECT_EQ(readBytes(path), expected);

    // The refused record lies in the third batch.
    const std::size_t refused = 2 * CalLinesAhead::kBatch + 100;
    records[refused].info = "Sz\xC5\x91l\xC5\x91";
    struct Case {
        std::size_t lineFeedIn; // a record whose info holds a line feed, or none
        int line;
    };
    // For index 2 × kBatch + 100, the line is headerLines + 2 × kBatch + 101.
    const int refusedLine = headerLines + static_cast<int>(refused) + 1;
    // With no line feed, the plain count applies. A line feed in record 5's info adds one file
    // line before the refused record, so its line moves down by one.
    for (const Case& c : {Case{records.size(), refusedLine}, Case{5, refusedLine + 1}}) {
        std::vector<CCal> written = records;
        if (c.lineFeedIn < written.size())
            written[c.lineFeedIn].info = "two\nlines";
        scripted.host.messages.clear();
        EXPECT_FALSE(writeCalRecords(path, written, settings));
        EXPECT_EQ(scripted.host.texts(),
                  std::vector<std::string>{"Error in writing to " + path.string() +
                                           "\r\nCharacter not possible in a Windows-1252 file: \"\xC5\x91\", line " +
                                           std::to_string(c.line)});
        // Neither refused write touches the file.
        EXPECT_EQ(readBytes(path), expected) << "the file written before stays";
    }
}

// A write that the system stops half-way (here: the file-size limit, as a full disk would)
// leaves the old file as it was and reports message 708.
TEST_F(RecordFilesTest, InterruptedReplaceLeavesTheOldFileIntact)
{
    REQUIRE_CATALOGUE_TEXTS(708);
    const auto path = dir / "big.coo";
    const std::string old = "    1001, 1.0, 2.0, 3.0,\r\n; eof\r\n";
    writeBytes(path, old);
    std::vector<CCoo> points(200000);
    for (std::size_t i = 0; i < points.size(); ++i)
        points[i].puntnr = static_cast<std::int32_t>(i + 1);

    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // SIGXFSZ is ignored so that passing the size limit fails the write instead of ending the test
    // process.
    const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // 64 KiB, well below what 200000 points need.
    limited.rlim_cur = 64 * 1024;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const bool written = writeCooRecords(path, points);
    // The limit and the handler are restored before any check, so a failing check cannot leave
    // them changed.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(written);
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].text.rfind("Error in writing to " + path.string() + "\r\n", 0), 0u)
        << scripted.host.messages[0].text;
    EXPECT_EQ(readBytes(path), old);
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path()), fs::directory_iterator()), 1) << "no temporary file left";
}

// ---------------------------------------------------------------------------------------
// Other record files

TEST_F(RecordFilesTest, CoordinateFilesWithAndWithoutEndLine)
{
    std::vector<CCoo> points(1);
    points[0].puntnr = 12;
    points[0].x = 1.5;
    points[0].y = -2.25;
    points[0].z = 3;
    points[0].info = "K";
    const auto coo = dir / "a.coo";
    ASSERT_TRUE(writeCooRecords(coo, points));
    // Coordinate files have an 8-wide point number, then 12-wide x, y and z with four decimals and
    // a 20-wide info, each after a comma, and end with "; eof".
    EXPECT_EQ(readBytes(coo), "      12,      1.5000,     -2.2500,      3.0000,                   K\r\n; eof\r\n");
    const auto csv = dir / "a.csv";
    ASSERT_TRUE(writeCooCsv(csv, points));
    // CSV has the same fields separated by ";", and no "; eof".
    EXPECT_EQ(readBytes(csv), "      12;      1.5000;     -2.2500;      3.0000;                   K\r\n");
    const auto chp = dir / "a.chp";
    ASSERT_TRUE(writeCooAsChp(chp, points, 3));
    // The last argument 3 gives three decimals; the info and "; eof" are left out.
    EXPECT_EQ(readBytes(chp), "      12,       1.500,      -2.250,       3.000\r\n");
    ASSERT_TRUE(writeChpRecords(chp, cooToChp(points), "; control\r\n; stations\r\n"));
    // writeChpRecords puts the given header first, writes four decimals and ends with "; eof".
    EXPECT_EQ(readBytes(chp), "; control\r\n; stations\r\n      12,      1.5000,     -2.2500,      3.0000\r\n; eof\r\n");
    const auto back = readChpRecords(chp);
    ASSERT_EQ(back.records.size(), 1u);
    // A control point read back has status 1.
    EXPECT_EQ(back.records[0].status, 1);
    EXPECT_EQ(chpToCoo(back.records)[0].y, -2.25);
}

TEST_F(RecordFilesTest, DetailProfileAndAttributeFiles)
{
    REQUIRE_CATALOGUE_TEXTS(755, 756);
    std::vector<CCpt> cpt(1);
    cpt[0].puntnr = 1001;
    cpt[0].tc = "01";
    cpt[0].lc = "5";
    cpt[0].rc = 45;
    ASSERT_TRUE(writeCptRecords(dir / "a.sor3D", cpt, "; detail"));
    const auto cptBack = readCptRecords(dir / "a.sor3D");
    ASSERT_EQ(cptBack.records.size(), 1u);
    // Compared through Save, the detail record survives a write and a read.
    EXPECT_EQ(cptBack.records[0].Save(), cpt[0].Save());

    std::vector<CPro> pro(2);
    pro[1].profielnr = 3;
    // Default profile records still write and read back as two records.
    ASSERT_TRUE(writeProRecords(dir / "a.pro", pro));
    EXPECT_EQ(readProRecords(dir / "a.pro").records.size(), 2u);

    const auto attr = dir / "a.attr";
    const auto missing = readAttrRecords(attr);
    // A missing attribute file is no error: ok, empty and no message.
    EXPECT_TRUE(missing.ok);
    EXPECT_TRUE(missing.records.empty());
    EXPECT_TRUE(scripted.host.messages.empty());

    std::vector<CAttr> attrs(2);
    attrs[0].puntnr = 5;
    attrs[1].puntnr = 6;
    attrs[1].setVal(1, "oak \"old\"");
    ASSERT_TRUE(writeAttrRecords(attr, attrs));
    // A record without values is just its point number; a value is quoted, with its own quotes
    // doubled.
    EXPECT_EQ(readBytes(attr), "5\r\n6,\"oak \"\"old\"\"\"\r\n; eof\r\n");
    const auto attrBack = readAttrRecords(attr);
    ASSERT_TRUE(attrBack.ok);
    ASSERT_EQ(attrBack.records.size(), 2u);
    EXPECT_EQ(attrBack.records[1].getVal(1), "oak \"old\"");

    // An unquoted value is refused, naming both the line and the file.
    writeBytes(attr, "5\r\n6,unquoted\r\n");
    const auto bad = readAttrRecords(attr);
    EXPECT_FALSE(bad.ok);
    EXPECT_EQ(scripted.host.texts().back(), "Incomplete data on line nr. 2 of file " + attr.string());
}

TEST_F(RecordFilesTest, MissingFileShowsTheOpenFailure)
{
    REQUIRE_CATALOGUE_TEXTS(707, 711);
    const auto path = dir / "none.coo";
    EXPECT_FALSE(readCooRecords(path).ok);
    // Reading a missing file reports the path and the system's reason.
    EXPECT_EQ(scripted.host.texts(), std::vector<std::string>{"Error in reading of " + path.string() + "\r\nFile not found."});
}

// ---------------------------------------------------------------------------------------
// Project header

TEST_F(RecordFilesTest, HeaderLabelsInEveryLanguage)
{
    REQUIRE_CATALOGUE_TEXTS(1388, 1394, 1536);
    CProjectSettings s;
    // Labels in Dutch, English and German are all recognised, and a value keeps its trailing
    // space.
    s.leesCommentaarRegel(";projectomschrijving: Dijk ");
    s.leesCommentaarRegel(";job number:  A-17");
    s.leesCommentaarRegel(";Bemerkung:  nass");
    s.leesCommentaarRegel(";uitgevoerd door: JB, PK");
    s.leesCommentaarRegel(";Instrument: TS16");
    // "; eof" and a coordinate format line are neither labels nor extra remarks.
    s.leesCommentaarRegel("; eof");
    s.leesCommentaarRegel(";Punktnr,           x,           y,           z,            info");
    EXPECT_EQ(s.projectomschrijving, "Dijk ");
    EXPECT_EQ(s.ordernummer, "A-17");
    EXPECT_EQ(s.commentaar, "nass");
    EXPECT_EQ(s.namen, "JB, PK");
    EXPECT_EQ(s.instrument, "TS16");
    EXPECT_EQ(s.ExtraCommentaar, "");
    EXPECT_FALSE(s.LijnvergrotingIngelezen);
    EXPECT_FALSE(s.FormaatRegelIngelezen);
    // With one trailing space added, the German format line no longer matches.
    s.leesCommentaarRegel(kMesFormatDe + " ");
    EXPECT_FALSE(s.FormaatRegelIngelezen) << "a format line must match whole";
    // reset puts the line enlargement back to "0" and clears the remarks.
    s.reset();
    EXPECT_EQ(s.lijnvergroting, "0");
    EXPECT_EQ(s.ExtraCommentaar, "");
}

TEST_F(RecordFilesTest, SurveyDateThatIsNotADateIsKeptAsText)
{
    // Accepted: day, month and four-digit year with "/", "-" or ".", with spaces allowed around
    // them.
    EXPECT_EQ(parseSurveyDate("3/7/2024"), (SurveyDate{3, 7, 2024}));
    EXPECT_EQ(parseSurveyDate("29-02-2024"), (SurveyDate{29, 2, 2024}));
    EXPECT_EQ(parseSurveyDate(" 01.12.1999 "), (SurveyDate{1, 12, 1999}));
    // Refused: 29 February in a non-leap year, 31 April, day 0, month 13, plain text, an empty
    // string, a two-digit year, a fourth part and an empty part.
    for (const char* text : {"29/02/2023", "31/04/2024", "00/01/2024", "12/13/2024", "spring 2024", "", "1/2/24",
                             "1/2/2024/5", "1//2024"})
        EXPECT_FALSE(parseSurveyDate(text).has_value()) << text;
    EXPECT_EQ(surveyDateText({3, 7, 2024}), "03/07/2024");

    REQUIRE_CATALOGUE_TEXTS(1389, 1550);
    const auto path = dir / "date.mes";
    writeBytes(path, ";measure date: spring 2024\r\n" + kMesFormatEn + "\r\n" + kMesLine1 + "\r\n");
    CProjectSettings settings;
    const auto read = readMesRecords(path, settings);
    ASSERT_TRUE(read.ok);
    // A date that does not parse is still kept as text and written back unchanged.
    EXPECT_EQ(settings.opnamedatum, "spring 2024");
    ASSERT_TRUE(writeMesRecords(path, read.records, settings));
    EXPECT_NE(readBytes(path).find(";measure date: spring 2024\r\n"), std::string::npos);
}

// ---------------------------------------------------------------------------------------
// Backups, project names, helpers

TEST_F(RecordFilesTest, BackupsAreNumberedAndMadeOnlyForAChangedFile)
{
    const auto path = dir / "job.mes";
    writeBytes(path, "first");
    // Backups go in a "backup" folder beside the file, numbered from 001.
    const auto backup = dir.path() / "backup";
    ASSERT_TRUE(makeBackup(path));
    ASSERT_TRUE(makeBackup(path));
    EXPECT_EQ(readBytes(backup / "job.mes001"), "first");
    EXPECT_FALSE(fs::exists(backup / "job.mes002")) << "an unchanged file makes no second copy";

    writeBytes(path, "second, longer");
    ASSERT_TRUE(makeBackup(path));
    EXPECT_EQ(readBytes(backup / "job.mes002"), "second, longer");
    EXPECT_EQ(readBytes(backup / "job.mes001"), "first");
    EXPECT_TRUE(scripted.host.messages.empty());

    // A missing file has nothing to back up and counts as success.
    EXPECT_TRUE(makeBackup(dir / "missing.mes")) << "nothing to keep";
    EXPECT_FALSE(fs::exists(backup / "missing.mes001"));
}

TEST_F(RecordFilesTest, BackupFailureIsReportedAndTheCallerGoesOn)
{
    REQUIRE_CATALOGUE_TEXTS(558);
    const auto path = dir / "job.cal";
    writeBytes(path, "x");
    // A file named "backup" stands where the folder should be.
    writeBytes(dir / "backup", "a file where the folder should be");
    EXPECT_FALSE(makeBackup(path));
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    // With the system's reason and as the warning it is.
    EXPECT_EQ(scripted.host.messages[0].text, "Back up making error at " + path.string() + "\r\nPath not found.");
    EXPECT_EQ(scripted.host.messages[0].icon, MsgIcon::Warning);
}

TEST_F(RecordFilesTest, ProjectNamesOfTheOpenFile)
{
    const std::string x = "/data/x/";
    // The extension and up to three trailing digits of the stem are dropped. "1207a01" gives
    // "1207a", "a1234" gives "a1", and "123" leaves just the folder.
    EXPECT_EQ(getProject(x + "1207a01.cal"), x + "1207a");
    EXPECT_EQ(getProject(x + "123.cal"), x);
    EXPECT_EQ(getProject(x + "a1234.cal"), x + "a1");
    EXPECT_EQ(getProject(x + "road.cal"), x + "road");
    EXPECT_EQ(getCfpFile(x + "1207a01.cal"), x + "1207a.cfp");
    // A name that already has the extension, even in capitals, is kept as it is.
    EXPECT_EQ(getCfpFile(x + "net.CFP"), x + "net.CFP");
    EXPECT_EQ(getChpFile(x + "1207a01.cal"), x + "1207a.chp");
    EXPECT_EQ(getChpFile(x + "levels.chp"), x + "levels.chp");
    EXPECT_EQ(getAttrFile(x + "a.cal"), x + "a.attr");
}

TEST_F(RecordFilesTest, AveragingCoordinatesOverFiles)
{
    const auto a = dir / "a.coo";
    const auto b = dir / "b.coo";
    writeBytes(a, "      12, 10.0, 20.0, 1.0, one\r\n   40000, 5.0, 5.0, 5.0\r\n; eof\r\n");
    writeBytes(b, "      12, 12.0, 22.0, 2.0\r\n      12, 14.0, 24.0, 3.0\r\n       7, 1.0, 1.0, 1.0\r\n");
    const std::vector<fs::path> paths = {a, b};
    // Point 12 appears three times over the two files and is averaged. x = (10 + 12 + 14) / 3 =
    // 12, y = 22 and z = 2. Points keep the order in which they first appear.
    const auto mean = averageCooFiles(paths);
    ASSERT_EQ(mean.size(), 3u);
    EXPECT_EQ(mean[0].puntnr, 12);
    EXPECT_DOUBLE_EQ(mean[0].x, 12.0);
    EXPECT_DOUBLE_EQ(mean[0].y, 22.0);
    EXPECT_DOUBLE_EQ(mean[0].z, 2.0);
    // The averaged point's info is empty although one source had "one".
    EXPECT_EQ(mean[0].info, "");
    EXPECT_EQ(mean[1].puntnr, 40000);
    EXPECT_EQ(mean[2].puntnr, 7);
}

TEST_F(RecordFilesTest, RecordArrayHelpers)
{
    std::vector<CCoo> coo(3);
    coo[1].enabled = false;
    // These are pointers to the switched-on records; with coo[1] off, enabled[1] is coo[2].
    const auto enabled = enabledCooRecords(coo);
    ASSERT_EQ(enabled.size(), 2u);
    enabled[1]->x = 9;
    EXPECT_EQ(coo[2].x, 9) << "the same objects";

    std::vector<CCal> cal(2);
    cal[0].enabled = false;
    EXPECT_EQ(enabledCalRecords(cal).size(), 1u);

    std::vector<CCooCal> mixed(2);
    mixed[0].setCal(cal[0]);
    mixed[1].setCoo(coo[0]);
    // Only the entry holding the switched-on coordinate counts.
    EXPECT_EQ(enabledCooCalRecords(mixed).size(), 1u);

    std::vector<CChp> chp;
    // A leading space is accepted, and a refused number leaves its field at 0. The result is the
    // new count.
    EXPECT_EQ(addChpRecord(chp, " 17", "1.5", "x", "3", 2), 1);
    EXPECT_EQ(chp[0].puntnr, 17);
    EXPECT_EQ(chp[0].y, 0) << "a refused text leaves the field";
    EXPECT_EQ(chp[0].status, 2);

    std::vector<CAttr> target(1), source(2);
    // The result is the target's new size, 1 + 2.
    EXPECT_EQ(appendRecords<CAttr>(target, source), 3);
}

} // namespace
} // namespace meridan::testing
