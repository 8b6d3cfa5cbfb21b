/*
 * Unit tests for the plane and space geometry routines: bearings and distances in radians and gon,
 * angle wrapping, polar points, chord ratios, offsets and intersections of lines, circles and arcs
 * through three points, rectangle squaring, arc polylines, DXF arc construction and tangent
 * shifting of arc ends. Each test feeds points with known answers, often built from trigonometric
 * parametrisations, and compares the results within kTight or a looser bound. Some tests touch
 * shared state: they save and restore a margin in settings(), switch the language to English
 * before catalogue texts are compared, and read the messages collected by ScriptedHostScope.
 */
#include "drawing/geometry.h"

#include "core/catalogue.h"
#include "core/settings.h"
#include "drawing/constants.h"
#include "tests/support/cataloguetexts.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace meridan::testing {
namespace {

// Absolute tolerance for results that should be exact apart from rounding; iterative or
// ill-conditioned cases pass their own looser bound.
constexpr double kTight = 1e-9;

// The English texts of catalogue messages are checked as the user reads them.
#define REQUIRE_MESSAGE(id)                                                                   \
    do {                                                                                           \
        setLanguage(kEnglish);                                                                     \
        ASSERT_CATALOGUE_TEXTS(id);                                                                \
    } while (false)

// Compares each coordinate on its own rather than by distance, so a failure shows which axis is
// off; a tolerance of 0 demands exact equality, which the squaring and arc-end checks use.
void expectNear(Point2D actual, Point2D expected, double tolerance = kTight)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
}

void expectNear(Point3D actual, Point3D expected, double tolerance = kTight)
{
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Independent Euclidean distance in space, used as the reference for slope distances and arc
// radii.
double distance3(Point3D a, Point3D b) { return std::sqrt(std::pow(a.x - b.x, 2) + std::pow(a.y - b.y, 2) + std::pow(a.z - b.z, 2)); }

TEST(Bearing, QuadrantsAndAxesInGon)
{
    struct Case {
        Point2D to;
        double gon;
    };
    // Each case gives a vector from the station and the expected bearing in gon, counted clockwise
    // from north (+y): east is 100, south 200, west 300. The last two check off-axis values; for
    // example (3, 4) gives atan2(3, 4)·ρ ≈ 40.97 gon and (−4, −3) gives 200 + 59.03 gon.
    const Case cases[] = {
        {{0, 1}, 0},     {{1, 1}, 50},    {{1, 0}, 100},  {{1, -1}, 150}, {{0, -1}, 200},
        {{-1, -1}, 250}, {{-1, 0}, 300},  {{-1, 1}, 350}, {{3, 4}, std::atan2(3.0, 4.0) * kRho},
        {{-4, -3}, 200 + std::atan2(4.0, 3.0) * kRho},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gon);
        // The station sits at (10, 20), so the routine must difference the two points rather than
        // read the target as a vector.
        const BearingDistance bd = bearingDistanceGon({10, 20}, {10 + c.to.x, 20 + c.to.y});
        EXPECT_NEAR(bd.bearing, c.gon, kTight);
        EXPECT_NEAR(bd.distance, std::hypot(c.to.x, c.to.y), kTight);
        // Every result must lie in the half-open range [0, 400), so due north comes out as 0 and
        // not as 400.
        EXPECT_GE(bd.bearing, 0.0);
        EXPECT_LT(bd.bearing, 400.0);
    }
}

TEST(Bearing, RadiansUseTheProgramsOwnPi)
{
    // Exact equality is required, so the radian results must match these constant expressions bit
    // for bit; west is expected as kHalfPi − kPi + kTwoPi, which need not equal 1.5·kPi after
    // rounding.
    EXPECT_EQ(bearingDistance({0, 0}, {0, -1}).bearing, kPi);
    EXPECT_EQ(bearingDistance({0, 0}, {-1, 0}).bearing, kHalfPi - kPi + kTwoPi);
    EXPECT_EQ(bearingDistance({0, 0}, {1, 0}).bearing, kHalfPi);
    // ρ times the fixed π/2 is what the program has always printed for due east.
    EXPECT_EQ(bearingDistanceGon({0, 0}, {1, 0}).bearing, kHalfPi * kRho);
}

TEST(Bearing, CoincidentPointsGiveZeroAndAlmostFullCircleSnapsToZero)
{
    // Coincident points have no direction; both the bearing and the distance are expected to be
    // exactly 0.
    const BearingDistance same = bearingDistance({5, 5}, {5, 5});
    EXPECT_EQ(same.bearing, 0.0);
    EXPECT_EQ(same.distance, 0.0);
    // 1e-8 rad west of north is above 2π - 5e-8: it becomes 0 rather than 399.9999994 gon.
    EXPECT_EQ(bearingDistance({0, 0}, {-1e-8, 1}).bearing, 0.0);
    // At 1e-6 rad west of north the target lies outside the snap window, so the bearing stays just
    // below 2π (about 6.283184).
    EXPECT_GT(bearingDistance({0, 0}, {-1e-6, 1}).bearing, 6.28);
}

