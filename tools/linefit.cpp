/*
 * Fits regression lines in closed form from the scatter of the points about their centroid.
 * orthogonalLineFit finds a plane line from the axis angle of the scatter ellipse. fitLineInPlan
 * turns that line into gon, σ₀ and a report. fitLineInSpace checks heights and constant
 * coordinates, takes its direction from an eigenvector, and measures perpendicular distances. Both
 * reports end with precisionLines using the σ₀ that also marked the residuals, so the marks and
 * their count agree.
 */
#include "tools/linefit.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/constants.h"
#include "tools/fitreport.h"

#include <array>
#include <cmath>
#include <numbers>

namespace meridan::tools {
namespace {

constexpr int kAllPointsCoincide = 1733;
constexpr double kCoincidence = 1e-8; // metres

// "number , residual" of the line reports, with the mark of a residual beyond 3·σ₀.
void appendResidualLine(std::string& r, const std::string& number, double residual, double sigma0)
{
    appendField(r, number, 9);
    r += " , ";
    appendField(r, residual, 9, 4);
    r += residualMark(residual, sigma0);
    r += kCrLf;
}

} // namespace

bool isConstant(std::span<const double> values, double tolerance)
{
    // Fewer than two values make the loop empty, so the values count as constant; a NaN difference
    // fails the < test and counts as not constant.
    for (std::size_t i = 1; i < values.size(); ++i)
        if (!(std::abs(values[i] - values[i - 1]) < tolerance))
            return false;
    return true;
}

double lineArgumentGon(double radians)
{
    // fmod keeps the sign, so −π/2 gives −100, then 300 after adding 400, then 100 after the
    // half-turn fold.
    double gon = radians * 200.0 / kPi;
    gon = std::fmod(gon, 400.0);
    if (gon < 0)
        gon += 400.0;
    if (gon >= 200.0)
        gon -= 200.0;
    // A tiny negative angle such as −1e-14 gon becomes exactly 400 after adding 400, then 200
    // after the fold; this line turns that into 0.
    return gon >= 200.0 ? 0.0 : gon;
}

std::optional<OrthogonalLine> orthogonalLineFit(std::span<const double> u, std::span<const double> v)
{
    const Scatter s = scatterAbout(u, v, {});
    // This covers empty input and points that all lie within 1e-8 m of their centroid.
    if (u.empty() || spreadAbout(s.centroid, u, v, {}).farthestDistance < kCoincidence)
        return std::nullopt;
    const double suu = s.matrix[0][0], svv = s.matrix[1][1], suv = s.matrix[0][1];
    // The major axis of the scatter ellipse, measured from the u axis.
    const double phi = 0.5 * std::atan2(2 * suv, suu - svv);
    // Turns the angle from the u axis into a bearing from the v axis towards u: phi 0, a line
    // along u, gives π/2.
    double bearing = std::atan2(std::cos(phi), std::sin(phi));
    // Folding into [0, π) makes a line and its reverse read alike.
    if (bearing < 0)
        bearing += std::numbers::pi;
    if (bearing >= std::numbers::pi)
        bearing -= std::numbers::pi;
    OrthogonalLine line;
    line.centreU = s.centroid[0];
    line.centreV = s.centroid[1];
    line.bearing = bearing;
    const double du = std::sin(bearing), dv = std::cos(bearing);
    line.residuals.reserve(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double pu = u[i] - line.centreU, pv = v[i] - line.centreV;
        // offset is the component across the direction (du, dv), and along is the component along
        // it; with bearing π/2 these are pv and pu.
        const double offset = -dv * pu + du * pv;
        const double along = du * pu + dv * pv;
        line.residuals.push_back(offset);
        line.sumOfSquares += offset * offset;
        // Points far along the line pin the bearing better, so their squared spread divides σ₀ at
        // 702.
        line.alongSpread += along * along;
    }
    return line;
}

PlanLineFit fitLineInPlan(const FitPoints& points, const FitContext& context)
{
    PlanLineFit fit;
    const auto line = orthogonalLineFit(points.x, points.y);
    if (!line) {
        fit.refusal = {kAllPointsCoincide, {}};
        return fit;
    }
    fit.x = line->centreU;
    fit.y = line->centreV;
    fit.argumentGon = lineArgumentGon(line->bearing);
    fit.residuals = line->residuals;
    fit.sumOfSquares = line->sumOfSquares;
    const int redundancy = static_cast<int>(points.size()) - 2;
    fit.sigma0 = unitWeightDeviation(fit.sumOfSquares, redundancy);
    // σ₀ over √Σalong² gives the bearing's deviation, which is then scaled by kRho; with no along
    // spread it stays 0.
    fit.argumentDeviationGon = line->alongSpread > 0 ? fit.sigma0 / std::sqrt(line->alongSpread) * kRho : 0.0;

    std::string& r = fit.report;
    r = msgText(1795) + context.documentPath + " " + context.date + " " + context.time + "\n";
    r += msgText(1796) + formatField(fit.x, 12, 4) + " , " + formatField(fit.y, 12, 4) + kCrLf;
    r += msgText(1797) + formatField(fit.argumentGon, 9, 5) + msgText(1016) + kCrLf;
    for (std::size_t i = 0; i < points.size(); ++i)
        appendResidualLine(r, points.numbers[i], fit.residuals[i], fit.sigma0);
    r += msgText(1762) + formatField(fit.sumOfSquares, 12, 7) + " m2" + kCrLf;
    const std::array deviations{ParameterDeviation{kDeviationArgument, fit.argumentDeviationGon}};
    // countMarked uses the same σ₀ as the residual lines, so the count matches the marks printed
    // above it.
    r += precisionLines(fit.sigma0, redundancy, deviations, countMarked(fit.residuals, fit.sigma0));
    return fit;
}

SpaceLineFit fitLineInSpace(const FitPoints& points, const FitContext& context)
{
    SpaceLineFit fit;
    // The assignment stores the refusal, and its bool conversion ends the fit when it is set.
    if ((fit.refusal = firstPointWithoutHeight(points)))
        return fit;
    const std::array constant{isConstant(points.x, kCoincidence), isConstant(points.y, kCoincidence),
                              isConstant(points.z, kCoincidence)};
    const int constantCount = constant[0] + constant[1] + constant[2];
    // isConstant holds for empty arrays, so no points already gives a constant count of 3.
    if (constantCount == 3 || points.size() == 0) {
        fit.refusal = {kAllPointsCoincide, {}};
        return fit;
    }
    const Scatter s = scatterAbout(points.x, points.y, points.z);
    fit.point = s.centroid;
    Vector3 v{};
    // With two coordinates constant the line runs along the third axis, e.g. constant x and z give
    // (0,1,0).
    if (constantCount == 2) {
        for (int k = 0; k < 3; ++k)
            v[k] = constant[k] ? 0.0 : 1.0;
    } else {
        v = symmetricEigen(s.matrix).vectors[2];
        // Components along constant coordinates are zeroed so rounding cannot tilt the line off
        // its plane, then the vector is rescaled to unit length.
        for (int k = 0; k < 3; ++k)
            if (constant[k])
                v[k] = 0;
        const double length = norm3(v);
        for (double& c : v)
            c /= length;
    }
    fit.direction = withPositiveLead(v);
    const Vector3& d = fit.direction;

    // The arguments of the direction in the coordinate planes that are not constant.
    struct Argument {
        int message;
        int a, b; // the direction's components: bearing from axis b towards axis a
    };
    std::vector<Argument> arguments;
    // An argument is given only for a coordinate plane with neither axis constant, so two constant
    // axes give none.
    if (constantCount == 0)
        arguments = {{1802, 0, 1}, {1803, 0, 2}, {1804, 1, 2}};
    else if (constantCount == 1)
        arguments = {constant[2] ? Argument{1802, 0, 1} : constant[1] ? Argument{1803, 0, 2} : Argument{1804, 1, 2}};

    fit.distances.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 p{points.x[i] - fit.point[0], points.y[i] - fit.point[1], points.z[i] - fit.point[2]};
        const double t = dot3(d, p);
        const Vector3 off{p[0] - t * d[0], p[1] - t * d[1], p[2] - t * d[2]};
        const double distance = norm3(off);
        fit.distances.push_back(distance);
        fit.sumOfSquares += distance * distance;
    }
    // Example: 3 points give redundancy 2, and 2 points give 0, which leaves σ₀ at 0.
    const int redundancy = 2 * static_cast<int>(points.size()) - 4;
    fit.sigma0 = unitWeightDeviation(fit.sumOfSquares, redundancy);

