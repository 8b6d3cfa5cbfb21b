#pragma once
// The equation a·x + b·y + c·z + d = 0 of the plane through three points of a coordinate
// table, scaled so that its largest coefficient reads 1 (for x or z) or −1 (for y).

#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <string>

namespace meridan::tools {

struct PlaneEquation {
    double a = 0, b = 0, c = 0, d = 0;
};

// Refusals: two of the numbers equal (1412); those of planeThrough (a point without height,
// coinciding points, points on one line).
Outcome<PlaneEquation> planeEquationThrough(const TablePoint& p1, const TablePoint& p2, const TablePoint& p3);

// "The plane definition is: " + a + " * x + " + b + " * y + " + c + " * z + " + d + " = 0 "
// and CR LF, each coefficient in 10 places with 4 decimals.
std::string planeEquationLine(const PlaneEquation& plane);

} // namespace meridan::tools