TEST(Angles, NormalizeGon)
{
    // Values wrap into [0, 400): −10 becomes 390, every multiple of 400 (including −1200) becomes
    // 0, and 800.5 becomes 0.5.
    EXPECT_DOUBLE_EQ(normalizeGon(-10), 390);
    EXPECT_DOUBLE_EQ(normalizeGon(400), 0);
    EXPECT_DOUBLE_EQ(normalizeGon(800.5), 0.5);
    EXPECT_DOUBLE_EQ(normalizeGon(399.5), 399.5);
    EXPECT_DOUBLE_EQ(normalizeGon(-1200), 0);
    // Non-finite input, NaN or infinity, must yield 0 instead of spreading through later sums.
    EXPECT_EQ(normalizeGon(std::nan("")), 0.0);
    EXPECT_EQ(normalizeGon(INFINITY), 0.0);
    // A huge angle must still land in range. Near 1e12 the gap between adjacent doubles is about
    // 1.2e-4, so the remainder 12.5 is only checked to 1e-3.
    const double far = normalizeGon(1e12 + 12.5);
    EXPECT_GE(far, 0.0);
    EXPECT_LT(far, 400.0);
    EXPECT_NEAR(far, 12.5, 1e-3);
}

TEST(Angles, AngleAtVertex)
{
    // The expected values are the unsigned angle between the two legs, in gon, whichever leg comes
    // first. North to east gives 100 in either order, legs at bearings 50 and 350 give 100 rather
    // than 300, opposite legs give 200, and identical legs give 0.
    EXPECT_NEAR(angleAtVertex({0, 1}, {0, 0}, {1, 0}), 100, kTight);
    EXPECT_NEAR(angleAtVertex({1, 0}, {0, 0}, {0, 1}), 100, kTight);
    EXPECT_NEAR(angleAtVertex({0, 0}, {1, 0}, {2, 0}), 200, kTight);
    EXPECT_NEAR(angleAtVertex({0, 1}, {0, 0}, {1, 1}), 50, kTight);
    EXPECT_NEAR(angleAtVertex({1, 1}, {0, 0}, {-1, 1}), 100, kTight);
    EXPECT_NEAR(angleAtVertex({2, 0}, {0, 0}, {2, 0}), 0, kTight);
}

TEST(Bearing3D, ZenithUpHorizontalDownAndSlopes)
{
    struct Case {
        Point3D to;
        double zenith;
    };
    // The zenith angle in gon is 0 straight up, 100 horizontal and 200 straight down. The vector
    // (0, 2, 1) rises 1 over 2, so its zenith is 100 − atan(0.5)·ρ ≈ 70.48 gon.
    const Case cases[] = {
        {{0, 0, 5}, 0},  {{3, 0, 0}, 100}, {{0, 0, -5}, 200},
        {{1, 0, 1}, 50}, {{0, 1, -1}, 150}, {{0, 2, 1}, 100 - std::atan(0.5) * kRho},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.zenith);
        const Bearing3D b = bearingDistance3D({1, 2, 3}, {1 + c.to.x, 2 + c.to.y, 3 + c.to.z});
        EXPECT_NEAR(b.zenith, c.zenith, kTight);
        EXPECT_NEAR(b.slopeDistance, distance3({0, 0, 0}, c.to), kTight);
        EXPECT_NEAR(b.horizontalDistance, std::hypot(c.to.x, c.to.y), kTight);
    }
    // Coincident points in space must give zero bearing, zenith and slope distance rather than an
    // undefined direction.
    const Bearing3D same = bearingDistance3D({1, 1, 1}, {1, 1, 1});
    EXPECT_EQ(same.bearing, 0.0);
    EXPECT_EQ(same.zenith, 0.0);
    EXPECT_EQ(same.slopeDistance, 0.0);
}

TEST(PolarPoint, AndBearingDistanceBackAgree)
{
    const Point3D base{1000.123, 2000.456, 12.5};
    // Round trip over a grid: bearings in steps of 23.7 gon, zeniths from near vertical (1.5)
    // through horizontal (100) to near nadir (198), and three distances. polarPoint3D followed by
    // bearingDistance3D must give back the inputs from a base with large, non-round coordinates.
    for (double bearing = 0.0; bearing < 400.0; bearing += 23.7) {
        for (double zenith : {100.0, 1.5, 64.2, 137.9, 198.0}) {
            for (double distance : {0.5, 12.345, 850.0}) {
                const Point3D p = polarPoint3D(base, bearing, zenith, distance);
                const Bearing3D back = bearingDistance3D(base, p);
                SCOPED_TRACE(::testing::Message() << bearing << " " << zenith << " " << distance);
                EXPECT_NEAR(back.bearing, bearing, 1e-8);
                EXPECT_NEAR(back.zenith, zenith, 1e-8);
                EXPECT_NEAR(back.slopeDistance, distance, 1e-9);
            }
        }
    }
}

TEST(PolarPoint, ZenithAbove200IsMirrored)
{
    const Point3D base{10, 20, 30};
    // A zenith above 200 must give the same point as 400 minus that zenith: 300 matches 100 and
    // 250 matches 150.
    expectNear(polarPoint3D(base, 100, 300, 5), polarPoint3D(base, 100, 100, 5));
    // Bearing 100 with zenith 100 is horizontal due east, so only x grows, by the distance 5.
    expectNear(polarPoint3D(base, 100, 100, 5), {15, 20, 30});
    // Zenith 0 points straight up, so only z changes.
    expectNear(polarPoint3D(base, 0, 0, 5), {10, 20, 35});
    expectNear(polarPoint3D(base, 0, 250, 2), polarPoint3D(base, 0, 150, 2));
}

