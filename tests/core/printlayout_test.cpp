/*
 * Checks the grid, report and numbered-line print layouts and breakLine against a measure in which
 * every width is a whole multiple of character widths, so positions can be compared exactly.
 * FixedMeasure supplies the widths and the line height. coordinateRows and table build a
 * five-column coordinate table whose third row is switched off. onLine and rightOf pick out the
 * texts of one page line and their right ends for comparison. In the grid layout, line n sits at y
 * = n × H, and the title, the subtitle, an empty line and the headers come before the first row.
 */
#include "core/printlayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace meridan {
namespace {

// Every character 6 wide but "W" 10 (and "…" 6); lines 12 high.
class FixedMeasure final : public TextMeasure {
public:
    // Counts characters, not bytes. Each single or lead byte adds 6, or 10 for 'W', and
    // continuation bytes add nothing, so "€" (three bytes) measures 6 like any letter.
    double width(std::string_view text) const override
    {
        double width = 0;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            // Continuation bytes of UTF-8 have the bit pattern 10xxxxxx.
            if ((byte & 0xC0) == 0x80)
                continue;
            width += text[i] == 'W' ? 10 : 6;
        }
        return width;
    }
    double lineHeight() const override { return 12; }
};

// W equals the width of 'W' and H the line height, so the expected margins and positions below
// read as multiples of them.
const FixedMeasure kMeasure;
constexpr double W = 10;
constexpr double H = 12;

std::string number(std::size_t i) { return std::to_string(i); }

// Row i has point number i and info "info" + i. The flag is true only for row 3, which the mark
// test finds printed as the switched-off row.
PrintRowList coordinateRows(std::size_t count)
{
    PrintRowList rows;
    for (std::size_t i = 1; i <= count; ++i)
        rows.add({number(i), "1000.0000", "2000.0000", "3.0000", "info" + number(i)}, i == 3);
    return rows;
}

// The table is given the address of rows, so the row list must outlive it; each test declares its
// rows first for that reason.
PrintTable table(PrintTableKind kind, const PrintRows& rows, std::vector<std::string> headers)
{
    return {kind, "Print of /job/a.coo", "7 march 2025, 10:00:00;   Meridan 0.1.0", std::move(headers), &rows};
}

// The texts of a page on one line (y), left to right.
std::vector<PlacedText> onLine(const PrintedPage& page, int line)
{
    // A text is matched to a line within 1e-9 rather than by equality because y is a computed
    // double. Sorting by x makes index c the c-th column.
    std::vector<PlacedText> texts;
    for (const PlacedText& text : page.texts)
        if (std::abs(text.y - line * H) < 1e-9)
            texts.push_back(text);
    std::sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) { return a.x < b.x; });
    return texts;
}

// Uses the same measure the layouts were built with, so the result is the right edge the layout
// aligned the text to.
double rightOf(const PlacedText& text) { return text.x + kMeasure.width(text.text); }

