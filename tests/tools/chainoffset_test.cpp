/*
 * Tests chain-and-offset measurement against a straight baseline and a polyline alignment, and the
 * projection of a point onto a plane. Points are placed at a known chain and offset from baseline
 * A→B. baselineOf and chainOffset must measure them back, and pointAt must rebuild them from those
 * figures. chainOffsetTable formats the same measurements as a CRLF text table. alignmentOf
 * extends chainage over consecutive segments. A refusal from baselineOf is carried into the
 * measurement outcome, so refusals from either step are checked the same way. projectOntoPlane is
 * checked for its foot and its signed distance along an upward unit normal.
 */
#include "tools/chainoffset.h"
#include "tools/projection.h"

#include "core/catalogue.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::tools {
namespace {

// Baseline A→B on bearing 60 gon, 40 m long in plan, rising 3 m.
const double kBearing = 60.0 / 63.661977236758;
const TablePoint kA = tablePoint("100", kX0 + 12.5, kY0 + 7.25, 4.0);
// x takes the sine and y the cosine of the bearing, so bearings count from the +y axis. B is 40 m
// from A in plan and 3 m higher.
const TablePoint kB = tablePoint("101", kX0 + 12.5 + 40 * std::sin(kBearing), kY0 + 7.25 + 40 * std::cos(kBearing), 7.0);

// A + c·u + o·left in plan.
TablePoint inPlanAt(const char* number, double chain, double offset, double z = 9.0)
{
    // u is the unit direction of A→B in plan; (-uy, ux) is u turned a quarter to the left, so a
    // positive offset lies left of the baseline.
    const double ux = std::sin(kBearing), uy = std::cos(kBearing);
    return tablePoint(number, kA.x + chain * ux - offset * uy, kA.y + chain * uy + offset * ux, z);
}

TEST(ChainOffset, PointsBuiltFromChainAndOffsetGiveThemBack)
{
    struct Case {
        const char* name;
        bool inSpace;
        TablePoint a, b, p;
        double chain = 0, offset = 0;
        std::string refusal = {};
    };
    // In space: a point at chain c along A→B (unit u) and distance s perpendicular to it.
    const double length = std::hypot(40.0, 3.0);
    auto inSpaceAt = [&](const char* number, double chain, double distance) {
        const double ux = (kB.x - kA.x) / length, uy = (kB.y - kA.y) / length, uz = (kB.z - kA.z) / length;
        // Perpendicular to u: horizontal and to the left of it.
        const double hx = -uy, hy = ux, h = std::hypot(hx, hy);
        // Only the chain moves the height, since the sideways vector is horizontal; the distance
        // is therefore the exact perpendicular distance from the spatial baseline.
        return tablePoint(number, kA.x + chain * ux + distance * hx / h, kA.y + chain * uy + distance * hy / h,
                     kA.z + chain * uz);
    };
    // Cases with a refusal text only check that text; their chain and offset of 0 are never
    // compared.
    const Case cases[] = {
        {"left in plan", false, kA, kB, inPlanAt("7", 25.125, 3.5), 25.125, 3.5},
        {"right in plan", false, kA, kB, inPlanAt("7", 12, -8.25), 12, -8.25},
        {"behind A in plan", false, kA, kB, inPlanAt("7", -6, 2), -6, 2},
        {"without height in plan", false, kA, kB, inPlanAt("7", 5, 1, kUnknownHeight), 5, 1},
        {"ahead in space", true, kA, kB, inSpaceAt("7", 30, 4), 30, 4},
        {"behind A in space", true, kA, kB, inSpaceAt("7", -6, 2.5), -6, 2.5},
        {"vertical baseline in plan", false, kA, tablePoint("101", kA.x, kA.y, 20), inPlanAt("7", 1, 1), 0, 0,
         msgText(1709)},
        {"baseline 9 mm long in space", true, kA, tablePoint("101", kA.x + 0.005, kA.y + 0.005, kA.z + 0.005),
         inPlanAt("7", 1, 1), 0, 0, msgText(1709)},
        {"baseline point without height in space", true, kA, tablePoint("101", kB.x, kB.y, kUnknownHeight),
         inPlanAt("7", 1, 1), 0, 0, msgText(230) + " 101" + msgText(5300)},
        {"point without height in space", true, kA, kB, inPlanAt("7", 1, 1, kUnknownHeight), 0, 0,
         msgText(230) + " 7" + msgText(5300)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto baseline = baselineOf(c.a, c.b, c.inSpace);
        // A refused baseline has no value to measure against, so its refusal is wrapped into a
        // refused ChainOffset outcome.
        const auto measure = baseline ? chainOffset(*baseline, c.p) : Outcome<ChainOffset>(baseline.refusal());
        if (!c.refusal.empty()) {
            ASSERT_FALSE(measure);
            EXPECT_EQ(measure.refusal().text(), c.refusal);
            continue;
        }
        ASSERT_TRUE(measure) << measure.refusal().text();
        EXPECT_NEAR(measure->chain, c.chain, 1e-8);
        EXPECT_NEAR(measure->offset, c.offset, 1e-8);
        // The point from the measured chain and offset is the point again (in space: its foot).
        const Point3D rebuilt = pointAt(*baseline, measure->chain, measure->offset);
        EXPECT_NEAR(rebuilt.x, c.inSpace ? measure->foot.x : c.p.x, 1e-8);
        EXPECT_NEAR(rebuilt.y, c.inSpace ? measure->foot.y : c.p.y, 1e-8);
        EXPECT_EQ(hasHeight(rebuilt.z), c.inSpace);
    }
}

TEST(ChainOffset, TheTableListsEveryPointButTheBaselinesOwn)
{
    // A and B belong to the baseline and must be left out of the table. Point 1234 has no height
    // yet is measured in plan.
    const std::vector<TablePoint> points{kA, inPlanAt("7", 10, 2), kB, inPlanAt("1234", -3.5, -1.25, kUnknownHeight)};
    const auto plan = chainOffsetTable(*baselineOf(kA, kB, false), points);
    ASSERT_TRUE(plan);
    const Point3D foot7 = pointAt(*baselineOf(kA, kB, false), 10, 0);
    const Point3D foot1234 = pointAt(*baselineOf(kA, kB, false), -3.5, 0);
    char line7[100], line1234[100];
    // Each expected row holds the number right-aligned in 8 places, chain and offset in 11 places
    // with four decimals, and the foot from pointAt with offset 0 in 13 places, ending in CRLF.
    std::snprintf(line7, sizeof line7, "       7,    10.0000,     2.0000,%13.4f,%13.4f\r\n", foot7.x, foot7.y);
    std::snprintf(line1234, sizeof line1234, "    1234,    -3.5000,    -1.2500,%13.4f,%13.4f\r\n", foot1234.x, foot1234.y);
    // The header names the baseline as its two point numbers joined by "-".
    EXPECT_EQ(*plan, msgText(1798) + "100-101\r\n" + msgText(1793) + "\r\n" + line7 + line1234);
    EXPECT_EQ(msgText(1798) + "100-101", "Chain and offset on baseline 100-101");

    // In space a point without height cannot be measured: the table is refused.
    const auto space = chainOffsetTable(*baselineOf(kA, kB, true), points);
    ASSERT_FALSE(space);
    EXPECT_EQ(space.refusal().text(), msgText(230) + " 1234" + msgText(5300));
    // The first three points are A, 7 and B, all with heights, so the table in space succeeds and
    // puts point 7's row right after the msgText(1794) line.
    const auto spaceWithHeights = chainOffsetTable(*baselineOf(kA, kB, true), std::span(points).first(3));
    ASSERT_TRUE(spaceWithHeights);
    EXPECT_NE(spaceWithHeights->find(msgText(1794) + "\r\n       7,"), std::string::npos);
}

TEST(Projection, PointsAlongTheNormalGiveTheirFootAndDistance)
{
    // The plane through three points, its unit normal n̂ pointing upwards.
    const TablePoint v1 = tablePoint("11", kX0, kY0, 10), v2 = tablePoint("12", kX0 + 20, kY0 + 5, 12),
                     v3 = tablePoint("13", kX0 + 4, kY0 + 18, 9);
    // The normal is (v2 - v1) × (v3 - v1), normalised; asserting n.z > 0 fixes its sense, so a
    // point above the plane has a positive distance.
    const CVector n = [&] {
        CVector c = cross({v2.x - v1.x, v2.y - v1.y, v2.z - v1.z}, {v3.x - v1.x, v3.y - v1.y, v3.z - v1.z});
        c.normaliseer();
        return c;
    }();
    ASSERT_GT(n.z, 0);
    // A point of the plane: v1 + 0.3 (v2 - v1) + 0.4 (v3 - v1).
    const Point3D f{v1.x + 0.3 * (v2.x - v1.x) + 0.4 * (v3.x - v1.x), v1.y + 0.3 * (v2.y - v1.y) + 0.4 * (v3.y - v1.y),
                    v1.z + 0.3 * (v2.z - v1.z) + 0.4 * (v3.z - v1.z)};
    // Each point is the in-plane point f moved s along the normal. Its foot must be f again and
    // its distance s, with s = 0 a point of the plane itself.
    for (const double s : {2.75, -1.5, 0.0}) {
        SCOPED_TRACE(s);
        const auto projection = projectOntoPlane(tablePoint("1", f.x + s * n.x, f.y + s * n.y, f.z + s * n.z), v1, v2, v3);
        ASSERT_TRUE(projection) << projection.refusal().text();
        EXPECT_NEAR(projection->foot.x, f.x, 1e-8);
        EXPECT_NEAR(projection->foot.y, f.y, 1e-8);
        EXPECT_NEAR(projection->foot.z, f.z, 1e-8);
        EXPECT_NEAR(projection->distance, s, 1e-8);
    }

    // A plane y = const: the distance is the point's y less the plane's, with sign.
    const auto onY = projectOntoPlane(tablePoint("1", kX0 + 3, kY0 - 2.5, 7), tablePoint("11", kX0, kY0, 10),
                                      tablePoint("12", kX0 + 5, kY0, 10), tablePoint("13", kX0 + 1, kY0, 15));
    ASSERT_TRUE(onY);
    EXPECT_DOUBLE_EQ(onY->distance, -2.5);
    EXPECT_DOUBLE_EQ(onY->foot.y, kY0);
    EXPECT_DOUBLE_EQ(onY->foot.z, 7);

    // Without height a point cannot be projected in space, so the projection is refused with a
    // message naming the point.
    const auto noHeight = projectOntoPlane(tablePoint("1", kX0, kY0, kUnknownHeight), v1, v2, v3);
    ASSERT_FALSE(noHeight);
    EXPECT_EQ(noHeight.refusal().text(), "Point nr. 1 has no height.");
}

} // namespace
} // namespace meridan::tools

