/*
 * Fits a sphere to points by first refusing degenerate input, then refining a start sphere with
 * levenbergMarquardt on the geometric distances. The start comes from a linear fit. All parameters
 * are kept relative to the centroid c so large coordinates keep their digits; the centre is
 * shifted back only after convergence. The residuals, sum of squares, unit-weight deviation and
 * parameter deviations are then computed and written into the report text in that order.
 */
#include "tools/spherefit.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/fitreport.h"
#include "tools/levenbergmarquardt.h"
#include "tools/linefit.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kSphereNotPossible = 1792;

// The sphere x² + y² + z² = 2a·x + 2b·y + 2c·z + k fitted linearly about the origin given,
// as the start of the geometric fit; nothing when the system is singular.
std::optional<std::array<double, 4>> algebraicSphere(const FitPoints& points, const Vector3& origin)
{
    // Normal equations of the linear model: each point adds row·rowᵀ to normal and row·(x² + y² +
    // z²) to right, all taken about origin.
    Matrix<4> normal{};
    std::array<double, 4> right{};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const double x = points.x[i] - origin[0], y = points.y[i] - origin[1], z = points.z[i] - origin[2];
        const std::array<double, 4> row{2 * x, 2 * y, 2 * z, 1.0};
        const double w = x * x + y * y + z * z;
        for (int a = 0; a < 4; ++a) {
            right[a] += row[a] * w;
            for (int b = 0; b < 4; ++b)
                normal[a][b] += row[a] * row[b];
        }
    }
    const auto s = solveSymmetric<4>(normal, right);
    if (!s)
        return std::nullopt;
    // Rearranged, (x−a)² + (y−b)² + (z−c)² = k + a² + b² + c², so this is the squared radius; for
    // example a = b = c = 0 and k = 4 give r2 = 4 and a radius of 2.
    const double r2 = (*s)[3] + (*s)[0] * (*s)[0] + (*s)[1] * (*s)[1] + (*s)[2] * (*s)[2];
    // Written as !(r2 > 0) so a NaN is rejected along with zero and negative values.
    if (!(r2 > 0))
        return std::nullopt;
    return std::array<double, 4>{(*s)[0], (*s)[1], (*s)[2], std::sqrt(r2)};
}

// The tests run in order: all points within 5e-5 of the centroid, then none 0.005 or more off the
// line c–e, then all points near the plane through c, e and h. The first test that holds gives the
// refusal; an empty Refusal lets the fit go on.
Refusal shapeRefusal(const FitPoints& points, const Vector3& c)
{
    // e: the point farthest from the centroid; h: the point farthest from the line c–e.
    const Spread spread = spreadAbout(c, points.x, points.y, points.z);
    const double f = spread.farthestDistance;
    if (f < 5e-5)
        return {1733, {}};
    if (spread.offLineDistance < 0.005)
        return {1768, {}};
    const std::size_t e = spread.farthest, h = spread.offLine;
    const Vector3 axis{(points.x[e] - c[0]) / f, (points.y[e] - c[1]) / f, (points.z[e] - c[2]) / f};
    // The plane through c, e and h: some point must stand f ÷ 2000 off it.
    const Vector3 ph{points.x[h] - c[0], points.y[h] - c[1], points.z[h] - c[2]};
    Vector3 n{axis[1] * ph[2] - axis[2] * ph[1], axis[2] * ph[0] - axis[0] * ph[2], axis[0] * ph[1] - axis[1] * ph[0]};
    // Because axis has unit length, this is h's distance from the line c–e.
    const double length = norm3(n);
    for (double& k : n)
        k /= length;
    // Returns empty as soon as one point stands at least f/2000 off the plane; for example f = 10
    // m needs a point 5 mm off it.
    for (std::size_t i = 0; i < points.size(); ++i)
        if (std::abs(dot3(n, {points.x[i] - c[0], points.y[i] - c[1], points.z[i] - c[2]})) >= f / 2000)
            return {};
    return {1764, {}};
}

} // namespace