TEST(ChordRatio, AgainstTheMargin)
{
    // The two chords here are 1 (first to second point) and 4 (second to third). Their ratio of
    // 0.25 passes a margin of 0.25 and fails 0.3, so reaching the margin exactly counts as
    // acceptable.
    EXPECT_TRUE(chordRatioOk({0, 0}, {1, 0}, {1, 4}, 0.25));
    EXPECT_FALSE(chordRatioOk({0, 0}, {1, 0}, {1, 4}, 0.3));
    EXPECT_TRUE(chordRatioOk({0, 0}, {0, 4}, {1, 4}, 0.25)); // order of the chords does not matter
    // A zero-length chord is rejected even with a margin of 0.
    EXPECT_FALSE(chordRatioOk({0, 0}, {0, 0}, {1, 4}, 0.0));
    EXPECT_FALSE(chordRatioOk({0, 0}, {1, 0}, {1, 0}, 0.0));

    // The settings hold margin 10 as a fraction.
    const double saved = settings().margins[kPercentMargin - 1];
    settings().margins[kPercentMargin - 1] = 0.25;
    EXPECT_TRUE(chordRatioOk({0, 0}, {1, 0}, {1, 4}));
    settings().margins[kPercentMargin - 1] = 0.3;
    EXPECT_FALSE(chordRatioOk({0, 0}, {1, 0}, {1, 4}));
    settings().margins[kPercentMargin - 1] = saved;
}

TEST(PointToLine, LeftIsPositive)
{
    // The offset is positive to the left of the directed line from the first point to the second.
    // The point (−2, 3) lies 2 left of the line heading north and 3 along it, and length is the
    // line's own length, 10.
    const LineOffset left = pointToLine({0, 0}, {0, 10}, {-2, 3});
    EXPECT_NEAR(left.offset, 2, kTight);
    EXPECT_NEAR(left.along, 3, kTight);
    EXPECT_NEAR(left.length, 10, kTight);
    // (10, 0) lies right of the line towards (10, 10), so its offset is −√50 ≈ −7.07, and it
    // projects √50 along the line.
    const LineOffset right = pointToLine({0, 0}, {10, 10}, {10, 0});
    EXPECT_NEAR(right.offset, -std::sqrt(50.0), kTight);
    EXPECT_NEAR(right.along, std::sqrt(50.0), kTight);
    // Along is negative for a point behind the start: (2, 6) projects 3 before (5, 5) on the line
    // heading east, and lies 1 to its left.
    const LineOffset behind = pointToLine({5, 5}, {6, 5}, {2, 6});
    EXPECT_NEAR(behind.offset, 1, kTight);
    EXPECT_NEAR(behind.along, -3, kTight);
}

TEST(LineIntersection, KnownLinesAndParallels)
{
    // The diagonals of the square cross at (2, 2); t is the parameter along the first line, in
    // units of its length, so 0.5 here.
    const auto cut = lineIntersection({0, 0}, {4, 4}, {0, 4}, {4, 0});
    ASSERT_TRUE(cut);
    expectNear(cut->point, {2, 2});
    EXPECT_NEAR(cut->t, 0.5, kTight);

    // The intersection may lie beyond both segments: here it is at (5, 0), 3 lengths of the first
    // segment from its start.
    const auto beyond = lineIntersection({0, 0}, {1, 0}, {5, 3}, {5, 2});
    ASSERT_TRUE(beyond);
    expectNear(beyond->point, {5, 0});
    EXPECT_NEAR(beyond->t, 3, kTight);

    // Parallel lines, coinciding lines and a zero-length first line all give an empty result.
    EXPECT_FALSE(lineIntersection({0, 0}, {1, 1}, {0, 1}, {2, 3}));
    EXPECT_FALSE(lineIntersection({0, 0}, {1, 1}, {2, 2}, {3, 3})); // the same line
    EXPECT_FALSE(lineIntersection({0, 0}, {0, 0}, {0, 1}, {2, 3}));
}

TEST(InsideTriangle, InsideOutsideAndOnAnEdge)
{
    EXPECT_TRUE(insideTriangle({0, 0}, {4, 0}, {0, 4}, {1, 1}));
    EXPECT_TRUE(insideTriangle({0, 0}, {0, 4}, {4, 0}, {1, 1})); // either winding
    EXPECT_FALSE(insideTriangle({0, 0}, {4, 0}, {0, 4}, {3, 3}));
    // A point on an edge, here (2, 0) on the base, counts as outside.
    EXPECT_FALSE(insideTriangle({0, 0}, {4, 0}, {0, 4}, {2, 0}));
}

TEST(Circles, ThroughThreePlanPoints)
{
    // (0, 0), (1, 1) and (2, 0) lie on the unit circle about (1, 0).
    const auto unit = circleThrough3Points({0, 0}, {1, 1}, {2, 0});
    ASSERT_TRUE(unit);
    expectNear(unit->centre, {1, 0});
    EXPECT_NEAR(unit->radius, 1, kTight);

    const auto big = circleThrough3Points({105, 200}, {100, 205}, {95, 200});
    ASSERT_TRUE(big);
    expectNear(big->centre, {100, 200});
    EXPECT_NEAR(big->radius, 5, kTight);

    // Collinear or repeated points have no unique circle and give an empty result.
    EXPECT_FALSE(circleThrough3Points({0, 0}, {1, 1}, {2, 2}));
    EXPECT_FALSE(circleThrough3Points({0, 0}, {0, 0}, {2, 2}));
    EXPECT_FALSE(circleThrough3Points({0, 0}, {1, 1}, {0, 0}));
}

