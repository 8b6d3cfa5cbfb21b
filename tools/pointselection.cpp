#include "tools/pointselection.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/newpoint.h"
#include "tools/planlattice.h"

#include <algorithm>
#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kMsgSearchedIn = 1900;    // "You have searched for neighbouring points in the file "
constexpr int kMsgDistanceFrom = 1901;  // "The distance is between "
constexpr int kMsgMeterAnd = 1902;      // " meter and "
constexpr int kMsgMeter = 1903;         // " meter."
constexpr int kMsgNeighbouring = 1904;  // " is neighbouring "
constexpr int kMsgNumberOfPairs = 1905; // "The number of pairs is"
constexpr int kMsgNotFound = 1736;      // " not found"
constexpr int kMsgPoints = 428;         // "points"
constexpr const char* kCrLf = "\r\n";

struct LatticePoint {
    std::int64_t x = 0, y = 0;
};

LatticePoint onLattice(const TablePoint& point) { return {latticeUnits(point.x), latticeUnits(point.y)}; }

LatticeSquare squaredDistance(LatticePoint a, LatticePoint b) { return squaredLatticeDistance(a.x - b.x, a.y - b.y); }

double metres(LatticeSquare squared) { return std::sqrt(static_cast<double>(squared)) / kLatticeUnitsPerMetre; }

// Floor division: the cell of a lattice coordinate, for negative coordinates too.
std::int64_t cellOf(std::int64_t units, std::int64_t width)
{
    const std::int64_t cell = units / width;
    return (units % width != 0 && units < 0) ? cell - 1 : cell;
}

struct CellKey {
    std::int64_t x = 0, y = 0;
    auto operator<=>(const CellKey&) const = default;
};

// The rows sorted by cell (column by column, bottom to top): the rows of cell c are
// order[start[c] .. start[c + 1]), ascending. Sorting rather than hashing: no allocation per
// cell, and the cells above a cell and in the next column are found by one search each.
struct CellGrid {
    std::vector<CellKey> cells;
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> order;

    // The first cell at or after `key`.
    std::size_t lowerBound(CellKey key, std::size_t from) const
    {
        return static_cast<std::size_t>(std::lower_bound(cells.begin() + static_cast<std::ptrdiff_t>(from), cells.end(), key) -
                                        cells.begin());
    }
};

CellGrid buildGrid(const std::vector<LatticePoint>& points, std::int64_t width)
{
    std::vector<std::pair<CellKey, std::uint32_t>> keyed;
    keyed.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i)
        keyed.push_back({{cellOf(points[i].x, width), cellOf(points[i].y, width)}, static_cast<std::uint32_t>(i)});
    std::sort(keyed.begin(), keyed.end());
    CellGrid grid;
    grid.order.reserve(keyed.size());
    for (std::size_t k = 0; k < keyed.size(); ++k) {
        if (k == 0 || keyed[k].first != keyed[k - 1].first) {
            grid.cells.push_back(keyed[k].first);
            grid.start.push_back(static_cast<std::uint32_t>(k));
        }
        grid.order.push_back(keyed[k].second);
    }
    grid.start.push_back(static_cast<std::uint32_t>(keyed.size()));
    return grid;
}

} // namespace

std::string noPointsFoundText() { return msgText(kMsgNotFound) + msgText(kMsgPoints); }

std::vector<std::size_t> rowsInsideLimits(std::span<const TablePoint> rows, PlanCorner leftDown, PlanCorner upperRight)
{
    std::vector<std::size_t> inside;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const TablePoint& row = rows[i];
        if (leftDown.x < row.x && row.x < upperRight.x && leftDown.y < row.y && row.y < upperRight.y)
            inside.push_back(i);
    }
    return inside;
}

