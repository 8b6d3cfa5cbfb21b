/*
 * Reads a code table into entries and applies the first entry whose description matches a row's
 * object code text, counting each entry's uses and the descriptions that matched nothing. parse
 * walks the text line by line, cuts each line at ";", skips blank lines and stops at the first
 * line that readEntry refuses; read loads the file and shows that refusal as a warning.
 * CodeTableUse keeps one counter per entry, found by the entry's position in the table's vector,
 * and the unmatched descriptions in the order first met. The active table is one static pointer
 * that ImportCodeTableScope sets and then restores, so scopes must nest.
 */
#include "import/codetable.h"

#include "core/catalogue.h"
#include "core/delimitedvalues.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/textcodec.h"

#include <iterator>

namespace meridan {
namespace {

constexpr int kMsgCodeTable = 6610;         // "Code table "
constexpr int kMsgLine = 6611;              // ", line "
constexpr int kMsgFourFields = 6612;
constexpr int kMsgNoDescription = 6613;
constexpr int kMsgStarAtEnd = 6614;
constexpr int kMsgObjectCode = 6615;
constexpr int kMsgLayerCode = 6616;
constexpr int kMsgPositioningCode = 6617;
constexpr int kMsgReportHeading = 6618;     // "Code table: "
constexpr int kMsgRowsCoded = 6619;         // "; rows coded: "
constexpr int kMsgUnmatched = 6620;         // "Descriptions that matched no entry (rows): "
constexpr int kMsgAllMatched = 6621;

enum { kTc, kLc, kRc };

std::string upperCase(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return result;
}

// `description` comes already upper-cased from match, so only the pattern is upper-cased here.
// With a trailing "*" it is a prefix test: "fence*" gives "FENCE*", and "FENCE1" matches on its
// first 5 characters, while "FEN" does not.
bool matches(const std::string& pattern, const std::string& description)
{
    const std::string upper = upperCase(pattern);
    if (!upper.empty() && upper.back() == '*')
        return description.compare(0, upper.size() - 1, upper, 0, upper.size() - 1) == 0 &&
               description.size() >= upper.size() - 1;
    return description == upper;
}

// A code of the table as a cell makes it of the same text typed in: trimmed, a "0" in
// front of an odd length.
std::string cellCode(std::string_view text)
{
    std::string code = trimText(text);
    // This counts bytes and always puts the "0" in front, so "5" gives "05". cleanCode would give
    // "50" for the same text.
    if (code.size() % 2 == 1)
        code.insert(0, 1, '0');
    return code;
}

// The reason a table line cannot be taken, or empty when `entry` was filled from it.
std::string readEntry(std::string_view line, CodeTableEntry& entry)
{
    // Exactly four fields are needed, so a description cannot hold a comma.
    const auto fields = splitAt(line, ',');
    if (fields.size() != 4)
        return msgText(kMsgFourFields);
    entry.text = trimText(line);
    entry.description = trimText(fields[0]);
    if (entry.description.empty() || entry.description == "*")
        return msgText(kMsgNoDescription);
    // A "*" is allowed only as the last character, so "FEN*CE" is refused.
    if (const auto star = entry.description.find('*'); star != std::string::npos && star + 1 != entry.description.size())
        return msgText(kMsgStarAtEnd) + entry.description;
    entry.tc = trimText(fields[1]);
    entry.lc = cellCode(fields[2]);
    entry.rc = cellCode(fields[3]);
    // The object code is only trimmed, not padded. The messages quote each field as written, not
    // as padded.
    if (entry.tc.empty() || !checkObjectCode(entry.tc) || !codeHoldable(kTc, entry.tc))
        return msgText(kMsgObjectCode) + trimText(fields[1]);
    if (!codeHoldable(kLc, entry.lc))
        return msgText(kMsgLayerCode) + trimText(fields[2]);
    if (!codeHoldable(kRc, entry.rc))
        return msgText(kMsgPositioningCode) + trimText(fields[3]);
    return {};
}

// Codes of digits, "." and "-" are the program's own codes, not descriptions.
bool isDescription(const std::string& text)
{
    // A space is allowed too, so "12 34" is no description, while "EP" is one.
    return text.find_first_not_of("0123456789.- ") != std::string::npos;
}

// Returns a reference to a function-local static, so the scope can assign the pointer and later
// restore it.
const CodeTable*& activeTable()
{
    static const CodeTable* table = nullptr;
    return table;
}

} // namespace

std::optional<CodeTable> CodeTable::parse(std::string_view text, const std::filesystem::path& path, std::string& error)
{
    CodeTable table;
    table.path_ = path;
    int number = 0;
    // Every line is counted, blank and comment lines included, so the line number in an error is
    // the file's own. The last line may lack a LF.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++number;
        // When there is no ";", find gives npos and the whole line is kept.
        line = line.substr(0, line.find(';'));
        if (trimView(line).empty())
            continue;
        CodeTableEntry entry;
        entry.line = number;
        if (const std::string reason = readEntry(line, entry); !reason.empty()) {
            error = msgText(kMsgCodeTable) + path.string() + msgText(kMsgLine) + std::to_string(number) + ": " + reason;
            return std::nullopt;
        }
        table.entries_.push_back(std::move(entry));
    }
    return table;
}

