#pragma once
// The regression sphere: Gauss-Newton with Levenberg-Marquardt damping on the geometric
// distances, started from the algebraic sphere (or, failing that, the centroid with the mean
// distance). Residuals are R − distance: positive inside.

#include "tools/fitpoints.h"
#include "tools/scatter.h"

#include <array>
#include <string>
#include <vector>

namespace meridan::tools {

struct SphereFit {
    // 1792 fewer than 4 points or a constant coordinate, 1733 coincident points, 1768 points
    // on a line, 1764 points in one plane, 1781 no convergence; a point without height.
    Refusal refusal;
    Vector3 centre{};
    double R = 0;
    std::vector<double> residuals;
    double sumOfSquares = 0;
    double sigma0 = 0;                  // metres, redundancy n − 4
    std::array<double, 4> deviations{}; // of the centre's x, y, z and R, metres
    std::string report;                 // shown titled 1777
};
SphereFit fitSphere(const FitPoints& points, const FitContext& context);

} // namespace meridan::tools
