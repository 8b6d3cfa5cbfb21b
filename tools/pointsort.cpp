/*
 * Orders and groups the rows of a PointTable or a vector of its points. sortedPoints ranks rows by
 * one column, reading the number text through leadingNumber. doubledNumberRows and nextDoubledRow
 * find repeated number texts by exact text, so "7" and "007" differ there. sortPointList instead
 * parses items with pointNumberFromText and sorts them as integers. The string_view keys of the
 * maps point into the table's own strings, so each map is used only while that table is alive.
 */
#include "tools/pointsort.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <unordered_map>

namespace meridan::tools {
namespace {

// Info never reaches here because sortedPoints sorts it separately; Z is the result for every
// other value.
double numericKey(const TablePoint& point, SortColumn column)
{
    switch (column) {
    case SortColumn::Number: return leadingNumber(point.number);
    case SortColumn::X: return point.x;
    case SortColumn::Y: return point.y;
    default: return point.z;
    }
}

// The number of rows of each number text.
std::unordered_map<std::string_view, std::size_t> rowsPerNumber(const PointTable& table)
{
    std::unordered_map<std::string_view, std::size_t> count;
    count.reserve(table.size());
    for (const TablePoint& point : table.points())
        ++count[point.number];
    return count;
}

} // namespace

// Skips leading blanks, then takes an optional sign, digits and at most one point, so "1.5.3"
// stops at the second point and gives 1.5. When from_chars finds no number (empty text, "-" or
// "abc") it leaves value at 0.
double leadingNumber(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    std::size_t end = 0;
    if (end < text.size() && (text[end] == '-' || text[end] == '+'))
        ++end;
    bool point = false;
    while (end < text.size() && (std::isdigit(static_cast<unsigned char>(text[end])) || (!point && text[end] == '.'))) {
        point = point || text[end] == '.';
        ++end;
    }
    std::string_view number = text.substr(0, end);
    // from_chars does not accept a leading '+', so it is dropped here; "+4" gives 4.
    if (!number.empty() && number.front() == '+')
        number.remove_prefix(1);
    double value = 0;
    std::from_chars(number.data(), number.data() + number.size(), value);
    return value;
}

std::vector<TablePoint> sortedPoints(std::vector<TablePoint> points, SortColumn column, bool ascending)
{
    if (column == SortColumn::Info) {
        std::stable_sort(points.begin(), points.end(), [ascending](const TablePoint& a, const TablePoint& b) {
            return ascending ? a.info < b.info : b.info < a.info;
        });
        return points;
    }
    // The keys once per row, sorted with the rows' indices.
    std::vector<std::pair<double, std::size_t>> keys;
    // Each key is computed once, so leadingNumber stays out of the comparisons. The stable sort of
    // (key, index) pairs keeps equal keys in row order, and each row is then moved once.
    keys.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        keys.emplace_back(numericKey(points[i], column), i);
    std::stable_sort(keys.begin(), keys.end(), [ascending](const auto& a, const auto& b) {
        return ascending ? a.first < b.first : b.first < a.first;
    });
    std::vector<TablePoint> sorted;
    sorted.reserve(points.size());
    for (const auto& key : keys)
        sorted.push_back(std::move(points[key.second]));
    return sorted;
}

std::vector<std::vector<std::size_t>> doubledNumberRows(const PointTable& table)
{
    std::unordered_map<std::string_view, std::size_t> groupOf;
    std::vector<std::vector<std::size_t>> groups;
    const auto& points = table.points();
    for (std::size_t i = 0; i < points.size(); ++i) {
        // try_emplace returns an existing group's index or records a new one at groups.size(). For
        // numbers "1","2","1","3","2" the groups are {0,2}, {1,4} and {3}; the erase below keeps
        // the first two.
        const auto [it, isNew] = groupOf.try_emplace(points[i].number, groups.size());
        if (isNew)
            groups.emplace_back();
        groups[it->second].push_back(i);
    }
    std::erase_if(groups, [](const auto& rows) { return rows.size() < 2; });
    return groups;
}

std::optional<std::size_t> nextDoubledRow(const PointTable& table, std::size_t current)
{
    // Every row is counted first, so count.at finds every number. The search then wraps: with "5"
    // in rows 0 and 3 and current 3, no doubled row follows 3, so row 0 is returned.
    const auto count = rowsPerNumber(table);
    const auto& points = table.points();
    for (std::size_t i = current + 1; i < points.size(); ++i)
        if (count.at(points[i].number) > 1)
            return i;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (count.at(points[i].number) > 1)
            return i;
    return std::nullopt;
}

std::vector<std::string> sortPointList(std::span<const std::string> items)
{
    std::vector<std::int64_t> numbers;
    numbers.reserve(items.size());
    // Duplicates are kept: "7" and "007" both become "7", and both stay in the list.
    for (const std::string& item : items)
        if (const auto number = pointNumberFromText(item))
            numbers.push_back(*number);
    std::sort(numbers.begin(), numbers.end());
    std::vector<std::string> sorted;
    sorted.reserve(numbers.size());
    for (const std::int64_t number : numbers)
        sorted.push_back(std::to_string(number));
    return sorted;
}

void sortCooCalByNumber(std::vector<CCooCal>& points)
{
    std::stable_sort(points.begin(), points.end(),
                     [](const CCooCal& l, const CCooCal& r) { return l.puntnr() < r.puntnr(); });
}

} // namespace meridan::tools
