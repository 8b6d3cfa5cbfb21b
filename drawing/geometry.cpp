/*
 * Plane and space geometry for the drawings, on points in metres. It covers bearings measured
 * clockwise from the y axis (in radians, or in gon through kRho), zenith angles, distances and
 * offsets from lines, circles and arc bulges through three points, tangent shifts at a corner,
 * squaring of a right-angled corner, and DXF object coordinates for circles and arcs in space. The
 * helpers of the unnamed namespace are shared: bisectorCentre serves circleThrough3Points and
 * arcBulge, while spaceCentre and heightAboveBase serve the 3D circle, plane and arc functions.
 * makeArc3D builds on makeCircle3D, which combines planeThrough3Points, circle3DThrough3Points and
 * arbitraryXAxis. No state is kept between calls; planeThrough3Points may show a warning, and
 * circle3DThrough3Points returns its message in err.
 */
#include "drawing/geometry.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/settings.h"
#include "drawing/constants.h"

#include <algorithm>
#include <cmath>

namespace meridan {
namespace {

// Below this, a coordinate difference counts as zero in the bearing formulas (metres).
constexpr double kZeroDifference = 0.000001;

double planDistance(Point2D a, Point2D b) { return std::hypot(b.x - a.x, b.y - a.y); }

double spaceDistance(Point3D a, Point3D b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double dz = b.z - a.z;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

Point2D plan(Point3D p) { return {p.x, p.y}; }
CVector toVector(Point3D p) { return {p.x, p.y, p.z}; }
CVector difference(Point3D to, Point3D from) { return {to.x - from.x, to.y - from.y, to.z - from.z}; }

// Exact comparison without tolerance; tangentShift uses it to refuse segments of zero length.
bool samePlace(Point2D a, Point2D b) { return a.x == b.x && a.y == b.y; }

// Height of p2 above the line p1p3 by Heron's formula, with s the half perimeter.
struct TriangleHeight {
    double height = 0.0;
    double halfPerimeter = 0.0;
};

// b is the base p1p3 and area = sqrt(s(s-a)(s-b)(s-c)). Example: p1 (0,0,0), p2 (1,1,0), p3
// (2,0,0) give a = c = 1.414, b = 2, s = 2.414 and a product of 1, so the height is 2·1/2 = 1. A
// zero base gives height 0, which nearlyCollinear always counts as flat.
TriangleHeight heightAboveBase(Point3D p1, Point3D p2, Point3D p3)
{
    const double a = spaceDistance(p1, p2);
    const double b = spaceDistance(p1, p3);
    const double c = spaceDistance(p2, p3);
    const double s = (a + b + c) / 2.0;
    if (b == 0.0)
        return {0.0, s};
    // Rounding can make the product of a flat triangle slightly negative.
    const double product = std::max(0.0, s * (s - a) * (s - b) * (s - c));
    return {2.0 * std::sqrt(product) / b, s};
}

// Flat either absolutely or relative to the triangle's size. Example: with a half perimeter of
// 1000 m, a height below 1 cm counts as collinear whatever the limit.
bool nearlyCollinear(const TriangleHeight& t, double limit)
{
    return t.height < limit || t.height < 0.00001 * t.halfPerimeter;
}

// Centre of the circle through three plan points, from the perpendicular bisectors of
// p1p2 and p2p3.
std::optional<Point2D> bisectorCentre(Point2D p1, Point2D p2, Point2D p3)
{
    // Collinear points (the sine of the angle between the chords at p1 below 1e-12)
    // would give a centre at a meaningless distance.
    const double u1 = p2.x - p1.x, v1 = p2.y - p1.y, u2 = p3.x - p1.x, v2 = p3.y - p1.y;
    // The left side is |chord1|·|chord2|·sin, so the test is scale-free. A duplicate point makes
    // both sides 0, so coinciding points are refused here too.
    if (std::fabs(u1 * v2 - v1 * u2) <= 1e-12 * std::hypot(u1, v1) * std::hypot(u2, v2))
        return std::nullopt;
    // With bearings clockwise from y, the direction is (sin t, cos t), so (-cos t, sin t) is
    // perpendicular. Each bisector is therefore given by its midpoint and a second point one unit
    // along it. lineIntersection returns the cut on the second bisector.
    const double t1 = bearingDistance(p1, p2).bearing;
    const double t2 = bearingDistance(p2, p3).bearing;
    const Point2D m1{(p1.x + p2.x) / 2.0, (p1.y + p2.y) / 2.0};
    const Point2D m2{(p2.x + p3.x) / 2.0, (p2.y + p3.y) / 2.0};
    const auto cut = lineIntersection(m1, {m1.x - std::cos(t1), m1.y + std::sin(t1)}, m2,
                                      {m2.x - std::cos(t2), m2.y + std::sin(t2)});
    if (!cut)
        return std::nullopt;
    return cut->point;
}

// Centre of the circle in the plane of three points in space; the points must not be
// collinear. With u = p2 - p1, v = p3 - p1 and w = u × v the centre is
// p1 + (|v|² (w × u) + |u|² (v × w)) / (2 |w|²).
std::optional<Point3D> spaceCentre(Point3D p1, Point3D p2, Point3D p3)
{
    // w is zero for collinear or coinciding points. The finiteness check below also catches a w2
    // so small that the division overflows.
    const CVector u = difference(p2, p1);
    const CVector v = difference(p3, p1);
    const CVector w = cross(u, v);
    const double w2 = dot(w, w);
    if (w2 == 0.0)
        return std::nullopt;
    const CVector wu = cross(w, u);
    const CVector vw = cross(v, w);
    const double uu = dot(u, u);
    const double vv = dot(v, v);
    const Point3D centre{p1.x + (vv * wu.x + uu * vw.x) / (2.0 * w2), p1.y + (vv * wu.y + uu * vw.y) / (2.0 * w2),
            p1.z + (vv * wu.z + uu * vw.z) / (2.0 * w2)};
    if (!std::isfinite(centre.x) || !std::isfinite(centre.y) || !std::isfinite(centre.z))
        return std::nullopt;
    return centre;
}

// Returns the scaled difference (to − from)·f, a displacement rather than a point; callers add it
// with plus.
template <typename Point>
Point towards(Point from, Point to, double stepFactor);

template <>
Point2D towards(Point2D from, Point2D to, double f)
{
    return {(to.x - from.x) * f, (to.y - from.y) * f};
}

template <>
Point3D towards(Point3D from, Point3D to, double f)
{
    return {(to.x - from.x) * f, (to.y - from.y) * f, (to.z - from.z) * f};
}

double distanceOf(Point2D a, Point2D b) { return planDistance(a, b); }
double distanceOf(Point3D a, Point3D b) { return spaceDistance(a, b); }
Point2D midpoint(Point2D a, Point2D b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0}; }
Point3D midpoint(Point3D a, Point3D b) { return {(a.x + b.x) / 2.0, (a.y + b.y) / 2.0, (a.z + b.z) / 2.0}; }
Point2D plus(Point2D a, Point2D b, double sign) { return {a.x + sign * b.x, a.y + sign * b.y}; }
Point3D plus(Point3D a, Point3D b, double sign) { return {a.x + sign * b.x, a.y + sign * b.y, a.z + sign * b.z}; }
Point2D fourthCorner(Point2D a, Point2D c, Point2D e) { return {a.x + e.x - c.x, a.y + e.y - c.y}; }
Point3D fourthCorner(Point3D a, Point3D c, Point3D e) { return {a.x + e.x - c.x, a.y + e.y - c.y, a.z + e.z - c.z}; }

// Squaring tolerance on the Pythagoras excess (metres) and a bound on the iterations:
// a million 1 mm steps is a kilometre of movement, far beyond any real corner.
constexpr double kSquaringTolerance = 0.002;
// Worked case: legs s1 = 3 and s2 = 4 with a diagonal of 4.9 give an excess of −0.1, so the
// direction is +1. The loop then runs until the excess rises above −0.002.
constexpr int kMaxSquaringIterations = 1000000;

template <typename Point, typename Result>
Result squareRectangle(Point a, Point c, Point e)
{
    // If any of the three distances is zero from the start, the corners are returned unmoved, but
    // d is still completed.
    Result result;
    result.a = a;
    result.c = c;
    result.e = e;
    double s1 = distanceOf(c, e);
    double s2 = distanceOf(c, a);
    double m = distanceOf(midpoint(a, e), c);
    if (s1 > 0.0 && s2 > 0.0 && m > 0.0) {
        const double excess = distanceOf(a, e) - std::sqrt(s1 * s1 + s2 * s2);
        // Inside ±2 mm the direction is 0 and no step is taken. The direction is chosen once and
        // never reverses, so the loop stops when the excess first enters the tolerance band, when
        // a distance collapses to zero, or after the iteration bound.
        const double direction = excess < -kSquaringTolerance ? 1.0 : excess > kSquaringTolerance ? -1.0 : 0.0;
        while (direction != 0.0 && result.iterations < kMaxSquaringIterations) {
            // Each corner moves 1 mm: e along a→c, a along e→c, c towards the middle of ae
            // (reversed when the excess is positive), all from the same old corners.
            const Point newE = plus(e, towards(a, c, 1.0 / (1000.0 * s2)), direction);
            const Point newA = plus(a, towards(e, c, 1.0 / (1000.0 * s1)), direction);
            const Point newC = plus(c, towards(c, midpoint(a, e), 1.0 / (1000.0 * m)), direction);
            a = newA;
            c = newC;
            e = newE;
            s1 = distanceOf(c, e);
            s2 = distanceOf(c, a);
            m = distanceOf(midpoint(a, e), c);
            ++result.iterations;
            if (!(s1 > 0.0 && s2 > 0.0 && m > 0.0))
                break;
            const double newExcess = distanceOf(a, e) - std::sqrt(s1 * s1 + s2 * s2);
            if (direction > 0.0 ? newExcess > -kSquaringTolerance : newExcess < kSquaringTolerance)
                break;
        }
        result.a = a;
        result.c = c;
        result.e = e;
    }
    // d completes the parallelogram: d = a + e − c, opposite c.
    result.d = fourthCorner(result.a, result.c, result.e);
    return result;
}

} // namespace

void CVector::omdraaien()
{
    x = -x;
    y = -y;
    z = -z;
}

// A zero vector is left as it is; makeCircle3D relies on this when the plane normal is zero.
void CVector::normaliseer()
{
    const double l = length();
    if (l == 0.0)
        return;
    x /= l;
    y /= l;
    z /= l;
}

void CVector::vermenigvuldig(double factor)
{
    x *= factor;
    y *= factor;
    z *= factor;
}

double CVector::length() const { return std::sqrt(x * x + y * y + z * z); }

double dot(const CVector& a, const CVector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Right-handed cross product: cross(x axis, y axis) is the z axis.
CVector cross(const CVector& a, const CVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

// Returns the bearing in radians in [0, 2π), clockwise from the y axis, and the plan distance.
// Examples: to (1,1) gives π/4; to (−1,0) takes the else branch with π/2 − 0, then −π and +2π,
// giving 3π/2. Coinciding points give bearing 0 and distance 0.
BearingDistance bearingDistance(Point2D p1, Point2D p2)
{
    const double dx = p2.x - p1.x;
    const double dy = p2.y - p1.y;
    double t = 0.0;
    // The arctangent of the smaller over the larger difference keeps the result exact
    // near the axes.
    if (std::fabs(dy) >= std::fabs(dx)) {
        t = std::fabs(dy) < kZeroDifference ? 0.0 : std::atan(dx / dy);
        if (dy < 0.0)
            t -= kPi;
    } else {
        t = std::fabs(dx) < kZeroDifference ? kHalfPi : kHalfPi - std::atan(dy / dx);
        if (dx < 0.0)
            t -= kPi;
    }
    while (t < 0.0)
        t += kTwoPi;
    if (t > kTwoPiSnap)
        t = 0.0;
    return {t, std::sqrt(dx * dx + dy * dy)};
}

BearingDistance bearingDistanceGon(Point2D p1, Point2D p2)
{
    // Only the bearing is converted; the distance stays in metres.
    BearingDistance result = bearingDistance(p1, p2);
    result.bearing *= kRho;
    return result;
}

double normalizeGon(double angle)
{
    if (!std::isfinite(angle))
        return 0.0;
    // Far-off angles are first brought near the circle so the loops stay short.
    if (std::fabs(angle) > 4000.0)
        angle = std::fmod(angle, kFullCircleGon);
    while (angle < 0.0)
        angle += kFullCircleGon;
    while (angle >= kFullCircleGon)
        angle -= kFullCircleGon;
    return angle;
}

// Unsigned angle at p2 between the rays to p1 and p3, in [0, 200] gon. Example: p1 due north and
// p3 due west of p2 give 300, which folds to 100.
double angleAtVertex(Point2D p1, Point2D p2, Point2D p3)
{
    double a = normalizeGon(bearingDistanceGon(p2, p3).bearing - bearingDistanceGon(p2, p1).bearing);
    if (a > kHalfCircleGon)
        a = kFullCircleGon - a;
    return a;
}

// Zenith in gon: 0 straight up, 100 level, 200 straight down. Example: dz = −5 and h = 0 give
// atan(0) − 200 = −200, which wraps to 200. Coinciding points give zenith 0. Returned values:
// bearing, zenith, slope distance, plan distance.
Bearing3D bearingDistance3D(Point3D p1, Point3D p2)
{
    const BearingDistance horizontal = bearingDistanceGon(plan(p1), plan(p2));
    const double h = horizontal.distance;
    const double dz = p2.z - p1.z;
    double zenith = 0.0;
    if (std::fabs(dz) >= std::fabs(h)) {
        if (std::fabs(dz) >= kZeroDifference) {
            zenith = std::atan(h / dz) * kRho;
            if (dz < 0.0)
                zenith -= kHalfCircleGon;
        }
    } else {
        zenith = std::fabs(h) < kZeroDifference ? 100.0 : 100.0 - std::atan(dz / h) * kRho;
    }
    while (zenith < 0.0)
        zenith += kFullCircleGon;
    if (zenith > 399.999995)
        zenith = 0.0;
    return {horizontal.bearing, zenith, spaceDistance(p1, p2), h};
}

// Compares the shorter with the longer chord. Example: 3 m and 4 m give 0.75, which must reach
// margin. A zero chord is always refused.
bool chordRatioOk(Point2D p1, Point2D p2, Point2D p3, double margin)
{
    const double d1 = planDistance(p1, p2);
    const double d2 = planDistance(p2, p3);
    if (d1 == 0.0 || d2 == 0.0)
        return false;
    return std::min(d1, d2) / std::max(d1, d2) >= margin;
}

bool chordRatioOk(Point2D p1, Point2D p2, Point2D p3) { return chordRatioOk(p1, p2, p3, margin(kPercentMargin)); }

// A zenith beyond 200 gon is used as 400 − zenith. The cosine, and with it the height part, is
// unchanged, while the horizontal part stays positive along the given bearing. Example: distance
// 10, zenith 100, bearing 100 gives x + 10 at the same height.
Point3D polarPoint3D(Point3D base, double bearing, double zenith, double distance)
{
    if (zenith > kHalfCircleGon)
        zenith = kFullCircleGon - zenith;
    const double horizontal = distance * std::sin(zenith / kRho);
    return {base.x + horizontal * std::sin(bearing / kRho), base.y + horizontal * std::cos(bearing / kRho),
            base.z + distance * std::cos(zenith / kRho)};
}

// offset = |p1q|·sin(line bearing − bearing to q): positive left of p1→p2, negative right. along
// is the projection from p1, and the third value is the line length. Example: p1 (0,0), p2 (0,10),
// q (−2,3) give offset 2, along 3, length 10.
LineOffset pointToLine(Point2D p1, Point2D p2, Point2D q)
{
    const BearingDistance line = bearingDistance(p1, p2);
    const BearingDistance toQ = bearingDistance(p1, q);
    const double difference = line.bearing - toQ.bearing;
    return {toQ.distance * std::sin(difference), toQ.distance * std::cos(difference), line.distance};
}

// t is the parameter on the second line, measured from p3 towards p4; 0…1 lies within that
// segment. Parallel lines give a zero denominator and nothing.
std::optional<LineIntersection> lineIntersection(Point2D p1, Point2D p2, Point2D p3, Point2D p4)
{
    const double denominator = (p2.y - p1.y) * (p4.x - p3.x) - (p4.y - p3.y) * (p2.x - p1.x);
    if (denominator == 0.0)
        return std::nullopt;
    const double t = ((p3.y - p1.y) * (p2.x - p1.x) - (p2.y - p1.y) * (p3.x - p1.x)) / denominator;
    if (!std::isfinite(t))
        return std::nullopt;
    return LineIntersection{{p3.x + t * (p4.x - p3.x), p3.y + t * (p4.y - p3.y)}, t};
}

// All three offsets must share a sign, so either winding of a, b, c works; a point on an edge
// gives a zero offset and counts as outside.
bool insideTriangle(Point2D a, Point2D b, Point2D c, Point2D q)
{
    const double o1 = pointToLine(a, b, q).offset;
    const double o2 = pointToLine(b, c, q).offset;
    const double o3 = pointToLine(c, a, q).offset;
    return o1 * o2 > 0.0 && o1 * o3 > 0.0;
}

// Moves p2 along line p1p2 and p4 along line p4p5 to new positions derived from a circle tangent
// to both lines through p3. The result is accepted only if neither point moves more than maxShift
// metres or more than maxPercent of its own segment's length. Nothing is returned for coinciding
// neighbours.
std::optional<TangentShift> tangentShift(Point2D p1, Point2D p2, Point2D p3, Point2D p4, Point2D p5,
                                         double maxShift, double maxPercent)
{
    if (samePlace(p1, p2) || samePlace(p2, p3) || samePlace(p3, p4) || samePlace(p4, p5))
        return std::nullopt;

    const BearingDistance line1 = bearingDistanceGon(p1, p2);
    const BearingDistance line2 = bearingDistanceGon(p4, p5);
    const double b1 = line1.bearing;
    const double b2 = line2.bearing;
    const double l1 = line1.distance;
    const double l2 = line2.distance;
    // The bearing difference is wrapped into [−200, 200] gon. Example: b1 = 50 and b2 = 380 give
    // −330, wrapped to 70, so the case is Case::Acute.
    double turn = b1 - b2;
    while (turn > kHalfCircleGon)
        turn -= kFullCircleGon;
    while (turn < -kHalfCircleGon)
        turn += kFullCircleGon;
    const double a = std::fabs(turn);

    // Case 2: sharp bend, 3: right angle, 4: obtuse bend (4a arc inside the corner,
    // 4b arc around it), 5: nearly opposite lines (a hairpin).
    enum class Case { Acute, Right, ObtuseInside, ObtuseAround, Opposite };
    Case kind;
    // Lines of (nearly) the same direction have no corner to shift.
    if (a < 0.01)
        return std::nullopt;
    if (a <= 99.99)
        kind = Case::Acute;
    else if (a < 100.01)
        kind = Case::Right;
    else if (a <= 199.99)
        kind = Case::ObtuseInside;
    else
        kind = Case::Opposite;

    // s is the corner where the two lines meet. tS is its parameter along p4→p5 and tR its
    // parameter along p1→p2.
    const auto onLine2 = lineIntersection(p1, p2, p4, p5);
    const auto onLine1 = lineIntersection(p4, p5, p1, p2);
    if (!onLine2 || !onLine1)
        return std::nullopt;
    const Point2D s = onLine2->point;
    const double tS = onLine2->t;
    const double tR = onLine1->t;

    const LineOffset r3 = pointToLine(p1, p2, p3);
    const LineOffset r3b = pointToLine(p4, p5, p3);
    const LineOffset r4 = pointToLine(p1, p2, p4);
    const LineOffset r5 = pointToLine(p1, p2, p5);
    const double c1 = pointToLine(p2, p4, p1).offset;
    const double c3 = pointToLine(p2, p4, p3).offset;
    const double cS = pointToLine(p2, p4, s).offset;
    const double h3 = r3.offset;
    const double a3 = r3.along;

    // p3 lying on either line, or on the chord p2p4, leaves no circle to fit.
    if (h3 == 0.0 || r3b.offset == 0.0 || c3 == 0.0)
        return std::nullopt;
    // ObtuseInside is kept only when the corner s and p1 lie on opposite sides of the chord p2p4.
    if (kind == Case::ObtuseInside && !(cS * c1 < 0.0))
        kind = Case::ObtuseAround;

    // The corner must lie outside both segments, beyond one end of each.
    if (!((tS < 0.0 || tS > 1.0) && (tR < 0.0 || tR > 1.0) && tS * tR < 0.0))
        return std::nullopt;

    // For Acute, Right and ObtuseInside, p3 must lie inside the triangle p2, p4, s. Otherwise p3
    // must be across the chord p2p4 from p1 and on the same side of both lines.
    if (kind == Case::Acute || kind == Case::Right || kind == Case::ObtuseInside) {
        if (!insideTriangle(p2, p4, s, p3))
            return std::nullopt;
    } else if (!(c1 * c3 < 0.0 && h3 * r3b.offset > 0.0)) {
        return std::nullopt;
    }

    const double rad1 = b1 / kRho;
    const double rad2 = b2 / kRho;
    // Unit directions of the two lines in the (sin, cos) form of the bearing convention.
    const Point2D u1{std::sin(rad1), std::cos(rad1)};
    const Point2D u2{std::sin(rad2), std::cos(rad2)};
    const double absH3 = std::fabs(h3);
    const double h4 = std::fabs(r4.offset);
    const double h5 = std::fabs(r5.offset);

    // u, T: along-distance corrections for a circle tangent to both lines through p3, with
    // k = radius / tangent length.
    auto root = [](double value) -> std::optional<double> {
        // Written as !(value >= 0) so that a NaN is refused along with negatives.
        if (!(value >= 0.0))
            return std::nullopt;
        return std::sqrt(value);
    };
    Point2D newP2;
    Point2D newP4;
    switch (kind) {
    case Case::Acute: {
        const double k = std::tan((kPi - std::atan((h5 - h4) / (r5.along - r4.along))) / 2.0);
        const double q = k * absH3;
        const double d = planDistance(s, p1) - a3;
        const auto w = root(2.0 * d * q + q * q - h3 * h3);
        if (!w)
            return std::nullopt;
        const double u = q + *w;
        const double t = d + u;
        newP2 = plus(p1, {u1.x * (std::fabs(a3) - u), u1.y * (std::fabs(a3) - u)}, 1.0);
        newP4 = plus(s, {u2.x * t, u2.y * t}, 1.0);
        break;
    }
    // Both points end at the same distance t from the corner. Example: d = 4 and |h3| = 2 give w =
    // 4 and t = 4 + 2 + 4 = 10 on each line.
    case Case::Right: {
        const double d = r4.along - a3;
        const auto w = root(2.0 * d * absH3);
        if (!w)
            return std::nullopt;
        const double t = d + absH3 + *w;
        newP2 = plus(s, {u1.x * t, u1.y * t}, -1.0);
        newP4 = plus(s, {u2.x * t, u2.y * t}, 1.0);
        break;
    }
    case Case::ObtuseInside: {
        const double k = std::tan(std::atan((h5 - h4) / std::fabs(r5.along - r4.along)) / 2.0);
        const double q = k * absH3;
        const double d = planDistance(s, p2) + l1 - a3;
        const auto w = root(2.0 * d * q + q * q - h3 * h3);
        if (!w)
            return std::nullopt;
        const double t = d + q + *w;
        newP2 = plus(s, {u1.x * t, u1.y * t}, -1.0);
        newP4 = plus(s, {u2.x * t, u2.y * t}, 1.0);
        break;
    }
    case Case::ObtuseAround: {
        const double k = std::tan(std::atan((h4 - h5) / std::fabs(r4.along - r5.along)) / 2.0);
        const double q = k * absH3;
        const double d = a3 - l1 + planDistance(s, p2);
        const auto w = root(2.0 * d * q + q * q - h3 * h3);
        if (!w)
            return std::nullopt;
        const double t = d + q - *w;
        newP2 = plus(s, {u1.x * t, u1.y * t}, 1.0);
        newP4 = plus(s, {u2.x * t, u2.y * t}, -1.0);
        break;
    }
    case Case::Opposite: {
        const double r = h4 / 2.0;
        const auto w = root(2.0 * r * absH3 - h3 * h3);
        if (!w)
            return std::nullopt;
        newP2 = plus(p1, {u1.x * (a3 - *w), u1.y * (a3 - *w)}, 1.0);
        newP4 = plus(p4, {u1.x * (std::fabs(r3b.along) - *w), u1.y * (std::fabs(r3b.along) - *w)}, 1.0);
        break;
    }
    }

    // A division by zero, for example equal along-values of p4 and p5, surfaces here as a
    // non-finite point.
    if (!std::isfinite(newP2.x) || !std::isfinite(newP2.y) || !std::isfinite(newP4.x) || !std::isfinite(newP4.y))
        return std::nullopt;
    const double shift2 = planDistance(p2, newP2);
    const double shift4 = planDistance(p4, newP4);
    // Example: maxShift 0.5 and maxPercent 10 on a 3 m first segment allow p2 to move at most 0.3
    // m.
    if (shift2 <= maxShift && shift2 <= l1 * maxPercent / 100.0 && shift4 <= maxShift &&
        shift4 <= l2 * maxPercent / 100.0)
        return TangentShift{newP2, newP4};
    return std::nullopt;
}

SquaredRectangle2D squareRectangle2D(Point2D a, Point2D c, Point2D e)
{
    return squareRectangle<Point2D, SquaredRectangle2D>(a, c, e);
}

SquaredRectangle3D squareRectangle3D(Point3D a, Point3D c, Point3D e)
{
    return squareRectangle<Point3D, SquaredRectangle3D>(a, c, e);
}

std::optional<Circle2D> circleThrough3Points(Point2D p1, Point2D p2, Point2D p3)
{
    const auto centre = bisectorCentre(p1, p2, p3);
    if (!centre)
        return std::nullopt;
    // The radius is measured from p1; p2 and p3 agree up to rounding.
    return Circle2D{*centre, planDistance(p1, *centre)};
}

// Returns the DXF bulge tan(θ/4), where θ is the sweep from p1 to p3 taken in the arc's sense.
// Example: p1 (−1,0), p2 (0,1), p3 (1,0) have centre (0,0); p2 lies left of the chord, so the arc
// is clockwise. θ = 100 − 300 + 400 = 200 gon, giving bulge −1, a clockwise half circle. Collinear
// points give nothing.
std::optional<double> arcBulge(Point2D p1, Point2D p2, Point2D p3)
{
    const auto centre = bisectorCentre(p1, p2, p3);
    if (!centre)
        return std::nullopt;
    const double beta1 = bearingDistanceGon(*centre, p1).bearing;
    const double beta3 = bearingDistanceGon(*centre, p3).bearing;
    // p2 left of the chord p1→p3 means the arc turns clockwise.
    const bool clockwise = pointToLine(p1, p3, p2).offset > 0.0;
    double theta = clockwise ? beta3 - beta1 : beta1 - beta3;
    if (theta < 0.0)
        theta += kFullCircleGon;
    const double bulge = std::fabs(std::tan(theta / kRho / 4.0));
    return clockwise ? -bulge : bulge;
}

// Returns the distance from q to the infinite line p1p2 and the unsigned distance of the foot from
// p1. A zero-length line gives the distance to p1 and 0.
PerpendicularFoot perpendicularFoot3D(Point3D p1, Point3D p2, Point3D q)
{
    const CVector line = difference(p2, p1);
    const CVector toQ = difference(q, p1);
    const double length2 = dot(line, line);
    if (length2 == 0.0)
        return {spaceDistance(p1, q), 0.0};
    const double lambda = dot(line, toQ) / length2;
    const Point3D foot{p1.x + lambda * line.x, p1.y + lambda * line.y, p1.z + lambda * line.z};
    return {spaceDistance(q, foot), std::fabs(lambda) * std::sqrt(length2)};
}

CCirkelDef circle3DThrough3Points(Point3D p1, Point3D p2, Point3D p3)
{
    CCirkelDef result;
    const auto centre = spaceCentre(p1, p2, p3);
    // Both the flatness test and the centre are checked, so a triangle thinner than 0.01 mm is
    // refused even when spaceCentre finds a centre.
    if (nearlyCollinear(heightAboveBase(p1, p2, p3), 0.00001) || !centre) {
        result.err = msgText(1768) + "\r" + msgText(1742);
        return result;
    }
    result.xm = centre->x;
    result.ym = centre->y;
    result.zm = centre->z;
    result.R = spaceDistance(p1, *centre);
    result.resultaat = true;
    return result;
}

// Returns an unscaled plane normal. When all three x, y or z values agree within 0.1 mm, the axis
// is returned directly, checked in that order. Two or more agreeing axes mean the points lie on a
// line, and a zero vector is returned.
CVector planeThrough3Points(Point3D p1, Point3D p2, Point3D p3)
{
    constexpr double kEqual = 0.0001;
    auto allEqual = [](double a, double b, double c) {
        return std::fabs(a - b) < kEqual && std::fabs(a - c) < kEqual && std::fabs(b - c) < kEqual;
    };
    const bool xEqual = allEqual(p1.x, p2.x, p3.x);
    const bool yEqual = allEqual(p1.y, p2.y, p3.y);
    const bool zEqual = allEqual(p1.z, p2.z, p3.z);
    const int equalAxes = int(xEqual) + int(yEqual) + int(zEqual);
    if (equalAxes >= 2)
        return {};
    if (xEqual)
        return {1.0, 0.0, 0.0};
    if (yEqual)
        return {0.0, -1.0, 0.0};
    if (zEqual)
        return {0.0, 0.0, 1.0};

    CVector n = cross(difference(p2, p1), difference(p3, p1));
    // A nearly collinear triangle gets a zero normal, which then also triggers the warning.
    if (nearlyCollinear(heightAboveBase(p1, p2, p3), 0.0001))
        n = CVector{};
    if (n.length() < 0.0001)
        warning(msgText(1838));
    return n;
}

// A flat arc (height below 0.05 % of the chord), a zero chord or a missing centre gives six evenly
// spaced points from p1 to p3 inclusive. Otherwise it gives n points, the first one step past p1
// and the last exactly p3, or p1 when closed.
std::vector<Point3D> arcPolyline3D(Point3D p1, Point3D p2, Point3D p3, bool closed)
{
    std::vector<Point3D> points;
    const double chord = spaceDistance(p1, p3);
    const TriangleHeight triangle = heightAboveBase(p1, p2, p3);
    const auto centre = spaceCentre(p1, p2, p3);
    if (chord == 0.0 || triangle.height / chord < 0.0005 || !centre) {
        for (int k = 0; k <= 5; ++k)
            points.push_back(plus(p1, towards(p1, p3, k / 5.0), 1.0));
        return points;
    }

    const Point3D c = *centre;
    const double radius = spaceDistance(p1, c);
    // A basis of the circle's plane: e1 towards p1, e2 a quarter turn onwards in the
    // sense p1 → p2 → p3 (counter-clockwise about the normal of the triangle).
    CVector normal = cross(difference(p2, p1), difference(p3, p1));
    normal.normaliseer();
    CVector e1 = difference(p1, c);
    e1.normaliseer();
    CVector e2 = cross(normal, e1);
    e2.normaliseer();

    double theta = kTwoPi;
    if (!closed) {
        // A chord through the centre makes atan2 unreliable near ±π, so the half turn is set
        // directly.
        const bool throughCentre = perpendicularFoot3D(p1, p3, c).distance < 0.0005;
        if (throughCentre) {
            theta = kPi;
        } else {
            const CVector toP3 = difference(p3, c);
            // The angle of p3 in the e1/e2 basis, shifted into (0, 2π].
            theta = std::atan2(dot(toP3, e2), dot(toP3, e1));
            if (theta <= 0.0)
                theta += kTwoPi;
        }
    }

    // The count grows with the square root of the radius and with the sweep. Example: r = 25 m
    // over a half turn gives 20·5·1 = 100 points; the count is held between 3 and 500.
    const long steps = std::lround(20.0 * std::sqrt(radius) * std::fabs(theta) / kPi);
    const int n = static_cast<int>(std::clamp(steps, 3L, 500L));
    const CVector a{p1.x - c.x, p1.y - c.y, p1.z - c.z};
    const CVector b{e2.x * radius, e2.y * radius, e2.z * radius};
    points.reserve(static_cast<std::size_t>(n));
    for (int i = 1; i < n; ++i) {
        const double angle = i * theta / n;
        const double ca = std::cos(angle);
        const double sa = std::sin(angle);
        points.push_back({c.x + ca * a.x + sa * b.x, c.y + ca * a.y + sa * b.y, c.z + ca * a.z + sa * b.z});
    }
    // The last point is the given end itself, so the polyline joins what follows exactly.
    points.push_back(closed ? p1 : p3);
    return points;
}

// The DXF arbitrary axis rule: a normal within 1/64 of vertical takes the world y axis, any other
// the world z axis. The result is not unit length, so callers normalise it.
CVector arbitraryXAxis(const CVector& n)
{
    constexpr double kLimit = 1.0 / 64.0;
    if (std::fabs(n.x) < kLimit && std::fabs(n.y) < kLimit)
        return cross({0.0, 1.0, 0.0}, n);
    return cross({0.0, 0.0, 1.0}, n);
}

CCirkel makeCircle3D(Point3D start, Point3D middle, Point3D end)
{
    CCirkel circle;
    // Middle left of the plan chord start→end (positive offset) marks the arc as clockwise.
    circle.rechtsom = pointToLine(plan(start), plan(end), plan(middle)).offset > 0.0;

    CVector n = planeThrough3Points(start, middle, end);
    n.normaliseer();
    // Keep the normal upwards for a clockwise arc, so that the arc reads clockwise in plan.
    if ((n.x != 0.0 || n.y != 0.0) && circle.rechtsom)
        n.omdraaien();

    const CCirkelDef def = circle3DThrough3Points(start, middle, end);
    const CVector centre{def.xm, def.ym, def.zm};

    CVector ax = arbitraryXAxis(n);
    ax.normaliseer();
    CVector ay = cross(n, ax);
    ay.normaliseer();

    // The centre's coordinate along each object axis; a zero axis (from a zero normal) gives 0
    // instead of dividing by zero.
    auto component = [&centre](const CVector& axis) {
        const double l = axis.length();
        return l == 0.0 ? 0.0 : dot(axis, centre) / l;
    };
    circle.m = {component(ax), component(ay), component(n)};
    circle.radius = def.R;
    circle.vector = n;
    circle.Ax = ax;
    circle.Ay = ay;
    return circle;
}

// Start and end are projected onto the object x and y axes, and their bearings about the
// object-coordinate centre are taken in gon.
CArc makeArc3D(Point3D start, Point3D middle, Point3D end)
{
    CArc arc;
    arc.cirkel = makeCircle3D(start, middle, end);
    const CCirkel& c = arc.cirkel;
    const Point2D centre{c.m.x, c.m.y};
    const Point2D s{dot(c.Ax, toVector(start)), dot(c.Ay, toVector(start))};
    const Point2D e{dot(c.Ax, toVector(end)), dot(c.Ay, toVector(end))};
    const double betaS = bearingDistanceGon(centre, s).bearing;
    const double betaE = bearingDistanceGon(centre, e).bearing;
    // Bearings (gon, clockwise from the object y axis) become DXF angles (degrees,
    // counter-clockwise from the object x axis); DXF arcs always run counter-clockwise.
    arc.beginarc = 90.0 - 0.9 * (c.rechtsom ? betaE : betaS);
    arc.eindarc = 90.0 - 0.9 * (c.rechtsom ? betaS : betaE);
    return arc;
}

} // namespace meridan