TEST(Circles, ArcBulge)
{
    // The bulge is the tangent of a quarter of the swept angle, positive counter-clockwise. A half
    // circle through (1, 1) turns clockwise and gives −1; one through (1, −1) turns
    // counter-clockwise and gives +1.
    EXPECT_NEAR(*arcBulge({0, 0}, {1, 1}, {2, 0}), -1, 1e-12);
    EXPECT_NEAR(*arcBulge({0, 0}, {1, -1}, {2, 0}), 1, 1e-12);
    // A quarter circle counter-clockwise: tan(π/8).
    const double r = 3;
    EXPECT_NEAR(*arcBulge({r, 0}, {r * std::cos(0.4), r * std::sin(0.4)}, {0, r}), std::tan(kPi / 8), 1e-12);
    // Three quarters counter-clockwise, and back clockwise.
    EXPECT_NEAR(*arcBulge({0, r}, {-r, 0}, {r, 0}), std::tan(3 * kPi / 8), 1e-12);
    // A clockwise three-quarter arc from (r, 0) via (−r, 0) to (0, r): it has the same size
    // tan(3π/8) but a negative sign.
    EXPECT_NEAR(*arcBulge({r, 0}, {-r, 0}, {0, r}), -std::tan(3 * kPi / 8), 1e-12);
    // Collinear points, including ones on a 45° line away from the origin, and a repeated start
    // point give no bulge.
    EXPECT_FALSE(arcBulge({0, 0}, {1, 0}, {2, 0}));
    EXPECT_FALSE(arcBulge({10, 20}, {11.5, 21.5}, {13, 23}));
    EXPECT_FALSE(arcBulge({10, 20}, {10, 20}, {13, 23}));
}

TEST(Circles, ThroughThreePointsInSpace)
{
    // A circle of radius 5 about (10, 20, 30) in a tilted plane.
    const Point3D c{10, 20, 30};
    const double r = 5;
    const double s = std::sqrt(0.5);
    // Points on a circle of radius 5 in the plane spanned by the x axis and the diagonal (0, s,
    // s), with s = √0.5, so the plane is tilted 45° about x.
    auto on = [&](double angle) {
        return Point3D{c.x + r * std::cos(angle), c.y + r * std::sin(angle) * s, c.z + r * std::sin(angle) * s};
    };
    const CCirkelDef def = circle3DThrough3Points(on(0.1), on(1.7), on(4.0));
    // Success is reported through resultaat, with an empty err text.
    EXPECT_TRUE(def.resultaat);
    EXPECT_TRUE(def.err.empty());
    EXPECT_NEAR(def.xm, c.x, kTight);
    EXPECT_NEAR(def.ym, c.y, kTight);
    EXPECT_NEAR(def.zm, c.z, kTight);
    EXPECT_NEAR(def.R, r, kTight);
}

TEST(Circles, CollinearPointsInSpaceGiveTheErrorText)
{
    REQUIRE_MESSAGE(1768);
    REQUIRE_MESSAGE(1742);
    // Three failing triples: exactly collinear points, a repeated point, and a middle point only
    // 1e-6 off a 100-unit line, which must still count as collinear.
    for (const auto& p : {std::array<Point3D, 3>{{{0, 0, 0}, {1, 1, 1}, {2, 2, 2}}},
                          std::array<Point3D, 3>{{{0, 0, 0}, {0, 0, 0}, {2, 2, 2}}},
                          std::array<Point3D, 3>{{{0, 0, 0}, {50, 0, 0.000001}, {100, 0, 0}}}}) {
        const CCirkelDef def = circle3DThrough3Points(p[0], p[1], p[2]);
        EXPECT_FALSE(def.resultaat);
        // On failure, err holds the two-part text separated by '\r', and the centre and radius
        // stay zero.
        EXPECT_EQ(def.err, "Points on a straight line\rCalculation failed.");
        EXPECT_EQ(def.R, 0.0);
        EXPECT_EQ(def.xm, 0.0);
    }
}

TEST(Squaring, ExactRightAngleIsLeftAlone)
{
    // c is the corner and a and e its neighbours. They already form an exact right angle, so no
    // iteration runs and the fourth corner d = a + e − c = (20, 10), all compared exactly.
    const SquaredRectangle2D r = squareRectangle2D({0, 10}, {0, 0}, {20, 0});
    EXPECT_EQ(r.iterations, 0);
    expectNear(r.a, {0, 10}, 0);
    expectNear(r.c, {0, 0}, 0);
    expectNear(r.e, {20, 0}, 0);
    expectNear(r.d, {20, 10}, 0);
}

// Diagonal a–e minus the hypotenuse formed from the legs c–e and c–a. The result is zero when the
// corner at c is right, positive when it is obtuse and negative when it is acute.
double excess2D(const SquaredRectangle2D& r)
{
    const double s1 = std::hypot(r.c.x - r.e.x, r.c.y - r.e.y);
    const double s2 = std::hypot(r.c.x - r.a.x, r.c.y - r.a.y);
    return std::hypot(r.a.x - r.e.x, r.a.y - r.e.y) - std::sqrt(s1 * s1 + s2 * s2);
}

// A corner with legs 10 and 20 along the axes and a whose x is chosen for a given excess.
SquaredRectangle2D squareWithExcess(double excess)
{
    // |ae| - √(|ca|² + |ce|²) with a = (ax, 10): solve numerically by bisection on ax.
    double lo = -1.0;
    double hi = 1.0;
    // f is the excess for a = (ax, 10), with c at the origin and e at (20, 0). It is 0 at ax = 0
    // and falls as ax grows, because the diagonal shortens while the leg c–a lengthens; the
    // bisection relies on that order.
    auto f = [](double ax) {
        const double s2 = std::hypot(ax, 10.0);
        return std::hypot(ax - 20.0, 10.0) - std::sqrt(400.0 + s2 * s2);
    };
    // 200 halvings of [−1, 1] go far past double precision. When f(mid) exceeds the target the
    // root lies to the right, so lo moves up; otherwise hi moves down.
    for (int i = 0; i < 200; ++i) {
        const double mid = (lo + hi) / 2;
        (f(mid) > excess ? lo : hi) = mid;
    }
    return squareRectangle2D({(lo + hi) / 2, 10}, {0, 0}, {20, 0});
}

