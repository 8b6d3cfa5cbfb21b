/*
 * Builds the circular arc of a given radius tangent to two lines, each given by two table points,
 * and returns it as new table rows plus its setting-out figures. arcBetweenLines first refuses bad
 * requests, clashing numbers and lines that do not cross. It then finds the corner where the lines
 * cross, and the bearing along each line away from the corner. From the signed turn between those
 * bearings it derives the centre, the tangent points and the sweep, and samples the arc at equal
 * steps. Bearings are measured clockwise from the +y axis, so x follows sin and y follows cos.
 */
#include "tools/arcbetweenlines.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/constants.h"
#include "tools/intersection.h"
#include "tools/newpoint.h"
#include "tools/renumber.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace meridan::tools {
namespace {


// `angle` (radians) brought into (−π, π].
double signedAngle(double angle)
{
    // std::remainder gives a value in [−π, π]; the next line turns −π into π, so 3π/2 becomes −π/2
    // and −π becomes π.
    angle = std::remainder(angle, kTwoPi);
    return angle <= -kPi ? angle + kTwoPi : angle;
}

// The point `distance` along `bearing` from `from`; a bearing of 0 moves along +y, and π/2 along
// +x.
Point2D towards(Point2D from, double bearing, double distance)
{
    return {from.x + distance * std::sin(bearing), from.y + distance * std::cos(bearing)};
}

// The bearing from the corner along a line towards its first point; when the corner is that
// point, the same direction taken from the second point.
double bearingAlong(Point2D corner, const TablePoint& first, const TablePoint& second)
{
    // The 1e-9 tolerance treats a corner on top of the first point as coinciding with it.
    const BearingDistance toFirst = bearingDistance(corner, {first.x, first.y});
    if (toFirst.distance > 1e-9)
        return toFirst.bearing;
    // Here the bearing runs from the second point through the first, so it points along the line
    // past the first point, away from the second.
    return bearingDistance({second.x, second.y}, {first.x, first.y}).bearing;
}

TablePoint arcRow(std::int64_t number, Point2D position, std::string label)
{
    // Every new row has no height, because the arc is worked out in plan only.
    TablePoint row = newPoint(std::to_string(number), {position.x, position.y, kUnknownHeight});
    row.info = std::move(label);
    return row;
}

} // namespace

const TablePoint* firstRowNumberedWithin(const PointTable& table, std::int64_t first, std::int64_t count)
{
    for (const TablePoint& point : table.points()) {
        // Rows whose number text gives no number are skipped and never count as taken.
        const auto number = pointNumberFromText(point.number);
        if (number && *number >= first && *number < first + count)
            return &point;
    }
    return nullptr;
}