SphereFit fitSphere(const FitPoints& points, const FitContext& context)
{
    SphereFit fit;
    // The assignment is inside the test, so a refusal for a point without height returns at once.
    if ((fit.refusal = firstPointWithoutHeight(points)))
        return fit;
    // A coordinate is constant when no two consecutive values differ by more than 5e-5 m.
    const double atMost = std::nextafter(5e-5, 1.0);
    if (points.size() < 4 || isConstant(points.x, atMost) || isConstant(points.y, atMost) ||
        isConstant(points.z, atMost)) {
        fit.refusal = {kSphereNotPossible, {}};
        return fit;
    }
    const Vector3 c = scatterAbout(points.x, points.y, points.z).centroid;
    if ((fit.refusal = shapeRefusal(points, c)))
        return fit;
    double meanDistance = 0;
    for (std::size_t i = 0; i < points.size(); ++i)
        meanDistance += norm3({points.x[i] - c[0], points.y[i] - c[1], points.z[i] - c[2]});
    meanDistance /= points.size();
    // A mean distance from the centroid under 1 mm is refused.
    if (meanDistance < 0.001) {
        fit.refusal = {kSphereNotPossible, {}};
        return fit;
    }
    // When the linear system is singular, or gives no positive squared radius, the start is a
    // sphere centred on the centroid with radius meanDistance.
    const std::array<double, 4> start = algebraicSphere(points, c).value_or(std::array<double, 4>{0, 0, 0, meanDistance});

    // Fills the solver's normal matrix and gradient at parameters p and returns the sum of squared
    // residuals. The Jacobian row is the unit vector from the centre to the point, plus 1 for R;
    // the vector part is taken as zero for a point exactly on the centre.
    const auto pass = [&](const std::array<double, 4>& p, Matrix<4>& normal, std::array<double, 4>& gradient) {
        normal = {};
        gradient = {};
        double sum = 0;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double dx = points.x[i] - c[0] - p[0], dy = points.y[i] - c[1] - p[1], dz = points.z[i] - c[2] - p[2];
            const double d = std::sqrt(dx * dx + dy * dy + dz * dz);
            const double r = p[3] - d;
            const std::array<double, 4> j{d > 0 ? dx / d : 0.0, d > 0 ? dy / d : 0.0, d > 0 ? dz / d : 0.0, 1.0};
            addResidual<4>(normal, gradient, j, r);
            sum += r * r;
        }
        mirrorLowerTriangle<4>(normal);
        return sum;
    };
    const LeastSquaresResult<4> solution = levenbergMarquardt<4>(start, pass);
    // Also refused when the solver ends on a radius that is not positive, NaN included.
    if (!solution.converged || !(solution.parameters[3] > 0)) {
        fit.refusal = {1781, {}};
        return fit;
    }
    const auto& p = solution.parameters;
    fit.centre = {c[0] + p[0], c[1] + p[1], c[2] + p[2]};
    fit.R = p[3];
    fit.residuals.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Residuals are recomputed against the absolute centre, R less the distance.
        const double r = fit.R - norm3({points.x[i] - fit.centre[0], points.y[i] - fit.centre[1],
                                        points.z[i] - fit.centre[2]});
        fit.residuals.push_back(r);
        fit.sumOfSquares += r * r;
    }
    // Four unknowns, so five points give redundancy 1 and four points give 0.
    const int redundancy = static_cast<int>(points.size()) - 4;
    fit.sigma0 = unitWeightDeviation(fit.sumOfSquares, redundancy);
    // The deviations stay zero when the normal matrix cannot be inverted; negative diagonal
    // entries are clamped to 0 before the root.
    if (const auto diagonal = inverseDiagonal<4>(solution.normal))
        for (int k = 0; k < 4; ++k)
            fit.deviations[k] = fit.sigma0 * std::sqrt(std::max((*diagonal)[k], 0.0));

    std::string& r = fit.report;
    r = msgText(1782) + context.date + kCrLf + kCrLf;
    r += msgText(1783) + context.documentPath + kCrLf;
    r += msgText(1784) + formatField(fit.centre[0], 12, 4) + "," + formatField(fit.centre[1], 12, 4) + "," +
         formatField(fit.centre[2], 12, 4) + kCrLf;
    r += msgText(1761) + formatField(fit.R, 8, 4) + " m" + kCrLf;
    // Converts m² to mm² by 1e6; for example 2e-6 m² is 2 mm².
    r += msgText(1762) + trimmedField(fit.sumOfSquares * 1e6, 9, 0) + " mm2" + kCrLf;
    r += msgText(1763) + kCrLf;
    for (std::size_t i = 0; i < points.size(); ++i) {
        appendField(r, points.numbers[i], 8);
        r += "    ";
        // Each residual is printed in millimetres with one decimal, followed by residualMark's
        // mark against sigma0.
        appendField(r, fit.residuals[i] * 1000, 7, 1);
        r += residualMark(fit.residuals[i], fit.sigma0);
        r += kCrLf;
    }
    r += numberText(static_cast<long long>(points.size())) + msgText(1765) + kCrLf;
    const std::array deviations{ParameterDeviation{kDeviationXCentre, fit.deviations[0]},
                                ParameterDeviation{kDeviationYCentre, fit.deviations[1]},
                                ParameterDeviation{kDeviationZCentre, fit.deviations[2]},
                                ParameterDeviation{kDeviationRadius, fit.deviations[3]}};
    r += precisionLines(fit.sigma0, redundancy, deviations, countMarked(fit.residuals, fit.sigma0));
    return fit;
}

} // namespace meridan::tools
