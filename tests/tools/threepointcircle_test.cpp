/*
 * Checks circleThroughThreePoints in space and in plan, planeEquationThrough and its printed line,
 * and how normalizePlane chooses its divisor. Known circles and planes are built from formulas,
 * and results are compared to 1e-8 or 1e-12. Refusals are compared as full message text. The lines
 * of the refusal text come in one order for the circle and in the reverse order for the plane.
 */
#include "tools/planeequation.h"
#include "tools/threepointcircle.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

namespace meridan::tools {
namespace {

TEST(CircleThroughThreePoints, FindsAKnownCircleInPlanAndInSpace)
{
    const double cx = kX0 + 31.7, cy = kY0 - 12.2, cz = 14.5, r = 23.45;
    // A circle in the plane through the centre tilted about the x axis by 0.4 rad.
    auto onCircle = [&](const char* number, double angle, bool withHeight) {
        // u and v lie in the circle's plane. v's share goes to y by cos 0.4 and to z by sin 0.4,
        // so every point is still r from the centre in space.
        const double u = r * std::cos(angle), v = r * std::sin(angle);
        return tablePoint(number, cx + u, cy + v * std::cos(0.4), withHeight ? cz + v * std::sin(0.4) : kUnknownHeight);
    };
    const auto space = circleThroughThreePoints(onCircle("1", 0.3, true), onCircle("2", 2.1, true),
                                                onCircle("3", 4.0, true), true);
    ASSERT_TRUE(space) << space.refusal().text();
    EXPECT_NEAR(space->radius, r, 1e-8);
    EXPECT_NEAR(space->centre.x, cx, 1e-8);
    EXPECT_NEAR(space->centre.y, cy, 1e-8);
    EXPECT_NEAR(space->centre.z, cz, 1e-8);

    auto flat = [&](const char* number, double angle) {
        return tablePoint(number, cx + r * std::cos(angle), cy + r * std::sin(angle), kUnknownHeight);
    };
    // In plan all heights are unknown, and the centre's height must stay unknown too.
    const auto plan = circleThroughThreePoints(flat("1", 0.3), flat("2", 2.1), flat("3", 4.0), false);
    ASSERT_TRUE(plan) << plan.refusal().text();
    EXPECT_NEAR(plan->radius, r, 1e-8);
    EXPECT_NEAR(plan->centre.x, cx, 1e-8);
    EXPECT_NEAR(plan->centre.y, cy, 1e-8);
    EXPECT_EQ(plan->centre.z, kUnknownHeight);
}

TEST(CircleThroughThreePoints, Refusals)
{
    const TablePoint a = tablePoint("1", kX0, kY0, 1), b = tablePoint("2", kX0 + 5, kY0 + 5, 2),
                     c = tablePoint("3", kX0 + 10, kY0, 3);
    const TablePoint onLine = tablePoint("3", kX0 + 10, kY0 + 10, 3);
    const TablePoint again = tablePoint("3", kX0, kY0, 1);
    const TablePoint noHeight = tablePoint("3", kX0 + 10, kY0, kUnknownHeight);
    // This third point is numbered "001" against a's "1" and is refused as invalid input in plan.
    const TablePoint sameNumber = tablePoint("001", kX0 + 10, kY0, 3);
    struct Case {
        TablePoint third;
        bool inSpace;
        const char* refusal;
    };
    // again repeats a's coordinates under a new number. In space that is invalid input, while in
    // plan the coinciding points count as a straight line. noHeight is refused only in space and
    // is accepted in plan, as checked below.
    for (const Case& t : {Case{sameNumber, false, "Invalid input value(s)."},
                          Case{onLine, false, "Points on a straight line\r\nCalculation failed."},
                          Case{onLine, true, "Points on a straight line\r\nCalculation failed."},
                          Case{again, true, "Invalid input value(s)."},
                          Case{again, false, "Points on a straight line\r\nCalculation failed."},
                          Case{noHeight, true, "Point nr. 3 has no height."}}) {
        const auto circle = circleThroughThreePoints(a, b, t.third, t.inSpace);
        ASSERT_FALSE(circle) << t.refusal;
        EXPECT_EQ(circle.refusal().text(), t.refusal);
    }
    EXPECT_TRUE(circleThroughThreePoints(a, b, noHeight, false));
    // a, b and c are not collinear and all have heights, so the circle in space is found.
    EXPECT_TRUE(circleThroughThreePoints(a, b, c, true));
}

TEST(PlaneEquation, ScaledSoThatTheLargestCoefficientReadsOne)
{
    struct Case {
        Point3D p1, p2, p3;
        PlaneEquation want;
    };
    // z = 0.5x + 0.25y + 3; y = 0.5x + 7; x = 5; z = 2 (the points around national-grid values).
    auto z = [](double x, double y) { return Point3D{x, y, 0.5 * x + 0.25 * y + 3}; };
    auto y = [](double x, double h) { return Point3D{x, 0.5 * x + 7, h}; };
    for (const Case& c : {Case{z(1, 2), z(7, -3), z(-4, 5), {-0.5, -0.25, 1, -3}},
                          Case{y(1, 2), y(7, -3), y(-4, 5), {0.5, -1, 0, 7}},
                          Case{{5, 1, 2}, {5, 8, -1}, {5, -3, 4}, {1, 0, 0, -5}},
                          Case{{1, 1, 2}, {8, 3, 2}, {-3, 4, 2}, {0, 0, 1, -2}}}) {
        const auto plane = planeEquationThrough(tablePoint("1", c.p1.x, c.p1.y, c.p1.z),
                                                tablePoint("2", c.p2.x, c.p2.y, c.p2.z),
                                                tablePoint("3", c.p3.x, c.p3.y, c.p3.z));
        ASSERT_TRUE(plane) << plane.refusal().text();
        EXPECT_NEAR(plane->a, c.want.a, 1e-12);
        EXPECT_NEAR(plane->b, c.want.b, 1e-12);
        EXPECT_NEAR(plane->c, c.want.c, 1e-12);
        EXPECT_NEAR(plane->d, c.want.d, 1e-12);
    }
    // Each coefficient is printed with four decimals in a ten-character field, and the line ends
    // with a space and CRLF.
    EXPECT_EQ(planeEquationLine({1, 0, 0, -5}),
              "The plane definition is:     1.0000 * x +     0.0000 * y +     0.0000 * z +    -5.0000 = 0 \r\n");
}

TEST(PlaneEquation, Refusals)
{
    const TablePoint a = tablePoint("1", 0, 0, 0), b = tablePoint("2", 5, 5, 5);
    // The three points lie on the line x = y = z, so no plane passes only through them.
    EXPECT_EQ(planeEquationThrough(a, b, tablePoint("3", 10, 10, 10)).refusal().text(),
              "Calculation failed.\r\nPoints on a straight line");
    // A third point reusing number 1 is invalid input even though the three positions do span a
    // plane.
    EXPECT_EQ(planeEquationThrough(a, b, tablePoint("1", 10, 0, 3)).refusal().text(), "Invalid input value(s).");
    EXPECT_EQ(planeEquationThrough(a, b, tablePoint("3", 10, 0, kUnknownHeight)).refusal().text(),
              "Point nr. 3 has no height.");
}

TEST(PlaneEquation, NormalizedByTheLargestCoefficientAFirst)
{
    struct Case {
        std::array<double, 4> plane, normalized;
    };
    // In the third case dividing by −4 flips every sign so that b reads 1. With a, b and c all
    // zero, nothing is divided.
    const std::vector<Case> cases{
        {{2, -2, 1, 4}, {1, -1, 0.5, 2}},      // a ties b: by a
        {{1, -4, 4, 8}, {0.25, -1, 1, 2}},     // b ties c: by c
        {{1, -4, 2, 8}, {-0.25, 1, -0.5, -2}}, // by b, its sign too
        {{0, 0, 0, 3}, {0, 0, 0, 3}},          // no plane: unchanged
        {{0, 0, -3, 6}, {-0, -0, 1, -2}},
    };
    for (const Case& c : cases) {
        const auto [a, b, cc, d] = c.plane;
        EXPECT_EQ(normalizePlane(a, b, cc, d), c.normalized) << a << " " << b << " " << cc << " " << d;
    }
    // The divisor's place is exactly 1 whatever the rounding of the division.
    EXPECT_EQ(normalizePlane(0.1, 0.3, 0.7, 0.2)[2], 1.0);
}

} // namespace
} // namespace meridan::tools
