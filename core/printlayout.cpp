/*
 * Turns tables and texts into placed texts for printing. GridPrintLayout does all its measuring in
 * the constructor, caching each cell's width, the column right edges and the page count. page()
 * then places one slice of rows from those caches, measuring again only an info text it cuts.
 * breakLine splits a line by a binary search over whole UTF-8 characters, and layoutReport and
 * layoutNumberedLines build ready pages from its pieces. The layout holds references to the table
 * and the measurer, and the table holds a pointer to its rows, so all of them must outlive it.
 */
#include "core/printlayout.h"

#include "core/catalogue.h"
#include "core/version.h"

#include <algorithm>
#include <cmath>

namespace meridan {
namespace {

constexpr int kMsgPage = 6000;
constexpr std::string_view kEllipsis = "\xE2\x80\xA6"; // …

// Every page: the title on line 1, the subtitle on line 2, the headers on line 4 and the rows
// from line 5.
constexpr int kTitleLine = 1;
constexpr int kSubtitleLine = 2;
constexpr int kHeaderLine = 4;
constexpr int kFirstRowLine = 5;

// The largest line number whose line × H stays within 0.9 × the height.
int lastLineOf(double height, double H) { return H > 0 ? static_cast<int>(std::floor(0.9 * height / H)) : 0; }

// The byte length of the first `characters` UTF-8 characters of `text`.
std::size_t prefixBytes(std::string_view text, std::size_t characters)
{
    // Each step takes one byte and then the continuation bytes (10xxxxxx) behind it: the 2
    // characters of "aé" give 3 bytes. Asking for more characters than the text has gives its
    // whole size.
    std::size_t i = 0;
    for (std::size_t c = 0; c < characters && i < text.size(); ++c) {
        ++i;
        while (i < text.size() && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80)
            ++i;
    }
    return i;
}

std::size_t characters(std::string_view text)
{
    return static_cast<std::size_t>(
        std::count_if(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// The longest prefix of whole characters of `text` not wider than `maxWidth` (possibly none).
std::size_t longestFittingPrefix(std::string_view text, double maxWidth, const TextMeasure& measure)
{
    // A binary search that relies on a longer prefix never measuring narrower. middle rounds up so
    // that low = middle always moves: with low 0 and high 1 it tests 1, where rounding down would
    // test 0 forever.
    std::size_t low = 0;
    std::size_t high = characters(text);
    while (low < high) {
        const std::size_t middle = (low + high + 1) / 2;
        if (measure.width(text.substr(0, prefixBytes(text, middle))) <= maxWidth)
            low = middle;
        else
            high = middle - 1;
    }
    return prefixBytes(text, low);
}

} // namespace

// The number of widths is the number of columns. In each kind that has one, the info column is the
// last, so narrowing it moves no other column's edge.
TableFormat tableFormat(PrintTableKind kind)
{
    switch (kind) {
    case PrintTableKind::Coordinates:
        return {false, 9, {1, 1, 1, 1, 1}, 4};
    case PrintTableKind::MesTotalStation:
        return {true, 5.5, {1, 1, 1, 1, 1, 3, 1, 1, 1, 0.5, 0.5}, -1};
    case PrintTableKind::MesGps:
        return {true, 5.5, {1, 1, 1, 1, 1, 3, 1.5, 1.5, 1.5}, -1};
    case PrintTableKind::CalTotalStation:
        return {true, 5.5, {1, 1, 1, 1, 1, 3, 1, 1, 1, 1, 1, 0.5, 0.5, 1.5}, 13};
    case PrintTableKind::CalGps:
        // The info column as wide as the total-station one: at half a unit (under four
        // digits) every longer info ran over the z beside it.
        return {true, 5.5, {1, 1, 1, 1, 1, 3, 1, 1, 1.5, 1.5, 1.5, 1.5}, 11};
    case PrintTableKind::ControlList:
        return {false, 9, {1, 1, 1, 1}, -1};
    }
    return {};
}

// rows_ and off_ grow together, so row r's cells and its switched-off flag share an index.
void PrintRowList::add(std::vector<std::string> cells, bool switchedOff)
{
    rows_.push_back(std::move(cells));
    off_.push_back(switchedOff);
}

std::string printSubtitle(const std::string& date, const std::string& time)
{
    return date + ", " + time + ";   " + kProgramName + " " + programVersion();
}

GridPrintLayout::GridPrintLayout(const PrintTable& table, const TextMeasure& measure, PrintArea area)
    : table_(table), measure_(measure), area_(area), format_(tableFormat(table.kind))
{
    W_ = measure.width("W");
    H_ = measure.lineHeight();
    markWidth_ = measure.width(kSwitchedOffMark);
    columns_ = format_.widths.size();
    const std::size_t rows = table.rows ? table.rows->size() : 0;

    // The widest printed text of each column, headers included; every cell measured once.
    std::vector<double> widest(columns_, 0.0);
    // Headers beyond the number of columns are neither measured nor printed.
    headerWidths_.assign(std::min(columns_, table.headers.size()), 0.0);
    for (std::size_t c = 0; c < headerWidths_.size(); ++c)
        widest[c] = headerWidths_[c] = measure.width(table.headers[c]);
    widths_.assign(rows * columns_, 0.0f);
    for (std::size_t r = 0; r < rows; ++r) {
        const std::vector<std::string> cells = table.rows->cells(r);
        for (std::size_t c = 0; c < columns_ && c < cells.size(); ++c) {
            const double width = cells[c].empty() ? 0.0 : measure.width(cells[c]);
            widths_[r * columns_ + c] = static_cast<float>(width);
            widest[c] = std::max(widest[c], width);
        }
    }

    const double gap = W_ / 2;
    // A room is the format width or the widest text plus half a W, whichever is larger. With a at
    // 9, width 1 and W 10 it is 90, but a widest cell of 95 makes it 100. A column with no text
    // keeps its format width.
    std::vector<double> rooms(columns_);
    for (std::size_t c = 0; c < columns_; ++c)
        rooms[c] = std::max(format_.widths[c] * format_.unit * W_, widest[c] > 0 ? widest[c] + gap : 0.0);
    double right = 3 * W_;
    for (double room : rooms)
        right += room;
    // The info room shrinks by the whole overflow but not below the ellipsis plus the gap: a table
    // 1100 wide on an area of 1000 takes a room of 150 down to 50. At that floor the table stays
    // wider than the area.
    if (right > area.width && format_.infoColumn >= 0) {
        const auto info = static_cast<std::size_t>(format_.infoColumn);
        const double narrowest = measure.width(kEllipsis) + gap;
        rooms[info] = std::max(narrowest, rooms[info] - (right - area.width));
    }
    rightEdges_.resize(columns_);
    right = 3 * W_;
    for (std::size_t c = 0; c < columns_; ++c) {
        right += rooms[c];
        rightEdges_[c] = right;
    }

    lastLine_ = lastLineOf(area.height, H_);
    rowsPerPage_ = static_cast<std::size_t>(std::max(1, lastLine_ - kFirstRowLine + 1));
    // The empty line after the last row is not worth a sheet of its own: no page holds it alone.
    pageCount_ = std::max<std::size_t>(1, (rows + rowsPerPage_ - 1) / rowsPerPage_);
}

double GridPrintLayout::cellWidth(std::size_t row, std::size_t column) const
{
    return widths_[row * columns_ + column];
}

// The text as it stands when it fits its column; an info text that does not is cut with "…".
std::string GridPrintLayout::fitted(const std::string& text, double width, std::size_t column) const
{
    // The room is the column's width less the half W of spare. Only the info column is ever cut;
    // the others print whole.
    const double room = rightEdges_[column] - (column == 0 ? 3 * W_ : rightEdges_[column - 1]) - W_ / 2;
    if (static_cast<int>(column) != format_.infoColumn || width <= room)
        return text;
    const double ellipsis = measure_.width(kEllipsis);
    // The prefix leaves room for the ellipsis after it. It may be empty, leaving "…" alone.
    return text.substr(0, longestFittingPrefix(text, room - ellipsis, measure_)) + std::string(kEllipsis);
}

PrintedPage GridPrintLayout::page(std::size_t index) const
{
    PrintedPage page;
    auto place = [&page](double x, int line, double H, std::string text) {
        page.texts.push_back({x, line * H, std::move(text), false});
    };
    place(3 * W_, kTitleLine, H_, table_.title);
    place(3 * W_, kSubtitleLine, H_, table_.subtitle);
    for (std::size_t c = 0; c < headerWidths_.size(); ++c)
        place(rightEdges_[c] - headerWidths_[c], kHeaderLine, H_, table_.headers[c]);
    int line = kFirstRowLine;
    const std::size_t rows = table_.rows ? table_.rows->size() : 0;
    const std::size_t first = firstRowOnPage(index);
    // The last page may hold fewer rows. An index past the last page places the title, headers and
    // page number but no rows.
    const std::size_t last = std::min(rows, first + rowsPerPage_);
    for (std::size_t r = first; r < last; ++r, ++line) {
        const std::vector<std::string> cells = table_.rows->cells(r);
        if (table_.rows->switchedOff(r))
            place(W_, line, H_, std::string(kSwitchedOffMark));
        for (std::size_t c = 0; c < columns_ && c < cells.size(); ++c) {
            if (cells[c].empty())
                continue;
            double width = cellWidth(r, c);
            std::string text = fitted(cells[c], width, c);
            // Only a text whose byte size changed is measured again; every other cell reuses the
            // width cached by the constructor.
            if (text.size() != cells[c].size())
                width = measure_.width(text);
            place(rightEdges_[c] - width, line, H_, std::move(text));
        }
    }
    // The page number on the last line of the printable area, ending where the table ends.
    const std::string number = msgText(kMsgPage) + std::to_string(index + 1) + " / " + std::to_string(pageCount_);
    // The page number ends at the table's right edge, but never past the printable width; with no
    // columns it ends at the area's width.
    const double right = std::min(rightEdges_.empty() ? area_.width : rightEdges_.back(), area_.width);
    page.texts.push_back({right - measure_.width(number), area_.height - H_, number, false});
    return page;
}

std::vector<std::string> breakLine(std::string_view line, double maxWidth, const TextMeasure& measure)
{
    std::vector<std::string> pieces;
    while (!line.empty()) {
        if (measure.width(line) <= maxWidth) {
            pieces.emplace_back(line);
            return pieces;
        }
        std::size_t bytes = longestFittingPrefix(line, maxWidth, measure);
        // Taking one character when none fits keeps the loop advancing.
        if (bytes == 0)
            bytes = prefixBytes(line, 1); // a character wider than the room still prints
        pieces.emplace_back(line.substr(0, bytes));
        line.remove_prefix(bytes);
    }
    // An empty line still gives one empty piece, so it takes a line in a report.
    if (pieces.empty())
        pieces.emplace_back();
    return pieces;
}

PageList layoutReport(std::string_view text, const TextMeasure& measure, PrintArea area)
{
    const double W = measure.width("W");
    const double H = measure.lineHeight();
    std::vector<PrintedPage> pages(1);
    double y = 0;
    auto put = [&](std::string piece) {
        // A page with nothing on it takes a line however tall. With height 1000 and H 20, the line
        // at y 880 still fits (900 is not over 900), and the next one, at 900, starts a page, so
        // 45 lines go on each page.
        if (y > 0 && y + H > 0.9 * area.height) {
            pages.emplace_back();
            y = 0;
        }
        // An empty piece places no text but still moves y one line down.
        if (!piece.empty())
            pages.back().texts.push_back({2 * W, y, std::move(piece), false});
        y += H;
    };
    // A text that ends with a line end has no further line after it.
    if (!text.empty() && text.back() == '\n')
        text.remove_suffix(1);
    while (true) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        for (std::string& piece : breakLine(line, 0.9 * area.width, measure))
            put(std::move(piece));
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return PageList(std::move(pages));
}

PageList layoutNumberedLines(const std::vector<NumberedLine>& lines, const TextMeasure& measure, PrintArea area)
{
    const double W = measure.width("W");
    const double H = measure.lineHeight();
    PrintedPage page;
    int next = 0;
    for (const NumberedLine& entry : lines) {
        int line = std::max(entry.line, next);
        for (std::string& piece : breakLine(entry.text, 0.9 * area.width, measure))
            page.texts.push_back({2 * W, line++ * H, std::move(piece), entry.bold});
        next = line;
    }
    return PageList({std::move(page)});
}

} // namespace meridan
