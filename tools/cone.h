#pragma once
// A cylinder or a cone through two circles of three measured points each: the circles are
// brought to cross-sections of the common axis by moving the points along it, pass after
// pass, and for a cone the points are then slid along its generators.
//
// Usage:
//   const auto solid = coneThrough(perimeter1, perimeter2);
//   if (!solid) { warning(solid.refusal().text()); return; }
//   showLog(coneReport(*solid, documentPath), msgText(1879));

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <array>
#include <string>

namespace meridan::tools {

struct ConeCircle {
    Point3D centre;
    double radius = 0;
};

struct Cone {
    std::array<ConeCircle, 2> circles;
    bool cylinder = false; // the radii differ by less than 0.5 mm
    int passes = 0;        // of the axis search, at most 101
};

// Refusals: a perimeter naming a row twice (1412), a point without height (5300 naming it),
// a perimeter on one line (1768 then 1742), two centres closer than 1 mm (1768), a cone whose
// generator runs parallel to a perimeter plane (1840) or whose perimeter points form no plane
// (1838).
Outcome<Cone> coneThrough(const std::array<TablePoint, 3>& perimeter1, const std::array<TablePoint, 3>& perimeter2);

// The report: its title for the document ("Report of cylinder calculation for file " or the
// cone's), an empty line, and one line a circle with its centre and radius; CR LF line ends.
std::string coneReport(const Cone& cone, const std::string& documentPath);

} // namespace meridan::tools
