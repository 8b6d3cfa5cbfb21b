// meridan-cli print, read back with poppler's pdfinfo and pdftotext: the pages, the texts in
// grid order and where each word sits on the page.

#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/version.h"
#include "tests/support/fixtures.h"
#include "tests/support/pdfreaders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

// The PDF's margins: 8 mm, which Qt's page layout rounds to whole points.
constexpr double kMargin = 23;

// For a look at the pages: kept beside the test run (the build folder), not compared.
void keepPages(const std::filesystem::path& pdf, const std::string& stem)
{
    renderPdfPages(pdf, std::filesystem::current_path() / "print-pages", stem, 2);
}

// Line 2: today's date, ", ", the time hh:mm:ss, ";   Meridan " and the version.
bool isDateLine(const std::vector<std::string>& words)
{
    std::vector<std::string> expected = splitWords(todayText() + ",");
    if (words.size() != expected.size() + 3)
        return false;
    const std::string& time = words[expected.size()];
    const bool timeLike = time.size() == 9 && time[2] == ':' && time[5] == ':' && time[8] == ';';
    expected.insert(expected.end(), {time, "Meridan", programVersion()});
    return timeLike && words == expected;
}

std::vector<std::string> rowWords(const CCoo& r)
{
    std::vector<std::string> words;
    if (!r.enabled)
        words.push_back(";*");
    words.insert(words.end(), {std::to_string(r.puntnr), fixedText(r.x, 4), fixedText(r.y, 4), fixedText(r.z, 4), r.info});
    return words;
}

bool isPageNumberLine(const std::vector<PdfWord>& line) { return !line.empty() && line.front().text == "Page"; }

std::vector<std::string> texts(const std::vector<PdfWord>& line)
{
    std::vector<std::string> words;
    for (const PdfWord& word : line)
        words.push_back(word.text);
    return words;
}

// A coordinate document of 200 rows: point 1000 + i at known x, y, z; row 7 switched off,
// row 13 with an info of 20 characters.
std::vector<CCoo> coordinateRows()
{
    std::vector<CCoo> rows;
    for (int i = 1; i <= 200; ++i) {
        CCoo r;
        r.puntnr = 1000 + i;
        r.x = 1000 + i * 1.25;
        r.y = 5000 + i * 0.5;
        r.z = 10 + i * 0.01;
        r.info = i == 13 ? "twentycharacterinfo!" : "p" + std::to_string(i);
        r.enabled = i != 7;
        rows.push_back(r);
    }
    return rows;
}

class CliPrint : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (!pdfReadersAvailable())
            GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext) is not installed";
    }
    TempDir dir;
};

