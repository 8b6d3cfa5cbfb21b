#pragma once
// The circular arc of a given radius that runs tangent into two straight lines, each given
// by two points of a coordinate table: its tangent points, its centre and the points that
// divide it into equal arcs, as new rows of the table (in plan).
//
// Usage:
//   const auto arc = arcBetweenLines(table, {*p1, *p2, *p3, *p4}, {10.0, 4, 500});
//   if (!arc) { warning(arc.refusal().text()); return; }
//   if (arc->cornerBetweenLinePoints && !askProceed()) return; // message 1660
//   append(arc->rows);

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <array>
#include <cstdint>
#include <vector>

namespace meridan::tools {

inline constexpr int kInvalidRadiusMessage = 1589;      // "Type a valid radius."
inline constexpr int kInvalidArcCountMessage = 1593;    // "Invalid number of arcs."
inline constexpr int kInvalidPointNumberMessage = 1678; // "Point number invalid"
inline constexpr int kNumberInUseMessage = 1679;        // " point number."

struct ArcRequest {
    double radius = 0;          // metres
    int arcs = 2;               // k: the arc is divided into k equal parts
    std::int64_t firstNumber = 0; // the new rows are numbered from here, k + 2 of them
};

// The figures a setting-out crew works from.
struct ArcElements {
    double deflection = 0; // gon: the change of direction from line 1 to line 2
    double tangentLength = 0; // corner to each tangent point, metres
    double arcLength = 0;
    double chord = 0;         // tangent point to tangent point
    double external = 0;      // corner to the middle of the arc
};

struct ArcBetweenLines {
    Point2D corner;                       // where the lines cross in plan
    bool cornerBetweenLinePoints = false; // the corner lies between the points of both lines: ask first
    // T1, T2, the centre, then the k − 1 arc points; numbered from the first number, labelled
    // "tangentpoint 1", "tangentpoint 2", "center", "arc point 1", ...; no height.
    std::vector<TablePoint> rows;
    ArcElements elements;
};

// `line` holds the first and second point of line 1, then of line 2.
// Refusals: a radius of 0 or less (1589), fewer than one arc (1593), a first number beyond
// what a row can hold (1678), a number given twice (1591 naming it), a row numbered within
// the new numbers (1679 naming it), a line of two equal points in plan (1081 naming the line),
// parallel lines (1592).
Outcome<ArcBetweenLines> arcBetweenLines(const PointTable& table, const std::array<TablePoint, 4>& line,
                                         const ArcRequest& request);

// The first row of `table` whose number lies in first ... first + count − 1, or nullptr; one
// pass over the rows.
const TablePoint* firstRowNumberedWithin(const PointTable& table, std::int64_t first, std::int64_t count);

} // namespace meridan::tools