TEST(GridPrintLayoutTest, EveryPageBeginsWithTheTitleAndTheHeaders)
{
    const PrintRowList rows = coordinateRows(200);
    const PrintTable coordinates = table(PrintTableKind::Coordinates, rows, {"Point nr.", "x", "y", "z", "info"});
    // 0.9 × 600 / 12 = 45 lines: rows on lines 5-45 of every page (41).
    const GridPrintLayout layout(coordinates, kMeasure, {500, 600});
    EXPECT_EQ(layout.lastLine(), 45);
    ASSERT_EQ(layout.pageCount(), 5u); // 41 + 41 + 41 + 41 + 36

    // Columns of one unit: right edges at (3 + 9i)·W; every cell and header ends there.
    const std::vector<double> edges{12 * W, 21 * W, 30 * W, 39 * W, 48 * W};
    // The edges are a 3W left margin plus 9W per column: 12W, 21W, 30W, 39W, 48W.
    EXPECT_EQ(layout.rightEdges(), edges);
    const std::vector<std::string> headers{"Point nr.", "x", "y", "z", "info"};
    for (std::size_t p = 0; p < layout.pageCount(); ++p) {
        const PrintedPage page = layout.page(p);
        EXPECT_EQ(onLine(page, 1), (std::vector<PlacedText>{{3 * W, H, "Print of /job/a.coo", false}})) << p;
        EXPECT_EQ(onLine(page, 2), (std::vector<PlacedText>{{3 * W, 2 * H, "7 march 2025, 10:00:00;   Meridan 0.1.0", false}}))
            << p;
        EXPECT_TRUE(onLine(page, 3).empty()) << p;
        const int lastRowLine = p + 1 < layout.pageCount() ? 45 : 40; // row 200 on line 40 of page 5
        for (int line : {4, 5, lastRowLine}) {
            const auto texts = onLine(page, line);
            ASSERT_EQ(texts.size(), 5u) << "page " << p + 1 << " line " << line;
            for (std::size_t c = 0; c < 5; ++c) {
                EXPECT_DOUBLE_EQ(rightOf(texts[c]), edges[c]) << line << " column " << c;
                if (line == 4)
                    EXPECT_EQ(texts[c].text, headers[c]);
            }
            if (line > 4)
                EXPECT_EQ(texts[0].text, number(41 * p + static_cast<std::size_t>(line - 4))) << p;
        }
        if (p + 1 == layout.pageCount())
            EXPECT_TRUE(onLine(page, 41).empty());
    }

    // The page number closes every page at the table's right edge.
    const PlacedText footer = layout.page(1).texts.back();
    // The footer is the last text placed on a page, which is why back() finds it without a search.
    EXPECT_EQ(footer.text, "Page 2 / 5");
    EXPECT_DOUBLE_EQ(rightOf(footer), edges.back());
    // It sits one line height above the bottom of the page: 600 − 12 = 588.
    EXPECT_DOUBLE_EQ(footer.y, 600 - H);
}

TEST(GridPrintLayoutTest, PageBreaksFollowTheLineHeight)
{
    // Rows that exactly fill page 1 need no second page for the empty line after them.
    struct Case {
        std::size_t rows;
        double height;
        std::size_t pages;
    };
    // A page too short for its heading (lines 1-4) still takes one row.
    for (const Case& c : {Case{41, 600, 1}, Case{42, 600, 2}, Case{0, 600, 1}, Case{82, 600, 2}, Case{83, 600, 3},
                          Case{1, 60, 1}, Case{3, 60, 3}}) {
        // At height 600, 41 rows fill page 1 exactly, 42 spill one row onto page 2, 82 fill two
        // pages and 83 need three. Zero rows still make one page with its heading. At height 60, 3
        // rows take 3 pages, one row each.
        const PrintRowList rows = coordinateRows(c.rows);
        const PrintTable coordinates = table(PrintTableKind::Coordinates, rows, {"Point nr.", "x", "y", "z", "info"});
        const GridPrintLayout layout(coordinates, kMeasure, {500, c.height});
        EXPECT_EQ(layout.pageCount(), c.pages) << c.rows << " rows, height " << c.height;
        // Counting the info texts over all pages, but not the header "info", shows every row
        // printed exactly once, none lost or repeated at a page break.
        std::size_t printed = 0;
        for (std::size_t p = 0; p < layout.pageCount(); ++p)
            for (const PlacedText& text : layout.page(p).texts)
                printed += text.text.rfind("info", 0) == 0 && text.text != "info" ? 1 : 0;
        EXPECT_EQ(printed, c.rows);
    }
}

TEST(GridPrintLayoutTest, SwitchedOffRowsCarryTheirMark)
{
    const PrintRowList rows = coordinateRows(4);
    const PrintTable coordinates = table(PrintTableKind::Coordinates, rows, {"Point nr.", "x", "y", "z", "info"});
    const GridPrintLayout layout(coordinates, kMeasure, {500, 600});
    const PrintedPage page = layout.page(0);
    const auto off = onLine(page, 7); // the third row
    ASSERT_EQ(off.size(), 6u);
    // The switched-off row gets an extra ";*" text at x = W, inside the 3W margin. It ends at W +
    // 12 = 22, before the first cell begins.
    EXPECT_EQ(off[0], (PlacedText{W, 7 * H, ";*", false}));
    EXPECT_LE(rightOf(off[0]), off[1].x);
    // Row 2 is switched on and has just its five cells.
    EXPECT_EQ(onLine(page, 6).size(), 5u);
}