std::vector<std::size_t> neighboursOf(std::span<const TablePoint> rows, const TablePoint& centre, double radius)
{
    const LatticeDistance limit(radius);
    const LatticePoint middle = onLattice(centre);
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < rows.size(); ++i)
        if (limit.exceeds(squaredDistance(onLattice(rows[i]), middle)))
            near.push_back(i);
    return near;
}

std::vector<NeighbourPair> neighbourPairs(std::span<const TablePoint> rows, double minimum, double maximum)
{
    const LatticeDistance lower(minimum);
    const LatticeDistance upper(maximum);
    std::vector<NeighbourPair> pairs;
    if (!(upper.units() > 0) || maximum < minimum)
        return pairs;
    std::vector<LatticePoint> points;
    points.reserve(rows.size());
    for (const TablePoint& row : rows)
        points.push_back(onLattice(row));

    // Cells one maximum wide: a pair closer than the maximum lies in one cell or in two
    // touching ones. Each cell is paired with itself and with the four touching cells that
    // come after it in the grid's order (above it, and the three of the next column).
    const auto width = static_cast<std::int64_t>(std::min(std::ceil(upper.units()), 1e17));
    const CellGrid grid = buildGrid(points, width);
    const auto test = [&](std::size_t a, std::size_t b) {
        const std::size_t i = std::min(a, b), j = std::max(a, b);
        const LatticeSquare squared = squaredDistance(points[i], points[j]);
        if (upper.exceeds(squared) && !lower.exceeds(squared))
            pairs.push_back({i, j, metres(squared)});
    };
    const auto pairCells = [&](std::size_t c, std::size_t d) {
        for (std::uint32_t k = grid.start[c]; k < grid.start[c + 1]; ++k)
            for (std::uint32_t l = grid.start[d]; l < grid.start[d + 1]; ++l)
                test(grid.order[k], grid.order[l]);
    };
    for (std::size_t c = 0; c < grid.cells.size(); ++c) {
        const CellKey cell = grid.cells[c];
        for (std::uint32_t k = grid.start[c]; k < grid.start[c + 1]; ++k)
            for (std::uint32_t l = k + 1; l < grid.start[c + 1]; ++l)
                test(grid.order[k], grid.order[l]);
        if (c + 1 < grid.cells.size() && grid.cells[c + 1] == CellKey{cell.x, cell.y + 1})
            pairCells(c, c + 1);
        for (std::size_t d = grid.lowerBound({cell.x + 1, cell.y - 1}, c + 1);
             d < grid.cells.size() && grid.cells[d] <= CellKey{cell.x + 1, cell.y + 1}; ++d)
            pairCells(c, d);
    }
    std::sort(pairs.begin(), pairs.end(), [](const NeighbourPair& a, const NeighbourPair& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    return pairs;
}

int neighbourBandProblem(std::string_view minimum, std::string_view maximum)
{
    if (!isReal(minimum) || !isReal(maximum))
        return kInvalidInputMessage;
    const double low = realValue(minimum).value_or(0);
    const double high = realValue(maximum).value_or(0);
    return low < 0 || high < low ? kInvalidInputMessage : 0;
}

std::string neighbourPairsReport(std::span<const TablePoint> rows, const std::vector<NeighbourPair>& pairs,
                                 const NeighbourPairsSearch& search)
{
    std::string text = msgText(kMsgSearchedIn) + search.document.string() + kCrLf;
    text += msgText(kMsgDistanceFrom) + search.minimum + msgText(kMsgMeterAnd) + search.maximum + msgText(kMsgMeter) +
            kCrLf;
    text += kCrLf;
    for (const NeighbourPair& pair : pairs)
        text += rows[pair.first].number + msgText(kMsgNeighbouring) + rows[pair.second].number + " (" +
                fixedText(pair.distance, 4) + " m)" + kCrLf;
    text += kCrLf;
    text += msgText(kMsgNumberOfPairs) + numberText(static_cast<long long>(pairs.size())) + kCrLf;
    return text;
}

} // namespace meridan::tools
