/*
 * Fits a circle to points in space and writes its report. fitCircleInSpace refuses points without
 * height, fewer than three points, and sets in which two or more coordinates barely vary. With one
 * such coordinate it fits the plan circle of the other two. Otherwise it fits a plane, expresses
 * the projected points on two in-plane axes from planeAxes, and runs the plan circle fit there.
 * The centre is mapped back into space, and circleTail appends the centre, the radius and, with
 * more than three points, the residual and precision lines.
 */
#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/circlefit.h"
#include "tools/fitreport.h"
#include "tools/planefit.h"

#include <cmath>

namespace meridan::tools {
namespace {

// The tolerance, in metres, below which constantCoordinateMessage counts a coordinate as constant.
constexpr double kConstancy = 2e-8; // metres

// The point number as the circle-in-space report has always printed it: a number with four
// decimals in twelve places.
void appendNumberAsReal(std::string& r, const std::string& number)
{
    // A number that parses prints as a real in 12 places with four decimals. Any other text prints
    // as it stands in 12 places.
    if (const auto value = pointNumberFromText(number))
        appendField(r, static_cast<double>(*value), 12, 4);
    else
        appendField(r, number, 12);
}

// Two unit vectors that span the plane of unit normal n.
std::pair<Vector3, Vector3> planeAxes(const Vector3& n)
{
    // The helper axis must not lie near n, or the cross product would vanish. It is the x axis
    // unless |n_x| ≥ 0.9, in which case it is the y axis.
    const Vector3 helper = std::abs(n[0]) < 0.9 ? Vector3{1, 0, 0} : Vector3{0, 1, 0};
    Vector3 e1{helper[1] * n[2] - helper[2] * n[1], helper[2] * n[0] - helper[0] * n[2],
               helper[0] * n[1] - helper[1] * n[0]};
    const double length = norm3(e1);
    for (double& c : e1)
        c /= length;
    // n × e1 already has unit length, because n and e1 are unit vectors at right angles. For
    // example, n = (0, 0, 1) gives e1 = (0, −1, 0) and e2 = (1, 0, 0).
    const Vector3 e2{n[1] * e1[2] - n[2] * e1[1], n[2] * e1[0] - n[0] * e1[2], n[0] * e1[1] - n[1] * e1[0]};
    return {e1, e2};
}

std::string circleTail(const SpaceCircleFit& fit, const CircleFigure& figure, const FitPoints& points)
{
    std::string r = "x middelpunt = " + formatField(fit.centre[0], 14, 4) + kCrLf;
    r += "y middelpunt = " + formatField(fit.centre[1], 14, 4) + kCrLf;
    r += "z middelpunt = " + formatField(fit.centre[2], 14, 4) + kCrLf;
    r += "straal = " + formatField(fit.R, 10, 4) + " m" + kCrLf;
    if (points.size() > 3) {
        r += msgText(1849) + kCrLf;
        for (std::size_t i = 0; i < points.size(); ++i) {
            appendNumberAsReal(r, points.numbers[i]);
            r += ",  ";
            appendField(r, fit.residuals[i] * 1000, 10, 2);
            r += residualMark(fit.residuals[i], fit.sigma0);
            r += kCrLf;
        }
        r += msgText(1762) + formatField(fit.sumOfSquares * 1e6, 12, 3) + "mm2" + kCrLf;
        // Only the radius deviation is reported, because figure's centre deviations refer to the
        // two fitted coordinates rather than to x, y and z.
        const std::array deviations{ParameterDeviation{kDeviationRadius, figure.deviations[2]}};
        r += precisionLines(fit.sigma0, static_cast<int>(points.size()) - 3, deviations,
                            countMarked(fit.residuals, fit.sigma0));
    }
    return r;
}

} // namespace

SpaceCircleFit fitCircleInSpace(const FitPoints& points, const FitContext& context)
{
    SpaceCircleFit fit;
    // The checks run in this order: heights, then the count, then constant coordinates.
    if ((fit.refusal = firstPointWithoutHeight(points)))
        return fit;
    if (points.size() < 3) {
        fit.refusal = {kNotEnoughDataPoints, {}};
        return fit;
    }
    std::string head = msgText(1809) + context.documentPath + " " + context.date + " " + context.time + kCrLf;
    int constantCount = 0;
    // Fills constantCount with the number of coordinates that stay within kConstancy and returns
    // the message for that case. The branch below reads 1817 as x constant and 1818 as y constant.
    const int special = constantCoordinateMessage(points, kConstancy, constantCount);
    if (constantCount >= 2) { // the points lie on a line: no circle
        fit.refusal = {special, {}};
        return fit;
    }
    CircleFigure figure;
    if (constantCount == 1) {
        // The plan circle of the two other coordinates as they stand in the document.
        const bool xConstant = special == 1817, yConstant = special == 1818;
        // z replaces the constant coordinate: x constant fits (z, y), y constant fits (x, z), and
        // z constant fits (x, y).
        const std::vector<double>& u = xConstant ? points.z : points.x;
        const std::vector<double>& v = yConstant ? points.z : points.y;
        figure = fitCircleFigure(u, v);
        if ((fit.refusal = figure.refusal))
            return fit;
        // The constant coordinate takes the centroid's value, and the normal stays (0, 0, 0).
        const Scatter s = scatterAbout(points.x, points.y, points.z);
        // The fitted u and v go back to the coordinates they came from; with x constant, u is z
        // and v is y.
        fit.centre = xConstant ? Vector3{s.centroid[0], figure.v, figure.u}
                   : yConstant ? Vector3{figure.u, s.centroid[1], figure.v}
                               : Vector3{figure.u, figure.v, s.centroid[2]};
        head += msgText(special) + "\r";
    } else {
        const PlaneFit plane = fitPlaneFigure(points);
        if ((fit.refusal = plane.refusal))
            return fit;
        fit.normal = plane.normal;
        const auto [e1, e2] = planeAxes(plane.normal);
        std::vector<double> u, v;
        u.reserve(points.size());
        v.reserve(points.size());
        // Uses the points' projections onto the plane, measured from the centroid along e1 and e2.
        // The residuals are therefore distances within the plane, not distances of the measured
        // points.
        for (const Vector3& p : plane.projections) {
            const Vector3 d{p[0] - plane.centroid[0], p[1] - plane.centroid[1], p[2] - plane.centroid[2]};
            u.push_back(dot3(d, e1));
            v.push_back(dot3(d, e2));
        }
        figure = fitCircleFigure(u, v);
        if ((fit.refusal = figure.refusal))
            return fit;
        for (int k = 0; k < 3; ++k)
            fit.centre[k] = plane.centroid[k] + figure.u * e1[k] + figure.v * e2[k];
        head += planeReportBody(plane, points, true);
    }
    fit.R = figure.R;
    fit.residuals = figure.residuals;
    fit.sumOfSquares = figure.sumOfSquares;
    fit.sigma0 = figure.sigma0;
    fit.report = head + circleTail(fit, figure, points);
    return fit;
}

} // namespace meridan::tools