TEST(Squaring, WithinTwoMillimetresNothingMovesBeyondItMillimetreSteps)
{
    // An excess of ±0.0019 is below the 0.002 threshold, so no iteration runs and the corner keeps
    // exactly the excess it was built with.
    for (double small : {0.0019, -0.0019}) {
        const SquaredRectangle2D r = squareWithExcess(small);
        EXPECT_EQ(r.iterations, 0) << small;
        EXPECT_NEAR(excess2D(r), small, 1e-9);
    }
    // Above the threshold the routine iterates until the excess is below 0.002, and d is again
    // exactly a + e − c.
    for (double large : {0.0021, -0.0021, 0.05, -0.3}) {
        SCOPED_TRACE(large);
        const SquaredRectangle2D r = squareWithExcess(large);
        EXPECT_GT(r.iterations, 0);
        EXPECT_LT(std::fabs(excess2D(r)), 0.002 + 1e-9);
        expectNear(r.d, {r.a.x + r.e.x - r.c.x, r.a.y + r.e.y - r.c.y}, 0);
        // Every corner moves 1 mm per iteration, along a nearly straight path.
        EXPECT_LE(std::hypot(r.c.x, r.c.y), 0.001 * r.iterations + 1e-12);
        // Corner c starts at the origin, so a distance from there of between 0.00099 and 0.001 per
        // iteration shows the 1 mm steps keep nearly one direction.
        EXPECT_GE(std::hypot(r.c.x, r.c.y), 0.00099 * r.iterations);
    }
}

TEST(Squaring, InSpaceUsesHeights)
{
    // In plan a right angle, but e is 1 m higher: the 3D corner is not square.
    const SquaredRectangle3D r = squareRectangle3D({0, 10, 0}, {0, 0, 0}, {20, 0, 1});
    EXPECT_EQ(r.iterations, 0); // the 3D angle is still 100 gon: c→e climbs, a stays level
    // Moving e 0.5 sideways gives c→a·c→e = 5 ≠ 0, so the space angle at c is no longer 100 gon,
    // squaring runs, and d is a + e − c in all three coordinates.
    const SquaredRectangle3D skew = squareRectangle3D({0, 10, 0}, {0, 0, 0}, {20, 0.5, 1});
    EXPECT_GT(skew.iterations, 0);
    expectNear(skew.d, {skew.a.x + skew.e.x - skew.c.x, skew.a.y + skew.e.y - skew.c.y, skew.a.z + skew.e.z - skew.c.z}, 0);
    // With e equal to c the corner is degenerate: no iteration runs and d equals a + e − c = a.
    const SquaredRectangle3D flat = squareRectangle3D({0, 10, 0}, {0, 0, 0}, {0, 0, 0});
    EXPECT_EQ(flat.iterations, 0);
    expectNear(flat.d, {0, 10, 0}, 0);
}

TEST(PerpendicularFoot, DistanceAndAlong)
{
    // (3, 4, 0) lies 4 from the x axis, and its foot is 3 along from the first point.
    const PerpendicularFoot f = perpendicularFoot3D({0, 0, 0}, {10, 0, 0}, {3, 4, 0});
    EXPECT_NEAR(f.distance, 4, kTight);
    EXPECT_NEAR(f.along, 3, kTight);
    // A point on the line itself gives distance 0; along is measured in space, √3 from (1, 1, 1)
    // to (2, 2, 2).
    const PerpendicularFoot slope = perpendicularFoot3D({1, 1, 1}, {3, 3, 3}, {2, 2, 2});
    EXPECT_NEAR(slope.distance, 0, kTight);
    EXPECT_NEAR(slope.along, std::sqrt(3.0), kTight);
    // With both line points equal, distance is the plain distance to that point, 2, and along is
    // 0.
    const PerpendicularFoot degenerate = perpendicularFoot3D({1, 1, 1}, {1, 1, 1}, {1, 1, 3});
    EXPECT_EQ(degenerate.distance, 2);
    EXPECT_EQ(degenerate.along, 0);
}

TEST(Plane, AxisParallelCasesAndGeneralNormal)
{
    // Collects host messages, so the test can assert that none of these cases reports anything.
    ScriptedHostScope scope;
    auto expectVector = [](CVector v, CVector expected) {
        EXPECT_NEAR(v.x, expected.x, kTight);
        EXPECT_NEAR(v.y, expected.y, kTight);
        EXPECT_NEAR(v.z, expected.z, kTight);
    };
    // Axis-parallel planes give unit normals with these exact signs; a plane rising only 5e-5 over
    // one unit is still expected as (0, 0, 1) within kTight.
    expectVector(planeThrough3Points({5, 0, 0}, {5, 1, 0}, {5, 0, 1}), {1, 0, 0});
    expectVector(planeThrough3Points({0, 5, 0}, {1, 5, 0}, {0, 5, 1}), {0, -1, 0});
    expectVector(planeThrough3Points({0, 0, 5}, {1, 0, 5.00005}, {0, 1, 5}), {0, 0, 1});
    expectVector(planeThrough3Points({1, 1, 0}, {1, 1, 5}, {1, 1, 9}), {0, 0, 0}); // vertical line
    expectVector(planeThrough3Points({1, 1, 1}, {1, 1, 1}, {1, 1, 1}), {0, 0, 0});
    // The general case expects the raw cross product (1, 0, 1) × (0, 1, 2) = (−1, −2, 1), not
    // normalised.
    expectVector(planeThrough3Points({0, 0, 0}, {1, 0, 1}, {0, 1, 2}), {-1, -2, 1});
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST(Plane, CollinearPointsInAGeneralDirectionAreReported)
{
    REQUIRE_MESSAGE(1838);
    ScriptedHostScope scope;
    // Collinear points along (1, 2, 3), a direction parallel to no axis, give a zero vector and
    // exactly one host message, whereas the vertical line in the previous test stays silent.
    const CVector n = planeThrough3Points({0, 0, 0}, {1, 2, 3}, {2, 4, 6});
    EXPECT_EQ(n.length(), 0.0);
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_EQ(scope.host.messages[0].text, "Plane points invalid.");
}

TEST(ArcPolyline, QuarterCircleOfRadiusFourHasTwentyPoints)
{
    const double r = 4;
    const Point3D c{100, 200, 10};
    const Point3D p1{c.x + r, c.y, c.z};
    const Point3D p2{c.x + r * std::cos(0.5), c.y + r * std::sin(0.5), c.z};
    const Point3D p3{c.x, c.y + r, c.z};
    // The quarter circle is split into 20 equal steps. The returned points leave out the start,
    // the point at index i lies at angle (i + 1)·π/40, and the last point is exactly p3.
    const auto points = arcPolyline3D(p1, p2, p3, false);
    ASSERT_EQ(points.size(), 20u);
    for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(distance3(points[i], c), r, 1e-9);
        const double angle = std::atan2(points[i].y - c.y, points[i].x - c.x);
        EXPECT_NEAR(angle, (i + 1) * kHalfPi / 20, 1e-9);
    }
    expectNear(points.back(), p3, 0);
}

