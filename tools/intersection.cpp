/*
 * Intersects straight lines taken from table points: two lines in space, or in plan, and a line
 * with the plane through three points. Each function first refuses degenerate input: one point
 * number twice, coincident points, or parallel geometry. Only then does it divide. Results come
 * back as an Outcome holding either the value or a Refusal.
 */
#include "tools/intersection.h"

#include "tools/threepointplane.h"

#include <cmath>

namespace meridan::tools {
namespace {

// sin² of the smallest angle two lines may make: 1e-6 rad, whatever their lengths.
constexpr double kParallelSineSquared = 1e-12;

struct Vec {
    double x, y, z;
};
Vec operator-(Point3D a, Point3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
Point3D along(Point3D p, Vec d, double t) { return {p.x + t * d.x, p.y + t * d.y, p.z + t * d.z}; }

std::optional<Refusal> sameNumber(const TablePoint& a, const TablePoint& b)
{
    // Numbers are compared after pointNumberFromText, not as raw text.
    if (pointNumberFromText(a.number) == pointNumberFromText(b.number))
        return Refusal::aboutPoint(kDoubleMessage, a.number);
    return std::nullopt;
}

// In plan z is set to 0 so every dot product below ignores heights.
Point3D used(const TablePoint& p, bool inPlan) { return {p.x, p.y, inPlan ? 0.0 : p.z}; }

bool isBetween(double t) { return t >= 0.0 && t <= 1.0; }

} // namespace

Outcome<LineCrossing> intersectLines(const TablePoint& p1, const TablePoint& p2, const TablePoint& p3,
                                     const TablePoint& p4, bool inPlan)
{
    if (auto refusal = sameNumber(p1, p2))
        return *refusal;
    if (auto refusal = sameNumber(p3, p4))
        return *refusal;
    // One missing height puts all four points in plan, not just the line it belongs to.
    inPlan = inPlan || !hasHeight(p1.z) || !hasHeight(p2.z) || !hasHeight(p3.z) || !hasHeight(p4.z);
    const Point3D a1 = used(p1, inPlan), a2 = used(p2, inPlan), b1 = used(p3, inPlan), b2 = used(p4, inPlan);
    const Vec d1 = a2 - a1, d2 = b2 - b1, w = a1 - b1;
    const double a = dot(d1, d1), b = dot(d2, d2), c = dot(d1, d2);
    if (a == 0.0)
        return Refusal::aboutLine(kCoordinatesSimilarMessage, 1);
    if (b == 0.0)
        return Refusal::aboutLine(kCoordinatesSimilarMessage, 2);
    const double D = a * b - c * c;
    // D/(ab) is 1 − cos², the squared sine of the angle between the lines: perpendicular lines
    // give 1, and below 1e-12 the angle is under 1e-6 rad.
    if (D / (a * b) < kParallelSineSquared)
        return Refusal::of(kParallelLinesMessage);

    // t1 and t2 locate the nearest points as fractions along d1 and d2. Example: a1 (0,0,0), a2
    // (2,0,0), b1 (1,−1,0), b2 (1,1,0) give a = b = 4, c = 0, D = 16, w·d2 = 2 and w·d1 = −2. So
    // t1 = 8/16 = 0.5 and t2 = 0.5, and both nearest points are (1,0,0).
    const double t1 = (c * dot(w, d2) - b * dot(w, d1)) / D;
    const double t2 = (a * dot(w, d2) - c * dot(w, d1)) / D;
    const Point3D q1 = along(a1, d1, t1), q2 = along(b1, d2, t2);
    LineCrossing crossing;
    crossing.point = {(q1.x + q2.x) / 2.0, (q1.y + q2.y) / 2.0, inPlan ? kUnknownHeight : (q1.z + q2.z) / 2.0};
    crossing.inPlan = inPlan;
    const Vec gap = q2 - q1;
    // In plan both nearest points coincide up to rounding, so the gap is near 0 there.
    crossing.gap = std::sqrt(dot(gap, gap));
    // The midpoint differs from either nearest point by half the gap in each coordinate.
    crossing.meet = std::fabs(gap.x) <= 2e-6 && std::fabs(gap.y) <= 2e-6 && std::fabs(gap.z) <= 2e-6;
    // A fraction times the line's length gives metres, e.g. t1 0.5 on a 2 m line is 1 m.
    crossing.chain[0] = t1 * std::sqrt(a);
    crossing.chain[1] = t2 * std::sqrt(b);
    // Both ends count as within, so a crossing exactly at a given point is inside its segment.
    crossing.withinSegment[0] = isBetween(t1);
    crossing.withinSegment[1] = isBetween(t2);
    return crossing;
}

Outcome<Point3D> intersectLineWithPlane(const TablePoint& p1, const TablePoint& p2, const TablePoint& v1,
                                        const TablePoint& v2, const TablePoint& v3)
{
    if (auto refusal = sameNumber(p1, p2))
        return *refusal;
    // The plane is checked before the line's heights, so a plane refusal is reported first.
    const Outcome<ThreePointPlane> plane = planeThrough(v1, v2, v3);
    if (!plane)
        return plane.refusal();
    for (const TablePoint* p : {&p1, &p2})
        if (!hasHeight(p->z))
            return Refusal::aboutPoint(kNoHeightMessage, p->number);
    const Point3D a = position(p1), b = position(p2);
    const Vec d = b - a;
    const double length = std::sqrt(dot(d, d));
    if (length == 0.0)
        return Refusal::aboutLine(kCoordinatesSimilarMessage, 1);

    // The signed distances of the two line points to the plane; rise is how much that distance
    // changes over the whole line.
    const double s1 = plane->signedDistance(a), s2 = plane->signedDistance(b);
    const double rise = s2 - s1; // the line's change of distance from the plane
    // With a constant-coordinate plane (constantAxis 0 to 2) only an absolute 1e-6 counts as
    // parallel. Otherwise a rise under 1e-4, or under 1e-4 per metre of line, does. Example: a 100
    // m line rising 0.005 gives 5e-5 per metre, which counts as parallel.
    const bool parallel = plane->constantAxis >= 0 ? std::fabs(rise) < 1e-6
                                                   : std::fabs(rise) < 1e-4 || std::fabs(rise) / length < 1e-4;
    if (parallel)
        return Refusal::of(kLineParallelToPlaneMessage);
    // −s1/rise is where the distance reaches zero: s1 2 and s2 −2 give 0.5, the middle of p1p2;
    // values outside 0 to 1 lie beyond the given points.
    Point3D cut = along(a, d, -s1 / rise);
    // On a constant-coordinate plane the point takes the plane's coordinate exactly.
    switch (plane->constantAxis) {
    case 0: cut.x = plane->origin.x; break;
    case 1: cut.y = plane->origin.y; break;
    case 2: cut.z = plane->origin.z; break;
    default: break;
    }
    return cut;
}

} // namespace meridan::tools
