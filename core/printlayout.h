#pragma once
// Where every text of a print goes: the pages, lines and x positions of the grid table of a
// document, of the control-station and benchmark lists, of a report and of the project data.
// The layout measures through TextMeasure, so it is computed (and tested) without a printer;
// the print library (printing/) measures with the printer's font and paints what it gives.
//
//   GridPrintLayout layout(table, measure, area); // measures every cell once
//   for (std::size_t p = 0; p < layout.pageCount(); ++p)
//       paint(layout.page(p));                     // one page at a time
//
// Positions are in the measurer's units (the printer's device units): x from the left edge of
// the printable area, y from its top; the y of a text is the top of its line. W is the
// printed width of "W", H the height of "Hp".

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    virtual double width(std::string_view text) const = 0; // a UTF-8 text as printed
    virtual double lineHeight() const = 0;                 // the printed height of "Hp"
};

struct PrintArea {
    double width = 0;  // printable width
    double height = 0; // printable height
};

struct PlacedText {
    double x = 0; // left edge
    double y = 0; // top of its line
    std::string text;
    bool bold = false;
    bool operator==(const PlacedText&) const = default;
};

struct PrintedPage {
    std::vector<PlacedText> texts;
};

// Any print: its pages, one at a time.
class PageLayout {
public:
    virtual ~PageLayout() = default;
    virtual std::size_t pageCount() const = 0;
    virtual PrintedPage page(std::size_t index) const = 0; // 0-based
};

// The tables the grid print knows: their orientation, column unit and column widths.
enum class PrintTableKind { Coordinates, MesTotalStation, MesGps, CalTotalStation, CalGps, ControlList };

struct TableFormat {
    bool landscape = false;
    double unit = 9;            // a: the width of a column of width 1, in W
    std::vector<double> widths; // per column, in units of a
    int infoColumn = -1;        // the free-text column that may be narrowed; -1 for none
};
TableFormat tableFormat(PrintTableKind kind);

// The rows of a table, asked for one at a time (a grid of a million rows is not copied).
class PrintRows {
public:
    virtual ~PrintRows() = default;
    virtual std::size_t size() const = 0;
    virtual std::vector<std::string> cells(std::size_t row) const = 0; // 0-based
    virtual bool switchedOff(std::size_t row) const = 0;
};

// Rows held as texts.
class PrintRowList final : public PrintRows {
public:
    void add(std::vector<std::string> cells, bool switchedOff = false);
    std::size_t size() const override { return rows_.size(); }
    std::vector<std::string> cells(std::size_t row) const override { return rows_[row]; }
    bool switchedOff(std::size_t row) const override { return off_[row]; }

private:
    std::vector<std::vector<std::string>> rows_;
    std::vector<bool> off_;
};

struct PrintTable {
    PrintTableKind kind = PrintTableKind::Coordinates;
    std::string title;    // line 1
    std::string subtitle; // line 2: date, time and program
    std::vector<std::string> headers;
    const PrintRows* rows = nullptr;
};

// The mark printed before a switched-off row, as the files write such a row.
inline constexpr std::string_view kSwitchedOffMark = ";*";

// Line 2 of the grid and list prints: `todayText`, ", ", the time, ";   ", "Meridan" and the
// version.
std::string printSubtitle(const std::string& date, const std::string& time);

// The grid table: line 1 the title and line 2 the subtitle from 3W; line 4 the headers;
// the rows from line 5. A row whose line × H passes 0.9 × the height starts a new page, which
// begins as the first one does (title, subtitle and headers), so that a sheet read on its own
// says what it is a print of and what its columns hold. Every cell is right-aligned at its
// column's right edge: 3W plus the rooms of the columns up to it, a room being the column's
// width × a × W, widened where a cell (or header) would not fit with half a W to spare.
// Only when the table then passes the printable width is the info column narrowed, and an
// info text that does not fit is cut with "…". A switched-off row carries ";*" from W.
// Every page carries "Page n / N" (message 6000) on the last line of the printable area.
class GridPrintLayout final : public PageLayout {
public:
    GridPrintLayout(const PrintTable& table, const TextMeasure& measure, PrintArea area);

    std::size_t pageCount() const override { return pageCount_; }
    PrintedPage page(std::size_t index) const override;

    double W() const { return W_; }
    double H() const { return H_; }
    // The right edge of each column.
    const std::vector<double>& rightEdges() const { return rightEdges_; }
    // The last line a row may take: line × H stays within 0.9 × the height.
    int lastLine() const { return lastLine_; }
    // The first row (0-based) on page `index`.
    std::size_t firstRowOnPage(std::size_t index) const { return index * rowsPerPage_; }

private:
    double cellWidth(std::size_t row, std::size_t column) const;
    std::string fitted(const std::string& text, double width, std::size_t column) const;

    const PrintTable& table_;
    const TextMeasure& measure_;
    PrintArea area_;
    TableFormat format_;
    std::size_t columns_ = 0;
    double W_ = 0;
    double H_ = 0;
    int lastLine_ = 0;
    std::size_t rowsPerPage_ = 0;
    std::size_t pageCount_ = 1;
    std::vector<double> headerWidths_;
    std::vector<float> widths_; // the printed width of every cell, row by row
    std::vector<double> rightEdges_;
    double markWidth_ = 0;
};

// A print of ready pages (reports and the project data are short).
class PageList final : public PageLayout {
public:
    explicit PageList(std::vector<PrintedPage> pages) : pages_(std::move(pages)) {}
    std::size_t pageCount() const override { return pages_.size(); }
    PrintedPage page(std::size_t index) const override { return pages_[index]; }
    const std::vector<PrintedPage>& pages() const { return pages_; }

private:
    std::vector<PrintedPage> pages_;
};

// A line wider than `maxWidth` broken into pieces: each the longest prefix (of whole
// characters, at least one) not wider than `maxWidth`. An empty line stays one empty piece.
std::vector<std::string> breakLine(std::string_view line, double maxWidth, const TextMeasure& measure);

// A report (the report window's text): lines split at line ends, from 2W, one H apart,
// starting at the top; a line wider than 90% of the width broken into pieces; a new page
// where the next line would pass 90% of the height.
PageList layoutReport(std::string_view text, const TextMeasure& measure, PrintArea area);

// The project data: each entry on its line (counted in H, from 2W), a long entry broken as a
// report line and pushing the entries below it down. Line 1 is bold.
struct NumberedLine {
    int line = 0;
    std::string text;
    bool bold = false;
};
PageList layoutNumberedLines(const std::vector<NumberedLine>& lines, const TextMeasure& measure, PrintArea area);

} // namespace meridan