// The widths of the calculation in GPS layout, and every column widened to its widest cell.
TEST(GridPrintLayoutTest, NoCellRunsIntoItsNeighbour)
{
    PrintRowList rows;
    rows.add({"1", "AB", "01", "1", "0.000", "1234567890123456", "0", "0", "123456.7890", "654321.1234", "12.3456",
              "8chars!!"});
    rows.add({"123456789", "A", "", "35", "1.250", "2", "12", "40", "1.0000", "2.0000", "-0.5000", ""});
    const PrintTable gps = table(PrintTableKind::CalGps, rows,
                                 {"Point nr.", "Object ", "Layer", "Position ", "Measure ", "Reference", "Trunkdia",
                                  "Top proj.", "x", "y", "z", "info"});
    // A page 1000 wide has room for all twelve nominal widths plus the widening, so no column is
    // cut here.
    const GridPrintLayout layout(gps, kMeasure, {1000, 600});
    const TableFormat format = tableFormat(PrintTableKind::CalGps);
    EXPECT_TRUE(format.landscape);
    EXPECT_EQ(format.widths, (std::vector<double>{1, 1, 1, 1, 1, 3, 1, 1, 1.5, 1.5, 1.5, 1.5}));

    // Nominal rooms where the texts fit: the reference 3 × 5.5 W, x, y and z 1.5 × 5.5 W.
    const auto& edges = layout.rightEdges();
    EXPECT_DOUBLE_EQ(edges[5] - edges[4], 16.5 * W);
    EXPECT_DOUBLE_EQ(edges[9] - edges[8], 8.25 * W);
    // "123456789" (54) in a column of 55: widened to 54 + W/2.
    EXPECT_DOUBLE_EQ(edges[0] - 3 * W, 59);

    const PrintedPage page = layout.page(0);
    // On the header line and both row lines, each text must end strictly before the next begins,
    // and the first must not start left of the 3W margin.
    for (int line : {4, 5, 6}) {
        const auto texts = onLine(page, line);
        for (std::size_t i = 1; i < texts.size(); ++i)
            EXPECT_LT(rightOf(texts[i - 1]), texts[i].x) << "line " << line << ": " << texts[i].text;
        EXPECT_GE(texts.front().x, 3 * W);
    }
    // The info cell of row 1, in the last column, is printed whole.
    EXPECT_EQ(onLine(page, 5).back().text, "8chars!!");
}

TEST(GridPrintLayoutTest, OnlyTheInfoIsCutWhenTheTablePassesThePage)
{
    PrintRowList rows;
    rows.add({"1", "1000.0000", "2000.0000", "3.0000", "a twenty-character info"});
    rows.add({"2", "1000.0000", "2000.0000", "3.0000", "short"});
    const PrintTable coordinates = table(PrintTableKind::Coordinates, rows, {"Point nr.", "x", "y", "z", "info"});

    // Wide enough: the info column grows to its text.
    const GridPrintLayout wide(coordinates, kMeasure, {1000, 600});
    // The info column grows to 23 characters × 6 = 138, plus half a W of room: 143 in all.
    EXPECT_DOUBLE_EQ(wide.rightEdges()[4] - wide.rightEdges()[3], 23 * 6 + W / 2);
    EXPECT_EQ(onLine(wide.page(0), 5).back().text, "a twenty-character info");

    // A page of 440: four columns end at 390; the info keeps the 50 left, its text cut to fit.
    const GridPrintLayout narrow(coordinates, kMeasure, {440, 600});
    // On the narrow page the info column ends exactly at the page's right edge.
    EXPECT_DOUBLE_EQ(narrow.rightEdges()[4], 440);
    const auto first = onLine(narrow.page(0), 5);
    // The cut keeps 6 characters plus "…": 7 × 6 = 42, the most that fits in the 50 left.
    EXPECT_EQ(first.back().text, "a twen…");
    // The cut text still starts after the z cell ends, so only the info is shortened.
    EXPECT_GT(first.back().x, first[3].x + kMeasure.width(first[3].text));
    // "short" is 5 × 6 = 30 wide, fits within 50 and stays whole.
    EXPECT_EQ(onLine(narrow.page(0), 6).back().text, "short");
    for (const PlacedText& text : narrow.page(0).texts)
        EXPECT_LE(rightOf(text), 440) << text.text;
}