TEST_F(CliPrint, CoordinatesFillPortraitPagesInGridOrder)
{
    const auto coo = dir / "points.coo";
    const std::vector<CCoo> records = coordinateRows();
    ASSERT_TRUE(writeCooRecords(coo, records));
    const auto pdf = dir / "points.pdf";
    const auto result = runCli("print " + quoted(coo) + " -o " + quoted(pdf));
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(result.out, pdf.string() + "\n");
    EXPECT_EQ(result.err, "");
    keepPages(pdf, "coordinates");

    const PdfInfo info = pdfInfo(pdf);
    EXPECT_NEAR(info.width, 595.28, 0.5);
    EXPECT_NEAR(info.height, 841.89, 0.5);

    // Every row once, in grid order, the switched-off one marked.
    std::size_t next = 0;
    for (const auto& line : pdfTextWords(pdf))
        if (next < records.size() && line == rowWords(records[next]))
            ++next;
    EXPECT_EQ(next, records.size()) << "row " << next + 1 << " is missing or out of order";

    // The positions, in points from the top left: the title starts at 3 W and the first
    // column ends at 12 W from the left margin (which gives W); H from lines 1-2.
    const std::vector<PdfWord> words = pdfWords(pdf);
    const auto page1 = pdfLines(words, 1);
    ASSERT_GT(page1.size(), 5u);
    const double left = page1[0].front().xMin;
    const double W = (page1[3].front().xMax - left) / 9;
    const double margin = left - 3 * W;
    const double H = page1[1].front().yMin - page1[0].front().yMin;
    EXPECT_NEAR(margin, kMargin, 0.5);
    EXPECT_NEAR(W, 9 * 2025.0 / 2048, 0.05) << "the width of W in DejaVu Sans 9 pt";
    // On every page the rows from line 5 to the last line within 0.9 of the printable height.
    const int lastLine = static_cast<int>(std::floor(0.9 * (info.height - 2 * kMargin) / H));
    const int rowsPerPage = lastLine - 4;
    EXPECT_EQ(info.pages, (200 + rowsPerPage - 1) / rowsPerPage);
    ASSERT_GE(info.pages, 3);

    std::vector<double> edges; // columns of one unit: (3 + 9 i) W
    for (int i = 1; i <= 4; ++i)
        edges.push_back(margin + (3 + 9 * i) * W);
    double infoEdge = 0;
    int rows = 0;
    for (int page = 1; page <= info.pages; ++page) {
        const auto pageLines = pdfLines(words, page);
        ASSERT_GT(pageLines.size(), 4u) << "page " << page;
        // Every page begins as the first: line 1 the title, line 2 the date, time and version,
        // line 4 the headers at their columns' edges.
        EXPECT_EQ(texts(pageLines[0]), (std::vector<std::string>{"Print", "of", coo.string()})) << "page " << page;
        EXPECT_TRUE(isDateLine(texts(pageLines[1]))) << "page " << page << ": " << ::testing::PrintToString(texts(pageLines[1]));
        const auto& headers = pageLines[2];
        ASSERT_EQ(texts(headers), (std::vector<std::string>{"Point", "nr.", "x", "y", "z", "info"})) << "page " << page;
        for (std::size_t c = 0; c < 4; ++c)
            EXPECT_NEAR(headers[c + 1].xMax, edges[c], 0.5) << "page " << page << ": " << headers[c + 1].text;
        for (std::size_t line = 0; line < 3; ++line)
            EXPECT_NEAR(pageLines[line].front().yMin, page1[line].front().yMin, 0.5) << "page " << page;
        EXPECT_NEAR(pageLines[3].front().yMin, page1[2].front().yMin + H, 0.5) << "page " << page << ": rows from line 5";

        for (std::size_t l = 3; l < pageLines.size(); ++l) {
            const auto& line = pageLines[l];
            for (std::size_t i = 1; i < line.size(); ++i)
                EXPECT_LT(line[i - 1].xMax, line[i].xMin) << "page " << page << ": " << line[i].text;
            for (const PdfWord& word : line)
                EXPECT_LE(word.xMax, info.width - kMargin + 0.5) << word.text;
            if (isPageNumberLine(line))
                continue;
            ++rows;
            const std::size_t first = line.front().text == ";*" ? 1 : 0;
            ASSERT_EQ(line.size(), first + 5) << "page " << page << " line of " << line[first].text;
            for (std::size_t c = 0; c < 4; ++c)
                EXPECT_NEAR(line[first + c].xMax, edges[c], 0.5) << line[first + c].text;
            if (infoEdge == 0)
                infoEdge = line.back().xMax;
            EXPECT_NEAR(line.back().xMax, infoEdge, 0.5) << line.back().text;
        }
        EXPECT_NEAR(pageLines[2].back().xMax, infoEdge, 0.5) << "page " << page << ": the info header";
    }
    EXPECT_EQ(rows, 200);
}

