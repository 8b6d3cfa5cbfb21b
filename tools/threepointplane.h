#pragma once
// The plane through three points of a coordinate table, as the plane tools take it: the
// line-plane intersection, the projection onto a plane and the 3D offset.
//
// Three points that share one coordinate (within 0.1 mm) give the plane x, y or z = const,
// which the tools treat on that coordinate alone; points that share two coordinates lie on a
// line parallel to an axis, and points that share all three coincide.

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

namespace meridan::tools {

// The constancy class of three points: which of x, y and z are equal within 1e-4 for every
// pair of them. The numbers are the program's own.
enum class Constancy {
    General = 1,
    PlaneX = 2,
    LineAlongZ = 3,
    LineAlongY = 4,
    Coincide = 5,
    PlaneY = 6,
    LineAlongX = 7,
    PlaneZ = 8,
};
Constancy constancyOf(Point3D p1, Point3D p2, Point3D p3);

Point3D position(const TablePoint& point);

struct ThreePointPlane {
    Point3D origin;      // the first point
    CVector unitNormal;  // (p2 - p1) × (p3 - p1), length 1
    int constantAxis = -1; // 0, 1 or 2 for the plane x, y or z = const; -1 for any other
    // Distance of `p` from the plane along the unit normal; for a constant-coordinate plane
    // the coordinate of `p` less the plane's.
    double signedDistance(Point3D p) const;
};

// Refusals: a point without height (5300 naming it), two points with equal coordinates
// (1838), points that coincide within 1e-4 (1742, 1733), or that lie on one line: a line
// class, a triangle whose height on its longest side is below 1e-4 m or below 1e-5 of its
// half perimeter, or a normal shorter than 1e-4 (1742, 1768).
Outcome<ThreePointPlane> planeThrough(const TablePoint& v1, const TablePoint& v2, const TablePoint& v3);

} // namespace meridan::tools
