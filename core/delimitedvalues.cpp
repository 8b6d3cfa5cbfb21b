/*
 * Splits settings text into lines and values. readDelimitedValues runs textLines, skips lines
 * holding only blanks and tabs, and appends every other line's values to one flat list. A line
 * break therefore separates values just as a comma does. splitAt is a plain split at one
 * character, with no quoting or trimming.
 */
#include "core/delimitedvalues.h"

namespace meridan {
namespace {

bool isBlank(char c) { return c == ' ' || c == '\t'; }

// Appends the values of one line. For example, `  "a,b" x , c` gives "a,b" and "c". A line ending
// in a comma gives an empty last value, and two commas in a row give an empty value between them.
void splitLine(std::string_view line, std::vector<std::string>& values)
{
    std::size_t i = 0;
    while (true) {
        while (i < line.size() && isBlank(line[i]))
            ++i;
        std::string value;
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            // A quote that never closes takes the rest of the line, commas included.
            if (close == std::string_view::npos) {
                value.assign(line.substr(i + 1));
                i = line.size();
            } else {
                value.assign(line.substr(i + 1, close - i - 1));
                i = close + 1;
            }
            // Anything between the closing quote and the next comma is not part of the value.
            const std::size_t comma = line.find(',', i);
            values.push_back(std::move(value));
            if (comma == std::string_view::npos)
                return;
            i = comma + 1;
            continue;
        }
        const std::size_t comma = line.find(',', i);
        // Leading blanks were skipped at the top of the loop, so only trailing blanks are trimmed
        // here.
        std::string_view raw = line.substr(i, comma == std::string_view::npos ? std::string_view::npos : comma - i);
        while (!raw.empty() && isBlank(raw.back()))
            raw.remove_suffix(1);
        values.emplace_back(raw);
        if (comma == std::string_view::npos)
            return;
        i = comma + 1;
    }
}

} // namespace

std::vector<std::string_view> textLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    // A final line end adds no empty line, and an empty text gives no lines at all. An empty line
    // between two line ends is kept.
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> readDelimitedValues(std::string_view text)
{
    std::vector<std::string> values;
    for (const std::string_view line : textLines(text))
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            splitLine(line, values);
    return values;
}

std::vector<std::string> splitAt(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
        parts.emplace_back(text.substr(start, at - start));
    parts.emplace_back(text.substr(start));
    return parts;
}

} // namespace meridan
