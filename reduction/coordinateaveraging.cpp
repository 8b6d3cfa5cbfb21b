/*
 * Averages the rows that share a point number in a coordinate table. Rows are read by 1-based
 * index through CoordinateRows. Each group is checked pair by pair against AveragingMargins, and
 * the user is asked when a pair lies too far apart. The means are then written into the group's
 * first row, and the later rows are collected for removal. middelCoordinaten merges one number and
 * averageAllDoubles merges every number; both remove rows only after merging, so the row indices
 * used while merging stay valid.
 */
#include "reduction/coordinateaveraging.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/records.h"
#include "core/settings.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace meridan {
namespace {

constexpr int kMsgAverageAnyway = 311; // "Average anyway? Coordinate difference more than margin at point "

// Heights are compared with kUnknownHeight within a tolerance, so a parsed 9999.9999 counts as
// unknown.
bool isUnknown(double z) { return std::abs(z - kUnknownHeight) < 1e-9; }

struct Point {
    double x = 0, y = 0, z = kUnknownHeight;
};

// Reads x, y and z from the three columns starting at columns.x(). If x or y does not parse, there
// is no point; a z that does not parse becomes kUnknownHeight.
std::optional<Point> pointAt(const CoordinateRows& rows, int row, const CoordinateColumns& columns)
{
    const auto x = parseDouble(rows.cellText(row, columns.x()));
    const auto y = parseDouble(rows.cellText(row, columns.x() + 1));
    if (!x || !y)
        return std::nullopt;
    const auto z = parseDouble(rows.cellText(row, columns.x() + 2));
    return Point{*x, *y, z ? *z : kUnknownHeight};
}

// Squares are compared, so no root is taken. Example with position 0.1: a = (0, 0, 10) and b =
// (0.03, 0.04, 10.12) lie 0.05 apart in plan. Without a height margin their spatial distance is
// 0.13, so they are beyond; with a height margin of 0.15 they are within.
bool beyondMargins(const Point& a, const Point& b, const AveragingMargins& margins)
{
    const double plan2 = (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
    const bool heightsKnown = !isUnknown(a.z) && !isUnknown(b.z);
    const double dz = heightsKnown ? a.z - b.z : 0.0;
    if (margins.height)
        return plan2 > margins.position * margins.position || std::abs(dz) > *margins.height;
    return plan2 + dz * dz > margins.position * margins.position;
}

std::string coordinateText(double value) { return trimText(formatField(value, 15, 4)); }

// The check and the merge of one point's rows (row order); the rows to remove are added
// to `removed`. False when the rows stay as they were.
bool mergeGroup(CoordinateRows& rows, const std::vector<int>& group, std::int64_t puntnr,
                const CoordinateColumns& columns, const AveragingMargins& margins, std::vector<int>& removed)
{
    std::vector<Point> points;
    points.reserve(group.size());
    for (const int row : group) {
        const auto point = pointAt(rows, row, columns);
        if (!point)
            return false; // a row without coordinates cannot be merged; the save reports it
        points.push_back(*point);
    }
    // Every pair is checked. The break leaves only the inner loop, so a later row with a far pair
    // can ask the question again.
    for (std::size_t j = 0; j + 1 < points.size(); ++j)
        for (std::size_t l = j + 1; l < points.size(); ++l)
            if (beyondMargins(points[j], points[l], margins)) {
                const int answer = msg(msgText(kMsgAverageAnyway) + std::to_string(puntnr), MsgButtons::YesNo, {},
                                       MsgIcon::Question, 2);
                if (answer != 1)
                    return false;
                break; // Yes: the other pairs of this row need no question
            }

    // Heights are averaged over the known ones only, while x and y are divided by every row:
    // heights 10.00, unknown and 10.20 give 10.10.
    double sumX = 0, sumY = 0, sumZ = 0;
    int heights = 0;
    for (const Point& p : points) {
        sumX += p.x;
        sumY += p.y;
        if (!isUnknown(p.z)) {
            sumZ += p.z;
            ++heights;
        }
    }
    const double count = static_cast<double>(points.size());
    const int first = group.front();
    rows.setCellText(first, columns.x(), coordinateText(sumX / count));
    rows.setCellText(first, columns.x() + 1, coordinateText(sumY / count));
    rows.setCellText(first, columns.x() + 2, coordinateText(heights > 0 ? sumZ / heights : kUnknownHeight));
    // Nothing is removed here; the caller removes the rows after all merges, so the row indices of
    // other groups stay valid.
    removed.insert(removed.end(), group.begin() + 1, group.end());
    return true;
}

} // namespace

AveragingMargins stationAveragingMargins() { return {margin(5), std::nullopt}; }
AveragingMargins benchmarkAveragingMargins() { return {margin(6), margin(7)}; }

std::optional<std::int64_t> pointNumberOf(const std::string& cell)
{
    const auto value = parseInt64(cell);
    if (!value)
        return std::nullopt;
    return *value;
}

bool middelCoordinaten(CoordinateRows& rows, std::int64_t puntnr, const CoordinateColumns& columns,
                       const AveragingMargins& margins)
{
    std::vector<int> group;
    for (int row = 1; row <= rows.rowCount(); ++row)
        if (pointNumberOf(rows.cellText(row, columns.numberColumn)) == puntnr)
            group.push_back(row);
    // With fewer than two rows the table is left untouched.
    if (group.size() < 2)
        return false;
    std::vector<int> removed;
    if (!mergeGroup(rows, group, puntnr, columns, margins, removed))
        return false;
    rows.removeRows(removed);
    return true;
}

int averageAllDoubles(CoordinateRows& rows, const CoordinateColumns& columns, const AveragingMargins& margins)
{
    // Groups of rows per number, in the order of each number's first row.
    std::unordered_map<std::int64_t, std::size_t> groupOf;
    std::vector<std::pair<std::int64_t, std::vector<int>>> groups;
    const int count = rows.rowCount();
    groupOf.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row) {
        const auto number = pointNumberOf(rows.cellText(row, columns.numberColumn));
        if (!number)
            continue;
        const auto [it, isNew] = groupOf.try_emplace(*number, groups.size());
        if (isNew)
            groups.push_back({*number, {}});
        groups[it->second].second.push_back(row);
    }

