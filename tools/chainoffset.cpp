/*
 * Measures points against a straight baseline or a polyline alignment and formats the results as
 * export tables. baselineOf validates a baseline and fixes its bearing and length. The
 * single-baseline chainOffset and pointAt both read that bearing and length. alignmentOf chains
 * plan baselines, and the alignment's chainOffset picks the nearest segment or corner. tableText
 * writes one line per measured point and skips the baseline's or alignment's own points.
 */
#include "tools/chainoffset.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include <cmath>
#include <optional>

namespace meridan::tools {
namespace {

constexpr double kShortestBaseline = 0.01;

// Numbers are compared by parsed value, not by text.
bool sameNumber(const TablePoint& a, const TablePoint& b)
{
    return pointNumberFromText(a.number) == pointNumberFromText(b.number);
}

} // namespace

Outcome<Baseline> baselineOf(const TablePoint& a, const TablePoint& b, bool inSpace)
{
    // Heights are required only in space; a plan baseline accepts points without height.
    if (inSpace)
        for (const TablePoint* p : {&a, &b})
            if (!hasHeight(p->z))
                return Refusal::aboutPoint(kNoHeightMessage, p->number);
    Baseline baseline{a, b, inSpace};
    // The bearing is always taken in plan, even for a baseline in space, where only the plan
    // branch uses it.
    baseline.bearing = bearingDistance({a.x, a.y}, {b.x, b.y}).bearing;
    baseline.length = inSpace ? std::sqrt(std::pow(b.x - a.x, 2) + std::pow(b.y - a.y, 2) + std::pow(b.z - a.z, 2))
                              : std::hypot(b.x - a.x, b.y - a.y);
    if (baseline.length < kShortestBaseline)
        return Refusal::of(kBaselineTooSmallMessage);
    return baseline;
}

Outcome<ChainOffset> chainOffset(const Baseline& baseline, const TablePoint& point)
{
    const TablePoint& a = baseline.a;
    const TablePoint& b = baseline.b;
    ChainOffset result;
    if (!baseline.inSpace) {
        const double ux = std::sin(baseline.bearing), uy = std::cos(baseline.bearing);
        const double dx = point.x - a.x, dy = point.y - a.y;
        // The chain is the dot product with the unit vector. With A = (0,0) and B = (0,10) the
        // bearing is 0 and u = (0,1), so the point (−2,5) gets a chain of 5.
        result.chain = dx * ux + dy * uy;
        // For that same point, 5·0 − (−2)·1 = 2, a positive offset to the left of A→B.
        result.offset = dy * ux - dx * uy; // positive to the left
        result.foot = pointAt(baseline, result.chain, 0.0);
        return result;
    }
    if (!hasHeight(point.z))
        return Refusal::aboutPoint(kNoHeightMessage, point.number);
    const double ux = (b.x - a.x) / baseline.length, uy = (b.y - a.y) / baseline.length,
                 uz = (b.z - a.z) / baseline.length;
    result.chain = (point.x - a.x) * ux + (point.y - a.y) * uy + (point.z - a.z) * uz;
    result.foot = pointAt(baseline, result.chain, 0.0);
    // In space the offset is the distance to the foot and carries no sign.
    result.offset = std::sqrt(std::pow(point.x - result.foot.x, 2) + std::pow(point.y - result.foot.y, 2) +
                              std::pow(point.z - result.foot.z, 2));
    return result;
}

Point3D pointAt(const Baseline& baseline, double chain, double offset)
{
    const TablePoint& a = baseline.a;
    const TablePoint& b = baseline.b;
    if (!baseline.inSpace) {
        const double ux = std::sin(baseline.bearing), uy = std::cos(baseline.bearing);
        // Moving left is (−uy, ux): with u = (0,1), an offset of 2 moves x by −2.
        return {a.x + chain * ux - offset * uy, a.y + chain * uy + offset * ux, kUnknownHeight};
    }
    // In space the offset is ignored and the point is interpolated along A→B by the fraction
    // chain/length.
    const double f = chain / baseline.length;
    return {a.x + f * (b.x - a.x), a.y + f * (b.y - a.y), a.z + f * (b.z - a.z)};
}

// n points give n − 1 segments. Fewer than two points leave no segments and get the short-baseline
// refusal.
Outcome<Alignment> alignmentOf(std::span<const TablePoint> points)
{
    Alignment alignment;
    double chain = 0;
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        const Outcome<Baseline> segment = baselineOf(points[i], points[i + 1], false);
        if (!segment)
            return segment.refusal();
        alignment.segments.push_back(*segment);
        alignment.chainAtStart.push_back(chain);
        // The chain at each segment's start is the sum of the plan lengths of the segments before
        // it.
        chain += segment->length;
    }
    if (alignment.segments.empty())
        return Refusal::of(kBaselineTooSmallMessage);
    return alignment;
}

