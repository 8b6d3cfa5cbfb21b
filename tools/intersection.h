#pragma once
// Intersections of straight lines given by two points of a coordinate table: two lines in
// space (their nearest points) and a line with the plane through three points.

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

namespace meridan::tools {

inline constexpr int kCoordinatesSimilarMessage = 1081; // " is invalid: coordinates are similar."
inline constexpr int kParallelLinesMessage = 1592;      // "The lines are parallel."
inline constexpr int kLinesCrossingMessage = 1607;      // "Lines are crossing."
inline constexpr int kLineParallelToPlaneMessage = 1840; // "Line is parallel to the plane"

struct LineCrossing {
    Point3D point;    // the midpoint of the nearest points; z is kUnknownHeight in plan
    bool meet = true; // false: the lines pass each other (the nearest points differ by more than 1e-6)
    bool inPlan = false;
    double gap = 0;   // metres between the nearest points
    // Per line: metres from its first point to its nearest point (negative behind the first
    // point), and whether that point lies between the line's two points.
    double chain[2] = {0, 0};
    bool withinSegment[2] = {false, false};
};

// The nearest points of the lines p1p2 and p3p4. In plan (`inPlan`, or when one of the four
// points has no height) the lines always meet, and the point has no height.
// Refusals: a line of one point number twice (1591 naming it), a line of two equal points
// (line 1 or 2, 1081), lines parallel within 1e-6 rad (1592).
Outcome<LineCrossing> intersectLines(const TablePoint& p1, const TablePoint& p2, const TablePoint& p3,
                                     const TablePoint& p4, bool inPlan = false);

// The point where the line p1p2 passes through the plane of v1, v2, v3.
// Refusals: those of planeThrough, a line point without height (5300), a line of one point
// number twice (1591), a line of two equal points (1081), a line parallel to the plane (1840).
Outcome<Point3D> intersectLineWithPlane(const TablePoint& p1, const TablePoint& p2, const TablePoint& v1,
                                        const TablePoint& v2, const TablePoint& v3);

} // namespace meridan::tools
