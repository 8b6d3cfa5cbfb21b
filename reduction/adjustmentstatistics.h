#pragma once
// The distributions behind the tests and ellipses of the network adjustment.

#include "reduction/adjustment.h"

namespace meridan {

// The p-quantile of the standard normal distribution (0 < p < 1).
double normalQuantile(double p);
// The p-quantile of the chi-square distribution with `dof` degrees of freedom (0 < p < 1).
double chiSquareQuantile(double p, int dof);

// The ellipse of a 2 × 2 plan cofactor block (qxx, qxy, qyy in m²) at `confidence`.
ErrorEllipse errorEllipse(double qxx, double qxy, double qyy, double confidence);

} // namespace meridan
