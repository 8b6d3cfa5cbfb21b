/*
 * Tests arcBetweenLines, which takes two lines given by four points (1 to 2 and 3 to 4), a radius,
 * a number of arcs and a first point number. It returns numbered rows (tangent points, centre, arc
 * points) and the arc elements, or a refusal with its text. Expected values come from geometry
 * built here. offset steps from a known corner by bearing in gon, so tangent points, centre and
 * arc points follow from the corner angle. With n arcs the result holds n + 2 rows: T1, T2, the
 * centre, then n − 1 arc points.
 */
#include "tools/arcbetweenlines.h"

#include "drawing/constants.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::tools {
namespace {

// Dividing by kRho turns gon into radians. x takes the sine, so offset({0, 0}, 100, 5) gives (5,
// 0).
Point2D offset(Point2D from, double bearingGon, double distance)
{
    const double t = bearingGon / kRho;
    return {from.x + distance * std::sin(t), from.y + distance * std::cos(t)};
}

double distanceBetween(Point2D a, Point2D b) { return std::hypot(a.x - b.x, a.y - b.y); }
Point2D at(const TablePoint& p) { return {p.x, p.y}; }

// Each line runs from its far point to its near point toward the corner. The corner itself is not
// among the points, so arcBetweenLines has to find it by intersecting the lines.
std::array<TablePoint, 4> linesFrom(Point2D corner, double bearing1, double bearing2, double near, double far)
{
    auto point = [&](const char* number, double bearing, double distance) {
        const Point2D p = offset(corner, bearing, distance);
        return tablePoint(number, p.x, p.y, kUnknownHeight);
    };
    return {point("1", bearing1, far), point("2", bearing1, near), point("3", bearing2, far),
            point("4", bearing2, near)};
}

TEST(ArcBetweenLines, TheIssueFixtureTurningClockwiseAndCounterClockwise)
{
    // The lines meet at the origin at a right angle (100 gon). With radius 10 the tangent length
    // is 10·cot(50 gon) = 10, so the centre is (10, −10). The single arc point lies 10/√2 from the
    // centre toward the corner: 10 − 7.0711 = 2.9289. The exact equality holds because the rows
    // carry 4 decimals.
    const std::array<TablePoint, 4> clockwise{tablePoint("1", 50, 0, kUnknownHeight),
                                              tablePoint("2", 20, 0, kUnknownHeight),
                                              tablePoint("3", 0, -50, kUnknownHeight),
                                              tablePoint("4", 0, -20, kUnknownHeight)};
    // Swapping the two lines reverses the turn; the centre and arc point must not move.
    const std::array<TablePoint, 4> counterClockwise{clockwise[2], clockwise[3], clockwise[0], clockwise[1]};
    for (const auto& lines : {clockwise, counterClockwise}) {
        const auto arc = arcBetweenLines(PointTable{}, lines, {10, 2, 100});
        ASSERT_TRUE(arc) << arc.refusal().text();
        ASSERT_EQ(arc->rows.size(), 4u);
        // Rows are numbered from the first point number: T1 100, T2 101, centre 102, arc point
        // 103.
        const TablePoint& centre = arc->rows[2];
        EXPECT_EQ(centre.number, "102");
        EXPECT_EQ(centre.info, "center");
        EXPECT_DOUBLE_EQ(centre.x, 10);
        EXPECT_DOUBLE_EQ(centre.y, -10);
        const TablePoint& middle = arc->rows[3];
        EXPECT_EQ(middle.number, "103");
        EXPECT_EQ(middle.info, "arc point 1");
        EXPECT_DOUBLE_EQ(middle.x, 2.9289);
        EXPECT_DOUBLE_EQ(middle.y, -2.9289);
        EXPECT_EQ(middle.z, kUnknownHeight);
    }
}

// The truth by construction: T1 and T2 at R·cot(half the corner angle) from the corner, the
// centre at R ÷ sin(half angle) on the bisector, the arc points at R from the centre at
// equal angles between the tangent points, on the arc facing the corner.
TEST(ArcBetweenLines, LandsOnTheConstructedArcForEveryCornerAngleAndSide)
{
    const Point2D corner{kX0 + 12.3, kY0 - 45.6};
    const double radius = 10;
    const int arcs = 4;
    for (const double angle : {10.0, 50.0, 100.0, 150.0, 190.0})
        for (const double bearing1 : {30.0, 385.0, 210.0})
            for (const double side : {1.0, -1.0}) {
                SCOPED_TRACE(testing::Message() << angle << " gon from " << bearing1 << " side " << side);
                // side turns the second line left or right. Bearings such as 385 + 190 run past
                // 400 gon, which tests the wrap of the circle.
                const double bearing2 = bearing1 + side * angle;
                const auto arc = arcBetweenLines(PointTable{}, linesFrom(corner, bearing1, bearing2, 300, 700),
                                                 {radius, arcs, 500});
                ASSERT_TRUE(arc) << arc.refusal().text();
                ASSERT_EQ(arc->rows.size(), std::size_t(arcs + 2));
                const double half = angle / 2 / kRho;
                const Point2D t1 = offset(corner, bearing1, radius / std::tan(half));
                const Point2D t2 = offset(corner, bearing2, radius / std::tan(half));
                const Point2D m = offset(corner, bearing1 + side * angle / 2, radius / std::sin(half));
                EXPECT_LT(distanceBetween(at(arc->rows[0]), t1), 1e-4);
                EXPECT_LT(distanceBetween(at(arc->rows[1]), t2), 1e-4);
                EXPECT_LT(distanceBetween(at(arc->rows[2]), m), 1e-4);
                EXPECT_EQ(arc->rows[0].info, "tangentpoint 1");
                EXPECT_EQ(arc->rows[1].info, "tangentpoint 2");
                // Consecutive points T1, arc points, T2 are equal chords apart.
                const double step = (kPi - angle / kRho) / arcs;
                std::vector<Point2D> along{t1};
                // Arc points follow the centre from row 3 to row arcs + 1.
                for (int i = 3; i < arcs + 2; ++i)
                    along.push_back(at(arc->rows[i]));
                along.push_back(t2);
                for (std::size_t i = 0; i + 1 < along.size(); ++i) {
                    EXPECT_NEAR(distanceBetween(along[i + 1], m), radius, 1e-4);
                    EXPECT_NEAR(distanceBetween(along[i], along[i + 1]), 2 * radius * std::sin(step / 2), 2e-4);
                }
                // The middle arc point faces the corner.
                EXPECT_NEAR(distanceBetween(at(arc->rows[4]), corner), radius / std::sin(half) - radius, 1e-4);
                EXPECT_NEAR(arc->elements.tangentLength, radius / std::tan(half), 1e-9);
                // The deflection is the supplement of the corner angle in gon: 150 gon gives 50.
                EXPECT_NEAR(arc->elements.deflection, 200 - angle, 1e-9);
                EXPECT_NEAR(arc->elements.arcLength, radius * (kPi - angle / kRho), 1e-9);
                EXPECT_NEAR(arc->elements.external, radius / std::sin(half) - radius, 1e-9);
            }
}

TEST(ArcBetweenLines, TakesTheRestOfTheCircleWhenTheLinePointsLieNearerThanTheCentre)
{
    // Corner angle 100 gon: the centre lies 14.14 m from the corner, the farthest point 12 m.
    const auto arc = arcBetweenLines(PointTable{}, linesFrom({0, 0}, 0, 100, 5, 12), {10, 2, 1});
    ASSERT_TRUE(arc) << arc.refusal().text();
    const Point2D m = at(arc->rows[2]);
    EXPECT_NEAR(arc->rows[3].x, m.x + 10 / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(arc->rows[3].y, m.y + 10 / std::sqrt(2.0), 1e-4);
    EXPECT_NEAR(arc->elements.arcLength, 10 * 1.5 * kPi, 1e-9);
}

TEST(ArcBetweenLines, FindsTheCornerInPlanWhateverTheGradesOfTheLines)
{
    auto lines = linesFrom({kX0, kY0}, 20, 120, 30, 60);
    lines[0].z = 10;
    lines[1].z = 10;
    lines[2].z = 10 + 0.05 * 60;
    lines[3].z = 10 + 0.05 * 30;
    // One arc gives only T1, T2 and the centre, with no arc points.
    const auto arc = arcBetweenLines(PointTable{}, lines, {15, 1, 1});
    ASSERT_TRUE(arc) << arc.refusal().text();
    ASSERT_EQ(arc->rows.size(), 3u);
    EXPECT_NEAR(arc->corner.x, kX0, 1e-6);
    EXPECT_NEAR(arc->corner.y, kY0, 1e-6);
    EXPECT_LT(distanceBetween(at(arc->rows[0]), offset({kX0, kY0}, 20, 15)), 1e-4);
}

TEST(ArcBetweenLines, AsksFirstWhenTheCornerLiesBetweenThePointsOfBothLines)
{
    // Point 2 is moved to (0, −30) and point 4 to (−30, 0), so each line has points on both sides
    // of the corner. The arc is still made, with the flag set so the caller can ask first.
    auto crossing = linesFrom({0, 0}, 0, 100, 30, 60);
    crossing[1] = tablePoint("2", 0, -30, kUnknownHeight);
    crossing[3] = tablePoint("4", -30, 0, kUnknownHeight);
    const auto arc = arcBetweenLines(PointTable{}, crossing, {10, 2, 1});
    ASSERT_TRUE(arc);
    EXPECT_TRUE(arc->cornerBetweenLinePoints);
    EXPECT_FALSE(arcBetweenLines(PointTable{}, linesFrom({0, 0}, 0, 100, 30, 60), {10, 2, 1})->cornerBetweenLinePoints);
}

TEST(ArcBetweenLines, Refusals)
{
    const auto lines = linesFrom({0, 0}, 0, 100, 30, 60);
    // The table already holds numbers 1 and 105; the numbering cases below collide with or avoid
    // them.
    const PointTable taken({tablePoint("1", 0, 60, 0), tablePoint("105", 0, 0, 0)});
    auto withNumber = [&](int index, const char* number) {
        auto changed = lines;
        changed[index].number = number;
        return changed;
    };
    auto parallel = lines;
    parallel[2] = tablePoint("3", 5, 60, kUnknownHeight);
    parallel[3] = tablePoint("4", 5, 30, kUnknownHeight);
    auto onePoint = lines;
    onePoint[3].x = onePoint[2].x;
    onePoint[3].y = onePoint[2].y;
    struct Case {
        std::array<TablePoint, 4> lines;
        ArcRequest request;
        const char* refusal;
    };
    // From 102 with 2 arcs the four rows take 102 to 105, and from 101 with 3 arcs the five take
    // 101 to 105. Both reach the taken 105.
    for (const Case& c : {Case{lines, {0, 2, 1}, "Type a valid radius."},
                          Case{lines, {10, 0, 1}, "Invalid number of arcs."},
                          Case{lines, {10, 2, 99999998}, "Point number invalid"},
                          Case{withNumber(3, "1"), {10, 2, 200}, "Point nr. 1 double."},
                          Case{lines, {10, 2, 102}, "Point nr. 105 point number."},
                          Case{lines, {10, 3, 101}, "Point nr. 105 point number."},
                          Case{parallel, {10, 2, 200}, "The lines are parallel."},
                          Case{onePoint, {10, 2, 200}, "Straight line 2 is invalid: coordinates are similar."}}) {
        const auto arc = arcBetweenLines(taken, c.lines, c.request);
        ASSERT_FALSE(arc) << c.refusal;
        EXPECT_EQ(arc.refusal().text(), c.refusal);
    }
    // From 101 with 2 arcs the rows take 101 to 104, clear of 105.
    EXPECT_TRUE(arcBetweenLines(taken, lines, {10, 2, 101}));
}

} // namespace
} // namespace meridan::tools
