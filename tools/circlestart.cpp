/*
 * Finds the start circle for the circle fits from three well-spread points, and runs the plan fit
 * on three table rows. midden uses farthestFrom to pick two points far apart, then takes the point
 * farthest from their line. It refuses when either spread is below 5e-5 m and otherwise solves for
 * the circle through the three points.
 */
#include "tools/circlestart.h"

#include "core/catalogue.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr double kSmallest = 5e-5; // metres

// Sets both the refusal and the circle's err text, and does not set resultaat.
StartCircle refused(int message)
{
    StartCircle start;
    start.refusal = {message, {}};
    start.circle.err = msgText(message);
    return start;
}

std::size_t farthestFrom(std::span<const double> x, std::span<const double> y, double cx, double cy, double& distance)
{
    std::size_t best = 0;
    // Starting at −1 means the first point is taken even when every point lies on (cx, cy). On
    // ties the earliest point is kept.
    double bestSquare = -1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        const double d = (x[i] - cx) * (x[i] - cx) + (y[i] - cy) * (y[i] - cy);
        if (d > bestSquare) {
            bestSquare = d;
            best = i;
        }
    }
    distance = std::sqrt(std::max(bestSquare, 0.0));
    return best;
}

} // namespace

StartCircle midden(std::span<const double> x, std::span<const double> y)
{
    if (x.empty())
        return refused(1733);
    double cx = 0, cy = 0;
    for (std::size_t i = 0; i < x.size(); ++i) {
        cx += x[i];
        cy += y[i];
    }
    cx /= x.size();
    cy /= y.size();
    double distance = 0;
    const std::size_t a = farthestFrom(x, y, cx, cy, distance);
    // distance now holds |ab|, the largest distance from a.
    const std::size_t b = farthestFrom(x, y, x[a], y[a], distance);
    // All points lie within 5e-5 m of a, so no circle can be found.
    if (distance < kSmallest)
        return refused(1733);
    // e: the point farthest from the line a–b.
    const double ux = (x[b] - x[a]) / distance, uy = (y[b] - y[a]) / distance;
    std::size_t e = 0;
    double offLine = -1;
    for (std::size_t i = 0; i < x.size(); ++i) {
        // The absolute cross product of the unit direction with a→i, which is the perpendicular
        // distance to the line.
        const double off = std::abs(-uy * (x[i] - x[a]) + ux * (y[i] - y[a]));
        if (off > offLine) {
            offLine = off;
            e = i;
        }
    }
    if (offLine < kSmallest)
        return refused(1768);
    // The circumcircle, worked out about a so that national-grid coordinates keep their digits.
    const double bx = x[b] - x[a], by = y[b] - y[a], ex = x[e] - x[a], ey = y[e] - y[a];
    // The centre m, relative to a, solves 2m·b = |b|² and 2m·e = |e|², and |det| = 2·|ab|·offLine,
    // which the two checks keep away from 0. For example, a = (0, 0), b = (2, 0) and e = (0, 2)
    // give m = (1, 1) and R = √2.
    const double det = 2 * (bx * ey - by * ex);
    const double b2 = bx * bx + by * by, e2 = ex * ex + ey * ey;
    const double mx = (ey * b2 - by * e2) / det, my = (bx * e2 - ex * b2) / det;
    StartCircle start;
    start.circle.resultaat = true;
    start.circle.xm = x[a] + mx;
    start.circle.ym = y[a] + my;
    start.circle.R = std::hypot(mx - bx, my - by);
    return start;
}

PlanCircleFit cirkel3punten(const TablePoint& a, const TablePoint& b, const TablePoint& c, const FitContext& context)
{
    FitPoints points;
    for (const TablePoint* p : {&a, &b, &c})
        points.add(p->number, p->x, p->y, p->z);
    return fitCircleInPlan(points, context);
}

} // namespace meridan::tools
