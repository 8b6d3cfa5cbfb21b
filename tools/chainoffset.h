#pragma once
// Chain and offset of points on a baseline A→B, in plan or in space, the points at a given
// chain and offset, and the chain-and-offset table.
//
// The chain runs from A towards B and is negative behind A; in plan the offset is positive
// to the left of A→B, in space it is the distance from the line, without sign.

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <span>
#include <string>
#include <vector>

namespace meridan::tools {

inline constexpr int kBaselineTooSmallMessage = 1709; // "Baseline is too small "

struct Baseline {
    TablePoint a, b;
    bool inSpace = false;
    double bearing = 0; // radians, A→B in plan
    double length = 0;  // metres: horizontal in plan, spatial in space
};

// Refusals: A or B without height in space (5300), a baseline shorter than 0.01 m (1709):
// in plan its horizontal length counts, in space its spatial one.
Outcome<Baseline> baselineOf(const TablePoint& a, const TablePoint& b, bool inSpace);

struct ChainOffset {
    double chain = 0;
    double offset = 0;
    Point3D foot; // in plan the foot has no height
};

// Refusal: in space, a point without height (5300).
Outcome<ChainOffset> chainOffset(const Baseline& baseline, const TablePoint& point);

// The point at `chain` and (in plan) `offset`: in plan without height, in space on the line.
Point3D pointAt(const Baseline& baseline, double chain, double offset);

// An alignment: the polyline through several points in plan, its chain accumulated over the
// segments from the first point.
struct Alignment {
    std::vector<Baseline> segments;
    std::vector<double> chainAtStart; // of each segment
};
// Refusal: a segment shorter than 0.01 m in plan (1709).
Outcome<Alignment> alignmentOf(std::span<const TablePoint> points);

// Chain and offset of a point on the alignment: on the segment it lies nearest to, the first
// and the last extended beyond the ends; a point outside a bend nearer to the bend's corner
// than to any segment gets the corner's chain and its distance from the corner as offset
// (left positive). The foot has no height.
ChainOffset chainOffset(const Alignment& alignment, const TablePoint& point);

// The table that the export writes, CR LF line ends: a title naming the baseline, the column
// line, then one line per point whose number is neither A's nor B's.
// Refusal: in space, a point without height (5300).
Outcome<std::string> chainOffsetTable(const Baseline& baseline, std::span<const TablePoint> points);
// The same along an alignment, named by its points in the title: every point that is not one
// of the alignment's.
std::string chainOffsetTable(const Alignment& alignment, std::span<const TablePoint> points);

} // namespace meridan::tools
