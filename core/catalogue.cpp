/*
 * Parses an embedded tab-separated table once into a map from message number to its Dutch, English
 * and German texts, and answers lookups in the chosen language. setLanguage sets the language
 * msgText uses; it is English until set. msgTextIn takes the language as an argument instead. An
 * unknown number or a language outside 1 to 3 gives one shared static empty string. Every returned
 * reference therefore stays valid for the life of the program.
 */
#include "core/catalogue.h"

#include <array>
#include <charconv>
#include <cstddef>
#include <string_view>
#include <unordered_map>

namespace meridan::detail {
// The embedded table bytes are given with their size, not ended by a terminating zero.
extern const unsigned char kCatalogueTsv[];
extern const std::size_t kCatalogueTsvSize;
} // namespace meridan::detail

namespace meridan {
namespace {

using Texts = std::array<std::string, 3>;

// Lines of data/catalogue/*.tsv: number TAB Dutch TAB English TAB German.
// The first line names the columns; lines starting with "#" are notes.
std::unordered_map<int, Texts> parseCatalogue()
{
    std::unordered_map<int, Texts> table;
    const std::string_view all(reinterpret_cast<const char*>(detail::kCatalogueTsv), detail::kCatalogueTsvSize);
    std::size_t start = 0;
    while (start < all.size()) {
        std::size_t end = all.find('\n', start);
        if (end == std::string_view::npos)
            end = all.size();
        std::string_view line = all.substr(start, end - start);
        start = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty() || line.front() == '#')
            continue;
        // A line with fewer than three tabs leaves its missing texts empty. Any tab after the
        // third stays inside the German text.
        std::array<std::string_view, 4> fields{};
        std::size_t fieldStart = 0;
        for (std::size_t f = 0; f < 4; ++f) {
            const std::size_t tab = f < 3 ? line.find('\t', fieldStart) : std::string_view::npos;
            fields[f] = line.substr(fieldStart, tab == std::string_view::npos ? std::string_view::npos : tab - fieldStart);
            if (tab == std::string_view::npos)
                break;
            fieldStart = tab + 1;
        }
        int number = 0;
        // The whole first field must be a number, so "12x" or " 12" is skipped just like the
        // column line.
        const auto [ptr, ec] = std::from_chars(fields[0].data(), fields[0].data() + fields[0].size(), number);
        if (ec != std::errc() || ptr != fields[0].data() + fields[0].size())
            continue; // the column line
        // When a number appears twice, the texts of its last line win.
        table[number] = Texts{std::string(fields[1]), std::string(fields[2]), std::string(fields[3])};
    }
    return table;
}

const std::unordered_map<int, Texts>& catalogue()
{
    // Parsed only on the first call; later calls return the same table.
    static const std::unordered_map<int, Texts> table = parseCatalogue();
    return table;
}

int language = kEnglish;

} // namespace

void setLanguage(int newLanguage)
{
    // The table is filled even when the language is refused. A value outside 1 to 3 leaves the
    // current language as it was.
    catalogue();
    if (newLanguage >= kDutch && newLanguage <= kGerman)
        language = newLanguage;
}

int currentLanguage() { return language; }

const std::string& msgText(int id) { return msgTextIn(id, language); }

const std::string& msgTextIn(int id, int inLanguage)
{
    static const std::string empty;
    if (inLanguage < kDutch || inLanguage > kGerman)
        return empty;
    const auto& table = catalogue();
    const auto it = table.find(id);
    // Languages 1 to 3 map to columns 0 to 2, so English (2) takes the second text of the entry.
    return it == table.end() ? empty : it->second[static_cast<std::size_t>(inLanguage - 1)];
}

std::string faceLabel(int face) { return face == 1 ? " I" : "II"; }

} // namespace meridan
