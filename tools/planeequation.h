#pragma once
// The equation a·x + b·y + c·z + d = 0 of the plane through three points of a coordinate
// table, scaled so that its largest coefficient reads 1 (for x or z) or −1 (for y).

#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <array>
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

// The plane a·x + b·y + c·z + d = 0 divided by one coefficient: by a when |a| is at least
// |b| and |c| (unchanged when a is 0), else by b when |b| > |c|, else by c; the divisor's own
// place becomes exactly 1. Gives a, b, c, d.
std::array<double, 4> normalizePlane(double a, double b, double c, double d);

} // namespace meridan::tools