Outcome<ArcBetweenLines> arcBetweenLines(const PointTable& table, const std::array<TablePoint, 4>& line,
                                         const ArcRequest& request)
{
    // Written as !(radius > 0) so that NaN is refused along with zero and negative radii.
    if (!(request.radius > 0) || !std::isfinite(request.radius))
        return Refusal::of(kInvalidRadiusMessage);
    if (request.arcs < 1)
        return Refusal::of(kInvalidArcCountMessage);
    // The new rows are T1, T2, the centre and k − 1 arc points, which makes k + 2 rows; k = 4
    // gives 6.
    const std::int64_t count = request.arcs + 2;
    // This keeps the last new number, firstNumber + count − 1, within kLargestPointNumber, so the
    // range test in firstRowNumberedWithin cannot overflow.
    if (request.firstNumber < 0 || request.firstNumber > kLargestPointNumber - count + 1)
        return Refusal::of(kInvalidPointNumberMessage);
    // Each of the six pairs is compared by parsed number rather than by text, and the first clash
    // names the earlier point.
    for (std::size_t i = 0; i < line.size(); ++i)
        for (std::size_t j = i + 1; j < line.size(); ++j)
            if (pointNumberFromText(line[i].number) == pointNumberFromText(line[j].number))
                return Refusal::aboutPoint(kDoubleMessage, line[i].number);
    if (const TablePoint* taken = firstRowNumberedWithin(table, request.firstNumber, count))
        return Refusal::aboutPoint(kNumberInUseMessage, trimText(taken->number));

    // A refusal from the intersection, such as for parallel lines or a line of two equal points,
    // is passed on unchanged.
    const auto crossing = intersectLines(line[0], line[1], line[2], line[3], true);
    if (!crossing)
        return crossing.refusal();
    const Point2D corner{crossing->point.x, crossing->point.y};
    const double t1 = bearingAlong(corner, line[0], line[1]);
    const double t2 = bearingAlong(corner, line[2], line[3]);
    // The angle from line 1 to line 2 as seen from the corner, clockwise positive.
    const double turn = signedAngle(t2 - t1);
    // The centre lies on the bisector at r / |sin(turn/2)| from the corner. With turn = π/2 and r
    // = 10 this gives 14.142, and the tangent length is then 14.142·cos(π/4) = 10.
    const double toCentre = std::fabs(request.radius / std::sin(turn / 2));
    const double tangentLength = std::fabs(toCentre * std::cos(turn / 2));
    // The bisector's bearing is halfway between t1 and t2, which is t1 + turn/2 because turn is
    // signed.
    const Point2D centre = towards(corner, t1 + turn / 2, toCentre);
    const Point2D tangent1 = towards(corner, t1, tangentLength);
    const Point2D tangent2 = towards(corner, t2, tangentLength);

    double farthest = 0;
    for (const TablePoint& p : line)
        farthest = std::max(farthest, std::hypot(p.x - corner.x, p.y - corner.y));
    // The arc facing the corner, or the rest of the circle when every line point lies nearer
    // the corner than the centre does.
    const double facing = kPi - std::fabs(turn);
    const bool longWay = farthest < toCentre;
    const double side = turn > 0 ? 1.0 : -1.0;
    // For turn > 0 the short way steps the bearing down by `facing`, and the long way steps it up
    // by 2π − facing. The two sweeps therefore always close a full circle between them.
    const double sweep = longWay ? side * (kTwoPi - facing) : -side * facing;

    ArcBetweenLines arc;
    arc.corner = corner;
    arc.cornerBetweenLinePoints = crossing->withinSegment[0] && crossing->withinSegment[1];
    std::int64_t number = request.firstNumber;
    // The rows are always in the order T1, T2, centre, and only then the arc points; the header
    // documents this order.
    arc.rows.push_back(arcRow(number++, tangent1, msgText(1594) + " 1"));
    arc.rows.push_back(arcRow(number++, tangent2, msgText(1594) + " 2"));
    arc.rows.push_back(arcRow(number++, centre, msgText(1595)));
    const double start = bearingDistance(centre, tangent1).bearing;
    // i runs from 1 to k − 1, so T1 and T2 are not repeated and k = 1 adds no arc points. With k =
    // 4 and a sweep of −π/2 the steps are −π/8, −π/4 and −3π/8 from `start`.
    for (int i = 1; i < request.arcs; ++i)
        arc.rows.push_back(arcRow(number++, towards(centre, start + i * sweep / request.arcs, request.radius),
                                  msgText(1596) + " " + std::to_string(i)));

    // kRho turns radians into gon. `facing` is used even on the long way.
    arc.elements.deflection = facing * kRho;
    arc.elements.tangentLength = tangentLength;
    // |sweep| is used so that the long way reports the length of the long arc.
    arc.elements.arcLength = request.radius * std::fabs(sweep);
    arc.elements.chord = std::hypot(tangent2.x - tangent1.x, tangent2.y - tangent1.y);
    // This is the corner's distance to the nearest point of the circle, measured along the
    // bisector.
    arc.elements.external = toCentre - request.radius;
    return arc;
}

} // namespace meridan::tools
