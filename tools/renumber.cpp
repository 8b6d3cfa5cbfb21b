/*
 * Checks a renumbering start number, renumbers rows while refusing clashes with rows left alone,
 * and tests for repeated number texts. renumberRows compares numbers as values through
 * pointNumberFromText, whereas hasDoubledNumbers compares raw text. So "7" and "007" clash in the
 * first but are not doubled in the second.
 */
#include "tools/renumber.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/newpoint.h"

#include <unordered_set>

namespace meridan::tools {
namespace {

constexpr int kMsgInvalidNumber = 1463;  // "Give a valid number."
constexpr int kMsgNumberingTooHigh = 1464; // "Numbering is too high"
constexpr int kMsgPointNr = 230;          // "Point nr."

bool isChosen(const std::vector<bool>& selected, std::size_t index) { return selected.empty() || selected[index]; }

} // namespace

int renumberStartProblem(std::string_view start, std::size_t count)
{
    if (start.empty() || !isInteger(start))
        return kMsgInvalidNumber;
    const auto value = parseInt64(start);
    if (!value || *value < 0)
        return kMsgInvalidNumber;
    // Example: start 99999990 with count 20 gives 100000010, which is above the limit, so the
    // result is 1464.
    if (*value > kLargestPointNumber || *value + static_cast<std::int64_t>(count) > kLargestPointNumber)
        return kMsgNumberingTooHigh;
    return 0;
}

Renumbering renumberRows(const PointTable& table, std::int64_t start, const std::vector<bool>& selected)
{
    const std::vector<TablePoint>& rows = table.points();
    // Only unselected rows count, because a selected row's old number is replaced and reusing it
    // is no clash. With rows 1, 2, 3, the middle one unselected and start 2, the first row clashes
    // at once on "2". When selected is not empty, it needs an entry for every row.
    std::unordered_set<std::int64_t> untouched;
    if (!selected.empty())
        for (std::size_t i = 0; i < rows.size(); ++i)
            if (!selected[i])
                if (const auto number = pointNumberFromText(rows[i].number))
                    untouched.insert(*number);

    Renumbering result;
    result.points = rows;
    std::int64_t next = start;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (!isChosen(selected, i))
            continue;
        if (untouched.contains(next)) {
            result.clash = std::to_string(next);
            result.points.clear();
            return result;
        }
        result.points[i].number = std::to_string(next++);
    }
    return result;
}

std::string renumberClashText(const std::string& number)
{
    return msgText(kMsgPointNr) + " " + number + ": " + msgText(kExistingNumberMessage);
}

bool hasDoubledNumbers(const PointTable& table)
{
    std::unordered_set<std::string_view> seen;
    seen.reserve(table.size());
    for (const TablePoint& point : table.points())
        if (!seen.insert(point.number).second)
            return true;
    return false;
}

} // namespace meridan::tools