TEST(ArcPolyline, ClockwiseArcLongArcAndClosedCircle)
{
    // Clockwise half-and-more arc in a vertical plane: runs through the middle point.
    const Point3D c{0, 0, 0};
    const double r = 9;
    auto on = [&](double a) { return Point3D{r * std::cos(a), 0, r * std::sin(a)}; };
    const auto arc = arcPolyline3D(on(0), on(-2.0), on(-4.0), false);
    // |θ| = 4 rad: round(20 · 3 · 4 / π) = 76 steps.
    ASSERT_EQ(arc.size(), 76u);
    for (const auto& p : arc)
        EXPECT_NEAR(distance3(p, c), r, 1e-9);
    // The steps are equal in angle: index 37 is the 38th of 76 points, at −4·38/76 = −2 rad.
    expectNear(arc[37], on(-4.0 * 38 / 76), 1e-9);
    expectNear(arc.back(), on(-4.0), 0);

    // With the closed flag, the whole circle is drawn from just after p1 back to p1 exactly: 120
    // points, the first at 2π/120.
    const auto circle = arcPolyline3D(on(0), on(1.0), on(2.0), true);
    ASSERT_EQ(circle.size(), 120u); // round(20 · 3 · 2)
    expectNear(circle[0], on(kTwoPi / 120), 1e-9);
    expectNear(circle.back(), on(0), 0);
}

TEST(ArcPolyline, SemicircleAndStraightAndStepLimits)
{
    // The chord through the centre: half a circle towards the middle point.
    const auto half = arcPolyline3D({-1, 0, 0}, {0, -1, 0}, {1, 0, 0}, false);
    ASSERT_EQ(half.size(), 20u);
    EXPECT_LT(half[9].y, -0.99);

    // A middle point 0.001 off the chord is treated as straight. The result is six evenly spaced
    // points that include p1 and end at p3, with z interpolated linearly, so index 2 is (4, 0,
    // 0.8).
    const auto straight = arcPolyline3D({0, 0, 0}, {5, 0.001, 1}, {10, 0, 2}, false);
    ASSERT_EQ(straight.size(), 6u);
    expectNear(straight[0], {0, 0, 0}, 0);
    expectNear(straight[2], {4, 0, 0.8});
    expectNear(straight[5], {10, 0, 2});

    // Point counts are bounded: a half circle of radius 0.001 still gives 3 points, and one of
    // radius 1000 gives 500.
    const auto tiny = arcPolyline3D({0.001, 0, 0}, {0, 0.001, 0}, {-0.001, 0, 0}, false);
    EXPECT_EQ(tiny.size(), 3u);
    const double big = 1000;
    const auto huge = arcPolyline3D({big, 0, 0}, {0, big, 0}, {-big, 0, 0}, false);
    EXPECT_EQ(huge.size(), 500u);
    // Three equal points with the closed flag give six copies of that point rather than an empty
    // result.
    const auto samePoints = arcPolyline3D({1, 1, 1}, {1, 1, 1}, {1, 1, 1}, true);
    EXPECT_EQ(samePoints.size(), 6u);
    for (const auto& p : samePoints)
        expectNear(p, {1, 1, 1}, 0);
}

TEST(CVectorMethods, NegateNormaliseMultiply)
{
    // The expected values show normaliseer scaling (3, 0, 4) to (0.6, 0, 0.8); after
    // vermenigvuldig(10) and omdraaien the vector is (−6, 0, −8).
    CVector v{3, 0, 4};
    v.normaliseer();
    EXPECT_DOUBLE_EQ(v.x, 0.6);
    EXPECT_DOUBLE_EQ(v.z, 0.8);
    v.vermenigvuldig(10);
    v.omdraaien();
    EXPECT_DOUBLE_EQ(v.x, -6);
    EXPECT_DOUBLE_EQ(v.y, 0);
    EXPECT_DOUBLE_EQ(v.z, -8);
    // Normalising a zero vector must leave its length 0 rather than produce NaN.
    CVector zero;
    zero.normaliseer();
    EXPECT_EQ(zero.length(), 0.0);
}

