/*
 * Tests fitting a cylinder or cone through two rings of three measured points. TrueSolid generates
 * points on a solid of revolution about a tilted axis, each at a chosen station along the axis and
 * angle around it. It also measures how far a point lies from that axis. coneThrough must return
 * circles whose centres lie on the true axis and whose radii equal r0 + slope·station. It must
 * report a zero slope as a cylinder and refuse repeated, heightless or collinear points.
 * coneReport must open with a title naming the kind of solid and the file.
 */
#include "tools/cone.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::tools {
namespace {

// A solid of revolution about a tilted axis: radius r0 + slope·s at station s.
struct TrueSolid {
    Point3D base{kX0 + 5, kY0 + 3, 10};
    Point3D axis; // unit
    Point3D u, v; // unit, square to the axis and to each other
    double r0 = 0, slope = 0;

    TrueSolid(double radius, double slopePerMetre) : r0(radius), slope(slopePerMetre)
    {
        // The axis direction (0.2, 0.1, 1) normalised, tilted away from vertical.
        const double n = std::sqrt(0.2 * 0.2 + 0.1 * 0.1 + 1);
        axis = {0.2 / n, 0.1 / n, 1 / n};
        // u = (0, -az, ay)/m is square to the axis, because its dot product with the axis is
        // -ay·az + az·ay = 0; m is nonzero here because the axis has a z component.
        const double m = std::hypot(axis.y, axis.z);
        u = {0, -axis.z / m, axis.y / m};
        // v = axis × u completes a right-handed frame of unit vectors, so cos·u + sin·v sweeps a
        // circle of radius r around the axis.
        v = {axis.y * u.z - axis.z * u.y, axis.z * u.x - axis.x * u.z, axis.x * u.y - axis.y * u.x};
    }
    TablePoint at(const char* number, double station, double angle) const
    {
        const double r = r0 + slope * station;
        auto c = [&](double b, double a, double uu, double vv) {
            return b + station * a + r * (std::cos(angle) * uu + std::sin(angle) * vv);
        };
        return tablePoint(number, c(base.x, axis.x, u.x, v.x), c(base.y, axis.y, u.y, v.y), c(base.z, axis.z, u.z, v.z));
    }
    double station(Point3D p) const
    {
        // The station is the projection of p - base onto the unit axis.
        return (p.x - base.x) * axis.x + (p.y - base.y) * axis.y + (p.z - base.z) * axis.z;
    }
    double offAxis(Point3D p) const
    {
        const double s = station(p);
        return std::sqrt(std::pow(p.x - base.x - s * axis.x, 2) + std::pow(p.y - base.y - s * axis.y, 2) +
                         std::pow(p.z - base.z - s * axis.z, 2));
    }
};

Outcome<Cone> solidThrough(const TrueSolid& truth)
{
    // Each ring mixes slightly different stations and spread-out angles, so neither ring lies in a
    // plane square to the axis.
    return coneThrough({truth.at("1", 0, 0.2), truth.at("2", 0.3, 2.3), truth.at("3", -0.2, 4.4)},
                       {truth.at("4", 4, 0.9), truth.at("5", 4.4, 2.8), truth.at("6", 3.7, 5.1)});
}

TEST(Cone, ACylinderMeasuredAtDifferentHeightsGivesItsRadiusOnItsAxis)
{
    const TrueSolid truth(2.5, 0);
    const auto cylinder = solidThrough(truth);
    ASSERT_TRUE(cylinder) << cylinder.refusal().text();
    EXPECT_TRUE(cylinder->cylinder);
    for (const ConeCircle& circle : cylinder->circles) {
        EXPECT_NEAR(circle.radius, 2.5, 1e-4);
        EXPECT_LT(truth.offAxis(circle.centre), 1e-4);
    }
    const std::string title = "Report of cylinder calculation for file /job/tank.coo\r\n\r\n";
    EXPECT_EQ(coneReport(*cylinder, "/job/tank.coo").substr(0, title.size()), title);
}

TEST(Cone, AConeGivesTheRadiusAtTheStationOfEachCentre)
{
    const TrueSolid truth(3, -0.25);
    const auto cone = solidThrough(truth);
    ASSERT_TRUE(cone) << cone.refusal().text();
    EXPECT_FALSE(cone->cylinder);
    for (const ConeCircle& circle : cone->circles) {
        EXPECT_LT(truth.offAxis(circle.centre), 1e-3);
        // For a cone the radius is checked at the station of each fitted centre, using r = 3 -
        // 0.25·s.
        EXPECT_NEAR(circle.radius, 3 - 0.25 * truth.station(circle.centre), 1e-3);
    }
    const std::string report = coneReport(*cone, "/job/cone.coo");
    const std::string title = "Report of cone calculation for file /job/cone.coo\r\n\r\nCircle 1: x: ";
    EXPECT_EQ(report.substr(0, title.size()), title);
}

TEST(Cone, Refusals)
{
    const TrueSolid truth(2.5, 0);
    const TablePoint a = truth.at("1", 0, 0.2), b = truth.at("2", 0.3, 2.3), c = truth.at("3", -0.2, 4.4);
    const std::array<TablePoint, 3> top{truth.at("4", 4, 0.9), truth.at("5", 4.4, 2.8), truth.at("6", 3.7, 5.1)};
    TablePoint noHeight = c;
    noHeight.z = kUnknownHeight;
    // onLine is b + (b - a), on the straight line through a and b.
    const TablePoint onLine = tablePoint("3", 2 * b.x - a.x, 2 * b.y - a.y, 2 * b.z - a.z);
    struct Case {
        std::array<TablePoint, 3> first, second;
        const char* refusal;
    };
    // The cases are point a given twice, a point without height, three collinear points in the
    // first ring, and both rings placed at station 0 in one plane; the last two give different
    // texts.
    for (const Case& t : {Case{{a, b, a}, top, "Invalid input value(s)."},
                          Case{{a, b, noHeight}, top, "Point nr. 3 has no height."},
                          Case{{a, b, onLine}, top, "Points on a straight line\r\nCalculation failed."},
                          Case{{truth.at("1", 0, 0.2), truth.at("2", 0, 2.3), truth.at("3", 0, 4.4)},
                               {truth.at("4", 0, 0.9), truth.at("5", 0, 2.8), truth.at("6", 0, 5.1)},
                               "Points on a straight line"}}) {
        const auto cone = coneThrough(t.first, t.second);
        ASSERT_FALSE(cone) << t.refusal;
        EXPECT_EQ(cone.refusal().text(), t.refusal);
    }
}

} // namespace
} // namespace meridan::tools
