/*
 * Builds, reads and writes the 50 entries of the block list. The constructor numbers each row,
 * fills in the catalogue notes and sets the reserved texts. parse takes the delimited values of a
 * `.bli` text five at a time, one group per entry, in block order. fileText writes the entries
 * back as five lines each. Reserved rows are restored after every parse, so their description and
 * layer never come from the file. Notes are set only by the constructor and never pass through the
 * file.
 */
#include "core/blocklist.h"

#include "core/catalogue.h"
#include "core/settingstexts.h"
#include "core/delimitedvalues.h"

#include <algorithm>

namespace meridan {
namespace {

// One reserved row: its block number and the description and layer it gets on every restore. Its
// attributes and profile mark are left as read.
struct ReservedRow {
    int block;
    const char* omschrijving;
    const char* laag;
};

// The reserved rows of every block list. The layers "<lc>" tell the drawing to take the
// point's own layer code.
constexpr std::array<ReservedRow, 11> kReservedRows{{
    {60, "Tree", "7"},
    {61, "Fruit tree", "7"},
    {77, "Dummy", "DUM"},
    {83, "Profile begin", ""},
    {84, "Fore staff", ""},
    {85, "", ""},
    {86, "Height", ""},
    {88, "Back staff", ""},
    {89, "Connection", "<lc>"},
    {90, "Undefined with number", "<lc>"},
    {99, "Undefined", "99"},
}};

// A fixed note: its block, the catalogue message for it, and the English text passed with that
// message to catalogueTextOr.
struct Note {
    int block;
    int message;
    const char* english;
};

constexpr std::array<Note, 7> kNotes{{{50, 936, "Row lamp posts"},
                                      {51, 937, "Fence"},
                                      {60, 938, "Row trees"},
                                      {61, 938, "Row trees"},
                                      {62, 939, "Hedge"},
                                      {90, 940, "Undetermined object"},
                                      {98, 941, "Water surface"}}};

// Reads a profile mark in any letter case. "#true#", "TRUE", "1" and "-1" give true; "#FALSE#",
// "false", "0" and an empty value give false. Anything else, such as "yes", gives nothing, and
// parse then refuses the whole text.
std::optional<bool> truthValue(std::string_view text)
{
    // Only the ASCII letters a to z are raised, which is all the recognised marks need.
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    if (upper == "#TRUE#" || upper == "TRUE" || upper == "1" || upper == "-1")
        return true;
    if (upper == "#FALSE#" || upper == "FALSE" || upper == "0" || upper.empty())
        return false;
    return std::nullopt;
}

// A double quote inside a value would end the quoted text early and shift every entry
// after it; it is written as a single quote instead.
std::string quoted(std::string value)
{
    std::replace(value.begin(), value.end(), '"', '\'');
    return '"' + value + '"';
}

} // namespace

BlockList::BlockList()
{
    for (int i = 0; i < kCount; ++i)
        entries_[static_cast<std::size_t>(i)].nummer = kFirstBlock + i;
    for (const auto& note : kNotes)
        entry(note.block).opmerking = catalogueTextOr(note.message, note.english);
    restoreReservedRows();
}

bool BlockList::isReserved(int block)
{
    return std::any_of(kReservedRows.begin(), kReservedRows.end(), [block](const ReservedRow& r) { return r.block == block; });
}

void BlockList::restoreReservedRows()
{
    for (const auto& row : kReservedRows) {
        entry(row.block).omschrijving = row.omschrijving;
        entry(row.block).laag = row.laag;
    }
}

std::optional<BlockList> BlockList::parse(std::string_view text)
{
    const std::vector<std::string> values = readDelimitedValues(text);
    // Fifty entries need 250 values; any values after the 250th are ignored.
    if (values.size() < static_cast<std::size_t>(kCount) * 5)
        return std::nullopt;
    // Default construction has already set each row's number and note, which the file does not
    // hold.
    BlockList list;
    for (int i = 0; i < kCount; ++i) {
        // Field f of entry i is value i*5+f. For block 53 (i = 3) the description is value 15 and
        // the profile mark is value 19.
        const auto at = [&](int field) -> const std::string& { return values[static_cast<std::size_t>(i * 5 + field)]; };
        const auto mark = truthValue(at(4));
        if (!mark)
            return std::nullopt;
        BlockEntry& e = list.entries_[static_cast<std::size_t>(i)];
        e.omschrijving = at(0);
        e.attribuut1 = at(1);
        e.attribuut2 = at(2);
        e.laag = at(3);
        e.inProfiel = *mark;
    }
    // Replaces the description and layer the file gave the eleven reserved rows.
    list.restoreReservedRows();
    return list;
}

std::string BlockList::fileText() const
{
    std::string out;
    for (const auto& e : entries_) {
        // Four quoted texts, each on a line of its own, then the mark unquoted, giving five lines
        // per entry.
        for (const std::string* value : {&e.omschrijving, &e.attribuut1, &e.attribuut2, &e.laag})
            out += quoted(*value) + kCrLf;
        out += e.inProfiel ? "#TRUE#" : "#FALSE#";
        out += kCrLf;
    }
    return out;
}

} // namespace meridan