TEST(DxfCircle, ArbitraryAxis)
{
    // These follow the DXF arbitrary axis rule. A normal with |x| and |y| below 1/64 takes (0, 1,
    // 0) × N, so (0, 0, 1) gives (1, 0, 0) and (0.01, 0.01, 0.9999) gives about (0.9999, 0,
    // −0.01). Any other normal takes (0, 0, 1) × N, so (1, 0, 0) gives (0, 1, 0).
    const CVector up = arbitraryXAxis({0, 0, 1});
    EXPECT_EQ(up.x, 1.0);
    EXPECT_EQ(up.y, 0.0);
    EXPECT_EQ(up.z, 0.0);
    const CVector east = arbitraryXAxis({1, 0, 0});
    EXPECT_EQ(east.y, 1.0);
    const CVector nearlyUp = arbitraryXAxis({0.01, 0.01, 0.9999});
    EXPECT_NEAR(nearlyUp.x, 0.9999, kTight); // (0, 1, 0) × N
    EXPECT_NEAR(nearlyUp.z, -0.01, kTight);
}

TEST(DxfCircle, HorizontalArcBothWays)
{
    // s, m and e lie at 0°, 45° and 90° on the radius-2 circle about (10, 20, 5).
    const Point3D s{12, 20, 5};
    const Point3D m{10 + std::sqrt(2.0), 20 + std::sqrt(2.0), 5};
    const Point3D e{10, 22, 5};
    const CArc ccw = makeArc3D(s, m, e);
    // The counter-clockwise arc has rechtsom false, an upward normal, and angles from 0° to 90° in
    // degrees.
    EXPECT_FALSE(ccw.cirkel.rechtsom);
    expectNear(ccw.cirkel.m, {10, 20, 5});
    EXPECT_NEAR(ccw.cirkel.radius, 2, kTight);
    EXPECT_EQ(ccw.cirkel.vector.z, 1.0);
    EXPECT_NEAR(ccw.beginarc, 0, 1e-9);
    EXPECT_NEAR(ccw.eindarc, 90, 1e-9);

    // In reversed order the arc runs clockwise, yet the normal still points up and beginarc and
    // eindarc stay 0 and 90. The DXF span is the same, and only rechtsom records the direction.
    const CArc cw = makeArc3D(e, m, s);
    EXPECT_TRUE(cw.cirkel.rechtsom);
    EXPECT_EQ(cw.cirkel.vector.z, 1.0);
    EXPECT_NEAR(cw.beginarc, 0, 1e-9);
    EXPECT_NEAR(cw.eindarc, 90, 1e-9);
}

// In a tilted plane the object coordinates of the three points must lie on the DXF
// circle, and the arc from beginarc counter-clockwise to eindarc must pass the middle.
TEST(DxfCircle, TiltedArcsMapBackOntoTheirPoints)
{
    const Point3D c{500, 800, 40};
    const double r = 7.5;
    const CVector a{1, 0.2, 0.3};
    const CVector b{-0.2, 0.9, 0.5};
    // Builds points on the circle in the plane spanned by a and b. ua is a normalised, and ub = (a
    // × b) × ua is the in-plane direction perpendicular to it, so angle is measured from ua.
    auto on = [&](double angle) {
        CVector ua = a;
        ua.normaliseer();
        CVector n = cross(a, b);
        CVector ub = cross(n, ua);
        ub.normaliseer();
        return Point3D{c.x + r * (std::cos(angle) * ua.x + std::sin(angle) * ub.x),
                       c.y + r * (std::cos(angle) * ua.y + std::sin(angle) * ub.y),
                       c.z + r * (std::cos(angle) * ua.z + std::sin(angle) * ub.z)};
    };
    // Each triple is tried in both orders; the last two sweep 4.5 rad, more than half a circle.
    for (auto angles : {std::array<double, 3>{0.2, 1.0, 2.5}, std::array<double, 3>{2.5, 1.0, 0.2},
                        std::array<double, 3>{0.0, 2.0, 4.5}, std::array<double, 3>{4.5, 2.0, 0.0}}) {
        SCOPED_TRACE(angles[0]);
        const CArc arc = makeArc3D(on(angles[0]), on(angles[1]), on(angles[2]));
        const CCirkel& k = arc.cirkel;
        EXPECT_NEAR(k.radius, r, 1e-9);
        EXPECT_NEAR(k.vector.length(), 1, 1e-12);
        EXPECT_GT(k.vector.z, 0.0); // normal kept upwards
        // Maps a world point into DXF object coordinates. Its dot product with the normal must
        // equal m.z, so m holds the centre in object coordinates; its projections on Ax and Ay,
        // less m.x and m.y, must lie at radius r.
        auto dxfAngle = [&](Point3D p) {
            const CVector v{p.x, p.y, p.z};
            EXPECT_NEAR(dot(k.vector, v), k.m.z, 1e-9);
            const double x = dot(k.Ax, v) - k.m.x;
            const double y = dot(k.Ay, v) - k.m.y;
            EXPECT_NEAR(std::hypot(x, y), r, 1e-9);
            return std::atan2(y, x) * 180 / kPi;
        };
        // Gives the counter-clockwise angle from beginarc in [0, 360). Values within 1e-7 of 360
        // are folded to just below 0, so an endpoint that rounds just under beginarc still reads
        // as 0.
        auto ccwFromBegin = [&](double degrees) {
            double d = std::fmod(degrees - arc.beginarc, 360.0);
            d = d < 0 ? d + 360 : d;
            return d > 360 - 1e-7 ? d - 360 : d;
        };
        const double startAngle = dxfAngle(on(angles[0]));
        const double endAngle = dxfAngle(on(angles[2]));
        const double middle = ccwFromBegin(dxfAngle(on(angles[1])));
        const double sweep = ccwFromBegin(arc.eindarc);
        // The middle point must fall strictly inside the swept range, and the arc ends must match
        // beginarc and eindarc, with start and end swapped when rechtsom is set.
        EXPECT_LT(middle, sweep);
        EXPECT_NEAR(ccwFromBegin(k.rechtsom ? endAngle : startAngle), 0, 1e-7);
        EXPECT_NEAR(ccwFromBegin(k.rechtsom ? startAngle : endAngle), sweep, 1e-7);
    }
}