// A calculation in GPS layout: twelve columns landscape, none running into its neighbour
// (an info of eight characters in half a unit would run over z).
TEST_F(CliPrint, GpsCalculationColumnsStayApart)
{
    CProjectSettings project;
    project.GPS = true;
    std::vector<CCal> records;
    for (int i = 1; i <= 3; ++i) {
        CCal r;
        ASSERT_TRUE(r.set_puntnr(std::to_string(100 + i)) && r.set_tc("AB") && r.set_lc("05") && r.set_rc("12") &&
                    r.set_maat("1.250") && r.set_verwijsnr("2000") && r.set_stam("30") && r.set_kroon("150") &&
                    r.set_x("123456.7890") && r.set_y("654321.1234") && r.set_z("-12.3456") && r.set_info("abcdefgh"));
        records.push_back(r);
    }
    const auto cal = dir / "gps.cal";
    ASSERT_TRUE(writeCalRecords(cal, records, project));
    const auto pdf = dir / "gps.pdf";
    const auto result = runCli("print " + quoted(cal) + " -o " + quoted(pdf) + " --paper a4");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    keepPages(pdf, "gps-calculation");

    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_NEAR(info.width, 841.89, 0.5);
    EXPECT_NEAR(info.height, 595.28, 0.5);

    const auto lines = pdfLines(pdfWords(pdf), 1);
    const double W = (lines[0].front().xMin - kMargin) / 3;
    EXPECT_NEAR(W, 9 * 2025.0 / 2048, 0.05) << "the width of W in DejaVu Sans 9 pt";
    int rows = 0;
    for (const auto& line : lines) {
        for (std::size_t i = 1; i < line.size(); ++i)
            EXPECT_LT(line[i - 1].xMax, line[i].xMin) << line[i].text;
        if (line.front().text != std::to_string(101 + rows))
            continue;
        ++rows;
        ASSERT_EQ(line.size(), 12u);
        EXPECT_EQ(line.back().text, "abcdefgh");
        // The reference three units of 5.5 W; x, y and z one and a half.
        EXPECT_NEAR(line[5].xMax - line[4].xMax, 3 * 5.5 * W, 0.5);
        for (std::size_t c : {8, 9, 10})
            EXPECT_NEAR(line[c].xMax - line[c - 1].xMax, 1.5 * 5.5 * W, 0.5) << c;
    }
    EXPECT_EQ(rows, 3);
}

TEST_F(CliPrint, TotalStationMeasurementPrintsEveryCellLandscape)
{
    CProjectSettings project;
    std::vector<CMes> records(2);
    ASSERT_TRUE(records[0].set_puntnr("1000") && records[0].set_rc("35") && records[0].set_verwijsnr("1000") &&
                records[0].set_tc("00") && records[0].set_lc("00") && records[0].set_maat("1.55"));
    ASSERT_TRUE(records[1].set_puntnr("1") && records[1].set_tc("11") && records[1].set_lc("05") && records[1].set_verwijsnr("17") &&
                records[1].set_hz("12.3456") && records[1].set_V("99.1234") && records[1].set_sd("23.456") &&
                records[1].set_ppm("12") && records[1].set_mm("17"));
    const auto mes = dir / "ts.mes";
    ASSERT_TRUE(writeMesRecords(mes, records, project));
    const auto pdf = dir / "ts.pdf";
    ASSERT_EQ(runCli("print " + quoted(mes) + " -o " + quoted(pdf)).exitCode, 0);

    const PdfInfo info = pdfInfo(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_GT(info.width, info.height);
    const auto lines = pdfTextWords(pdf);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[3], (std::vector<std::string>{"Point", "nr.", "Object", "Layer", "Position", "Measure", "Reference",
                                                  "Hz", "(grad)", "V", "(grad)", "SD", "(m)", "ppm", "MM"}));
    EXPECT_EQ(lines[4], (std::vector<std::string>{"1000", "00", "00", "35", "1.550", "1000", "0.0000", "0.0000", "0.000",
                                                  "0", "0"}));
    EXPECT_EQ(lines[5], (std::vector<std::string>{"1", "11", "05", "0", "0.000", "17", "12.3456", "99.1234", "23.456",
                                                  "12", "17"}));
}

TEST_F(CliPrint, ControlStationsPrintAsTheirList)
{
    const auto cfp = dir / "detail.cfp";
    std::filesystem::copy_file(fixturesDir() / "reduction" / "detail.cfp", cfp);
    const auto pdf = dir / "detail.pdf";
    const auto result = runCli("print " + quoted(cfp) + " -o " + quoted(pdf) + " --paper Letter");
    ASSERT_EQ(result.exitCode, 0) << result.err;
    const PdfInfo info = pdfInfo(pdf);
    EXPECT_NEAR(info.width, 612, 0.5);
    EXPECT_NEAR(info.height, 792, 0.5);
    const auto lines = pdfTextWords(pdf);
    ASSERT_GE(lines.size(), 7u);
    EXPECT_EQ(lines[0], (std::vector<std::string>{"Control", "stations", "list", "of", cfp.string()}));
    EXPECT_EQ(lines[3], (std::vector<std::string>{"Point", "nr.", "x", "y", "z"}));
    EXPECT_EQ(lines[4], (std::vector<std::string>{"1", "1000.0000", "2000.0000", "9999.9999"}));
    EXPECT_EQ(lines[6], (std::vector<std::string>{"3", "1100.0000", "2000.0000", "9999.9999"}));
}

