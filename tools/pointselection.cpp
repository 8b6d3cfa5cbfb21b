#include "tools/pointselection.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/newpoint.h"
#include "tools/planlattice.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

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
    bool operator==(const CellKey&) const = default;
};

struct CellKeyHash {
    std::size_t operator()(const CellKey& key) const
    {
        const auto mixed = static_cast<std::uint64_t>(key.x) * 0x9E3779B97F4A7C15ull ^ static_cast<std::uint64_t>(key.y);
        return static_cast<std::size_t>(mixed ^ (mixed >> 29));
    }
};

// The rows grouped by cell: the rows of cell c are order[start[c] .. start[c + 1]), ascending.
struct CellGrid {
    std::unordered_map<CellKey, std::uint32_t, CellKeyHash> cellIndex;
    std::vector<std::uint32_t> start;
    std::vector<std::uint32_t> order;
    std::vector<CellKey> cellOfRow;
};

CellGrid buildGrid(const std::vector<LatticePoint>& points, std::int64_t width)
{
    CellGrid grid;
    grid.cellIndex.reserve(points.size());
    grid.cellOfRow.reserve(points.size());
    std::vector<std::uint32_t> cellNumber(points.size());
    std::vector<std::uint32_t> count;
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CellKey key{cellOf(points[i].x, width), cellOf(points[i].y, width)};
        grid.cellOfRow.push_back(key);
        const auto [it, added] = grid.cellIndex.try_emplace(key, static_cast<std::uint32_t>(count.size()));
        if (added)
            count.push_back(0);
        cellNumber[i] = it->second;
        ++count[it->second];
    }
    grid.start.assign(count.size() + 1, 0);
    for (std::size_t c = 0; c < count.size(); ++c)
        grid.start[c + 1] = grid.start[c] + count[c];
    grid.order.resize(points.size());
    std::vector<std::uint32_t> next(grid.start.begin(), grid.start.end() - 1);
    for (std::size_t i = 0; i < points.size(); ++i)
        grid.order[next[cellNumber[i]]++] = static_cast<std::uint32_t>(i);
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

    // Cells one maximum wide: a pair closer than the maximum lies in one cell or two
    // neighbouring ones.
    const auto width = static_cast<std::int64_t>(std::min(std::ceil(upper.units()), 1e17));
    const CellGrid grid = buildGrid(points, width);
    for (std::size_t i = 0; i < points.size(); ++i) {
        const CellKey own = grid.cellOfRow[i];
        for (std::int64_t dx = -1; dx <= 1; ++dx)
            for (std::int64_t dy = -1; dy <= 1; ++dy) {
                const auto cell = grid.cellIndex.find({own.x + dx, own.y + dy});
                if (cell == grid.cellIndex.end())
                    continue;
                for (std::uint32_t k = grid.start[cell->second]; k < grid.start[cell->second + 1]; ++k) {
                    const std::size_t j = grid.order[k];
                    if (j <= i)
                        continue;
                    const LatticeSquare squared = squaredDistance(points[i], points[j]);
                    if (upper.exceeds(squared) && !lower.exceeds(squared))
                        pairs.push_back({i, j, metres(squared)});
                }
            }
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
