// The fits against figures whose truth is known: published reference values, and synthetic
// points with noise in equal and opposite pairs, so that the true figure is the exact fit.
#include "core/catalogue.h"
#include "tools/circlefit.h"
#include "tools/circlestart.h"
#include "tools/enclosingcircle.h"
#include "tools/linefit.h"
#include "tools/planefit.h"
#include "tools/spherefit.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>
#include <random>

namespace meridan::tools {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// Tolerance in metres for the synthetic sets: their true figure is the exact fit, so only rounding
// may separate the two.
constexpr double kTruth = 1e-6; // metres
// The file name, date and time that the reports put in their header lines.
const FitContext kContext{"/jobs/site.coo", "7 march 2025", "10:11:12"};

class Fits : public ::testing::Test {
protected:
    // Reports are compared with English texts.
    void SetUp() override { setLanguage(kEnglish); }
};

FitPoints pointsOf(std::initializer_list<std::array<double, 3>> coordinates)
{
    // Points are named "1", "2", … in the order given, which is how reports and refusals refer to
    // them.
    FitPoints points;
    int number = 0;
    for (const auto& c : coordinates)
        points.add(std::to_string(++number), c[0], c[1], c[2]);
    return points;
}

Vector3 unit(Vector3 v)
{
    // Divides each component by the length of the vector.
    const double n = norm3(v);
    return {v[0] / n, v[1] / n, v[2] / n};
}

Vector3 cross(const Vector3& a, const Vector3& b)
{
    // The right-handed cross product a × b, perpendicular to both a and b.
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

// A unit vector perpendicular to n.
Vector3 perpendicular(const Vector3& n) { return unit(cross(n, std::abs(n[0]) < 0.9 ? Vector3{1, 0, 0} : Vector3{0, 1, 0})); }

// Adds the point base + s·a + e·b and its twin with −e: the pair leaves the true figure the
// exact least-squares fit.
void addPair(FitPoints& points, const Vector3& base, const Vector3& offset)
{
    // Names continue from the count already held, so a pair gets consecutive names: on an empty
    // set, "1" and "2".
    points.add(std::to_string(points.size() + 1), base[0] + offset[0], base[1] + offset[1], base[2] + offset[2]);
    points.add(std::to_string(points.size() + 1), base[0] - offset[0], base[1] - offset[1], base[2] - offset[2]);
}

void expectNear3(const Vector3& got, const Vector3& want, double tolerance)
{
    // Compares component by component, with the component index in any failure message.
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(got[k], want[k], tolerance) << "component " << k;
}

// --- lines -----------------------------------------------------------------------------

TEST_F(Fits, LinesInPlanAtEveryBearingAreReturnedExactly)
{
    // A fixed seed makes the random sets the same on every run.
    std::mt19937_64 random(11);
    std::uniform_real_distribution<double> along(-60, 60), noise(0.001, 0.02);
    // 199.99999 gon lies just short of the half turn, where an argument near 0 and one near 200
    // describe the same line.
    for (const double gon : {0.0, 50.0, 100.0, 150.0, 199.99999}) {
        SCOPED_TRACE(gon);
        // Converts gon to radians: 200 gon is π.
        const double b = gon * std::numbers::pi / 200;
        // Bearings are measured from the y axis towards x. At 0 gon, d = (0, 1) and left = (−1,
        // 0); at 100 gon, d = (1, 0) and left = (0, 1).
        const Vector3 d{std::sin(b), std::cos(b), 0}, left{-std::cos(b), std::sin(b), 0};
        const Vector3 origin{155000.1234, 463000.5678, 0};
        FitPoints points;
        for (int k = 0; k < 6; ++k) {
            const double t = along(random), e = noise(random);
            // The two points of a pair sit on either side of the line at the same distance, so
            // their residuals are equal and opposite.
            addPair(points, {origin[0] + t * d[0], origin[1] + t * d[1], 0}, {e * left[0], e * left[1], 0});
        }
        const PlanLineFit fit = fitLineInPlan(points, kContext);
        ASSERT_FALSE(fit.refusal);
        // Maps any difference of whole half turns to 0. A fitted 250 against 50 gives fmod(500,
        // 200) − 100 = 0, and 50 against 50 gives fmod(300, 200) − 100 = 0.
        const double argument = std::fmod(fit.argumentGon - gon + 300, 200) - 100; // a half turn is the same line
        EXPECT_NEAR(argument, 0, 1e-7);
        // The centroid lies on the true line.
        EXPECT_NEAR(-d[1] * (fit.x - origin[0]) + d[0] * (fit.y - origin[1]), 0, kTruth);
        // Names come in consecutive pairs, so residuals i and i + 1 belong to one pair.
        for (std::size_t i = 0; i + 1 < points.size(); i += 2)
            EXPECT_NEAR(fit.residuals[i], -fit.residuals[i + 1], kTruth);
    }
}

TEST_F(Fits, AHalfTurnOfTheLineGivesTheSameArgument)
{
    // Points along x = y with small y offsets give a bearing of 50 gon.
    const FitPoints forward = pointsOf({{0, 0, 0}, {10, 10.001, 0}, {20, 19.998, 0}, {30, 30.002, 0}});
    const FitPoints reversed = pointsOf({{30, 30.002, 0}, {20, 19.998, 0}, {10, 10.001, 0}, {0, 0, 0}});
    const PlanLineFit a = fitLineInPlan(forward, kContext), b = fitLineInPlan(reversed, kContext);
    EXPECT_NEAR(a.argumentGon, 50, 0.01);
    // Reversing the point order must give the very same argument, not one a half turn off.
    EXPECT_DOUBLE_EQ(a.argumentGon, b.argumentGon);
    // The argument is kept below 200 gon, so each line has a single argument.
    EXPECT_LT(a.argumentGon, 200);
}

TEST_F(Fits, TheLineInPlanReportsEveryLine)
{
    // Offsets of ±1 mm that leave the line along the x axis: residuals are the offsets (left of east is north).
    const FitPoints points = pointsOf({{0, 0.001, 0}, {10, -0.001, 0}, {20, -0.001, 0}, {30, 0.001, 0}});
    const PlanLineFit fit = fitLineInPlan(points, kContext);
    // The point is the centroid: x averages 0, 10, 20 and 30 to 15, and the offsets sum to 0. A
    // line along x has a bearing of 100 gon.
    EXPECT_THAT(fit.report, HasSubstr("Line determination from data points in file /jobs/site.coo 7 march 2025 "
                                      "10:11:12\nThe straight line goes through point:      15.0000 ,       0.0000\r\n"
                                      "The argument of the straight line is: 100.00000 grad\r\n"));
    // Points 1 and 2 lie 1 mm north and 1 mm south of the line, and their residuals equal those
    // offsets.
    EXPECT_THAT(fit.report, HasSubstr("        1 ,    0.0010\r\n        2 ,   -0.0010\r\n"));
    // Four offsets of 1 mm give 4 × 0.000001 = 0.000004 m². The σ of the argument that follows
    // converts as 0.0014142 ÷ √500 = 0.000063246 rad, times 200 ÷ π = 0.0040264 gon, printed as
    // 0.00403.
    EXPECT_THAT(fit.report, HasSubstr("The sum of least squares of the deviations is:    0.0000040 m2\r\n"));
    // σ0 = √(4e-6 ÷ 2); the argument's σ = σ0 ÷ √(Σ along²) = 0.0014142 ÷ √500 rad.
    EXPECT_THAT(fit.report, HasSubstr("Standard deviation of unit weight s0 (m): 0.0014, redundancy 2\r\n"
                                      "Standard deviation of the argument (gon): 0.00403\r\n"));
}

TEST_F(Fits, CoincidentPointsAreRefused)
{
    // Three coincident points give no direction and no circle, and each fit refuses them with the
    // same message.
    const FitPoints points = pointsOf({{5, 5, 1}, {5, 5, 1}, {5, 5, 1}});
    EXPECT_EQ(fitLineInPlan(points, kContext).refusal.message, 1733);
    EXPECT_EQ(fitLineInSpace(points, kContext).refusal.message, 1733);
    EXPECT_EQ(fitCircleInPlan(points, kContext).refusal.message, 1733);
}

TEST_F(Fits, LinesInSpaceInEveryOctantAreReturnedExactly)
{
    std::mt19937_64 random(12);
    std::uniform_real_distribution<double> along(-40, 40), noise(0.001, 0.02), angle(0, 2 * std::numbers::pi);
    std::vector<Vector3> directions;
    // The eight sign combinations of (0.3, 0.8, 0.5) put one direction in every octant.
    for (const double sx : {-1.0, 1.0})
        for (const double sy : {-1.0, 1.0})
            for (const double sz : {-1.0, 1.0})
                directions.push_back(unit({sx * 0.3, sy * 0.8, sz * 0.5}));
    directions.push_back({0, 0, 1});                  // a vertical line
    // Next to the exact vertical, a direction that differs from it only by a tiny x component.
    directions.push_back(unit({1e-4, 0, 1}));          // nearly vertical
    for (const Vector3& d : directions) {
        SCOPED_TRACE(testing::Message() << d[0] << " " << d[1] << " " << d[2]);
        const Vector3 origin{155000.5, 463000.25, 12.75};
        // w1 and w2 complete d to an orthonormal frame; each pair's offset points at a random
        // angle in the plane they span.
        const Vector3 w1 = perpendicular(d), w2 = cross(d, w1);
        FitPoints points;
        for (int k = 0; k < 5; ++k) {
            const double t = along(random), e = noise(random), a = angle(random);
            const Vector3 base{origin[0] + t * d[0], origin[1] + t * d[1], origin[2] + t * d[2]};
            addPair(points, base,
                    {e * (std::cos(a) * w1[0] + std::sin(a) * w2[0]), e * (std::cos(a) * w1[1] + std::sin(a) * w2[1]),
                     e * (std::cos(a) * w1[2] + std::sin(a) * w2[2])});
        }
        const SpaceLineFit fit = fitLineInSpace(points, kContext);
        ASSERT_FALSE(fit.refusal);
        // The sign of the direction is free, so only |d · direction| is compared with 1.
        EXPECT_NEAR(std::abs(dot3(fit.direction, d)), 1, 1e-12);
        const Vector3 off{fit.point[0] - origin[0], fit.point[1] - origin[1], fit.point[2] - origin[2]};
        // |off × d| is the distance of the fitted point from the true line.
        EXPECT_NEAR(norm3(cross(off, d)), 0, kTruth);
    }
}

TEST_F(Fits, TheLineInSpaceIsTheLeastSquaresLineWhenXIsNearlyConstant)
{
    FitPoints points;
    // x varies by less than 0.5 mm around 1000 while y steps 1 m and z steps 0.5 m, so the true
    // direction lies close to (0, 2, 1) ÷ √5 ≈ (0, 0.89443, 0.44721).
    const double x[] = {999.9999, 999.9997, 1000.0004, 1000.0001, 1000.0000, 1000.0002,
                        1000.0004, 1000.0002, 999.9996, 1000.0005, 999.9996};
    const double z[] = {9.9996, 10.4997, 10.9999, 11.5002, 11.9996, 12.4997, 13.0000, 13.5004, 13.9996, 14.5004, 14.9997};
    for (int k = 0; k <= 10; ++k)
        points.add(std::to_string(k + 1), x[k], 463000.0 + k, z[k]);
    const SpaceLineFit fit = fitLineInSpace(points, kContext);
    ASSERT_FALSE(fit.refusal);
    EXPECT_THAT(fit.report, HasSubstr("v = (    0.00000 ,    0.89442 ,    0.44723) "));
    // Every point must lie within 0.7 mm of the fitted line.
    EXPECT_LT(*std::max_element(fit.distances.begin(), fit.distances.end()), 0.0007);
    EXPECT_NEAR(fit.sumOfSquares, 0.0000018, 0.0000002);
}

TEST_F(Fits, TheLineInSpaceReportsEveryLine)
{
    // Two points each side of the origin along d = (2, 2, 1) / 3, a millimetre off the line
    // in opposite directions: the line is d through the origin, every distance 1 mm.
    const Vector3 d{2.0 / 3, 2.0 / 3, 1.0 / 3}, w{std::sqrt(0.5), -std::sqrt(0.5), 0};
    FitPoints points;
    // w is a unit vector with d · w = (2/3)(√0.5) − (2/3)(√0.5) + 0 = 0, so the offsets are
    // perpendicular to the line.
    for (const double t : {-3.0, 3.0})
        addPair(points, {t * d[0], t * d[1], t * d[2]}, {0.001 * w[0], 0.001 * w[1], 0.001 * w[2]});
    const SpaceLineFit fit = fitLineInSpace(points, kContext);
    ASSERT_FALSE(fit.refusal);
    // The arguments follow from d. In xy, atan(2/3 ÷ 2/3) = 50 gon. In xz, atan(2/3 ÷ 1/3) = atan
    // 2 = 63.4349°, which is 70.48328 gon, and yz is alike. Four distances of 1 mm give a sum of
    // 0.000004 m² and s0 = √(0.000004 ÷ 4) = 0.0010.
    EXPECT_EQ(fit.report,
              "Line determination from data points in file /jobs/site.coo 7 march 2025 10:11:12\n"
              "The straight line goes through point:       0.0000 ,       0.0000 ,       0.0000\n"
              "The direction vector of the straight is: v = (    0.66667 ,    0.66667 ,    0.33333) \n"
              "The argument in the xy plane:  50.00000 grad\n"
              "The argument in the xz plane:  70.48328 grad\n"
              "The argument in the yz plane:  70.48328 grad\n"
              "The distance of the points to the line is:\r\n"
              "        1 ,    0.0010\r\n        2 ,    0.0010\r\n        3 ,    0.0010\r\n        4 ,    0.0010\r\n"
              "The sum of least squares of the deviations is:  0.000004m2\r\n"
              "Standard deviation of unit weight s0 (m): 0.0010, redundancy 4\r\n");
}

TEST_F(Fits, TheLineInSpaceKeepsTheConstantCoordinateCases)
{
    // z constant: the argument in plan only (atan(20 ÷ 20.001) = 50 − 0.00159 gon); x and y
    // constant: the z axis, no argument.
    const SpaceLineFit level = fitLineInSpace(pointsOf({{0, 0, 5}, {10, 10, 5}, {20, 20.001, 5}}), kContext);
    // The z component is exactly 0, and no xz argument is printed.
    EXPECT_NEAR(level.direction[2], 0, 0);
    EXPECT_THAT(level.report, HasSubstr("The argument in the xy plane:  49.99841 grad\n"));
    EXPECT_THAT(level.report, Not(HasSubstr("xz plane")));
    // Three points on one vertical: the direction is exactly the z axis, with no argument printed
    // and every point on the line.
    const SpaceLineFit plumb = fitLineInSpace(pointsOf({{3, 4, 0}, {3, 4, 7}, {3, 4, 9}}), kContext);
    EXPECT_EQ(plumb.direction, (Vector3{0, 0, 1}));
    EXPECT_THAT(plumb.report, Not(HasSubstr("argument")));
    EXPECT_THAT(plumb.report, HasSubstr("All points are on the regression line.\r\n"));
}

// --- plane -----------------------------------------------------------------------------

TEST_F(Fits, TiltedVerticalAndNearlyVerticalPlanesAreReturnedExactly)
{
    // Three normals: a tilted plane, a vertical plane whose normal has no z, and a nearly vertical
    // plane whose normal has a z component of 1e-5 before normalising.
    std::mt19937_64 random(13);
    std::uniform_real_distribution<double> span(-30, 30), noise(0.001, 0.02);
    for (const Vector3& normal : {unit({0.2, -0.3, 0.9}), unit({1, 2, 0}), unit({0.7, 0.7, 1e-5})}) {
        SCOPED_TRACE(testing::Message() << normal[0] << " " << normal[1] << " " << normal[2]);
        const Vector3 origin{155000.5, 463000.25, 12.75};
        // a and b span the plane; the offsets run along the normal in equal and opposite pairs.
        const Vector3 a = perpendicular(normal), b = cross(normal, a);
        FitPoints points;
        for (int k = 0; k < 6; ++k) {
            const double s = span(random), t = span(random), e = noise(random);
            addPair(points, {origin[0] + s * a[0] + t * b[0], origin[1] + s * a[1] + t * b[1], origin[2] + s * a[2] + t * b[2]},
                    {e * normal[0], e * normal[1], e * normal[2]});
        }
        const PlaneFit fit = fitPlane(points, kContext);
        ASSERT_FALSE(fit.refusal);
        // The sign of the normal is free, so |normal · fitted normal| is compared with 1.
        EXPECT_NEAR(std::abs(dot3(fit.normal, normal)), 1, 1e-12);
        // The distance of the centroid from the true plane, measured along the normal.
        const double offset = dot3(normal, {fit.centroid[0] - origin[0], fit.centroid[1] - origin[1], fit.centroid[2] - origin[2]});
        EXPECT_NEAR(offset, 0, kTruth);
        // The equation holds at the true origin.
        const auto& q = fit.equation;
        // The equation is scaled (the next test shows a z coefficient of 1), so dividing by the
        // length of (q0, q1, q2) turns its value into a distance.
        const double scale = norm3({q[0], q[1], q[2]});
        EXPECT_NEAR((q[0] * origin[0] + q[1] * origin[1] + q[2] * origin[2] + q[3]) / scale, 0, kTruth);
    }
}

TEST_F(Fits, ThePlaneReportDividesBySeveralParametersAndScalesItsEquation)
{
    // z = 0.5·x with ±1 mm: σ = √(Σ ÷ (n − 3)), and the equation reads 1 for z.
    const FitPoints points = pointsOf({{0, 0, 0.001}, {0, 0, -0.001}, {10, 10, 5.001}, {10, 10, 4.999}, {10, 0, 5}});
    const PlaneFit fit = fitPlane(points, kContext);
    ASSERT_FALSE(fit.refusal);
    EXPECT_THAT(fit.report, HasSubstr("The regression plane is determined from data points in file /jobs/site.coo "
                                      "7 march 2025 10:11:12\r\n 5 points used for the calculation\r\n"
                                      "The distance (m) of the points to the plane is: \r\n"));
    // Each of the four offset points is 0.001 from z = 0.5·x in z. Along the normal (−0.5, 0, 1) ÷
    // √1.25 that is 0.001 ÷ √1.25, so the sum is 4 × 0.0000008 = 0.0000032 m².
    const double sum = 4 * std::pow(0.001 / std::sqrt(1.25), 2);
    EXPECT_NEAR(fit.sumOfSquares, sum, 1e-12);
    EXPECT_NEAR(fit.standardDeviation, std::sqrt(sum / 2), 1e-9); // z offsets, not normal ones: nearly exact
    // √(0.0000032 ÷ 2) = 0.0012649, printed as 0.0013.
    EXPECT_THAT(fit.report, HasSubstr("The standard deviation is:    0.0013\r\n"));
    // Scaled so that the z coefficient is 1: −0.5·x + z = 0.
    EXPECT_THAT(fit.report, HasSubstr("The plane definition is:    -0.5000 * x +     0.0000 * y +     1.0000 * z +     0.0000 = 0 \r\n"));
    // Points are listed as name, x, y and z; here the fifth, which lies on the plane.
    EXPECT_THAT(fit.report, HasSubstr("\r\n5,      10.0000 ,       0.0000 ,       5.0000\r\n"));
}

TEST_F(Fits, AMiscodedPointOffThePlaneIsMarked)
{
    FitPoints points;
    // 30 points on a 6 by 5 grid in z = 0 with alternating ±1 mm; point 15 (k = 14) is raised by a
    // further 50 mm.
    for (int k = 0; k < 30; ++k)
        points.add(std::to_string(k + 1), k % 6, k / 6, (k % 2 ? 0.001 : -0.001) + (k == 14 ? 0.05 : 0));
    const PlaneFit fit = fitPlane(points, kContext);
    ASSERT_FALSE(fit.refusal);
    // Point 15's residual is printed starting with 0.04, below the 50 mm it was raised.
    EXPECT_THAT(fit.report, HasSubstr("\r\n       15 ,  0.04"));
    // The " !" mark ends point 15's line, just before point 16's.
    EXPECT_THAT(fit.report, HasSubstr(" !\r\n       16 ,"));
    EXPECT_THAT(fit.report, HasSubstr("\r\n1 residuals beyond 3 s0 (marked !)\r\nThe plane definition is: "));
}

TEST_F(Fits, PlaneSpecialCasesGiveTheirOneMessage)
{
    struct Case {
        FitPoints points;
        int message;
    };
    // Three points in a plane x, y or z = constant; then three on a line parallel to the z, y or x
    // axis; then three coincident. Each set gives a special case with its own message.
    const Case cases[] = {{pointsOf({{1, 0, 0}, {1, 5, 0}, {1, 0, 5}}), 1817},
                          {pointsOf({{0, 2, 0}, {5, 2, 0}, {0, 2, 5}}), 1818},
                          {pointsOf({{0, 0, 3}, {5, 0, 3}, {0, 5, 3}}), 1819},
                          {pointsOf({{1, 2, 0}, {1, 2, 5}, {1, 2, 9}}), 1820},
                          {pointsOf({{1, 0, 3}, {1, 5, 3}, {1, 9, 3}}), 1821},
                          {pointsOf({{0, 2, 3}, {5, 2, 3}, {9, 2, 3}}), 1822},
                          {pointsOf({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}), 1733}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const PlaneFit fit = fitPlane(c.points, kContext);
        EXPECT_EQ(fit.specialCase, c.message);
        // The whole report is the header text, the context and that one message, each ended by a
        // lone "\r".
        EXPECT_EQ(fit.report, msgText(1811) + "/jobs/site.coo 7 march 2025 10:11:12\r" + msgText(c.message) + "\r");
    }
    // Four collinear points on a diagonal are refused rather than taken as a special case.
    EXPECT_EQ(fitPlane(pointsOf({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), kContext).refusal.message, 1768);
}

TEST_F(Fits, TheSpatialFitsRefuseAPointWithoutHeightAndThePlanFitsIgnoreIt)
{
    // Point 3 has no height. In plan, all five points lie 10 from the origin, since 7.0710678 = 10
    // ÷ √2.
    const FitPoints points = pointsOf({{0, 10, 1}, {10, 0, 2}, {0, -10, kUnknownHeight}, {-10, 0, 1}, {7.0710678, 7.0710678, 3}});
    const std::string refusal = "No height known at point 3.";
    // Each spatial fit refuses with a text naming point 3.
    EXPECT_EQ(refusalText(fitLineInSpace(points, kContext).refusal), refusal);
    EXPECT_EQ(refusalText(fitPlane(points, kContext).refusal), refusal);
    EXPECT_EQ(refusalText(fitCircleInSpace(points, kContext).refusal), refusal);
    EXPECT_EQ(refusalText(fitSphere(points, kContext).refusal), refusal);
    EXPECT_FALSE(fitLineInPlan(points, kContext).refusal);
    const PlanCircleFit circle = fitCircleInPlan(points, kContext);
    ASSERT_FALSE(circle.refusal);
    // The plan circle still uses point 3's x and y and finds a radius of 10.
    EXPECT_NEAR(circle.circle.R, 10, 1e-6);
}

// --- circles ---------------------------------------------------------------------------

double circleSum(std::span<const double> x, std::span<const double> y, double a, double b, double r)
{
    // Sums the squared radial residuals of the circle with centre (a, b) and radius r, the sum the
    // minimum checks below compare against.
    double sum = 0;
    for (std::size_t i = 0; i < x.size(); ++i)
        sum += std::pow(r - std::hypot(x[i] - a, y[i] - b), 2);
    return sum;
}

TEST_F(Fits, TheCircleOfGanderGolubAndStrebelIsReproduced)
{
    // The expected centre and radius are given to four decimals and the sum to five, each compared
    // within half a unit of the last decimal.
    const FitPoints points = pointsOf({{1, 7, 0}, {2, 6, 0}, {5, 8, 0}, {7, 7, 0}, {9, 5, 0}, {3, 7, 0}});
    const PlanCircleFit fit = fitCircleInPlan(points, kContext);
    ASSERT_FALSE(fit.refusal);
    EXPECT_NEAR(fit.circle.u, 4.7398, 5e-5);
    EXPECT_NEAR(fit.circle.v, 2.9835, 5e-5);
    EXPECT_NEAR(fit.circle.R, 4.7142, 5e-5);
    EXPECT_NEAR(fit.circle.sumOfSquares, 1.22760, 5e-6);
}

TEST_F(Fits, AShortArcReachesTheLeastSquaresMinimum)
{
    // Eleven points about 7.85 m apart along 78 m of a circle of about 503 m radius, whose centre
    // lies about 500 m from the arc.
    const FitPoints points = pointsOf({{155000.0000, 463500.0064, 0}, {155007.8538, 463499.9456, 0},
                                       {155015.7054, 463499.7536, 0}, {155023.5530, 463499.4411, 0},
                                       {155031.3949, 463499.0079, 0}, {155039.2296, 463498.4588, 0},
                                       {155047.0537, 463497.7759, 0}, {155054.8664, 463496.9733, 0},
                                       {155062.6667, 463496.0583, 0}, {155070.4507, 463495.0125, 0},
                                       {155078.2177, 463493.8469, 0}});
    const PlanCircleFit fit = fitCircleInPlan(points, kContext);
    ASSERT_FALSE(fit.refusal);
    EXPECT_NEAR(fit.circle.u, 154999.715, 0.001);
    EXPECT_NEAR(fit.circle.v, 462996.737, 0.001);
    EXPECT_NEAR(fit.circle.R, 503.271, 0.001);
    // The minimum sum is 65.2 mm², that is 0.0000652 m².
    EXPECT_NEAR(fit.circle.sumOfSquares * 1e6, 65.2, 0.05);
    // A minimum: no parameter moved by ±1e-6 m lowers the sum.
    const std::array<double, 3> best{fit.circle.u, fit.circle.v, fit.circle.R};
    for (int k = 0; k < 3; ++k)
        for (const double delta : {-1e-6, 1e-6}) {
            auto p = best;
            p[k] += delta;
            // The factor 1 − 1e-9 allows for rounding when a step leaves the sum practically
            // unchanged.
            EXPECT_GE(circleSum(points.x, points.y, p[0], p[1], p[2]), fit.circle.sumOfSquares * (1 - 1e-9));
        }
}

TEST_F(Fits, FullCirclesAndShortArcsAreReturnedExactly)
{
    std::mt19937_64 random(14);
    std::uniform_real_distribution<double> noise(0.001, 0.01);
    struct Case {
        double radius, firstGon, spanGon;
    };
    // Three cases: a full circle in 50 gon steps, a 10 gon arc of radius 500, and a 100 gon arc
    // from 350 gon that crosses 400 gon.
    for (const Case c : {Case{25, 0, 400}, Case{500, 30, 10}, Case{3, 350, 100}}) {
        SCOPED_TRACE(c.radius);
        const double cx = 155123.456, cy = 463987.654;
        FitPoints points;
        for (int k = 0; k < 8; ++k) {
            const double b = (c.firstGon + c.spanGon * k / 8) * std::numbers::pi / 200, e = noise(random);
            const Vector3 base{cx + c.radius * std::sin(b), cy + c.radius * std::cos(b), 0};
            // Both points of a pair lie on the same radius, one e outside the circle and one e
            // inside.
            addPair(points, base, {e * std::sin(b), e * std::cos(b), 0});
        }
        const PlanCircleFit fit = fitCircleInPlan(points, kContext);
        ASSERT_FALSE(fit.refusal);
        EXPECT_NEAR(fit.circle.u, cx, kTruth);
        EXPECT_NEAR(fit.circle.v, cy, kTruth);
        EXPECT_NEAR(fit.circle.R, c.radius, kTruth);
    }
}

TEST_F(Fits, ThreePointsGiveTheirCircleWithoutSumOrResiduals)
{
    // Three points on the circle of radius 10 around the origin.
    TablePoint a{"1", 10, 0, 0, "", true, 1}, b{"2", 0, 10, 0, "", true, 2}, c{"3", -10, 0, 0, "", true, 3};
    const PlanCircleFit fit = cirkel3punten(a, b, c, kContext);
    ASSERT_FALSE(fit.refusal);
    EXPECT_NEAR(fit.circle.R, 10, 1e-12);
    // The circle through three points is found directly, so no iterations are counted.
    EXPECT_EQ(fit.circle.iterations, 0);
    EXPECT_EQ(fit.report, "Programm Regression circle  \r\nRegression circle calculated at 7 march 2025\r\n\r\n"
                          "Regression circle is calculated from points in file /jobs/site.coo\r\n"
                          "Center (x, y) is: 0.0000, 0.0000\r\nRadius is: 10.0000 m\r\n\r\n"
                          "3 points used for the calculation\r\n\r\n"
                          "De kleinste omschrijvende cirkel is als volgt:\r\n"
                          "Center (x, y) is: 0.0000, 0.0000\r\nRadius is: 10.0000 m\r\n\r\nEnd\r\n");
}

TEST_F(Fits, PointsExactlyOnACirclePrintTheirResidualsAsZero)
{
    FitPoints points;
    // Seven points exactly on a circle of radius 12.5: their residuals print as 0.0 and none is
    // marked.
    for (int k = 0; k < 7; ++k) {
        const double b = k * 2 * std::numbers::pi / 7;
        points.add(std::to_string(100 + k), 155000 + 12.5 * std::sin(b), 463000 + 12.5 * std::cos(b), 0);
    }
    const PlanCircleFit fit = fitCircleInPlan(points, kContext);
    ASSERT_FALSE(fit.refusal);
    EXPECT_THAT(fit.report, HasSubstr("Pointnumbers with residue (mm)  (+ inside - outside):\r\n"
                                      "     100             0.0\r\n     101             0.0\r\n"));
    EXPECT_THAT(fit.report, Not(HasSubstr("!")));
}

TEST_F(Fits, AThirdPointOnTheLineOfTheFarthestPairIsRefused)
{
    // (4, 4) lies on the line through the farthest pair, (0, 0) and (10, 10), so no circle passes
    // through all three.
    const FitPoints points = pointsOf({{0, 0, 0}, {10, 10, 0}, {4, 4, 0}});
    EXPECT_EQ(fitCircleInPlan(points, kContext).refusal.message, 1768);
    EXPECT_EQ(midden(points.x, points.y).circle.err, "Points on a straight line");
}

TEST_F(Fits, AMiscodedPointIsMarked)
{
    FitPoints points;
    for (int k = 0; k < 30; ++k) {
        // 30 points on a circle of radius 20 with alternating ±1 mm radially; point 6 (k = 5) lies
        // a further 50 mm out.
        const double b = k * 2 * std::numbers::pi / 30, e = (k % 2 ? 0.001 : -0.001) + (k == 5 ? 0.05 : 0);
        points.add(std::to_string(k + 1), (20 + e) * std::sin(b), (20 + e) * std::cos(b), 0);
    }
    const PlanCircleFit fit = fitCircleInPlan(points, kContext);
    ASSERT_FALSE(fit.refusal);
    // Point 6's line starts with "\r\n" and the name right-aligned in eight characters.
    const std::size_t line = fit.report.find("\r\n       6    ");
    ASSERT_NE(line, std::string::npos);
    // What follows the residual on that line must be the mark " !".
    EXPECT_EQ(fit.report.substr(line, fit.report.find("\r\n", line + 2) - line).substr(26), " !");
    EXPECT_THAT(fit.report, HasSubstr("\r\n1 residuals beyond 3 s0 (marked !)\r\n"));
}

TEST_F(Fits, CirclesInATiltedPlaneAreReturnedExactly)
{
    std::mt19937_64 random(15);
    std::uniform_real_distribution<double> noise(0.001, 0.01);
    // a and b span the tilted plane through the centre.
    const Vector3 normal = unit({0.3, -0.4, 0.85}), a = perpendicular(normal), b = cross(normal, a);
    const Vector3 centre{155010.5, 463020.25, 42.125};
    const double radius = 7.5;
    FitPoints points;
    for (int k = 0; k < 6; ++k) {
        // Steps of π ÷ 3.7 put the six radii on an arc of 5π ÷ 3.7 ≈ 4.25 rad, less than a full
        // turn.
        const double t = k * std::numbers::pi / 3.7, e = noise(random), f = noise(random);
        const Vector3 radial{std::cos(t) * a[0] + std::sin(t) * b[0], std::cos(t) * a[1] + std::sin(t) * b[1],
                             std::cos(t) * a[2] + std::sin(t) * b[2]};
        const Vector3 on{centre[0] + radius * radial[0], centre[1] + radius * radial[1], centre[2] + radius * radial[2]};
        // Each step adds one pair across the circle within the plane and one pair across the
        // plane: four points per step, 24 in all.
        addPair(points, on, {e * radial[0], e * radial[1], e * radial[2]});
        addPair(points, on, {f * normal[0], f * normal[1], f * normal[2]});
    }
    const SpaceCircleFit fit = fitCircleInSpace(points, kContext);
    ASSERT_FALSE(fit.refusal);
    expectNear3(fit.centre, centre, kTruth);
    EXPECT_NEAR(fit.R, radius, kTruth);
    EXPECT_THAT(fit.report, HasSubstr("The circle is determined from data points in file /jobs/site.coo 7 march 2025 "
                                      "10:11:12\r\n 24 points used for the calculation\r\n"));
    EXPECT_THAT(fit.report, HasSubstr("x middelpunt =    155010.5000\r\ny middelpunt =    463020.2500\r\n"
                                      "z middelpunt =        42.1250\r\nstraal =     7.5000 m\r\n"
                                      "residue (mm)  (+ inside - outside):\r\n      1.0000,  "));
}

TEST_F(Fits, ACircleInACoordinatePlaneIsThePlanCircleOfTheOtherTwo)
{
    // Every point has x = 5, so this is a circle of radius 10 in a yz-plane with centre (5, 0, 0).
    const FitPoints points = pointsOf({{5, 10, 0}, {5, 0, 10}, {5, -10, 0}, {5, 0, -10}, {5, 7.0710678, 7.0710678}});
    const SpaceCircleFit fit = fitCircleInSpace(points, kContext);
    ASSERT_FALSE(fit.refusal);
    expectNear3(fit.centre, {5, 0, 0}, 1e-6);
    EXPECT_NEAR(fit.R, 10, 1e-6);
    // The report names the coordinate plane holding the points before it gives the centre.
    EXPECT_THAT(fit.report, HasSubstr("10:11:12\r\nThe points are on a yz-plane.\rx middelpunt =         5.0000\r\n"));
    // Points on one vertical are refused with the message PlaneSpecialCasesGiveTheirOneMessage
    // expects for a line parallel to the z axis.
    EXPECT_EQ(fitCircleInSpace(pointsOf({{1, 2, 0}, {1, 2, 5}, {1, 2, 9}}), kContext).refusal.message, 1820);
}

// --- sphere ----------------------------------------------------------------------------

double sphereSum(const FitPoints& p, const std::array<double, 4>& s)
{
    // Sums the squared radial residuals of the sphere with centre s[0..2] and radius s[3].
    double sum = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        sum += std::pow(s[3] - norm3({p.x[i] - s[0], p.y[i] - s[1], p.z[i] - s[2]}), 2);
    return sum;
}

FitPoints spherePoints(const Vector3& centre, double radius, double capDegrees, bool pairs, std::uint64_t seed)
{
    std::mt19937_64 random(seed);
    std::uniform_real_distribution<double> unitValue(0, 1), noise(0.0002, 0.001), gauss(-0.001, 0.001);
    FitPoints points;
    // Heights cz are drawn evenly between cos(cap) and 1, which spreads the points evenly over the
    // area of the cap; a cap of 180 covers the whole sphere.
    const double lowest = std::cos(capDegrees * std::numbers::pi / 180);
    for (int k = 0; k < 15; ++k) {
        const double cz = lowest + (1 - lowest) * unitValue(random), azimuth = 2 * std::numbers::pi * unitValue(random);
        const double s = std::sqrt(1 - cz * cz);
        const Vector3 radial{s * std::cos(azimuth), s * std::sin(azimuth), cz};
        const Vector3 on{centre[0] + radius * radial[0], centre[1] + radius * radial[1], centre[2] + radius * radial[2]};
        // With pairs, each direction gives two points, e out and e in, 30 in all, and the true
        // sphere stays the exact fit. Without pairs there are 15 points with independent noise of
        // up to 1 mm in each coordinate.
        if (pairs) {
            const double e = noise(random);
            addPair(points, on, {e * radial[0], e * radial[1], e * radial[2]});
        } else {
            points.add(std::to_string(k + 1), on[0] + gauss(random), on[1] + gauss(random), on[2] + gauss(random));
        }
    }
    return points;
}

TEST_F(Fits, SpheresInNationalGridCoordinatesAreReturnedExactly)
{
    const Vector3 centre{155432.1, 463210.9, 23.4};
    // The whole sphere, then a 20° cap around the top.
    for (const double cap : {180.0, 20.0}) {
        SCOPED_TRACE(cap);
        const SphereFit fit = fitSphere(spherePoints(centre, 5, cap, true, 16), kContext);
        // If a set is refused, refusalText shows why.
        ASSERT_FALSE(fit.refusal) << refusalText(fit.refusal);
        expectNear3(fit.centre, centre, kTruth);
        EXPECT_NEAR(fit.R, 5, kTruth);
    }
}

TEST_F(Fits, ASphereCapWithRandomNoiseReachesTheMinimum)
{
    const FitPoints points = spherePoints({155432.1, 463210.9, 23.4}, 5, 20, false, 17);
    const SphereFit fit = fitSphere(points, kContext);
    ASSERT_FALSE(fit.refusal);
    const std::array<double, 4> best{fit.centre[0], fit.centre[1], fit.centre[2], fit.R};
    // The reported sum must be the sum of the reported sphere.
    EXPECT_NEAR(sphereSum(points, best), fit.sumOfSquares, 1e-12);
    // No parameter moved by ±1e-6 m may lower the sum.
    for (int k = 0; k < 4; ++k)
        for (const double delta : {-1e-6, 1e-6}) {
            auto p = best;
            p[k] += delta;
            EXPECT_GE(sphereSum(points, p), fit.sumOfSquares * (1 - 1e-9)) << k;
        }
}

TEST_F(Fits, SphereRefusals)
{
    // The cases: three points; four in the plane z = 0; four on a line; four in the tilted plane z
    // = x + y.
    EXPECT_EQ(fitSphere(pointsOf({{0, 0, 0}, {1, 0, 1}, {0, 1, 2}}), kContext).refusal.message, 1792);
    EXPECT_EQ(fitSphere(pointsOf({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}), kContext).refusal.message, 1792);
    EXPECT_EQ(fitSphere(pointsOf({{0, 0, 0}, {1, 1, 1}, {2, 2, 2}, {3, 3, 3}}), kContext).refusal.message, 1768);
    EXPECT_EQ(fitSphere(pointsOf({{0, 0, 0}, {1, 0, 1}, {0, 1, 1}, {1, 1, 2}}), kContext).refusal.message, 1764);
}

TEST_F(Fits, TheSphereReportGivesEveryLine)
{
    // Six points at ±10 on each axis: centre at the origin, radius 10, sum 0.
    const FitPoints points = pointsOf({{10, 0, 0}, {-10, 0, 0}, {0, 10, 0}, {0, -10, 0}, {0, 0, 10}, {0, 0, -10}});
    const SphereFit fit = fitSphere(points, kContext);
    ASSERT_FALSE(fit.refusal);
    EXPECT_EQ(fit.report.substr(0, fit.report.find("       2")),
              "Regressiebol calculation on 7 march 2025\r\n\r\nSphere determination from data points in file "
              "/jobs/site.coo\r\nThe center (x, y, z) is:       0.0000,      0.0000,      0.0000\r\n"
              "Radius is:  10.0000 m\r\nThe sum of least squares of the deviations is: 0 mm2\r\n"
              "Pointnumbers with residue (mm)  (+ inside - outside):\r\n       1        0.0\r\n");
    // The point count follows the residual lines.
    EXPECT_THAT(fit.report, HasSubstr(" 6 points used for the calculation\r\n"));
}

// --- smallest enclosing circle ---------------------------------------------------------

CCirkelDef bruteForceCircle(const std::vector<double>& x, const std::vector<double>& y)
{
    // best.R starts huge, so the first enclosing candidate replaces it.
    CCirkelDef best;
    best.R = 1e300;
    const auto consider = [&](double cx, double cy, double r) {
        // A candidate counts only if every point lies within r plus 1e-7.
        for (std::size_t i = 0; i < x.size(); ++i)
            if (std::hypot(x[i] - cx, y[i] - cy) > r + 1e-7)
                return;
        if (r < best.R)
            best = CCirkelDef{true, cx, cy, 0, r, {}};
    };
    // j starts at i, so each point alone is a candidate of radius 0, which covers sets of one
    // point or only duplicates. Every pair's diameter circle and every three points' circle are
    // also tried.
    for (std::size_t i = 0; i < x.size(); ++i)
        for (std::size_t j = i; j < x.size(); ++j) {
            consider((x[i] + x[j]) / 2, (y[i] + y[j]) / 2, std::hypot(x[i] - x[j], y[i] - y[j]) / 2);
            // circleThrough3Points gives nothing for collinear points, so those triples are
            // skipped.
            for (std::size_t k = j + 1; k < x.size(); ++k)
                if (const auto c = circleThrough3Points({x[i], y[i]}, {x[j], y[j]}, {x[k], y[k]}))
                    consider(c->centre.x, c->centre.y, c->radius);
        }
    return best;
}

TEST_F(Fits, TheSmallestEnclosingCircleIsTheBruteForceOne)
{
    std::mt19937_64 random(18);
    std::uniform_real_distribution<double> coordinate(-50, 50);
    // 300 sets of 1 to 12 points; kind picks a duplicate of the previous point, a point on y = 2x
    // or a free point.
    std::uniform_int_distribution<int> count(1, 12), kind(0, 3);
    for (int set = 0; set < 300; ++set) {
        std::vector<double> x, y;
        const int n = count(random);
        // Odd sets are shifted to national-grid coordinates, to test precision far from the
        // origin.
        const double ox = set % 2 ? 155000 : 0, oy = set % 2 ? 463000 : 0;
        for (int i = 0; i < n; ++i) {
            const int k = kind(random);
            if (k == 0 && !x.empty()) { // a duplicate
                x.push_back(x.back());
                y.push_back(y.back());
            } else if (k == 1) { // on the line y = 2x
                const double t = coordinate(random);
                x.push_back(ox + t);
                y.push_back(oy + 2 * t);
            } else {
                x.push_back(ox + coordinate(random));
                y.push_back(oy + coordinate(random));
            }
        }
        SCOPED_TRACE(set);
        const CCirkelDef got = berekenFromArrays(x, y), want = bruteForceCircle(x, y);
        // Every set has at least one point, so a circle must be found.
        ASSERT_TRUE(got.resultaat);
        EXPECT_NEAR(got.R, want.R, 1e-6);
        EXPECT_NEAR(got.xm, want.xm, 1e-6);
        EXPECT_NEAR(got.ym, want.ym, 1e-6);
    }
}

TEST_F(Fits, OneRecordIsItsOwnCircleAndNoneIsNoCircle)
{
    CCoo record;
    record.x = 155000.25;
    record.y = 463000.5;
    // One record is its own circle with radius 0; an empty span gives no result.
    const CCirkelDef one = berekenCirkel(std::span(&record, 1));
    EXPECT_TRUE(one.resultaat);
    EXPECT_EQ(one.xm, 155000.25);
    EXPECT_EQ(one.ym, 463000.5);
    EXPECT_EQ(one.R, 0);
    EXPECT_FALSE(berekenCirkel({}).resultaat);
}

TEST_F(Fits, TwoHundredThousandPointsInSurveyOrderEnclose)
{
    std::vector<double> x, y;
    // The first and last points, at angles 0 and π, are the ends of a diameter, so the smallest
    // circle has the centre and radius of the half circle.
    for (int k = 0; k < 200000; ++k) { // along a half circle, as a surveyor walks it
        // Dividing by 199999 puts the last point, k = 199999, exactly at π.
        const double b = k * std::numbers::pi / 199999;
        x.push_back(155000 + 300 * std::cos(b));
        y.push_back(463000 + 300 * std::sin(b));
    }
    const CCirkelDef c = berekenFromArrays(x, y);
    EXPECT_NEAR(c.xm, 155000, 1e-6);
    EXPECT_NEAR(c.ym, 463000, 1e-6);
    EXPECT_NEAR(c.R, 300, 1e-6);
}

} // namespace
} // namespace meridan::tools