// A report: a 300-character line breaks into pieces within 90% of the printable width; an
// empty line stays.
TEST_F(CliPrint, ReportLinesBreakWithinThePage)
{
    std::string longLine;
    for (int i = 0; i < 30; ++i)
        longLine += "0123456789";
    const auto report = dir / "job.callog";
    writeBytes(report, "Report title\r\n\r\n" + longLine + "\r\nEnd\r\n");
    const auto pdf = dir / "report.pdf";
    ASSERT_EQ(runCli("print " + quoted(report) + " -o " + quoted(pdf)).exitCode, 0);
    keepPages(pdf, "report");

    const PdfInfo info = pdfInfo(pdf);
    const auto lines = pdfLines(pdfWords(pdf), 1);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0].front().text, "Report");
    std::string joined;
    std::size_t pieces = 0;
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        ASSERT_EQ(lines[i].size(), 1u);
        joined += lines[i].front().text;
        ++pieces;
        EXPECT_LE(lines[i].front().xMax - lines[i].front().xMin, 0.9 * (info.width - 2 * kMargin));
    }
    EXPECT_EQ(joined, longLine);
    EXPECT_GE(pieces, 3u);
    EXPECT_EQ(lines.back().front().text, "End");
    // Line 2 is left empty: the first piece is two line heights below the title.
    const double H = lines[2].front().yMin - lines[1].front().yMin;
    EXPECT_NEAR(lines[1].front().yMin - lines[0].front().yMin, 2 * H, 0.5);
}

TEST_F(CliPrint, FailuresWriteNoPdf)
{
    const auto pdf = dir / "kept.pdf";
    writeBytes(pdf, "an older print");

    // An unreadable file: its message, exit 1, the older PDF as it was.
    writeBytes(dir / "bad.coo", "not a coordinate line\r\n");
    const auto bad = runCli("print " + quoted(dir / "bad.coo") + " -o " + quoted(pdf));
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_EQ(bad.err, said("Incomplete data on line nr. 1\n"));
    EXPECT_EQ(readBytes(pdf), "an older print");

    // A PDF where no file can be written.
    const auto coo = dir / "points.coo";
    ASSERT_TRUE(writeCooRecords(coo, coordinateRows()));
    writeBytes(dir / "plain", "a file, not a folder");
    const auto nowhere = runCli("print " + quoted(coo) + " -o " + quoted(dir / "plain" / "out.pdf"));
    EXPECT_EQ(nowhere.exitCode, 1);
    EXPECT_EQ(nowhere.err.rfind(said("Error in printing: " + (dir / "plain" / "out.pdf").string() + ": "), 0), 0u)
        << nowhere.err;
    EXPECT_EQ(nowhere.out, "");

    // Usage errors, and an output that is the input.
    const std::vector<std::pair<std::string, int>> runs{
        {"print " + quoted(coo), 2},
        {"print " + quoted(coo) + " -o x.pdf --paper B5", 2},
        {"print " + quoted(coo) + " -o x.pdf --paper", 2},
        {"print " + quoted(dir / "a.txt") + " -o x.pdf", 2},
        {"print " + quoted(coo) + " -o " + quoted(coo), 1},
    };
    for (const auto& [args, code] : runs)
        EXPECT_EQ(runCli(args).exitCode, code) << args;
    EXPECT_TRUE(readBytes(coo).starts_with(coordinateRows().front().Save()));
    EXPECT_FALSE(std::filesystem::exists("x.pdf"));
}

} // namespace
} // namespace meridan::testing
