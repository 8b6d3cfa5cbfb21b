#include "reduction/adjustmentstatistics.h"

#include "drawing/constants.h"

#include <algorithm>
#include <cmath>

namespace meridan {
namespace {

// The regularised lower incomplete gamma function P(a, x).
double lowerGammaRatio(double a, double x)
{
    if (x <= 0)
        return 0;
    const double logFront = a * std::log(x) - x - std::lgamma(a);
    if (x < a + 1) {
        double term = 1 / a, sum = term;
        for (int n = 1; n < 1000 && std::fabs(term) > std::fabs(sum) * 1e-15; ++n) {
            term *= x / (a + n);
            sum += term;
        }
        return sum * std::exp(logFront);
    }
    // Continued fraction for Q(a, x) (modified Lentz).
    constexpr double tiny = 1e-300;
    double b = x + 1 - a, c = 1 / tiny, d = 1 / b, h = d;
    for (int i = 1; i < 1000; ++i) {
        const double an = -i * (i - a);
        b += 2;
        d = an * d + b;
        if (std::fabs(d) < tiny)
            d = tiny;
        c = b + an / c;
        if (std::fabs(c) < tiny)
            c = tiny;
        d = 1 / d;
        const double delta = d * c;
        h *= delta;
        if (std::fabs(delta - 1) < 1e-15)
            break;
    }
    return 1 - std::exp(logFront) * h;
}

} // namespace

double normalQuantile(double p)
{
    // Bisection on the error function: slow but exact to the last digit that matters here.
    double low = -40, high = 40;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (0.5 * std::erfc(-mid / std::sqrt(2.0)) < p ? low : high) = mid;
    }
    return (low + high) / 2;
}

double chiSquareQuantile(double p, int dof)
{
    // Two degrees of freedom, the plan ellipses' case, has a closed form: 1 - exp(-x/2) = p.
    if (dof == 2)
        return -2 * std::log1p(-p);
    const double a = dof / 2.0;
    double low = 0, high = std::max(10.0, 10.0 * dof);
    while (lowerGammaRatio(a, high / 2) < p)
        high *= 2;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (lowerGammaRatio(a, mid / 2) < p ? low : high) = mid;
    }
    return (low + high) / 2;
}

ErrorEllipse errorEllipse(double qxx, double qxy, double qyy, double confidence)
{
    const double mean = (qxx + qyy) / 2;
    const double radius = std::hypot((qxx - qyy) / 2, qxy);
    const double scale = std::sqrt(chiSquareQuantile(confidence, 2));
    ErrorEllipse ellipse;
    ellipse.a = scale * std::sqrt(std::max(0.0, mean + radius));
    ellipse.b = scale * std::sqrt(std::max(0.0, mean - radius));
    // The variance along bearing t is mean + (qyy - qxx)/2 cos 2t + qxy sin 2t.
    double bearing = 0.5 * std::atan2(2 * qxy, qyy - qxx) * kRho;
    if (bearing < 0)
        bearing += 200;
    ellipse.bearing = bearing >= 200 ? 0 : bearing;
    return ellipse;
}

} // namespace meridan
