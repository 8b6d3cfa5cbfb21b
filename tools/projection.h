#pragma once
// The perpendicular projection of a point onto the plane through three points.

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

namespace meridan::tools {

struct Projection {
    Point3D foot;
    // Metres from the plane: for a general plane positive when the point lies above its foot
    // (negative below it); for a plane x, y or z = const the point's coordinate less the
    // plane's.
    double distance = 0;
};

// Refusals: those of planeThrough, and the point without height (5300).
Outcome<Projection> projectOntoPlane(const TablePoint& point, const TablePoint& v1, const TablePoint& v2,
                                     const TablePoint& v3);

} // namespace meridan::tools
