/*
 * Stores the point-id numbering choice in the settings and implements PointIdNumberer. During an
 * import the numberer collects the numbers the file uses itself (useNumber) and the ids needing
 * one (add), and asks the user at most once (numbers). numberIds then assigns numbers, reusing the
 * job's .ids table, and must run before fillNumbers, noNumberReason, reportLines and writeTable
 * read its results. clear prepares the numberer for the next import.
 */
#include "import/pointidnumbering.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"

#include <algorithm>
#include <system_error>

namespace meridan {
namespace {

constexpr int kMsgNumberedIds = 4001;  // "Point ids given a point number (point number, id):"
constexpr int kMsgNoFreeNumber = 4005; // "no free point number left for id: "
constexpr int kMsgDroppedIds = 4010;   // "Dropped from the job's point-id table, ..."

constexpr std::int64_t kLastPointNumber = 99999999; // 8 digits

void addEntryLines(std::vector<std::string>& lines, int title, const std::vector<PointIdEntry>& entries)
{
    if (entries.empty())
        return;
    lines.emplace_back();
    lines.push_back(msgText(title));
    for (const PointIdEntry& entry : entries)
        lines.push_back(formatField(static_cast<long long>(entry.puntnr), 8) + "  " + entry.id);
}

} // namespace

PointIdNumbering storedPointIdNumbering()
{
    PointIdNumbering choice;
    choice.enabled = getSetting(kSectionOptions, "puntidnummering", "0") == "1";
    const std::string first = getSetting(kSectionOptions, "puntideerstenummer");
    // The stored first number counts only when it is digits only, at most 8 of them, and at least
    // 1; otherwise the default in PointIdNumbering stays.
    const auto number = isUnsignedInteger(first) && first.size() <= 8 ? parseInt64(first) : std::nullopt;
    if (number && *number >= 1)
        choice.firstNumber = *number;
    return choice;
}

void storePointIdNumbering(const PointIdNumbering& choice)
{
    saveSetting(kSectionOptions, "puntidnummering", choice.enabled ? "1" : "0");
    saveSetting(kSectionOptions, "puntideerstenummer", std::to_string(choice.firstNumber));
}

void PointIdNumberer::clear()
{
    // Each import starts from the choice the numberer was made with; a dialog answer lasts one
    // import, apart from what it stored in the settings.
    running_ = requested_;
    asked_ = false;
    usedNumbers_.clear();
    ids_.clear();
    indexOf_.clear();
    numbers_.clear();
    numbered_.clear();
    table_.clear();
    dropped_.clear();
    tableChanged_ = false;
}

void PointIdNumberer::useNumber(long puntnr)
{
    // 0 and numbers over 8 digits cannot collide with a given number, so they are not recorded.
    if (puntnr > 0 && puntnr <= kLastPointNumber)
        usedNumbers_.push_back(static_cast<std::int32_t>(puntnr));
}

bool PointIdNumberer::numbers(long row, std::string_view id)
{
    // The numberer never asks when numbering is on, and asks at most once per import; later calls
    // repeat the first answer.
    if (running_.enabled || asked_)
        return running_.enabled;
    asked_ = true;
    PointIdNumbering fields = storedPointIdNumbering();
    fields.idMet = std::string(id);
    fields.rowMet = row;
    // A cancelled dialog stores nothing and refuses this and, since asked_ is set, every later
    // such id.
    if (!host().editPointIdNumbering(fields))
        return false;
    fields.firstNumber = std::clamp<std::int64_t>(fields.firstNumber, 1, kLastPointNumber);
    storePointIdNumbering(fields);
    running_ = fields;
    return running_.enabled;
}

std::size_t PointIdNumberer::add(std::string_view id)
{
    // try_emplace keeps the first index of an id, so a repeated id maps to the same slot in ids_
    // and numbers_.
    const auto [entry, added] = indexOf_.try_emplace(std::string(id), ids_.size());
    if (added)
        ids_.emplace_back(id);
    return entry->second;
}

void PointIdNumberer::numberIds(const std::filesystem::path& tablePath)
{
    // Point numbers are mostly measured in ascending order: then one pass says so.
    if (!std::is_sorted(usedNumbers_.begin(), usedNumbers_.end()))
        std::sort(usedNumbers_.begin(), usedNumbers_.end());
    const auto fileUses = [this](std::int64_t number) {
        return std::binary_search(usedNumbers_.begin(), usedNumbers_.end(), number);
    };
    numbers_.assign(ids_.size(), 0);
    numbered_.clear();
    table_.clear();
    dropped_.clear();
    tableChanged_ = false;

    // The job's table: what the file contradicts goes, the rest stays and keeps its numbers.
    std::unordered_map<std::string, std::int64_t> tableNumber;
    std::vector<std::int64_t> taken;
    if (const auto old = readPointIds(tablePath)) {
        for (const PointIdEntry& entry : old->entries()) {
            // A table entry whose number the file now uses itself is dropped and listed in the
            // report.
            if (fileUses(entry.puntnr)) {
                dropped_.push_back(entry);
                continue;
            }
            // For an id listed twice the first number is the one used, but both numbers stay taken
            // and both entries stay in the table.
            tableNumber.try_emplace(entry.id, entry.puntnr);
            taken.push_back(entry.puntnr);
            table_.push_back(entry);
        }
    }
    std::sort(taken.begin(), taken.end());
    tableChanged_ = !dropped_.empty();

    // The upper bound is kLastPointNumber + 1, so a first number past the range means no number is
    // left.
    std::int64_t next = std::clamp<std::int64_t>(running_.firstNumber, 1, kLastPointNumber + 1);
    for (std::size_t i = 0; i < ids_.size(); ++i) {
        if (const auto known = tableNumber.find(ids_[i]); known != tableNumber.end()) {
            numbers_[i] = known->second;
            numbered_.push_back({known->second, ids_[i]});
            continue;
        }
        // Example: first number 1, the file uses 1 and 2, and the table holds 3, so the first new
        // id gets 4 and the next one 5.
        while (next <= kLastPointNumber && (fileUses(next) || std::binary_search(taken.begin(), taken.end(), next)))
            ++next;
        // No number is left: numbers_ stays 0, and fillNumbers removes the id's lines.
        if (next > kLastPointNumber)
            continue;
        numbers_[i] = next;
        numbered_.push_back({next, ids_[i]});
        table_.push_back({next, ids_[i]});
        tableChanged_ = true;
        ++next;
    }
}

std::string PointIdNumberer::noNumberReason(std::size_t index) const { return msgText(kMsgNoFreeNumber) + ids_[index]; }

std::size_t PointIdNumberer::fillNumbers(std::string& text, const std::vector<PendingLine>& lines,
                                         const std::function<void(const PendingLine&)>& refused) const
{
    std::vector<std::size_t> unnumbered;
    for (const PendingLine& line : lines) {
        // Pending lines are in the order they were added, so their offsets ascend, which the copy
        // below relies on.
        const std::int64_t number = numbers_[line.id];
        if (number == 0) {
            refused(line);
            unnumbered.push_back(line.offset);
        } else {
            // Same width as the provisional number, so the offsets of later lines stay valid.
            text.replace(line.offset, 8, formatField(static_cast<long long>(number), 8));
        }
    }
    if (unnumbered.empty())
        return 0;
    std::string kept;
    std::size_t from = 0;
    for (const std::size_t offset : unnumbered) {
        kept.append(text, from, offset - from);
        // Skips the removed line up to and including its CR LF (the + 2).
        from = text.find(kCrLf, offset) + 2;
    }
    kept.append(text, from);
    text = std::move(kept);
    return unnumbered.size();
}

std::vector<std::string> PointIdNumberer::reportLines() const
{
    std::vector<std::string> lines;
    addEntryLines(lines, kMsgNumberedIds, numbered_);
    addEntryLines(lines, kMsgDroppedIds, dropped_);
    return lines;
}

bool PointIdNumberer::writeTable(const std::filesystem::path& tablePath) const
{
    // An unchanged table is not rewritten.
    if (!tableChanged_)
        return true;
    if (!table_.empty())
        return writePointIds(tablePath, table_);
    std::error_code ignored; // a table without entries names nothing
    // With no entries left the file is removed; a failed removal is ignored and does not fail the
    // import.
    std::filesystem::remove(tablePath, ignored);
    return true;
}

} // namespace meridan
