/*
 * Builds the plane through three table points after sorting them into a constancy class by which
 * coordinates agree within 1e-4. One shared coordinate makes the plane axis-aligned, recorded in
 * constantAxis so that signedDistance reads only that coordinate. Two or three shared coordinates
 * are refused as a line or as one point. For the general class, a triangle-height test and then
 * the length of the cross product guard against nearly collinear points before the unit normal is
 * stored.
 */
#include "tools/threepointplane.h"

#include <algorithm>
#include <cmath>

namespace meridan::tools {
namespace {

constexpr double kConstancyTolerance = 1e-4;

bool allWithin(double a, double b, double c)
{
    // All three pairwise gaps are checked, so 0, 0.00009 and 0.00018 fail: the outer pair differs
    // by more than 1e-4.
    return std::fabs(a - b) <= kConstancyTolerance && std::fabs(a - c) <= kConstancyTolerance &&
           std::fabs(b - c) <= kConstancyTolerance;
}

bool sameCoordinates(const TablePoint& a, const TablePoint& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

double distance(Point3D a, Point3D b) { return std::sqrt(std::pow(a.x - b.x, 2) + std::pow(a.y - b.y, 2) + std::pow(a.z - b.z, 2)); }

// Heron's triangle test: nearly on one line when the height on the longest side is below
// 0.1 mm or below 1e-5 of the half perimeter.
bool nearlyOnALine(Point3D p1, Point3D p2, Point3D p3)
{
    const double a = distance(p1, p2), b = distance(p2, p3), c = distance(p1, p3);
    const double longest = std::max({a, b, c});
    const double s = (a + b + c) / 2.0;
    // When all three points are at one place they count as on a line, which avoids dividing by
    // zero below.
    if (longest == 0.0)
        return true;
    // The max guards against a product rounded just below zero.
    const double area = std::sqrt(std::max(0.0, s * (s - a) * (s - b) * (s - c)));
    const double height = 2.0 * area / longest;
    // For example, sides 3, 4 and 5 give s = 6, area 6 and height 2.4 on the longest side, so not
    // on a line.
    return height < 1e-4 || height < 1e-5 * s;
}

} // namespace

Point3D position(const TablePoint& point) { return {point.x, point.y, point.z}; }

Constancy constancyOf(Point3D p1, Point3D p2, Point3D p3)
{
    const bool x = allWithin(p1.x, p2.x, p3.x);
    const bool y = allWithin(p1.y, p2.y, p3.y);
    const bool z = allWithin(p1.z, p2.z, p3.z);
    // The checks go from most to fewest shared coordinates, so points that coincide are never
    // classed as a line or a plane.
    if (x && y && z)
        return Constancy::Coincide;
    if (x && y)
        return Constancy::LineAlongZ;
    if (x && z)
        return Constancy::LineAlongY;
    if (y && z)
        return Constancy::LineAlongX;
    if (x)
        return Constancy::PlaneX;
    if (y)
        return Constancy::PlaneY;
    if (z)
        return Constancy::PlaneZ;
    return Constancy::General;
}

// For an axis plane the sign comes from the axis direction, not from the order of the three
// points.
double ThreePointPlane::signedDistance(Point3D p) const
{
    switch (constantAxis) {
    case 0: return p.x - origin.x;
    case 1: return p.y - origin.y;
    case 2: return p.z - origin.z;
    default:
        return unitNormal.x * (p.x - origin.x) + unitNormal.y * (p.y - origin.y) + unitNormal.z * (p.z - origin.z);
    }
}

Outcome<ThreePointPlane> planeThrough(const TablePoint& v1, const TablePoint& v2, const TablePoint& v3)
{
    for (const TablePoint* v : {&v1, &v2, &v3})
        if (!hasHeight(v->z))
            return Refusal::aboutPoint(kNoHeightMessage, v->number);
    if (sameCoordinates(v1, v2) || sameCoordinates(v1, v3) || sameCoordinates(v2, v3))
        return Refusal::of(kPlanePointsInvalid);

    const Point3D p1 = position(v1), p2 = position(v2), p3 = position(v3);
    ThreePointPlane plane;
    plane.origin = p1;
    switch (constancyOf(p1, p2, p3)) {
    case Constancy::Coincide: return Refusal::calculationFailed(kAllPointsCoincide);
    case Constancy::LineAlongX:
    case Constancy::LineAlongY:
    case Constancy::LineAlongZ: return Refusal::calculationFailed(kPointsOnALine);
    case Constancy::PlaneX: plane.constantAxis = 0; break;
    case Constancy::PlaneY: plane.constantAxis = 1; break;
    case Constancy::PlaneZ: plane.constantAxis = 2; break;
    case Constancy::General:
        if (nearlyOnALine(p1, p2, p3))
            return Refusal::calculationFailed(kPointsOnALine);
        break;
    }
    // The normal is computed for axis planes too, so every plane returned has one and passes the
    // length check.
    CVector normal = cross({p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, {p3.x - p1.x, p3.y - p1.y, p3.z - p1.z});
    // The length is twice the triangle's area, so this refuses triangles under 5e-5 m².
    if (normal.length() < 1e-4)
        return Refusal::calculationFailed(kPointsOnALine);
    normal.normaliseer();
    plane.unitNormal = normal;
    return plane;
}

} // namespace meridan::tools
