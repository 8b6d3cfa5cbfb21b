#pragma once
// A code table: what the descriptions a surveyor types on the instrument ("FENCE1", "EP")
// mean in this program's codes. A small text file, one entry a line:
//
//     DESCRIPTION,OBJECT,LAYER,POSITIONING
//
// An instrument's description (the text of its object code field) takes the object,
// layer and positioning code of the first entry that matches it; a "*" at the end of a
// description matches any ending ("FENCE*" matches FENCE, FENCE1 and FENCE LEFT). Case
// does not matter. ";" starts a comment up to the end of the line; empty lines are
// skipped. The import applies the table to every row and reports how many rows each
// entry coded and which descriptions matched none (those go on as any other code).

#include "import/codefields.h"

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan {

struct CodeTableEntry {
    std::string description; // as written, with its "*"
    std::string tc, lc, rc;  // as a measurement row holds them (a cell's "0" in front of an odd length)
    std::string text;        // the entry as written, without its comment
    int line = 0;            // of the table file
};

class CodeTable {
public:
    // Reads a table file. On a line it cannot take, shows "Code table FILE, line N: " and
    // the reason as a warning and gives nothing; a file that cannot be read shows message
    // 707.
    static std::optional<CodeTable> read(const std::filesystem::path& path);
    // The same over the text of a file; `error` gets the message of the first line that
    // cannot be taken.
    static std::optional<CodeTable> parse(std::string_view text, const std::filesystem::path& path, std::string& error);

    const std::filesystem::path& path() const { return path_; }
    const std::vector<CodeTableEntry>& entries() const { return entries_; }
    // The first entry that matches `description` (trimmed), or nothing.
    const CodeTableEntry* match(std::string_view description) const;

private:
    std::filesystem::path path_;
    std::vector<CodeTableEntry> entries_;
};

// A table applied through one import: what it coded, for the report.
class CodeTableUse {
public:
    explicit CodeTableUse(const CodeTable& table) : table_(table), rows_(table.entries().size(), 0) {}

    // Gives the row's object, layer and positioning codes the values of the entry that
    // matches its object code text. A row whose description matches nothing is left as it
    // is and its text is remembered; a code of digits, "." and "-" is no description.
    void apply(CodeFields& codes);
    // The report lines: the table's path, each entry with the rows it coded, and the
    // descriptions that matched nothing with their rows.
    std::vector<std::string> reportLines() const;

private:
    const CodeTable& table_;
    std::vector<long> rows_;
    std::vector<std::pair<std::string, long>> unmatched_; // in the order first met
    std::map<std::string, std::size_t, std::less<>> unmatchedIndex_;
};

// The table of the import that runs now, chosen by the import command for its lifetime;
// nothing when the import has none. The line builder picks it up at its start.
const CodeTable* importCodeTable();

class ImportCodeTableScope {
public:
    explicit ImportCodeTableScope(const CodeTable* table);
    ~ImportCodeTableScope();
    ImportCodeTableScope(const ImportCodeTableScope&) = delete;
    ImportCodeTableScope& operator=(const ImportCodeTableScope&) = delete;

private:
    const CodeTable* previous_;
};

} // namespace meridan
