/*
 * Runs poppler's command-line tools from /usr/bin through runProgram, keeps only their standard
 * output and parses it. `pdfInfo` reads key lines, and `pdfTextWords` splits the layout text.
 * `pdfWords` scans the -bbox-layout XHTML line by line, counting pages at each <page tag and
 * reading the box and text of each <word element. `pdfLines` then groups one page's words into
 * rows.
 */
#include "tests/support/pdfreaders.h"

#include "tests/support/fixtures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace meridan::testing {
namespace {

std::string quoted(const std::filesystem::path& path) { return "'" + path.string() + "'"; }

std::string run(const std::string& program, const std::string& arguments)
{
    // Standard error and the exit code are dropped, so a failed tool yields empty output.
    return runProgram("/usr/bin/" + program, arguments).out;
}

// The XML entities pdftotext writes in word texts.
std::string unescaped(std::string text)
{
    // &amp; comes last so "&amp;lt;" becomes "&lt;" and not "<".
    const std::pair<const char*, const char*> entities[] = {{"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""},
                                                            {"&apos;", "'"}, {"&#39;", "'"}, {"&amp;", "&"}};
    for (const auto& [entity, character] : entities)
        for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1))
            text.replace(at, std::string(entity).size(), character);
    return text;
}

} // namespace

bool pdfReadersAvailable()
{
    // Both tools must be found; && stops at the first missing one.
    return std::system("command -v pdfinfo >/dev/null 2>&1 && command -v pdftotext >/dev/null 2>&1") == 0;
}

PdfInfo pdfInfo(const std::filesystem::path& pdf)
{
    PdfInfo info;
    std::istringstream lines(run("pdfinfo", quoted(pdf)));
    for (std::string line; std::getline(lines, line);) {
        const std::vector<std::string> words = splitWords(line);
        // pdfinfo prints lines such as "Pages: 3" and "Page size: 595.28 x 841.89 pts", so
        // words[2] is the width and words[4] the height.
        if (words.size() >= 2 && words[0] == "Pages:")
            info.pages = std::stoi(words[1]);
        if (words.size() >= 5 && words[0] == "Page" && words[1] == "size:") {
            info.width = std::stod(words[2]);
            info.height = std::stod(words[4]);
        }
    }
    return info;
}

std::vector<std::string> splitWords(std::string_view text)
{
    std::vector<std::string> words;
    // operator>> skips runs of whitespace, so "  a  b " gives "a" and "b" and an empty text gives
    // none.
    std::istringstream in{std::string(text)};
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

std::vector<std::vector<std::string>> pdfTextWords(const std::filesystem::path& pdf)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(pdfLayoutText(pdf));
    for (std::string line; std::getline(in, line);) {
        // pdftotext puts a form feed at each page break; everything up to and including it is
        // dropped before splitting.
        const std::size_t formFeed = line.find('\f');
        if (formFeed != std::string::npos)
            line.erase(0, formFeed + 1);
        lines.push_back(splitWords(line));
    }
    return lines;
}

std::string pdfLayoutText(const std::filesystem::path& pdf) { return run("pdftotext", "-layout " + quoted(pdf) + " -"); }

namespace {

// The value of attribute `name` in an XML tag: name="value".
std::string attribute(const std::string& tag, const std::string& name)
{
    // The leading blank keeps the name from matching the tail of a longer attribute name; the 3
    // skips the blank, '=' and the opening quote, and a missing attribute gives an empty string.
    const std::size_t start = tag.find(" " + name + "=\"");
    if (start == std::string::npos)
        return {};
    const std::size_t from = start + name.size() + 3;
    return tag.substr(from, tag.find('"', from) - from);
}

} // namespace

std::vector<PdfWord> pdfWords(const std::filesystem::path& pdf)
{
    std::vector<PdfWord> words;
    int page = 0;
    std::istringstream lines(run("pdftotext", "-bbox-layout " + quoted(pdf) + " -"));
    for (std::string line; std::getline(lines, line);) {
        // The counter rises at each <page tag, so words of the first page get 1.
        if (line.find("<page ") != std::string::npos)
            ++page;
        const std::size_t open = line.find("<word ");
        if (open == std::string::npos)
            continue;
        // Each <word element is expected on one line; its text runs from the end of the opening
        // tag to </word>.
        const std::size_t textStart = line.find('>', open) + 1;
        const std::string tag = line.substr(open, textStart - open);
        words.push_back({page, std::stod(attribute(tag, "xMin")), std::stod(attribute(tag, "yMin")),
                         std::stod(attribute(tag, "xMax")), std::stod(attribute(tag, "yMax")),
                         unescaped(line.substr(textStart, line.find("</word>", textStart) - textStart))});
    }
    return words;
}

std::vector<std::vector<PdfWord>> pdfLines(const std::vector<PdfWord>& words, int page)
{
    std::vector<PdfWord> onPage;
    std::copy_if(words.begin(), words.end(), std::back_inserter(onPage), [page](const PdfWord& w) { return w.page == page; });
    // After a stable sort by yMin, a word starts a new row when it is more than 0.5 pt from the
    // row's first word: 100.0, 100.3 and 100.4 share a row, 100.7 starts the next.
    std::stable_sort(onPage.begin(), onPage.end(), [](const PdfWord& a, const PdfWord& b) { return a.yMin < b.yMin; });
    std::vector<std::vector<PdfWord>> lines;
    for (const PdfWord& word : onPage) {
        if (lines.empty() || std::abs(lines.back().front().yMin - word.yMin) > 0.5)
            lines.emplace_back();
        lines.back().push_back(word);
    }
    for (auto& line : lines)
        std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.xMin < b.xMin; });
    return lines;
}

void renderPdfPages(const std::filesystem::path& pdf, const std::filesystem::path& folder, const std::string& stem,
                    int pages)
{
    // The folder is made first because pdftoppm writes its files into it; -f 1 -l N limits the
    // range to the first N pages.
    std::filesystem::create_directories(folder);
    run("pdftoppm", "-r 50 -png -f 1 -l " + std::to_string(pages) + " " + quoted(pdf) + " " + quoted(folder / stem));
}

} // namespace meridan::testing
