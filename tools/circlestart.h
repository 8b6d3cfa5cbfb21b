#pragma once
// The start circle of the circle fits (`midden`) and the circle through three rows
// (`cirkel3punten`), which the arc tools use as well.

#include "drawing/geometry.h"
#include "tools/circlefit.h"
#include "tools/fitpoints.h"

#include <span>

namespace meridan::tools {

struct StartCircle {
    CCirkelDef circle; // resultaat false with err set when refused
    Refusal refusal;   // 1733 all points within 5e-5 m of each other, 1768 on a line
};

// The circle through the two points farthest apart (found in one pass: the point farthest
// from the centroid and the point farthest from that one) and the point farthest from their
// line. Plan coordinates in metres; zm is 0.
StartCircle midden(std::span<const double> x, std::span<const double> y);

// The circle through three points in plan and its report (no search, no residual lines),
// as the plan circle fit gives it for exactly three points.
PlanCircleFit cirkel3punten(const TablePoint& a, const TablePoint& b, const TablePoint& c, const FitContext& context);

} // namespace meridan::tools