ChainOffset chainOffset(const Alignment& alignment, const TablePoint& point)
{
    // This needs at least one segment, which alignmentOf guarantees.
    const std::size_t last = alignment.segments.size() - 1;
    std::optional<ChainOffset> nearest;
    double nearestDistance = 0;
    // Only a strictly smaller distance replaces the current candidate, so on a tie the earlier
    // candidate wins.
    auto consider = [&](ChainOffset candidate, double distance) {
        if (!nearest || distance < nearestDistance) {
            nearest = candidate;
            nearestDistance = distance;
        }
    };
    for (std::size_t i = 0; i <= last; ++i) {
        const Baseline& segment = alignment.segments[i];
        ChainOffset measure = *chainOffset(segment, point); // in plan a measure is never refused
        // A projection counts only within its segment, except that the first segment also reaches
        // behind its start and the last beyond its end.
        if ((measure.chain >= 0 || i == 0) && (measure.chain <= segment.length || i == last)) {
            measure.chain += alignment.chainAtStart[i];
            consider(measure, std::fabs(measure.offset));
        }
        if (i > 0) {
            // The corner at the start of this segment, on the side the point lies of the
            // segment before it.
            const TablePoint& corner = segment.a;
            const double distance = std::hypot(point.x - corner.x, point.y - corner.y);
            // An offset of exactly 0 on the segment before counts as the left side. Because every
            // segment after the first adds a corner candidate, `nearest` is always set by the end.
            const double side = chainOffset(alignment.segments[i - 1], point)->offset < 0 ? -1.0 : 1.0;
            consider({alignment.chainAtStart[i], side * distance, {corner.x, corner.y, kUnknownHeight}}, distance);
        }
    }
    return *nearest;
}

namespace {

// The table lines of `points` measured by `measure`, after the title and the column line.
template <typename Measure>
Outcome<std::string> tableText(std::string title, bool inSpace, std::span<const TablePoint> points, Measure measure)
{
    std::string text = msgText(1798) + title + "\r\n" + msgText(inSpace ? 1794 : 1793) + "\r\n";
    // Each plan line is 8 + 11 + 11 + 13 + 13 characters plus 4 commas and CR LF, 62 in all; the
    // height column adds 14 more, making 76.
    text.reserve(text.size() + points.size() * (inSpace ? 76 : 62));
    for (const TablePoint& point : points) {
        // Nothing means the point is skipped. A refusal stops the whole table and is returned in
        // its place.
        const std::optional<Outcome<ChainOffset>> measured = measure(point);
        if (!measured)
            continue;
        if (!*measured)
            return measured->refusal();
        const ChainOffset& m = **measured;
        appendField(text, point.number, 8);
        text += ',';
        appendField(text, m.chain, 11, 4);
        text += ',';
        appendField(text, m.offset, 11, 4);
        text += ',';
        appendField(text, m.foot.x, 13, 4);
        text += ',';
        appendField(text, m.foot.y, 13, 4);
        if (inSpace) {
            text += ',';
            appendField(text, m.foot.z, 13, 4);
        }
        text += "\r\n";
    }
    return text;
}

} // namespace

Outcome<std::string> chainOffsetTable(const Baseline& baseline, std::span<const TablePoint> points)
{
    // The title joins the two numbers' raw text, for example "12-15".
    return tableText(baseline.a.number + "-" + baseline.b.number, baseline.inSpace, points,
                     [&](const TablePoint& point) -> std::optional<Outcome<ChainOffset>> {
                         if (sameNumber(point, baseline.a) || sameNumber(point, baseline.b))
                             return std::nullopt;
                         return chainOffset(baseline, point);
                     });
}

std::string chainOffsetTable(const Alignment& alignment, std::span<const TablePoint> points)
{
    // The title lists every vertex in order, for example "1-2-3".
    std::string title = alignment.segments.front().a.number;
    for (const Baseline& segment : alignment.segments)
        title += "-" + segment.b.number;
    // Dereferencing is safe because a plan measure is never refused.
    return *tableText(title, false, points, [&](const TablePoint& point) -> std::optional<Outcome<ChainOffset>> {
        for (const Baseline& segment : alignment.segments)
            if (sameNumber(point, segment.a) || sameNumber(point, segment.b))
                return std::nullopt;
        return chainOffset(alignment, point);
    });
}

} // namespace meridan::tools
