/*
 * Projects a point onto the plane through three rows, taking the plane from planeThrough. A
 * refusal of the plane is returned before the point's height is checked.
 */
#include "tools/projection.h"

#include "tools/threepointplane.h"

#include <cmath>

namespace meridan::tools {

Outcome<Projection> projectOntoPlane(const TablePoint& point, const TablePoint& v1, const TablePoint& v2,
                                     const TablePoint& v3)
{
    const Outcome<ThreePointPlane> plane = planeThrough(v1, v2, v3);
    if (!plane)
        return plane.refusal();
    if (!hasHeight(point.z))
        return Refusal::aboutPoint(kNoHeightMessage, point.number);
    const Point3D p = position(point);
    const double s = plane->signedDistance(p);
    Projection projection;
    // For a plane with a constant axis, the foot takes that coordinate from the plane's origin.
    // Otherwise the foot is the point less s times the unit normal.
    switch (plane->constantAxis) {
    case 0: projection.foot = {plane->origin.x, p.y, p.z}; break;
    case 1: projection.foot = {p.x, plane->origin.y, p.z}; break;
    case 2: projection.foot = {p.x, p.y, plane->origin.z}; break;
    default: {
        const CVector& n = plane->unitNormal;
        projection.foot = {p.x - s * n.x, p.y - s * n.y, p.z - s * n.z};
        break;
    }
    }
    projection.distance = s;
    if (plane->constantAxis < 0)
        projection.distance = p.z < projection.foot.z ? -std::fabs(s) : std::fabs(s);
    return projection;
}

} // namespace meridan::tools
