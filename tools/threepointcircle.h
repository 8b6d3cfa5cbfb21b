#pragma once
// The circle through three points of a coordinate table, in plan or in space, as the circle
// tool shows it and adds its centre.

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

namespace meridan::tools {

struct ThreePointCircle {
    Point3D centre; // z is kUnknownHeight in plan
    double radius = 0;
};

// Refusals: two of the numbers equal (1412); in space a point without height (5300 naming
// it) or two points with equal coordinates (1412); points on one line (1768, then 1742).
Outcome<ThreePointCircle> circleThroughThreePoints(const TablePoint& a, const TablePoint& b, const TablePoint& c,
                                                   bool inSpace);

} // namespace meridan::tools
