/*
 * Builds a new row list with interpolated points inserted between neighbouring chosen rows.
 * withIntervalPoints checks the request, copies every row in order, and calls appendPoints for
 * each pair of chosen neighbours. appendPoints picks the fractions by the rule, and between
 * creates each new point.
 */
#include "tools/intervals.h"

#include "tools/newpoint.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr double kShortest = 0.001; // metres: no points on shorter segments, nor this near a row

TablePoint between(const TablePoint& from, const TablePoint& to, double fraction, bool inPlan)
{
    TablePoint point;
    // Every new point gets the number "0".
    point.number = "0";
    point.x = from.x + fraction * (to.x - from.x);
    point.y = from.y + fraction * (to.y - from.y);
    // The height is interpolated only when both ends have one.
    point.z = inPlan ? kUnknownHeight : from.z + fraction * (to.z - from.z);
    return point;
}

void appendPoints(const TablePoint& from, const TablePoint& to, const IntervalRequest& request,
                  std::vector<TablePoint>& out)
{
    // Without a height at either end the length is measured in plan.
    const bool inPlan = !hasHeight(from.z) || !hasHeight(to.z);
    const double dz = inPlan ? 0.0 : to.z - from.z;
    const double d = std::sqrt((to.x - from.x) * (to.x - from.x) + (to.y - from.y) * (to.y - from.y) + dz * dz);
    // Segments of 1 mm or less get no points.
    if (d <= kShortest)
        return;
    if (request.rule == IntervalRule::FixedLength) {
        // Example: d 3.0005 m with value 1 gives points at 1 m and 2 m. The one at 3 m would lie
        // within 1 mm of the next row and is left out.
        for (long j = 1; j * request.value < d - kShortest; ++j)
            out.push_back(between(from, to, j * request.value / d, inPlan));
        return;
    }
    // Rounding is to nearest with halves to even. d 10 with value 4 gives 2.5 + 0.5 = 3 parts of
    // 3.33 m; d 10 with value 5 gives 2.5, which rounds to 2 parts. n parts give n − 1 points, and
    // n 1 gives none.
    const double parts = request.rule == IntervalRule::EqualParts ? request.value
                                                                   : std::nearbyint(d / request.value + 0.5);
    const long n = static_cast<long>(parts);
    for (long j = 1; j < n; ++j)
        out.push_back(between(from, to, static_cast<double>(j) / n, inPlan));
}

} // namespace

Outcome<std::vector<TablePoint>> withIntervalPoints(std::span<const TablePoint> rows, const std::vector<bool>& chosen,
                                                    const IntervalRequest& request)
{
    if (rows.size() < 2)
        return Refusal::of(kTooFewRecordsMessage);
    // !(value > 0) also refuses NaN; equal parts must be a whole count.
    if (!(request.value > 0) || !std::isfinite(request.value) ||
        (request.rule == IntervalRule::EqualParts && request.value != std::floor(request.value)))
        return Refusal::of(kInvalidInputMessage);
    std::vector<TablePoint> out;
    out.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        out.push_back(rows[i]);
        // The last row starts no segment; both rows of a segment must be chosen.
        if (i + 1 < rows.size() && chosen[i] && chosen[i + 1])
            appendPoints(rows[i], rows[i + 1], request, out);
    }
    return out;
}

} // namespace meridan::tools
