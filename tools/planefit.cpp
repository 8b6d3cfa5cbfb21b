/*
 * Fits a least-squares plane to a set of fit points and writes its report. fitPlane first refuses
 * a point without height, then reports a coordinate that is constant within kConstancy as one
 * message without fitting. Otherwise fitPlaneFigure computes the centroid, normal, equation,
 * signed distances and projections, and planeReportBody turns them into text lines.
 * planeReportBody needs a PlaneFit whose distances and projections cover every point.
 */
#include "tools/planefit.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/fitreport.h"
#include "tools/linefit.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kAllPointsCoincide = 1733;
constexpr int kPointsOnALine = 1768;
constexpr double kConstancy = 2e-8; // metres

} // namespace

// All three constant is tested before pairs, and pairs before single coordinates, so the most
// specific message wins; constantCount is written on every call, from 0 to 3.
int constantCoordinateMessage(const FitPoints& points, double tolerance, int& constantCount)
{
    const bool x = isConstant(points.x, tolerance), y = isConstant(points.y, tolerance),
               z = isConstant(points.z, tolerance);
    constantCount = x + y + z;
    if (x && y && z)
        return kAllPointsCoincide;
    if (x && y)
        return 1820;
    if (x && z)
        return 1821;
    if (y && z)
        return 1822;
    if (x)
        return 1817;
    if (y)
        return 1818;
    if (z)
        return 1819;
    return 0;
}

PlaneFit fitPlaneFigure(const FitPoints& points)
{
    PlaneFit plane;
    // The refusal tests true when set, so a point without height ends the fit before any scatter
    // is formed.
    if ((plane.refusal = firstPointWithoutHeight(points)))
        return plane;
    const Scatter s = scatterAbout(points.x, points.y, points.z);
    plane.centroid = s.centroid;
    const Vector3& c = s.centroid;

    // The farthest point b from the centroid, and the point f farthest from the line c–b.
    const Spread spread = spreadAbout(c, points.x, points.y, points.z);
    // No points, or a farthest point within 2e-8 m of the centroid, means the points coincide:
    // refusal 1733.
    if (points.size() == 0 || spread.farthestDistance < 2e-8) {
        plane.refusal = {kAllPointsCoincide, {}};
        return plane;
    }
    // When f lies within 2e-5 m of the line c–b, every point counts as lying on that line and no
    // normal is sought.
    if (spread.offLineDistance < 2e-5) {
        plane.refusal = {kPointsOnALine, {}};
        return plane;
    }

    // Flipping the normal so its largest component is positive fixes which side of the plane gets
    // positive distances.
    const Vector3 n = withPositiveLead(symmetricEigen(s.matrix).vectors[0]);
    plane.normal = n;
    const double d = -dot3(n, c);
    // Divide by the coefficient of largest magnitude: A first on a tie, then C before B.
    int lead = 0;
    if (std::abs(n[2]) > std::abs(n[lead]))
        lead = 2;
    if (std::abs(n[1]) > std::abs(n[lead]))
        lead = 1;
    // With n = (0.6, −0.64, 0.48), B leads and the divisor is 0.64, so the equation reads 0.9375·x
    // − 1·y + 0.75·z + d ÷ 0.64.
    const double divisor = lead == 1 ? -n[1] : n[lead];
    plane.equation = {n[0] / divisor, n[1] / divisor, n[2] / divisor, d / divisor};

    plane.distances.reserve(points.size());
    plane.projections.reserve(points.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const Vector3 p{points.x[i] - c[0], points.y[i] - c[1], points.z[i] - c[2]};
        // This is the signed distance along the unit normal; subtracting distance × n from the
        // point gives its foot on the plane.
        const double distance = dot3(n, p);
        plane.distances.push_back(distance);
        plane.projections.push_back({points.x[i] - distance * n[0], points.y[i] - distance * n[1],
                                     points.z[i] - distance * n[2]});
        plane.sumOfSquares += distance * distance;
    }
    // Three points fix a plane exactly, leaving n − 3 degrees of freedom; with 5 points and a sum
    // of 0.0002 m², the deviation is √0.0001 = 0.01 m.
    plane.standardDeviation = points.size() > 3 ? std::sqrt(plane.sumOfSquares / (points.size() - 3)) : 0.0;
    return plane;
}

std::string planeReportBody(const PlaneFit& plane, const FitPoints& points, bool asCircleInSpace)
{
    std::string r = numberText(static_cast<long long>(points.size())) + msgText(1765) + kCrLf;
    r += msgText(1812) + kCrLf;
    for (std::size_t i = 0; i < points.size(); ++i) {
        appendField(r, points.numbers[i], 9);
        r += " , ";
        appendField(r, plane.distances[i], 7, 4);
        r += residualMark(plane.distances[i], plane.standardDeviation);
        r += kCrLf;
    }
    // The deviation is given as the single-precision value it always was.
    const float deviation = static_cast<float>(plane.standardDeviation);
    if (!asCircleInSpace) {
        r += msgText(1762) + formatField(plane.sumOfSquares, 12, 7) + kCrLf;
        r += msgText(1815) + formatField(deviation, 9, 4) + kCrLf;
    } else if (points.size() > 3) {
        // Squared metres times 1e6 give mm².
        r += msgText(1762) + formatField(plane.sumOfSquares * 1e6, 12, 3) + "mm2" + kCrLf;
        r += msgText(1815) + formatField(deviation, 9, 4) + "m" + kCrLf;
    }
    r += markedCountLine(countMarked(plane.distances, plane.standardDeviation));
    const auto& e = plane.equation;
    r += msgText(1816) + formatField(e[0], 10, 4) + " * x + " + formatField(e[1], 10, 4) + " * y + " +
         formatField(e[2], 10, 4) + " * z + " + formatField(e[3], 10, 4) + " = 0 " + kCrLf;
    // Three points lie on their own plane, so their projections are listed only for the circle in
    // space.
    if (points.size() >= 4 || asCircleInSpace) {
        r += msgText(1790) + kCrLf;
        for (std::size_t i = 0; i < points.size(); ++i) {
            const Vector3& p = plane.projections[i];
            r += points.numbers[i];
            r += ", ";
            appendField(r, p[0], 12, 4);
            r += " , ";
            appendField(r, p[1], 12, 4);
            r += " , ";
            appendField(r, p[2], 12, 4);
            r += kCrLf;
        }
    }
    return r;
}

PlaneFit fitPlane(const FitPoints& points, const FitContext& context)
{
    const std::string head = msgText(1811) + context.documentPath + " " + context.date + " " + context.time;
    if (const Refusal noHeight = firstPointWithoutHeight(points)) {
        PlaneFit plane;
        plane.refusal = noHeight;
        return plane;
    }
    int constantCount = 0;
    if (const int special = constantCoordinateMessage(points, kConstancy, constantCount)) {
        PlaneFit plane;
        plane.specialCase = special;
        // The special-case report separates its lines with a lone CR rather than CR LF.
        plane.report = head + "\r" + msgText(special) + "\r";
        return plane;
    }
    PlaneFit plane = fitPlaneFigure(points);
    if (plane.refusal)
        return plane;
    plane.report = head + kCrLf + planeReportBody(plane, points, false);
    return plane;
}

} // namespace meridan::tools
