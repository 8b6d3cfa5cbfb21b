/*
 * Scales the unit normal of the three-point plane by the distance, passing on any refusal of
 * planeThrough unchanged.
 */
#include "tools/offset3d.h"

#include "tools/threepointplane.h"

namespace meridan::tools {

Outcome<CVector> offsetAlongNormal(const TablePoint& p1, const TablePoint& p2, const TablePoint& p3, double metres)
{
    const Outcome<ThreePointPlane> plane = planeThrough(p1, p2, p3);
    if (!plane)
        return plane.refusal();
    CVector shift = plane->unitNormal;
    shift.vermenigvuldig(metres);
    return shift;
}

} // namespace meridan::tools
