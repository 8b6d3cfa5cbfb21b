#pragma once
// The regression plane: the plane through the centroid with the least sum of squared
// perpendicular distances (its normal is the eigenvector of the smallest eigenvalue of the
// scatter matrix), its equation and its report. The circle in space fits in this plane.

#include "tools/fitpoints.h"
#include "tools/scatter.h"

#include <array>
#include <string>
#include <vector>

namespace meridan::tools {

struct PlaneFit {
    Refusal refusal;
    // A coordinate constant within 2e-8 m: the message that says which plane or line the
    // points lie on (1817-1822, 1733 for all three); no plane is fitted then.
    int specialCase = 0;
    Vector3 centroid{};
    Vector3 normal{};               // unit vector, its largest component positive
    // A·x + B·y + C·z + D = 0, divided by the coefficient of largest magnitude (A first on a
    // tie, then C before B); by −B when that is B, so it reads 1 for x or z and −1 for y.
    std::array<double, 4> equation{};
    std::vector<double> distances;  // metres, signed: on the side the normal points to positive
    std::vector<Vector3> projections; // the feet of the points on the plane
    double sumOfSquares = 0;
    double standardDeviation = 0;   // √(sum ÷ (n − 3)), metres; 0 for 3 points
    std::string report;             // shown titled 1778
};

// The plane fit alone, without report: refusals 1733 (the points coincide), 1768 (they lie
// on a line) and a point without height.
PlaneFit fitPlaneFigure(const FitPoints& points);

// The plane with its report; a special case gives the report of its one message.
PlaneFit fitPlane(const FitPoints& points, const FitContext& context);

// The lines of a plane report after its title line: the count, the distances, the sum, the
// standard deviation, the equation and the projections. `asCircleInSpace`: the sum in mm²
// and the deviation with "m", only with more than 3 points, and the projections always, as
// the report of the circle in space gives them.
std::string planeReportBody(const PlaneFit& plane, const FitPoints& points, bool asCircleInSpace);

// The special-case message of constant coordinates (tolerance in metres), 0 when none is
// constant or all of them are not.
int constantCoordinateMessage(const FitPoints& points, double tolerance, int& constantCount);

} // namespace meridan::tools
