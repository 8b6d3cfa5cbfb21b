/*
 * Finds the two circles of a cone or cylinder from three measured points on each of two
 * perimeters. coneThrough checks the numbers and heights, shifts all points relative to the first
 * point, and fits a circle to each triple. Pass by pass, it then moves each triple along the axis
 * between the two centres until the centres settle. Unless the two radii agree within 5e-4 m, it
 * then slides the points along generators onto refitted planes for ten fixed passes, refitting the
 * circles each time. coneReport prints both circles.
 */
#include "tools/cone.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/intersection.h"
#include "tools/newpoint.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace meridan::tools {
namespace {

using Points = std::array<Point3D, 3>;

Point3D operator+(Point3D a, Point3D b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Point3D operator-(Point3D a, Point3D b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Point3D operator*(double s, Point3D a) { return {s * a.x, s * a.y, s * a.z}; }
double dotOf(Point3D a, Point3D b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double lengthOf(Point3D a) { return std::sqrt(dotOf(a, a)); }
Point3D crossOf(Point3D a, Point3D b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

constexpr double kShortestAxis = 0.001;  // metres between the centres
constexpr double kConverged = 3e-4;      // metres: the two centres' shifts in one pass together
// The cap on axis passes. When it is reached the loop ends without refusing and keeps the circles
// it has.
constexpr int kMostPasses = 101;
// The fixed number of generator passes; these passes have no convergence test.
constexpr int kConePasses = 10;
// The radius difference in metres below which the two circles count as a cylinder and the
// generator passes are skipped.
constexpr double kSameRadius = 5e-4;

std::optional<ConeCircle> circleThrough(const Points& p)
{
    const CCirkelDef circle = circle3DThrough3Points(p[0], p[1], p[2]);
    if (!circle.resultaat)
        return std::nullopt;
    return ConeCircle{{circle.xm, circle.ym, circle.zm}, circle.R};
}

// The parameter of the foot of p on the axis from `from` to `to` (0 at from, 1 at to).
double footParameter(Point3D from, Point3D to, Point3D p)
{
    const Point3D axis = to - from;
    // For example, from = (0, 0, 0), to = (0, 0, 2) and p = (1, 0, 1) give 2 / 4 = 0.5.
    return dotOf(axis, p - from) / dotOf(axis, axis);
}

Point3D foot(Point3D from, Point3D to, Point3D p) { return from + footParameter(from, to, p) * (to - from); }

// The point whose station along the axis is the median of the three (of equal ones the last).
std::size_t medianAlong(Point3D from, Point3D to, const Points& p)
{
    std::array<std::size_t, 3> order{0, 1, 2};
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return footParameter(from, to, p[a]) < footParameter(from, to, p[b]);
    });
    return order[1];
}

struct Line {
    Point3D from, to;
};

// Where the line crosses the plane through three points: nothing with the refusal set when
// the points span no plane (1838) or the line runs parallel to it (1840).
std::optional<Point3D> crossing(const Line& line, Point3D a, Point3D b, Point3D c, Refusal& refusal)
{
    const Point3D normal = crossOf(b - a, c - a);
    const Point3D direction = line.to - line.from;
    // An absolute limit of 1e-8 on twice the triangle's area: three nearly collinear points give
    // no plane.
    if (lengthOf(normal) < 1e-8) {
        refusal = Refusal::of(kPlanePointsInvalid);
        return std::nullopt;
    }
    const double rise = dotOf(normal, direction);
    // The parallel test is relative to both lengths, so it does not depend on scale.
    if (std::fabs(rise) < 1e-12 * lengthOf(normal) * lengthOf(direction)) {
        refusal = Refusal::of(kLineParallelToPlaneMessage);
        return std::nullopt;
    }
    // The parameter n·(a − from) / n·direction runs along the line from from to to.
    return line.from + (dotOf(normal, a - line.from) / rise) * direction;
}

Refusal onALine() { return {kPointsOnALine, {}, 0, kCalculationFailed}; }

} // namespace

Outcome<Cone> coneThrough(const std::array<TablePoint, 3>& perimeter1, const std::array<TablePoint, 3>& perimeter2)
{
    for (const auto* perimeter : {&perimeter1, &perimeter2}) {
        const auto& p = *perimeter;
        const auto n0 = pointNumberFromText(p[0].number), n1 = pointNumberFromText(p[1].number),
                   n2 = pointNumberFromText(p[2].number);
        // This compares optionals, so two texts that do not parse both give an empty value and
        // also count as equal.
        if (n0 == n1 || n0 == n2 || n1 == n2)
            return Refusal::of(kInvalidInputMessage);
        for (const TablePoint& point : p)
            if (!hasHeight(point.z))
                return Refusal::aboutPoint(kNoHeightMessage, point.number);
    }
    // Worked out about the first point so that national-grid coordinates keep their digits.
    const Point3D origin{perimeter1[0].x, perimeter1[0].y, perimeter1[0].z};
    std::array<Points, 2> measured;
    for (std::size_t i = 0; i < 3; ++i) {
        measured[0][i] = Point3D{perimeter1[i].x, perimeter1[i].y, perimeter1[i].z} - origin;
        measured[1][i] = Point3D{perimeter2[i].x, perimeter2[i].y, perimeter2[i].z} - origin;
    }
    std::array<ConeCircle, 2> circle;
    for (int k = 0; k < 2; ++k) {
        const auto found = circleThrough(measured[k]);
        if (!found)
            return onALine();
        circle[k] = *found;
    }

    // The axis: each perimeter's points moved along the axis onto the station of its median
    // point, until the centres stay put.
    std::array<Points, 2> current = measured;
    Cone cone;
    // shifts starts at kConverged so the first pass always runs. The passes are counted in
    // cone.passes.
    for (double shifts = kConverged; shifts >= kConverged && cone.passes < kMostPasses; ++cone.passes) {
        shifts = 0;
        for (int k = 0; k < 2; ++k) {
            // The axis runs from the other centre to this one. The circle[0] refitted in this pass
            // is already used when k = 1.
            const Point3D other = circle[1 - k].centre, own = circle[k].centre;
            // Centres closer than 1 mm give no axis.
            if (lengthOf(own - other) < kShortestAxis)
                return Refusal::of(kPointsOnALine);
            const Point3D reference = foot(other, own, measured[k][medianAlong(other, own, measured[k])]);
            for (std::size_t i = 0; i < 3; ++i)
                current[k][i] = measured[k][i] + (reference - foot(other, own, measured[k][i]));
            const auto moved = circleThrough(current[k]);
            if (!moved)
                return onALine();
            // The sum of both centres' moves is what is tested against kConverged.
            shifts += lengthOf(moved->centre - own);
            circle[k] = *moved;
        }
    }
    if (lengthOf(circle[0].centre - circle[1].centre) < kShortestAxis)
        return Refusal::of(kPointsOnALine);

    cone.cylinder = std::fabs(circle[0].radius - circle[1].radius) < kSameRadius;
    for (int pass = 0; !cone.cylinder && pass < kConePasses; ++pass) {
        // Each point slid along its generator into its perimeter's plane.
        std::array<std::array<Line, 3>, 2> generators;
        Refusal refusal;
        for (int k = 0; k < 2; ++k) {
            const int h = 1 - k;
            const Point3D ch = circle[h].centre, ck = circle[k].centre;
            Points next;
            for (std::size_t i = 0; i < 3; ++i) {
                const Point3D p = measured[k][i];
                // Moves p along the axis to the other centre's station.
                const Point3D q = p + (ch - foot(ch, ck, p));
                // g is the point on the other circle in p's radial direction, so g–p is the
                // generator through p.
                const Point3D g = ch + (circle[h].radius / lengthOf(q - ch)) * (q - ch);
                generators[k][i] = {g, p};
                // Cuts the generator with the perimeter's current plane. Both perimeters use the
                // circles of the previous step, because the circles are refitted only after both
                // perimeters are done.
                const auto cut = crossing(generators[k][i], current[k][0], current[k][1], current[k][2], refusal);
                if (!cut)
                    return refusal;
                next[i] = *cut;
            }
            current[k] = next;
        }
        for (int k = 0; k < 2; ++k) {
            const auto found = circleThrough(current[k]);
            if (!found)
                return onALine();
            circle[k] = *found;
        }
        // Each perimeter's plane turned square to the axis through its median point.
        std::array<Points, 2> squared;
        for (int l = 0; l < 2; ++l) {
            const Point3D ce = circle[1 - l].centre, cl = circle[l].centre;
            const Point3D m = current[l][medianAlong(ce, cl, current[l])];
            const Point3D f = foot(ce, cl, m);
            // m − f is radial and cl − ce lies along the axis, so third lies off cl at right
            // angles to both.
            const Point3D third = cl + crossOf(m - f, cl - ce);
            for (std::size_t i = 0; i < 3; ++i) {
                const auto cut = crossing(generators[l][i], m, cl, third, refusal);
                if (!cut)
                    return refusal;
                squared[l][i] = *cut;
            }
        }
        // All points now lie on generators, and the circles are refitted for the next pass.
        current = squared;
        for (int k = 0; k < 2; ++k) {
            const auto found = circleThrough(current[k]);
            if (!found)
                return onALine();
            circle[k] = *found;
        }
    }
    for (int k = 0; k < 2; ++k)
        cone.circles[k] = {circle[k].centre + origin, circle[k].radius};
    return cone;
}

std::string coneReport(const Cone& cone, const std::string& documentPath)
{
    // The title depends on cylinder, and both circles are listed with centre and radius.
    std::string text = msgText(cone.cylinder ? 1880 : 1881) + documentPath + "\r\n\r\n";
    for (int j = 0; j < 2; ++j) {
        const ConeCircle& c = cone.circles[j];
        text += msgText(1585) + " " + std::to_string(j + 1) + ": x: " + formatField(c.centre.x, 13, 4) +
                " y: " + formatField(c.centre.y, 13, 4) + " z: " + formatField(c.centre.z, 13, 4) + " " +
                msgText(1600) + " " + formatField(c.radius, 9, 4) + "\r\n";
    }
    return text;
}

} // namespace meridan::tools
