#pragma once
// Regression circles: the circle in plan and the circle in space, fitted by Gauss-Newton with
// Levenberg-Marquardt damping on the geometric distances (the least-squares minimum, where
// the gradient vanishes), started from the circle through three spread points (`midden`).
// Residuals are R − distance: positive inside, negative outside.

#include "drawing/geometry.h"
#include "tools/fitpoints.h"
#include "tools/scatter.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::tools {

// A circle fitted to (u, v) in metres; with exactly three points the circle through them.
struct CircleFigure {
    Refusal refusal;        // 1733, 1768 from the start, 1755 when the search does not converge
    double u = 0, v = 0, R = 0;
    std::vector<double> residuals;
    double sumOfSquares = 0;
    double sigma0 = 0;      // metres, redundancy n − 3
    std::array<double, 3> deviations{}; // of u, v and R, metres
    int iterations = 0;
};
CircleFigure fitCircleFigure(std::span<const double> u, std::span<const double> v);

struct PlanCircleFit {
    CircleFigure circle;   // u, v are x, y
    Refusal refusal;       // the circle's, or too few points
    CCirkelDef enclosing;  // the smallest circle enclosing the points and the fitted circle
    std::string report;    // saved as x.log
};
PlanCircleFit fitCircleInPlan(const FitPoints& points, const FitContext& context);

struct SpaceCircleFit {
    Refusal refusal;        // also 1817-1822 and 1733 when two or three coordinates are constant
    Vector3 centre{};
    double R = 0;
    Vector3 normal{};       // of the circle's plane (unit); (0, 0, 0) when the plane is a coordinate plane
    std::vector<double> residuals;
    double sumOfSquares = 0;
    double sigma0 = 0;
    std::string report;     // saved as x.log
};
SpaceCircleFit fitCircleInSpace(const FitPoints& points, const FitContext& context);

// The row that "Add" of a circle's result dialog appends: the number (digits only, checked
// with newPointNumberProblem first), the centre as the dialog shows it (4 decimals; z is
// kUnknownHeight for a circle in plan) and the info "center" (message 1595).
TablePoint centreRow(std::string_view number, double x, double y, double z, int row);

// The text of the result dialogs: the count, an empty line and where the residuals are.
std::string circleDialogText(std::size_t count, const std::string& reportPath);

} // namespace meridan::tools
