/*
 * Checks three things: polar placement of points from a station, the bearing and distances
 * computed back from them, and the text of the stake-out table. It also checks how an unknown
 * height carries over to dz, slope distance and polar heights, and the offset of a point along the
 * normal of a plane through three points. Refusals are compared as their full message text.
 */
#include "tools/offset3d.h"
#include "tools/stakeouttable.h"

#include "core/catalogue.h"
#include "core/formats.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::tools {
namespace {

// Builds a table row from a Point3D.
TablePoint at(const char* number, Point3D p, int row) { return tablePoint(number, p.x, p.y, p.z, row); }

TEST(StakeOut, PointsPlacedPolarGiveBackTheirBearingAndDistancesAndArePlacedAgain)
{
    const TablePoint station = tablePoint("1", kX0 + 100.25, kY0 + 200.5, 12.345, 1);
    struct Sight {
        double bearing, zenith, distance;
    };
    // Bearing 399.5 sits just below the full circle, and zenith 100 is level, so it gives no
    // height change.
    for (const Sight& s : {Sight{37.1234, 98.5, 85.25}, Sight{250.0, 102.75, 12.5}, Sight{399.5, 100.0, 3.0}}) {
        SCOPED_TRACE(s.bearing);
        const TablePoint target = at("2", polarPoint3D({station.x, station.y, station.z}, s.bearing, s.zenith, s.distance), 2);
        const BearingAndDistances measure = bearingAndDistances(station, target);
        // The zenith in gon goes into radians for std::sin and std::cos. Horizontal is then d·sin
        // z and height difference is d·cos z.
        const double zenith = s.zenith / 63.661977236758;
        EXPECT_NEAR(measure.bearing, s.bearing, 1e-9);
        EXPECT_NEAR(measure.horizontal, s.distance * std::sin(zenith), 1e-9);
        EXPECT_NEAR(measure.heightDifference, s.distance * std::cos(zenith), 1e-9);
        EXPECT_NEAR(measure.slope, s.distance, 1e-9);

        // Placing the point again from the computed bearing and slope must land within 1e-8 m of
        // the target.
        const Point3D again = polarPointFrom(station, measure.bearing, s.zenith, measure.slope);
        EXPECT_NEAR(again.x, target.x, 1e-8);
        EXPECT_NEAR(again.y, target.y, 1e-8);
        EXPECT_NEAR(again.z, target.z, 1e-8);
    }
}

TEST(StakeOut, TheTableStartsAfterTheFirstRowOfTheStationAndListsItsDouble)
{
    const std::vector<TablePoint> rows{tablePoint("5", kX0, kY0, 10, 1), tablePoint("6", kX0 + 30, kY0 + 40, 12, 2),
                                       tablePoint("5", kX0 - 3, kY0 + 4, 10, 3), tablePoint("8", kX0, kY0 - 12.5, kUnknownHeight, 4)};
    // Rows after the station's own first row are listed. Number 6 at (+30, +40) gives 50 m, dz 2
    // and slope √2504 = 50.04 at 40.9666 gon, so bearings run from y toward x. The second row
    // numbered 5, at (−3, +4), is listed as a target at 359.0334 gon. Number 8 has no height, so
    // v.dista and slopedist print 9999.9999.
    const std::string table = stakeoutTable(rows[0], rows, "/data/job.coo");
    EXPECT_EQ(table, "Stakeout data from /data/job.coo\r\n"
                     " Station,targetnr, hz.angle,hz.dista,v.dista ,slopedist\r\n"
                     "       5,       6,  40.9666, 50.0000,  2.0000, 50.0400\r\n"
                     "       5,       5, 359.0334,  5.0000,  0.0000,  5.0000\r\n"
                     "       5,       8, 200.0000, 12.5000,9999.9999,9999.9999\r\n");
}

TEST(StakeOut, PointsWithoutHeight)
{
    // A pair with a point without height: dz and slope distance unknown.
    const TablePoint high = tablePoint("1", kX0, kY0, 10), low = tablePoint("2", kX0 + 3, kY0 + 4, kUnknownHeight);
    // Both directions are checked, so an unknown height at either end makes dz and slope unknown
    // while the horizontal 3-4-5 distance of 5 stays.
    for (const auto& measure : {bearingAndDistances(high, low), bearingAndDistances(low, high)}) {
        EXPECT_DOUBLE_EQ(measure.horizontal, 5.0);
        EXPECT_EQ(measure.heightDifference, kUnknownHeight);
        EXPECT_EQ(measure.slope, kUnknownHeight);
    }
    // From a station without height the polar point has none either.
    const Point3D polar = polarPointFrom(low, 100, 90, 10);
    // Only x is checked against bearing 100 and zenith 90; the height stays unknown.
    EXPECT_NEAR(polar.x, low.x + 10 * std::sin(90 / 63.661977236758), 1e-9);
    EXPECT_EQ(polar.z, kUnknownHeight);
    // A plane point without height: no offset.
    const auto offset = offsetAlongNormal(high, low, tablePoint("3", kX0, kY0 + 5, 11), 0.02);
    ASSERT_FALSE(offset);
    EXPECT_EQ(offset.refusal().text(), msgText(230) + " 2" + msgText(5300));
}

TEST(Offset3D, ShiftedPointsLieTheMeasureFromThePlane)
{
    const TablePoint p1 = tablePoint("1", kX0, kY0, 10), p2 = tablePoint("2", kX0 + 25, kY0 + 5, 11.5),
                     p3 = tablePoint("3", kX0 + 6, kY0 + 30, 9);
    const CVector u{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, w{p3.x - p1.x, p3.y - p1.y, p3.z - p1.z};
    CVector n = cross(u, w);
    // The unit normal u × w gives the side on which a positive measure must put the shifted point.
    n.normaliseer();
    for (const double m : {0.02, -0.015}) {
        const auto shift = offsetAlongNormal(p1, p2, p3, m);
        ASSERT_TRUE(shift) << shift.refusal().text();
        EXPECT_NEAR(shift->length(), std::fabs(m), 1e-12);
        // A point of the plane, shifted, lies m from it on the side of (p1 - p2) × (p2 - p3).
        const Point3D inPlane{p1.x + 0.5 * u.x + 0.2 * w.x, p1.y + 0.5 * u.y + 0.2 * w.y, p1.z + 0.5 * u.z + 0.2 * w.z};
        const Point3D moved{inPlane.x + shift->x, inPlane.y + shift->y, inPlane.z + shift->z};
        EXPECT_NEAR(n.x * (moved.x - p1.x) + n.y * (moved.y - p1.y) + n.z * (moved.z - p1.z), m, 1e-9);
    }

    const std::string failed = msgText(1742) + "\r\n";
    // Here p3 = p1 + 2u exactly, so the three points are collinear. The near case, 0.05 mm off
    // that line, gets the same refusal.
    const auto collinear = offsetAlongNormal(p1, p2, tablePoint("3", kX0 + 50, kY0 + 10, 13), 0.02);
    ASSERT_FALSE(collinear);
    EXPECT_EQ(collinear.refusal().text(), failed + msgText(1768));
    // Nearly collinear: 0.05 mm off the line over 50 m.
    const auto nearly = offsetAlongNormal(p1, p2, tablePoint("3", kX0 + 50, kY0 + 10.00005, 13), 0.02);
    ASSERT_FALSE(nearly);
    EXPECT_EQ(nearly.refusal().text(), failed + msgText(1768));
}

} // namespace
} // namespace meridan::tools