namespace meridan::tools {
namespace {

// The chain runs on from 100 at the bend. For example, (103, 20) lies 20 m up the northward
// segment at chain 120 and 3 m east, which is to the right, so the offset is -3. (104, -3) lies
// past the end of the first segment and before the start of the second, so its foot is the corner,
// with chain 100 and offset -√(4² + 3²) = -5. Points before the start and past the end extend the
// first and last segments, for example (98, 60) at chain 160 and offset 2. Feet from an alignment
// carry no height.
TEST(Alignment, ChainsRunOnOverTheSegmentsAndABendsCornerTakesThePointsOutsideIt)
{
    // East for 100 m, then north for 50 m.
    const std::vector<TablePoint> alignment{tablePoint("1", kX0, kY0, 1), tablePoint("2", kX0 + 100, kY0, 2),
                                            tablePoint("3", kX0 + 100, kY0 + 50, 3)};
    const auto line = alignmentOf(alignment);
    ASSERT_TRUE(line);
    struct Case {
        const char* name;
        double x, y;
        double chain, offset;
        double footX, footY;
    };
    for (const Case& c : {Case{"first segment, left", 30, 5, 30, 5, 30, 0},
                          Case{"second segment, right", 103, 20, 120, -3, 100, 20},
                          Case{"outside the bend", 104, -3, 100, -5, 100, 0},
                          Case{"before the start", -10, 2, -10, 2, -10, 0},
                          Case{"beyond the end", 98, 60, 160, 2, 100, 60}}) {
        SCOPED_TRACE(c.name);
        const ChainOffset measure = chainOffset(*line, tablePoint("9", kX0 + c.x, kY0 + c.y, 4));
        EXPECT_NEAR(measure.chain, c.chain, 1e-9);
        EXPECT_NEAR(measure.offset, c.offset, 1e-9);
        EXPECT_NEAR(measure.foot.x, kX0 + c.footX, 1e-9);
        EXPECT_NEAR(measure.foot.y, kY0 + c.footY, 1e-9);
        EXPECT_EQ(measure.foot.z, kUnknownHeight);
    }

    // Alignment points 1 and 3 are left out as the alignment's own, so only point 9 is listed. Its
    // foot prints as kX0 + 100 and kY0 + 20.
    const std::vector<TablePoint> points{alignment[0], tablePoint("9", kX0 + 103, kY0 + 20, 4), alignment[2]};
    EXPECT_EQ(chainOffsetTable(*line, points), "Chain and offset on baseline 1-2-3\r\n" + msgText(1793) +
                                                   "\r\n       9,   120.0000,    -3.0000,  155100.0000,  463020.0000\r\n");

    // Point 4 lies only 5 mm past point 2, so the second segment is too short for a direction and
    // the alignment is refused.
    const std::vector<TablePoint> doubled{alignment[0], alignment[1], tablePoint("4", kX0 + 100.005, kY0, 2)};
    const auto refused = alignmentOf(doubled);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.refusal().text(), msgText(1709));
}

} // namespace
} // namespace meridan::tools