    std::string& r = fit.report;
    r = msgText(1795) + context.documentPath + " " + context.date + " " + context.time + "\n";
    r += msgText(1796) + formatField(fit.point[0], 12, 4) + " , " + formatField(fit.point[1], 12, 4) + " , " +
         formatField(fit.point[2], 12, 4) + "\n";
    r += msgText(1801) + formatField(d[0], 10, 5) + " , " + formatField(d[1], 10, 5) + " , " +
         formatField(d[2], 10, 5) + ") " + "\n";
    for (const Argument& a : arguments)
        r += msgText(a.message) + formatField(lineArgumentGon(std::atan2(d[a.a], d[a.b])), 9, 5) + msgText(1016) + "\n";
    r += msgText(1805) + kCrLf;
    for (std::size_t i = 0; i < points.size(); ++i)
        appendResidualLine(r, points.numbers[i], fit.distances[i], fit.sigma0);
    // A sum of squares at or below 1e-8 m² is reported with message 1806 rather than as a number.
    if (fit.sumOfSquares <= 1e-8)
        r += msgText(1806) + kCrLf;
    else
        r += msgText(1762) + formatField(fit.sumOfSquares, 9, 6) + "m2" + kCrLf;
    // The space line passes no parameter deviations, so only σ₀ with its redundancy and the marked
    // count follow.
    r += precisionLines(fit.sigma0, redundancy, {}, countMarked(fit.distances, fit.sigma0));
    return fit;
}

} // namespace meridan::tools