TEST(BreakLineTest, PiecesStayWithinTheWidthAndKeepEveryCharacter)
{
    struct Case {
        std::string line;
        double width;
        std::vector<std::string> pieces;
    };
    // An empty line gives one empty piece, and 10 characters × 6 = 60 fit exactly while an 11th
    // starts a new piece. Each "€" counts as one character of 6, so 30 holds five and no piece
    // splits a character's bytes. A "W" of 10, wider than the width 5, still gets a piece of its
    // own rather than being dropped.
    for (const Case& c : {Case{"", 60, {""}}, Case{"abcdefghij", 60, {"abcdefghij"}},
                          Case{"abcdefghijk", 60, {"abcdefghij", "k"}}, Case{"aaaaa€€€€€bb", 30, {"aaaaa", "€€€€€", "bb"}},
                          Case{"WW", 5, {"W", "W"}}}) {
        EXPECT_EQ(breakLine(c.line, c.width, kMeasure), c.pieces) << c.line;
    }
}

TEST(ReportLayoutTest, LongLinesBreakAndEmptyLinesStay)
{
    const std::string longLine(300, '7');
    // The CRLF after "last" ends the text without adding a line, while the empty line between
    // "Title" and the long line keeps its place.
    const std::string text = "Title\r\n\r\n" + longLine + "\r\nlast\r\n";
    // Width 1000: 90% is 900, 150 characters a piece; 0.9 × 120 / 12 = 9 lines a page.
    const PageList pages = layoutReport(text, kMeasure, {1000, 120});
    ASSERT_EQ(pages.pageCount(), 1u);
    const auto& texts = pages.page(0).texts;
    // Four texts: the title, the two 150-character pieces of the long line, and "last"; the empty
    // line places no text.
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0], (PlacedText{2 * W, 0, "Title", false}));
    EXPECT_EQ(texts[1], (PlacedText{2 * W, 2 * H, std::string(150, '7'), false})); // line 2 stays empty
    EXPECT_EQ(texts[2], (PlacedText{2 * W, 3 * H, std::string(150, '7'), false}));
    EXPECT_EQ(texts[3].text, "last");
    EXPECT_EQ(texts[3].y, 4 * H);

    // Twenty lines on pages of nine.
    std::string many;
    for (int i = 1; i <= 20; ++i)
        many += "line " + std::to_string(i) + "\r\n";
    // Twenty lines at nine per page take 9 + 9 + 2, three pages.
    const PageList long_ = layoutReport(many, kMeasure, {1000, 120});
    ASSERT_EQ(long_.pageCount(), 3u);
    EXPECT_EQ(long_.page(1).texts.front(), (PlacedText{2 * W, 0, "line 10", false}));
    EXPECT_EQ(long_.page(2).texts.size(), 2u);
}

TEST(NumberedLinesLayoutTest, ALongEntryPushesTheEntriesBelowIt)
{
    const std::string remarks = "Remarks: " + std::string(90, 'r');
    // Each entry carries its own line number, and the first keeps its true flag into its placed
    // text.
    const PageList pages = layoutNumberedLines(
        {{1, "Project data of job", true}, {7, remarks, false}, {8, "next", false}, {15, "footer", false}},
        kMeasure, {500, 600});
    const auto& texts = pages.page(0).texts;
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0], (PlacedText{2 * W, H, "Project data of job", true}));
    EXPECT_EQ(texts[1].y, 7 * H);
    EXPECT_EQ(texts[1].text + texts[2].text, remarks);
    EXPECT_LE(kMeasure.width(texts[1].text), 450);
    EXPECT_EQ(texts[3], (PlacedText{2 * W, 9 * H, "next", false}));
    EXPECT_EQ(texts[4].y, 15 * H);
}

} // namespace
} // namespace meridan
