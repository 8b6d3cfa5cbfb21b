/*
 * Fits a circle to plan coordinates and writes the report of the plan circle fit. fitCircleFigure
 * takes the start circle from midden. With more than three points it then refines an offset of the
 * centre and the radius with levenbergMarquardt, whose callback rebuilds the 3×3 normal equations
 * for each trial. With exactly three points the start circle stands. fitCircleInPlan checks the
 * count, runs that fit and builds the report text, then finds the smallest circle that encloses
 * the points and a sampled copy of the fitted circle. centreRow and circleDialogText format a
 * centre row and the dialog text.
 */
#include "tools/circlefit.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/circlestart.h"
#include "tools/enclosingcircle.h"
#include "tools/fitreport.h"
#include "tools/levenbergmarquardt.h"

#include <cmath>

namespace meridan::tools {
namespace {

// Refusal number for a search that does not converge or that ends with a radius that is not
// positive.
constexpr int kCircleNotFound = 1755;

} // namespace

CircleFigure fitCircleFigure(std::span<const double> u, std::span<const double> v)
{
    CircleFigure figure;
    const StartCircle start = midden(u, v);
    // A refused start, with points too close together or all on a line, ends the fit with that
    // refusal and fills no residuals.
    if (start.refusal) {
        figure.refusal = start.refusal;
        return figure;
    }
    // Worked out about the start centre, so that national-grid coordinates keep their digits.
    const double u0 = start.circle.xm, v0 = start.circle.ym;
    // The parameters are the centre's offset from the start centre, which begins at zero, and the
    // radius.
    std::array<double, 3> solution{0.0, 0.0, start.circle.R};
    // Three points fix a circle, so only a redundant set is searched. With three points the start
    // circle is the result, and sigma0 and the deviations stay 0.
    if (u.size() > 3) {
        // The search calls this for each trial p. It returns the sum of squared residuals and
        // fills in the normal matrix and gradient of that p, starting from zero because both are
        // reset first.
        const auto pass = [&](const std::array<double, 3>& p, Matrix<3>& normal, std::array<double, 3>& gradient) {
            normal = {};
            gradient = {};
            double sum = 0;
            for (std::size_t i = 0; i < u.size(); ++i) {
                const double du = u[i] - u0 - p[0], dv = v[i] - v0 - p[1];
                const double d = std::hypot(du, dv);
                const double r = p[2] - d;
                // These are the partial derivatives of r = R − d: moving the centre by +1 along u
                // changes r by du/d, and changing R changes r by 1. A point at the centre gives d
                // = 0, where the direction is undefined, so its centre derivatives are set to 0.
                const std::array<double, 3> j{d > 0 ? du / d : 0.0, d > 0 ? dv / d : 0.0, 1.0};
                addResidual<3>(normal, gradient, j, r);
                sum += r * r;
            }
            // Mirrors the lower triangle into the upper one, so that normal is the full symmetric
            // matrix.
            mirrorLowerTriangle<3>(normal);
            return sum;
        };
        const LeastSquaresResult<3> fit = levenbergMarquardt<3>(solution, pass);
        figure.iterations = fit.iterations;
        // The negated test also refuses a NaN radius.
        if (!fit.converged || !(fit.parameters[2] > 0)) {
            figure.refusal = {kCircleNotFound, {}};
            return figure;
        }
        solution = fit.parameters;
        const int redundancy = static_cast<int>(u.size()) - 3;
        // The redundancy is n − 3, at least 1 here. For example, 5 points with a sum of 8e-6 m²
        // give sigma0 = sqrt(8e-6 / 2) = 0.002 m.
        figure.sigma0 = std::sqrt(fit.sumOfSquares / redundancy);
        // Each standard deviation is sigma0 times the root of a diagonal element of the inverted
        // normal matrix. A negative diagonal from rounding counts as 0, and when no inverse is
        // returned the deviations stay 0.
        if (const auto diagonal = inverseDiagonal<3>(fit.normal))
            for (int k = 0; k < 3; ++k)
                figure.deviations[k] = figure.sigma0 * std::sqrt(std::max((*diagonal)[k], 0.0));
    }
    // Converts the offsets back to absolute coordinates. The residuals below use the same offsets,
    // so they match the fit.
    figure.u = u0 + solution[0];
    figure.v = v0 + solution[1];
    figure.R = solution[2];
    figure.residuals.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double r = solution[2] - std::hypot(u[i] - u0 - solution[0], v[i] - v0 - solution[1]);
        figure.residuals.push_back(r);
        figure.sumOfSquares += r * r;
    }
    return figure;
}

