/*
 * Finds the circle through three table points, in plan with circleThrough3Points or in space with
 * circle3DThrough3Points, after refusing repeated numbers. Both paths shift the points so that the
 * first is the origin, then add its coordinates back to the centre. In space, heights are required
 * and equal coordinates are refused before the 3D routine runs.
 */
#include "tools/threepointcircle.h"

#include "tools/newpoint.h"
#include "tools/threepointplane.h"

namespace meridan::tools {
namespace {

bool sameNumber(const TablePoint& a, const TablePoint& b)
{
    // Compares parsed numbers, so two texts that parse to one number, or that both fail to parse,
    // count as equal.
    return pointNumberFromText(a.number) == pointNumberFromText(b.number);
}

// Exact equality of all three coordinates, with no tolerance.
bool samePosition(const TablePoint& a, const TablePoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

Refusal onALine() { return {kPointsOnALine, {}, 0, kCalculationFailed}; }

} // namespace

Outcome<ThreePointCircle> circleThroughThreePoints(const TablePoint& a, const TablePoint& b, const TablePoint& c,
                                                   bool inSpace)
{
    if (sameNumber(a, b) || sameNumber(a, c) || sameNumber(b, c))
        return Refusal::of(kInvalidInputMessage);
    if (!inSpace) {
        // Worked out about the first point so that national-grid coordinates keep their digits.
        const auto circle = circleThrough3Points({0, 0}, {b.x - a.x, b.y - a.y}, {c.x - a.x, c.y - a.y});
        if (!circle)
            return onALine();
        // The plan centre gets kUnknownHeight whatever heights the points carry.
        return ThreePointCircle{{a.x + circle->centre.x, a.y + circle->centre.y, kUnknownHeight}, circle->radius};
    }
    for (const TablePoint* p : {&a, &b, &c})
        if (!hasHeight(p->z))
            return Refusal::aboutPoint(kNoHeightMessage, p->number);
    if (samePosition(a, b) || samePosition(a, c) || samePosition(b, c))
        return Refusal::of(kInvalidInputMessage);
    const CCirkelDef circle = circle3DThrough3Points({0, 0, 0}, {b.x - a.x, b.y - a.y, b.z - a.z},
                                                     {c.x - a.x, c.y - a.y, c.z - a.z});
    if (!circle.resultaat)
        return onALine();
    return ThreePointCircle{{a.x + circle.xm, a.y + circle.ym, a.z + circle.zm}, circle.R};
}

} // namespace meridan::tools
