#pragma once
// The PDF readers of Debian's poppler-utils on a PDF a test printed: the page count and size
// (`pdfinfo`), the text as laid out (`pdftotext -layout`) and every word with its box
// (`pdftotext -bbox-layout`), in points from the top left of the page. Tests skip when
// poppler-utils is not installed (scripts/setup.sh installs it).

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::testing {

bool pdfReadersAvailable();

struct PdfInfo {
    int pages = 0;
    double width = 0;  // of the first page, points
    double height = 0;
};
PdfInfo pdfInfo(const std::filesystem::path& pdf);

// The text of every page; pages are separated by a form feed.
std::string pdfLayoutText(const std::filesystem::path& pdf);
// The same as lines of words (split at blanks); an empty line stays an empty one.
std::vector<std::vector<std::string>> pdfTextWords(const std::filesystem::path& pdf);
std::vector<std::string> splitWords(std::string_view text);

struct PdfWord {
    int page = 0; // from 1
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    std::string text;
};
std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf);

// The words of one page grouped into lines (equal yMin within 0.5 pt), top to bottom, each
// left to right.
std::vector<std::vector<PdfWord>> pdfLines(const std::vector<PdfWord>& words, int page);

// Renders the first `pages` pages at 50 dpi as PNG files "<stem>-N.png" into `folder`, for a
// person to look at.
void renderPdfPages(const std::filesystem::path& pdf, const std::filesystem::path& folder, const std::string& stem,
                    int pages);

} // namespace meridan::testing