TablePoint centreRow(std::string_view number, double x, double y, double z, int row)
{
    // asShown rounds to four decimals, as the dialog shows the value: 1.23456 becomes 1.2346.
    const auto asShown = [](double value) { return std::round(value * 10000) / 10000; };
    TablePoint point;
    // A number text that does not parse becomes "0".
    point.number = std::to_string(pointNumberFromText(number).value_or(0));
    point.x = asShown(x);
    point.y = asShown(y);
    point.z = hasHeight(z) ? asShown(z) : kUnknownHeight;
    point.info = msgText(1595);
    point.row = row;
    return point;
}

std::string circleDialogText(std::size_t count, const std::string& reportPath)
{
    // The two kCrLf give the empty line between the count sentence and the sentence that names the
    // residual file.
    return std::to_string(count) + msgText(1765) + kCrLf + kCrLf + std::string("De straalafwijkingen zijn te vinden in ") +
           reportPath;
}

PlanCircleFit fitCircleInPlan(const FitPoints& points, const FitContext& context)
{
    PlanCircleFit fit;
    // Fewer than three points cannot fix a circle, so the request is refused before any fit.
    if (points.size() < 3) {
        fit.refusal = {kNotEnoughDataPoints, {}};
        return fit;
    }
    fit.circle = fitCircleFigure(points.x, points.y);
    // The assignment sits inside the test: a refused circle passes its refusal to the plan result
    // and skips the report.
    if ((fit.refusal = fit.circle.refusal))
        return fit;
    const CircleFigure& c = fit.circle;

    std::string& r = fit.report;
    r = msgText(1757) + kCrLf;
    r += msgText(1758) + context.date + kCrLf + kCrLf;
    r += msgText(1759) + context.documentPath + kCrLf;
    const auto centreLine = [](double x, double y) {
        return msgText(1760) + trimmedField(x, 12, 4) + ", " + trimmedField(y, 12, 4) + kCrLf;
    };
    const auto radiusLine = [](double radius) { return msgText(1761) + trimmedField(radius, 10, 4) + " m" + kCrLf; };
    r += centreLine(c.u, c.v);
    r += radiusLine(c.R);
    // The residual lines, the sum of squares and the precision lines need redundancy. Three points
    // get only the centre and radius.
    if (points.size() > 3) {
        // The sum of squares in m² times 1e6 gives mm².
        r += msgText(1762) + trimmedField(c.sumOfSquares * 1e6, 9, 3) + " mm2" + kCrLf;
        r += msgText(1763) + kCrLf;
        // Points exactly on a circle give residuals of rounding noise: print them as 0.
        bool allEqual = true;
        // If every pair of neighbouring residuals differs by less than 1e-5 m, as with 3e-9 and
        // −2e-9, the whole column prints as 0.
        for (std::size_t i = 1; i < c.residuals.size(); ++i)
            allEqual = allEqual && std::abs(c.residuals[i] - c.residuals[i - 1]) < 1e-5;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const double residual = allEqual ? 0.0 : c.residuals[i];
            appendField(r, points.numbers[i], 8);
            r += "    ";
            // Prints the residual in mm with one decimal.
            appendField(r, residual * 1000, 12, 1);
            r += residualMark(residual, c.sigma0);
            r += kCrLf;
        }
        const std::array deviations{ParameterDeviation{kDeviationXCentre, c.deviations[0]},
                                    ParameterDeviation{kDeviationYCentre, c.deviations[1]},
                                    ParameterDeviation{kDeviationRadius, c.deviations[2]}};
        // When the column is printed as zeros, no residual is counted as marked.
        r += precisionLines(c.sigma0, static_cast<int>(points.size()) - 3, deviations,
                            allEqual ? 0 : countMarked(c.residuals, c.sigma0));
    }
    r += std::string(kCrLf) + std::to_string(points.size()) + msgText(1765) + kCrLf;

    // The smallest circle enclosing the points and the fitted circle, drawn by 40 points.
    std::vector<double> ex = points.x, ey = points.y;
    for (int k = 0; k < 40; ++k) {
        const Point3D p = polarPoint3D({c.u, c.v, 0.0}, k * 10.0, 100.0, c.R);
        ex.push_back(p.x);
        ey.push_back(p.y);
    }
    fit.enclosing = berekenFromArrays(ex, ey);
    r += std::string(kCrLf) + "De kleinste omschrijvende cirkel is als volgt:" + kCrLf;
    r += centreLine(fit.enclosing.xm, fit.enclosing.ym);
    r += radiusLine(fit.enclosing.R);
    r += kCrLf + msgText(1766) + kCrLf;
    return fit;
}

} // namespace meridan::tools
