#pragma once
// Regression lines: the orthogonal (total least squares) line in a coordinate plane, the
// line in plan with its report, and the line in space with its report.
//
// The lines are closed-form: the direction is the eigenvector of the largest eigenvalue of
// the scatter matrix about the centroid, which minimises the sum of squared perpendicular
// distances exactly. Bearings run clockwise from the second axis (north for x, y).

#include "tools/fitpoints.h"
#include "tools/scatter.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan::tools {

struct OrthogonalLine {
    double centreU = 0, centreV = 0;
    double bearing = 0;             // radians from the +v axis towards +u, 0 <= b < π
    std::vector<double> residuals;  // metres, signed: left of the bearing's direction positive
    double sumOfSquares = 0;        // metres²
    double alongSpread = 0;         // Σ (distance along the line)², metres², for the bearing's precision
};

// The orthogonal line through (u, v); nothing when every point lies within 1e-8 m of the
// centroid (message 1733 "All points coincide.").
std::optional<OrthogonalLine> orthogonalLineFit(std::span<const double> u, std::span<const double> v);

// A bearing or argument in radians as the reports give it: gon, 0 <= b < 200, so that a line
// and its half turn read alike.
double lineArgumentGon(double radians);

// The line in plan (x, y; heights are ignored).
struct PlanLineFit {
    Refusal refusal;
    double x = 0, y = 0;            // the centroid, a point of the line
    double argumentGon = 0;         // 0 <= a < 200
    std::vector<double> residuals;  // metres, left of the argument's direction positive
    double sumOfSquares = 0;
    double sigma0 = 0;              // metres, redundancy n − 2
    double argumentDeviationGon = 0;
    std::string report;             // lines ending in CR LF; saved as x.log, shown titled 1779
};
PlanLineFit fitLineInPlan(const FitPoints& points, const FitContext& context);

// The line in space. A coordinate that is constant (consecutive points differ by less than
// 1e-8 m) stays out of the direction; two constant coordinates give that axis.
struct SpaceLineFit {
    Refusal refusal;
    Vector3 point{};                // the centroid
    Vector3 direction{};            // unit vector, its largest component positive
    std::vector<double> distances;  // metres, perpendicular, not signed
    double sumOfSquares = 0;
    double sigma0 = 0;              // metres, redundancy 2n − 4
    std::string report;             // saved as x.log, shown titled 1780
};
SpaceLineFit fitLineInSpace(const FitPoints& points, const FitContext& context);

// Whether every consecutive pair of values differs by less than `tolerance`.
bool isConstant(std::span<const double> values, double tolerance);

} // namespace meridan::tools
