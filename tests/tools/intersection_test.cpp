/*
 * Tests the line–line and line–plane intersection tools, and the classification of three points by
 * the coordinates they share, against hand-built and random point sets placed around kX0, kY0.
 * Each intersection call returns either a result, read through bool conversion and `->`, or a
 * refusal whose `text()` is compared exactly with message strings assembled from `msgText` pieces
 * and point numbers. Tables of cases run under `SCOPED_TRACE` so a failure names its case.
 */
#include "tools/intersection.h"
#include "tools/threepointplane.h"

#include "core/catalogue.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace meridan::tools {
namespace {

// Compares each axis on its own against the same tolerance, so the check is a box around `want`,
// not a distance, and a failure reports the axis that missed.
void expectNear(Point3D got, Point3D want, double tolerance)
{
    EXPECT_NEAR(got.x, want.x, tolerance);
    EXPECT_NEAR(got.y, want.y, tolerance);
    EXPECT_NEAR(got.z, want.z, tolerance);
}

TEST(ConstancyClass, NamesWhichCoordinatesTheThreePointsShare)
{
    struct Case {
        Point3D p1, p2, p3;
        Constancy constancy;
    };
    // In the cases below, an x offset of 0.00005 still counts as constant x while 0.00011 does
    // not, and a z offset of 0.0001 still counts as coinciding. That puts the equality threshold
    // for these cases between 0.1 mm and 0.11 mm.
    const Point3D o{kX0, kY0, 10};
    for (const Case& c : {Case{o, {kX0 + 5, kY0 + 1, 11}, {kX0 + 2, kY0 + 7, 9}, Constancy::General},
                          Case{o, {kX0 + 0.00005, kY0 + 1, 11}, {kX0, kY0 + 7, 9}, Constancy::PlaneX},
                          Case{o, {kX0, kY0, 11}, {kX0, kY0, 9}, Constancy::LineAlongZ},
                          Case{o, {kX0, kY0 + 1, 10}, {kX0, kY0 + 7, 10}, Constancy::LineAlongY},
                          Case{o, {kX0, kY0, 10.0001}, o, Constancy::Coincide},
                          Case{o, {kX0 + 5, kY0, 11}, {kX0 + 2, kY0, 9}, Constancy::PlaneY},
                          Case{o, {kX0 + 5, kY0, 10}, {kX0 + 2, kY0, 10}, Constancy::LineAlongX},
                          Case{o, {kX0 + 5, kY0 + 1, 10}, {kX0 + 2, kY0 + 7, 10}, Constancy::PlaneZ},
                          Case{o, {kX0 + 0.00011, kY0 + 1, 11}, {kX0, kY0 + 7, 9}, Constancy::General}}) {
        // Streams the expected enum value because the loop over an initializer list carries no
        // case name.
        EXPECT_EQ(constancyOf(c.p1, c.p2, c.p3), c.constancy) << int(c.constancy);
    }
}

TEST(LineIntersection, LinesThroughAKnownPointInAnyDirectionMeetThere)
{
    // A fixed seed keeps the 50 random cases the same on every run.
    std::mt19937 random(36);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    for (int i = 0; i < 50; ++i) {
        // The known crossing lies within ±500 m of kX0, kY0 in plan and at a height from 15 to 25.
        const Point3D x{kX0 + 500 * unit(random), kY0 + 500 * unit(random), 20 + 5 * unit(random)};
        // Builds a numbered point at parameter t along direction (dx, dy, dz) from `x`, so both
        // lines pass through `x` by construction.
        auto on = [&](const char* number, double t, double dx, double dy, double dz) {
            return tablePoint(number, x.x + t * dx, x.y + t * dy, x.z + t * dz);
        };
        // The vertical components are at most 0.2 so the lines stay fairly flat, like the survey
        // lines the tool handles.
        const double a[3] = {unit(random), unit(random), 0.2 * unit(random)};
        const double b[3] = {unit(random), unit(random), 0.2 * unit(random)};
        const auto crossing = intersectLines(on("1", -30, a[0], a[1], a[2]), on("2", 45, a[0], a[1], a[2]),
                                             on("3", 12, b[0], b[1], b[2]), on("4", 80, b[0], b[1], b[2]));
        ASSERT_TRUE(crossing) << crossing.refusal().text();
        EXPECT_TRUE(crossing->meet);
        expectNear(crossing->point, x, 1e-6);
    }
}

TEST(LineIntersection, CasesFromMeetingToRefusal)
{
    struct Case {
        const char* name;
        TablePoint p1, p2, p3, p4;
        std::string refusal;  // empty: a result
        bool meet = true;
        Point3D point{};
        double tolerance = 1e-6;
    };
    const double unknown = kUnknownHeight;
    const Case cases[] = {
        {"meeting", tablePoint("1", kX0, kY0, 5), tablePoint("2", kX0 + 10, kY0 + 10, 15), tablePoint("3", kX0 + 10, kY0, 5),
         tablePoint("4", kX0, kY0 + 10, 15), "", true, {kX0 + 5, kY0 + 5, 10}},
        // Skew lines: common perpendicular from (x0+5, y0, 0) to (x0+5, y0, 4); its midpoint.
        {"skew", tablePoint("1", kX0, kY0, 0), tablePoint("2", kX0 + 10, kY0, 0), tablePoint("3", kX0 + 5, kY0 - 5, 4),
         tablePoint("4", kX0 + 5, kY0 + 5, 4), "", false, {kX0 + 5, kY0, 2}},
        {"parallel", tablePoint("1", kX0, kY0, 0), tablePoint("2", kX0 + 10, kY0 + 1, 0), tablePoint("3", kX0, kY0 + 3, 0),
         tablePoint("4", kX0 + 20, kY0 + 5, 0), msgText(1592)},
        // Perpendicular lines through points 3 cm apart cross, whatever their lengths.
        {"short perpendicular", tablePoint("1", kX0, kY0, 1), tablePoint("2", kX0 + 0.03, kY0, 1),
         tablePoint("3", kX0 + 0.015, kY0 - 0.015, 1), tablePoint("4", kX0 + 0.015, kY0 + 0.015, 1), "", true,
         {kX0 + 0.015, kY0, 1}},
        // Long lines at an angle of 1e-5 rad are not parallel; the crossing 1 km away moves
        // 1e5 times the rounding of the coordinates.
        {"long nearly parallel", tablePoint("1", kX0, kY0, 0), tablePoint("2", kX0 + 1000, kY0, 0), tablePoint("3", kX0, kY0 + 0.01, 0),
         tablePoint("4", kX0 + 1000, kY0 + 0.02, 0), "", true, {kX0 - 1000, kY0, 0}, 1e-5},
        // A point without height: the crossing in plan, without height, and no question.
        {"one point without height", tablePoint("1", kX0, kY0, unknown), tablePoint("2", kX0 + 10, kY0 + 10, 15),
         tablePoint("3", kX0 + 10, kY0, 3), tablePoint("4", kX0, kY0 + 10, 40), "", true, {kX0 + 5, kY0 + 5, unknown}},
        {"same number twice", tablePoint("1", kX0, kY0, 0), tablePoint("01", kX0 + 1, kY0, 0), tablePoint("3", kX0, kY0 + 3, 0),
         tablePoint("4", kX0 + 2, kY0 + 5, 0), msgText(230) + " 1" + msgText(1591)},
        {"line 2 of one position", tablePoint("1", kX0, kY0, 0), tablePoint("2", kX0 + 1, kY0, 0), tablePoint("3", kX0, kY0 + 3, 0),
         tablePoint("4", kX0, kY0 + 3, 0), msgText(1582) + " 2" + msgText(1081)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto crossing = intersectLines(c.p1, c.p2, c.p3, c.p4);
        // A refusal case must fail and match its text exactly. It is then skipped, because
        // `crossing->` is only valid on success.
        if (!c.refusal.empty()) {
            ASSERT_FALSE(crossing);
            EXPECT_EQ(crossing.refusal().text(), c.refusal);
            continue;
        }
        ASSERT_TRUE(crossing) << crossing.refusal().text();
        // For skew lines `meet` is false and `point` is the midpoint of the common perpendicular.
        EXPECT_EQ(crossing->meet, c.meet);
        expectNear(crossing->point, c.point, c.tolerance);
    }
}

TEST(LineIntersection, PassingLinesInPlanAndWhereEachPointLiesOnItsLine)
{
    // Line 1 at height 0, line 2 at height 4, crossing in plan 5 m beyond the end of line 1.
    const TablePoint p1 = tablePoint("1", kX0, kY0, 0), p2 = tablePoint("2", kX0 + 10, kY0, 0);
    const TablePoint p3 = tablePoint("3", kX0 + 15, kY0 - 5, 4), p4 = tablePoint("4", kX0 + 15, kY0 + 5, 4);
    // The trailing `true` asks for the crossing in plan only. The point then has no height,
    // although the lines are 4 m apart vertically.
    const auto inPlan = intersectLines(p1, p2, p3, p4, true);
    ASSERT_TRUE(inPlan);
    EXPECT_TRUE(inPlan->meet);
    EXPECT_TRUE(inPlan->inPlan);
    expectNear(inPlan->point, {kX0 + 15, kY0, kUnknownHeight}, 1e-9);
    // `chain` is the distance from the first point of each line to the crossing: 15 m from point 1
    // along a 10 m line, and 5 m from point 3 at y0 - 5 to y0. Only the second therefore falls
    // within its segment.
    EXPECT_NEAR(inPlan->chain[0], 15, 1e-9);
    EXPECT_NEAR(inPlan->chain[1], 5, 1e-9);
    EXPECT_FALSE(inPlan->withinSegment[0]);
    EXPECT_TRUE(inPlan->withinSegment[1]);

    // Without the plan flag the same lines pass 4 m apart in height. The reported point is halfway
    // between them, at height 2.
    const auto inSpace = intersectLines(p1, p2, p3, p4);
    ASSERT_TRUE(inSpace);
    EXPECT_FALSE(inSpace->meet);
    EXPECT_NEAR(inSpace->gap, 4, 1e-9);
    expectNear(inSpace->point, {kX0 + 15, kY0, 2}, 1e-9);
}

TEST(LinePlaneIntersection, ALineThroughAKnownPointOfThePlaneGivesThatPoint)
{
    const Point3D known{kX0 + 3, kY0 + 4, 12.5};
    // Planes through `known`: general, and x, y and z = const.
    struct Case {
        const char* name;
        TablePoint v1, v2, v3;
    };
    // The general plane's third point is 3·known − v1 − v2, which makes `known` the centroid of
    // the three points and so a point of the plane. For example, x = 3·known.x − kX0 − (kX0 + 6).
    const Case planes[] = {
        {"general", tablePoint("11", kX0, kY0, 10), tablePoint("12", kX0 + 6, kY0 + 2, 11.5),
         tablePoint("13", 3 * known.x - 2 * kX0 - 6, 3 * known.y - 2 * kY0 - 2, 3 * known.z - 10 - 11.5)},
        {"x = const", tablePoint("11", known.x, kY0, 10), tablePoint("12", known.x, kY0 + 9, 11), tablePoint("13", known.x, kY0 + 2, 20)},
        {"y = const", tablePoint("11", kX0, known.y, 10), tablePoint("12", kX0 + 9, known.y, 11), tablePoint("13", kX0 + 2, known.y, 20)},
        {"z = const", tablePoint("11", kX0, kY0, known.z), tablePoint("12", kX0 + 9, kY0 + 1, known.z),
         tablePoint("13", kX0 + 2, kY0 + 8, known.z)},
    };
    for (const Case& plane : planes) {
        SCOPED_TRACE(plane.name);
        // p1 − known = (−4, 1, −3) is −2 times p2 − known = (2, −0.5, 1.5). The line therefore
        // passes through `known`, a third of the way from p1 to p2, and is parallel to none of the
        // four planes.
        const TablePoint p1 = tablePoint("1", known.x - 4, known.y + 1, known.z - 3);
        const TablePoint p2 = tablePoint("2", known.x + 2, known.y - 0.5, known.z + 1.5);
        const auto cut = intersectLineWithPlane(p1, p2, plane.v1, plane.v2, plane.v3);
        ASSERT_TRUE(cut) << cut.refusal().text();
        expectNear(*cut, known, 1e-6);
    }
}

TEST(LinePlaneIntersection, Refusals)
{
    // All three plane points are at height 10, so the default plane is horizontal. The default
    // line climbs from 5 to 15 and would cross it.
    const TablePoint v1 = tablePoint("11", kX0, kY0, 10), v2 = tablePoint("12", kX0 + 9, kY0 + 1, 10),
                     v3 = tablePoint("13", kX0 + 2, kY0 + 8, 10);
    const TablePoint p1 = tablePoint("1", kX0 + 1, kY0 + 1, 5), p2 = tablePoint("2", kX0 + 2, kY0 + 3, 15);
    // Refusals built with this prefix put this message and a CRLF before a second message. The
    // exact-equal case expects a different text, with no prefix, from the near-equal one.
    const std::string failed = msgText(1742) + "\r\n";
    struct Case {
        const char* name;
        TablePoint p1, p2, v1, v2, v3;
        std::string refusal;
    };
    // In the general-plane case the plane rises 0.5 per metre in x and not at all in y, as does
    // the line, so they never meet. "Line of one number" repeats number 1 at a different position
    // and is still refused.
    const Case cases[] = {
        {"line parallel to z = const", p1, tablePoint("2", kX0 + 50, kY0 + 3, 5), v1, v2, v3, msgText(1840)},
        {"line parallel to a general plane", tablePoint("1", kX0, kY0, 10), tablePoint("2", kX0 + 1, kY0, 10.5),
         tablePoint("11", kX0, kY0, 0), tablePoint("12", kX0 + 10, kY0, 5), tablePoint("13", kX0, kY0 + 10, 0), msgText(1840)},
        {"two plane points equal", p1, p2, v1, v2, tablePoint("13", kX0, kY0, 10), msgText(1838)},
        {"plane points within 0.1 mm", p1, p2, v1, tablePoint("12", kX0 + 0.00005, kY0, 10),
         tablePoint("13", kX0, kY0 + 0.00005, 10.00005), failed + msgText(1733)},
        {"plane points on a vertical line", p1, p2, v1, tablePoint("12", kX0, kY0, 12), tablePoint("13", kX0, kY0, 14),
         failed + msgText(1768)},
        {"plane points on a sloping line", p1, p2, v1, tablePoint("12", kX0 + 1, kY0 + 2, 11), tablePoint("13", kX0 + 2, kY0 + 4, 12),
         failed + msgText(1768)},
        {"plane point without height", p1, p2, v1, v2, tablePoint("13", kX0 + 2, kY0 + 8, kUnknownHeight),
         msgText(230) + " 13" + msgText(5300)},
        {"line point without height", p1, tablePoint("2", kX0 + 2, kY0 + 3, kUnknownHeight), v1, v2, v3,
         msgText(230) + " 2" + msgText(5300)},
        {"line of one position", p1, tablePoint("2", p1.x, p1.y, p1.z), v1, v2, v3, msgText(1582) + " 1" + msgText(1081)},
        {"line of one number", p1, tablePoint("1", kX0, kY0, 0), v1, v2, v3, msgText(230) + " 1" + msgText(1591)},
    };
    // Every case here must be refused, and the text is compared in full, including point numbers
    // and line breaks.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto cut = intersectLineWithPlane(c.p1, c.p2, c.v1, c.v2, c.v3);
        ASSERT_FALSE(cut);
        EXPECT_EQ(cut.refusal().text(), c.refusal);
    }
}

} // namespace
} // namespace meridan::tools
