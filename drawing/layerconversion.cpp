/*
 * Reads, checks, sorts and writes the comma-separated list that maps short source layer codes to
 * target layer names, and applies it to the layer codes of points. parse accepts a header in
 * either column order and builds rows; fromRows sorts them and fills a lookup map that find,
 * convertLayerCode and pointLayer use. fileText writes the rows back source first, so the file
 * keeps its column order whichever order was read. The two problem functions check edited rows
 * separately from parsing.
 */
#include "drawing/layerconversion.h"

#include "core/catalogue.h"
#include "core/delimitedvalues.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textcodec.h"
#include "core/textfile.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace meridan {
namespace {

std::string lowerCase(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string withoutBlanks(std::string_view text)
{
    std::string out;
    for (char c : text)
        if (c != ' ')
            out += c;
    return out;
}

// The key under which a source or a layer text is looked up.
std::string lookupKey(std::string_view text) { return lowerCase(stripLeadingZerosOrZero(text)); }

std::vector<std::string> splitFields(std::string_view line)
{
    std::vector<std::string> fields = splitAt(line, ',');
    for (std::string& field : fields)
        field = trimText(field);
    return fields;
}

// Meant for the characters normalSource lets through, lower-case digits and letters, valued 0 to
// 35.
int base36(char c) { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : c - 'a' + 10; }

int base36Value(const std::string& source)
{
    int value = 0;
    for (char c : source)
        value = value * 36 + base36(c);
    return value;
}

} // namespace

std::string LayerConversionError::text() const { return msgText(message) + std::to_string(line); }

std::optional<std::string> LayerConversionList::normalSource(std::string_view text)
{
    const std::string source = lowerCase(trimView(text));
    // A source is one or two lower-case digits or letters; a single character is padded, so "7"
    // becomes "07" and "A" becomes "0a".
    if (source.empty() || source.size() > 2)
        return std::nullopt;
    for (char c : source)
        if (!std::isdigit(static_cast<unsigned char>(c)) && !(c >= 'a' && c <= 'z'))
            return std::nullopt;
    return source.size() == 1 ? "0" + source : source;
}

void LayerConversionList::sortRows(std::vector<LayerConversionRow>& rows)
{
    // Orders by base-36 value, e.g. "0a" is 10 and "z9" is 35 × 36 + 9 = 1269; the stable sort
    // keeps the file order among equal values.
    std::stable_sort(rows.begin(), rows.end(), [](const LayerConversionRow& a, const LayerConversionRow& b) {
        return base36Value(a.source) < base36Value(b.source);
    });
}

LayerConversionList LayerConversionList::fromRows(std::vector<LayerConversionRow> rows)
{
    LayerConversionList list;
    sortRows(rows);
    list.rows_ = std::move(rows);
    for (const LayerConversionRow& row : list.rows_)
        list.targets_.try_emplace(lookupKey(row.source), stripLeadingZerosOrZero(withoutBlanks(row.target)));
    return list;
}

std::optional<LayerConversionList> LayerConversionList::parse(std::string_view text, LayerConversionError& error)
{
    std::vector<LayerConversionRow> rows;
    bool headerSeen = false;
    bool targetFirst = false;
    int counter = 0;
    for (const std::string_view line : textLines(text)) {
        // Only a ';' in the very first column marks a comment; an indented ';' line is read as
        // data.
        if (trimView(line).empty() || line.front() == ';')
            continue;
        const std::vector<std::string> fields = splitFields(line);
        const bool fieldCountOk = fields.size() == 2 || fields.size() == 3;
        if (!headerSeen) {
            const std::string first = lowerCase(fields.front());
            targetFirst = first == lowerCase(msgText(1774));
            if (!fieldCountOk || (!targetFirst && first != lowerCase(msgText(1773)))) {
                error = {250, 0};
                return std::nullopt;
            }
            headerSeen = true;
            continue;
        }
        // counter counts data rows only, so the number in an error skips blank lines, comment
        // lines and the header.
        ++counter;
        if (!fieldCountOk) {
            error = {250, counter};
            return std::nullopt;
        }
        const std::string& sourceText = targetFirst ? fields[1] : fields[0];
        const auto source = normalSource(sourceText);
        if (!source) {
            error = {1832, counter};
            return std::nullopt;
        }
        // The description is optional and stays empty for a two-field row.
        rows.push_back({*source, targetFirst ? fields[0] : fields[1], fields.size() == 3 ? fields[2] : std::string()});
    }
    return fromRows(std::move(rows));
}

std::string LayerConversionList::fileText() const
{
    std::string text = msgText(1773) + "," + msgText(1774) + "," + msgText(1769) + "\r\n";
    for (const LayerConversionRow& row : rows_)
        text += row.source + "," + row.target + "," + row.description + "\r\n";
    return text;
}

std::optional<std::string> LayerConversionList::find(std::string_view layer) const
{
    const auto found = targets_.find(lookupKey(layer));
    if (found == targets_.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::string> repeatedSourceProblem(const std::vector<LayerConversionRow>& rows)
{
    std::unordered_map<std::string, std::size_t> seen;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const auto source = LayerConversionList::normalSource(rows[i].source);
        // Rows whose source is not valid are skipped here; the number returned is the 1-based row
        // of the second occurrence.
        if (source && !seen.try_emplace(*source, i).second)
            return msgText(1831) + std::to_string(i + 1);
    }
    return std::nullopt;
}

std::optional<std::string> incompleteRowProblem(const std::vector<LayerConversionRow>& rows)
{
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (trimView(rows[i].source).empty() || trimView(rows[i].target).empty())
            return msgText(755) + " " + std::to_string(i + 1);
    return std::nullopt;
}

std::optional<LayerConversionList> readConversionList(const std::filesystem::path& path)
{
    auto in = openForInput(path);
    // A file that cannot be opened gives nothing without a warning here; only a parse failure
    // warns.
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in->rdbuf();
    LayerConversionError error;
    auto list = LayerConversionList::parse(fromWindows1252(content.str()), error);
    if (!list)
        warning(error.text());
    return list;
}

bool writeConversionList(const std::filesystem::path& path, const LayerConversionList& list)
{
    auto file = TextFileWriter::open(path);
    // The file counts as written only when opening, writing and commit all succeed, in that order.
    return file && file->writeText(list.fileText()) && file->commit();
}

std::string convertLayerCode(std::string_view layer, const LayerConversionList* activeList)
{
    // With no active list or no matching row, the layer code comes back unchanged.
    if (activeList)
        if (auto target = activeList->find(layer))
            return *target;
    return std::string(layer);
}

std::string pointLayer(std::string_view layerCode, const LayerConversionList* activeList)
{
    // Blanks are removed before the lookup, so a code such as "0 12" is looked up as "012".
    return convertLayerCode(stripLeadingZerosOrZero(withoutBlanks(layerCode)), activeList);
}

} // namespace meridan