// A straight line along +x into a circle of radius r tangent at the origin, turning left
// by `sweep` radians, and a straight line out of it. The measured arc ends are moved
// along their lines by `offset1` and `offset2`; the tangent shift must bring them back.
struct Bend {
    // p1–p2 is the incoming line, p3 the arc's middle point and p4–p5 the outgoing line; p2 and p4
    // are the measured arc ends.
    Point2D p1, p2, p3, p4, p5;
    Point2D t1, t2; // the true tangent points
};

// The centre (0, r) lies left of the +x line, so the arc turns left: on(a) is the point reached
// after turning a radians from the origin, giving t1 = (0, 0) and t2 = on(sweep). p2 sits offset1
// along +x from t1, p4 sits offset2 along the exit direction from t2, and p1 and p5 lie a distance
// straight behind and ahead.
Bend makeBend(double r, double sweep, double offset1, double offset2, double straight = 30)
{
    const Point2D c{0, r};
    auto on = [&](double a) { return Point2D{c.x + r * std::sin(a), c.y - r * std::cos(a)}; };
    const Point2D dir2{std::cos(sweep), std::sin(sweep)};
    Bend b;
    b.t1 = on(0);
    b.t2 = on(sweep);
    b.p1 = {-straight, 0};
    b.p2 = {offset1, 0};
    b.p3 = on(sweep / 2);
    b.p4 = {b.t2.x + offset2 * dir2.x, b.t2.y + offset2 * dir2.y};
    b.p5 = {b.t2.x + straight * dir2.x, b.t2.y + straight * dir2.y};
    return b;
}

TEST(TangentShift, MovesArcEndsOntoTheTangentPoints)
{
    struct Case {
        const char* name;
        double sweepGon;
        double straight; // length of the straight segments
    };
    // Around the corner the lines meet behind both segments, so these must be short.
    const Case cases[] = {
        {"sharp", 60, 30}, {"right angle", 100, 30}, {"obtuse", 150, 30}, {"around the corner", 250, 10}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The arc ends are measured 5 cm past t1 and 4 cm short of t2 along their lines, and the
        // shift must bring both back within 1e-6.
        const Bend b = makeBend(10, c.sweepGon / kRho, 0.05, -0.04, c.straight);
        // The sixth argument limits the shift absolutely and the seventh as a percentage of the
        // straight length; 0.5 and 10 are loose enough for every case here.
        const auto shift = tangentShift(b.p1, b.p2, b.p3, b.p4, b.p5, 0.5, 10);
        ASSERT_TRUE(shift);
        expectNear(shift->p2, b.t1, 1e-6);
        expectNear(shift->p4, b.t2, 1e-6);

        // Exact ends must come back unchanged rather than give no result.
        const Bend exact = makeBend(10, c.sweepGon / kRho, 0, 0, c.straight);
        const auto none = tangentShift(exact.p1, exact.p2, exact.p3, exact.p4, exact.p5, 0.5, 10);
        ASSERT_TRUE(none);
        expectNear(none->p2, exact.t1, 1e-6);
        expectNear(none->p4, exact.t2, 1e-6);
    }
}

TEST(TangentShift, NearlyOppositeLines)
{
    // A sweep of 199.995 gon makes the lines nearly antiparallel, so their intersection is poorly
    // conditioned and only 1e-3 accuracy is required.
    const Bend b = makeBend(4, 199.995 / kRho, 0.02, 0.03);
    const auto shift = tangentShift(b.p1, b.p2, b.p3, b.p4, b.p5, 0.5, 10);
    ASSERT_TRUE(shift);
    expectNear(shift->p2, b.t1, 1e-3);
    expectNear(shift->p4, b.t2, 1e-3);
}

TEST(TangentShift, NothingForDegenerateOrTooLargeShifts)
{
    const Bend b = makeBend(10, 60 / kRho, 0.05, -0.04);
    // Limits: 5 cm allowed absolutely, but not 4 cm; 0.1 % of 30 m is 3 cm.
    EXPECT_FALSE(tangentShift(b.p1, b.p2, b.p3, b.p4, b.p5, 0.04, 10));
    EXPECT_FALSE(tangentShift(b.p1, b.p2, b.p3, b.p4, b.p5, 1.0, 0.1));
    EXPECT_TRUE(tangentShift(b.p1, b.p2, b.p3, b.p4, b.p5, 0.06, 1));
    // Coincident neighbours, straight continuation and exactly opposite lines.
    EXPECT_FALSE(tangentShift(b.p2, b.p2, b.p3, b.p4, b.p5, 1, 100));
    EXPECT_FALSE(tangentShift(b.p1, b.p2, b.p3, b.p4, b.p4, 1, 100));
    EXPECT_FALSE(tangentShift({0, 0}, {10, 0}, {12, 1}, {14, 0}, {20, 0}, 1, 100));
    EXPECT_FALSE(tangentShift({0, 0}, {0, 10}, {2, 12}, {4, 10}, {4, 0}, 1, 100));
    // p3 on the wrong side: no tangent circle.
    EXPECT_FALSE(tangentShift(b.p1, b.p2, {b.p3.x, -b.p3.y}, b.p4, b.p5, 1, 100));
}

} // namespace
} // namespace meridan::testing