    std::vector<int> removed;
    int merged = 0;
    for (const auto& [number, group] : groups)
        if (group.size() > 1 && mergeGroup(rows, group, number, columns, margins, removed))
            ++merged;
    // Rows removed from different groups interleave, so they are sorted. For example, groups {1,
    // 4} and {2, 3} give removed = 4, 3, which becomes 3, 4 before the single removal.
    std::sort(removed.begin(), removed.end());
    if (!removed.empty())
        rows.removeRows(removed);
    return merged;
}

std::optional<int> firstDoubleRow(const CoordinateCells& rows, int numberColumn)
{
    std::unordered_map<std::int64_t, int> occurrences;
    const int count = rows.rowCount();
    // The vector is indexed by row, so slot 0 stays empty. Each number is parsed once and reused
    // by the second pass.
    std::vector<std::optional<std::int64_t>> numbers(static_cast<std::size_t>(count) + 1);
    occurrences.reserve(static_cast<std::size_t>(count));
    for (int row = 1; row <= count; ++row) {
        numbers[static_cast<std::size_t>(row)] = pointNumberOf(rows.cellText(row, numberColumn));
        if (numbers[static_cast<std::size_t>(row)])
            ++occurrences[*numbers[static_cast<std::size_t>(row)]];
    }
    // The first row whose number counts more than once is that number's first occurrence: numbers
    // 5, 7, 5 give row 1.
    for (int row = 1; row <= count; ++row) {
        const auto& number = numbers[static_cast<std::size_t>(row)];
        if (number && occurrences[*number] > 1)
            return row;
    }
    return std::nullopt;
}

} // namespace meridan
