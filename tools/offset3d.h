#pragma once
// The 3D offset: points moved a given distance along the normal of the plane through three
// points.

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

namespace meridan::tools {

// The shift of `metres` along the unit normal (p1 - p2) × (p2 - p3) of the plane of the
// three points. Refusals: those of planeThrough (a point without height, points that
// coincide or lie on one line).
Outcome<CVector> offsetAlongNormal(const TablePoint& p1, const TablePoint& p2, const TablePoint& p3, double metres);

} // namespace meridan::tools