std::optional<CodeTable> CodeTable::read(const std::filesystem::path& path)
{
    auto in = openForInput(path);
    if (!in)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(*in), std::istreambuf_iterator<char>()};
    std::string error;
    // Decoding is skipped when the bytes are plain ASCII.
    auto table = parse(isAscii(bytes) ? bytes : fromWindows1252(bytes), path, error);
    if (!table)
        warning(error);
    return table;
}

const CodeTableEntry* CodeTable::match(std::string_view description) const
{
    // The description is trimmed and upper-cased once here, and each entry's pattern is
    // upper-cased as it is compared.
    const std::string text = upperCase(trimView(description));
    for (const CodeTableEntry& entry : entries_)
        if (matches(entry.description, text))
            return &entry;
    return nullptr;
}

void CodeTableUse::apply(CodeFields& codes)
{
    const std::string description = trimText(codes[kTc]);
    if (description.empty())
        return;
    const CodeTableEntry* entry = table_.match(description);
    if (!entry) {
        // An unmatched code of digits is left alone and never enters the report.
        if (!isDescription(description))
            return;
        // A new description gets the next index. A description that is met again finds its earlier
        // slot, so "EP" twice gives one pair counted 2.
        const auto [at, added] = unmatchedIndex_.try_emplace(description, unmatched_.size());
        if (added)
            unmatched_.emplace_back(description, 0);
        ++unmatched_[at->second].second;
        return;
    }
    // The entry points into table_.entries(), so the pointer difference is its index in rows_.
    ++rows_[static_cast<std::size_t>(entry - table_.entries().data())];
    // Only tc, lc and rc are replaced. maat and verwijsnr keep the row's own values.
    codes[kTc] = entry->tc;
    codes[kLc] = entry->lc;
    codes[kRc] = entry->rc;
}

std::vector<std::string> CodeTableUse::reportLines() const
{
    std::vector<std::string> lines{msgText(kMsgReportHeading) + table_.path().string()};
    for (std::size_t i = 0; i < rows_.size(); ++i) {
        const CodeTableEntry& entry = table_.entries()[i];
        lines.push_back("  " + entry.text + msgText(kMsgRowsCoded) + std::to_string(rows_[i]));
    }
    if (unmatched_.empty()) {
        lines.push_back(msgText(kMsgAllMatched));
        return lines;
    }
    std::string line = msgText(kMsgUnmatched);
    for (std::size_t i = 0; i < unmatched_.size(); ++i)
        line += (i ? ", " : "") + unmatched_[i].first + " (" + std::to_string(unmatched_[i].second) + ")";
    lines.push_back(line);
    return lines;
}

const CodeTable* importCodeTable() { return activeTable(); }

// The previous pointer is saved before the new table is set, and the destructor puts it back.
ImportCodeTableScope::ImportCodeTableScope(const CodeTable* table) : previous_(activeTable()) { activeTable() = table; }

ImportCodeTableScope::~ImportCodeTableScope() { activeTable() = previous_; }

} // namespace meridan
