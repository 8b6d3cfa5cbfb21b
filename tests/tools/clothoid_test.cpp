/*
 * Tests the clothoid offsets and the staking-out of clothoid points against an independent
 * Simpson-rule quadrature of the Fresnel integrals. clothoidOffsets is compared with tabulated
 * Fresnel values and with the quadrature for τ = L/A from 0 to 2.2. TrueClothoid then places start
 * and end points on a known curve, rounded to four decimals as stored coordinates. clothoidBetween
 * must recover from those points the start length, the straight length, evenly spaced rows and the
 * curve elements. The tests end with the input refusals and the text layout of clothoidReport.
 */
#include "tools/clothoid.h"

#include "core/formats.h"
#include "drawing/constants.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace meridan::tools {
namespace {

// ∫₀^τ cos(s²/2) ds and ∫₀^τ sin(s²/2) ds by Simpson's rule, independent of the series.
ClothoidOffsets byQuadrature(double a, double length)
{
    // The offsets are A·∫₀^τ cos(s²/2) ds and A·∫₀^τ sin(s²/2) ds with τ = L/A, so the integration
    // runs in the dimensionless variable s.
    const double tau = length / a;
    // Simpson's rule needs an even number of steps; the weights run 1, 4, 2, 4, …, 4, 1.
    const int steps = 20000;
    const double h = tau / steps;
    double x = 0, y = 0;
    for (int i = 0; i <= steps; ++i) {
        const double s = i * h;
        const double weight = (i == 0 || i == steps) ? 1 : (i % 2 == 1 ? 4 : 2);
        x += weight * std::cos(s * s / 2);
        y += weight * std::sin(s * s / 2);
    }
    // The weighted sum times h/3 approximates each integral, and multiplying by A turns it into
    // metres.
    return {a * x * h / 3, a * y * h / 3};
}

TEST(ClothoidOffsets, MatchTheFresnelIntegralsOfTheTables)
{
    // Abramowitz and Stegun, table 7.7: C(1) = 0.7798934004, S(1) = 0.4382591474.
    const double a = 100, l = 100 * std::sqrt(kPi);
    const ClothoidOffsets at = clothoidOffsets(a, l);
    EXPECT_NEAR(at.x, l * 0.7798934004, 1e-7);
    EXPECT_NEAR(at.y, l * 0.4382591474, 1e-7);
    // L ≈ 177.2454, and 177.2454 × 0.7798934 ≈ 138.2325.
    EXPECT_EQ(fixedText(at.x, 4), "138.2325");
    EXPECT_EQ(fixedText(at.y, 4), "77.6794");
}

TEST(ClothoidOffsets, MatchAQuadratureOverTheWholeAcceptedRange)
{
    // The 1e-9 slack keeps 2.2 in the loop despite the rounding that builds up from adding 0.1,
    // giving 23 values of τ. The tolerance scales with A = 80.
    for (double tau = 0; tau <= 2.2 + 1e-9; tau += 0.1) {
        const ClothoidOffsets series = clothoidOffsets(80, 80 * tau);
        const ClothoidOffsets truth = byQuadrature(80, 80 * tau);
        EXPECT_NEAR(series.x, truth.x, 1e-9 * 80) << tau;
        EXPECT_NEAR(series.y, truth.y, 1e-9 * 80) << tau;
    }
}

// A true clothoid: origin, main-tangent bearing (gon), A, R and side; its points by quadrature.
struct TrueClothoid {
    Point2D origin{kX0 + 100, kY0 + 200};
    double bearing = 0;
    double a = 0, r = 0;
    ClothoidSide side = ClothoidSide::Right;

    Point2D at(double l) const
    {
        const ClothoidOffsets o = byQuadrature(a, l);
        // bearing / kRho turns the bearing into radians; the normal n is the tangent turned a
        // quarter right or left according to side.
        const double t = bearing / kRho;
        const double n = t + (side == ClothoidSide::Right ? kHalfPi : -kHalfPi);
        // A curve point is the origin plus the clothoid's x along the main tangent and its y along
        // the normal, with sine for x and cosine for y as for bearings.
        return {origin.x + o.x * std::sin(t) + o.y * std::sin(n), origin.y + o.x * std::cos(t) + o.y * std::cos(n)};
    }
    Point2D onTangent(double before) const
    {
        const double t = bearing / kRho;
        // Steps back along the main tangent, before the clothoid origin, to give a start point on
        // the straight.
        return {origin.x - before * std::sin(t), origin.y - before * std::cos(t)};
    }
};

TablePoint rounded(const char* number, Point2D p)
{
    // Rounds to 0.1 mm with no height, as a coordinate file would store the point, so the tests
    // allow for that rounding.
    return tablePoint(number, std::round(p.x * 1e4) / 1e4, std::round(p.y * 1e4) / 1e4, kUnknownHeight);
}

TEST(Clothoid, PointsLieOnTheTrueCurveFromEachKindOfStart)
{
    enum class Start { AtOrigin, OnTheStraight, WithinTheCurve };
    for (const auto side : {ClothoidSide::Right, ClothoidSide::Left})
        for (const double bearing : {37.5, 391.0})
            for (const auto& [a, r] : {std::pair{40.0, 60.0}, std::pair{110.0, 50.0}})
                for (const Start start : {Start::AtOrigin, Start::OnTheStraight, Start::WithinTheCurve}) {
                    SCOPED_TRACE(testing::Message() << "side " << int(side) << " bearing " << bearing << " A " << a
                                                    << " start " << int(start));
                    const TrueClothoid truth{{kX0 + 100, kY0 + 200}, bearing, a, r, side};
                    // A clothoid reaches radius R after L = A²/R. For example, A = 40 and R = 60
                    // give 26.667 m, while A = 110 and R = 50 give 242 m, which is τ = 2.2, the
                    // edge of the accepted range.
                    const double length = a * a / r;
                    const double l0 = start == Start::WithinTheCurve ? 12.0 : 0.0;
                    // Depending on the case, the start point lies on the clothoid origin, 15 m
                    // before it on the tangent, or 12 m into the curve.
                    const Point2D from = start == Start::OnTheStraight ? truth.onTangent(15) : truth.at(l0);
                    const PointTable table({rounded("1", from), rounded("2", truth.at(length))});
                    // The request gives R, A, 6 parts, first point number 700 and the side, so the
                    // rows are 7 points numbered 700 to 706.
                    const ClothoidRequest request{r, a, 6, 700, side};
                    const auto curve = clothoidBetween(table, table.points()[0], table.points()[1], request);
                    ASSERT_TRUE(curve) << curve.refusal().text();
                    ASSERT_EQ(curve->rows.size(), 7u);
                    EXPECT_NEAR(curve->startLength, l0, 1e-3);
                    EXPECT_NEAR(curve->straightLength, start == Start::OnTheStraight ? 15.0 : 0.0, 1e-3);
                    for (int j = 0; j <= 6; ++j) {
                        // The rows are spaced evenly in curve length from the start length l0 to
                        // the end at L.
                        const Point2D want = truth.at(l0 + j * (length - l0) / 6);
                        const TablePoint& got = curve->rows[j];
                        EXPECT_EQ(got.number, std::to_string(700 + j));
                        // The 0.5 mm tolerance leaves room for the 0.05 mm rounding of the two
                        // input points.
                        EXPECT_LT(std::hypot(got.x - want.x, got.y - want.y), 5e-4) << j;
                        EXPECT_EQ(got.z, kUnknownHeight);
                    }
                }
}

TEST(Clothoid, CurveElementsOfAKnownClothoid)
{
    // A = 60, R = 90: L = 40, τ = L ÷ 2R = 0.2222 rad.
    const TrueClothoid truth{{kX0, kY0}, 100, 60, 90, ClothoidSide::Left};
    const PointTable table({rounded("1", truth.at(0)), rounded("2", truth.at(40))});
    const auto curve = clothoidBetween(table, table.points()[0], table.points()[1], {90, 60, 2, 10, ClothoidSide::Left});
    ASSERT_TRUE(curve) << curve.refusal().text();
    const ClothoidOffsets end = byQuadrature(60, 40);
    const double tau = 40.0 / 180;
    EXPECT_NEAR(curve->length, 40, 1e-12);
    // The end angle τ is reported in gon. The shift is y_end - R(1 - cos τ), the long tangent is
    // x_end - y_end / tan τ, and the short tangent is y_end / sin τ.
    EXPECT_NEAR(curve->endAngle, tau * kRho, 1e-9);
    EXPECT_NEAR(curve->shift, end.y - 90 * (1 - std::cos(tau)), 1e-9);
    EXPECT_NEAR(curve->longTangent, end.x - end.y / std::tan(tau), 1e-9);
    EXPECT_NEAR(curve->shortTangent, end.y / std::sin(tau), 1e-9);
}

TEST(Clothoid, Refusals)
{
    // Point 701 already exists, and point 3 lies only 5 mm from the start in x and in y, too close
    // to give a direction.
    const PointTable table({tablePoint("1", 0, 0, kUnknownHeight), tablePoint("2", 60, 10, kUnknownHeight),
                            tablePoint("701", 0, 0, 0), tablePoint("3", 0.005, 0.005, kUnknownHeight)});
    const TablePoint& start = table.points()[0];
    const TablePoint& end = table.points()[1];
    struct Case {
        ClothoidRequest request;
        const TablePoint* end;
        const char* refusal;
    };
    const ClothoidSide right = ClothoidSide::Right;
    // Numbers 701, or 700 or 699 with 2 parts (three points, the last one 701 or 702), collide
    // with the existing point 701. A = 110.5 with R = 50 gives A/R = 2.21, beyond the limit.
    for (const Case& c : {Case{{0, 40, 2, 800, right}, &end, "Invalid input for radius."},
                          Case{{50, 0, 2, 800, right}, &end, "Invalid input for A."},
                          Case{{50, 40, 1, 800, right}, &end, "Minimum number of parts is 2."},
                          Case{{50, 40, 2, 701, right}, &end, "Existing point number."},
                          Case{{50, 40, 2, 700, right}, &end, "Point nr. 701 point number."},
                          Case{{50, 40, 2, 699, right}, &end, "Point nr. 701 point number."},
                          Case{{50, 110.5, 2, 800, right}, &end, "0 < A/R < 2.2"},
                          Case{{50, 40, 2, 800, right}, &table.points()[3], "Error: direction is invalid: coordinates are similar."}}) {
        const auto curve = clothoidBetween(table, start, *c.end, c.request);
        ASSERT_FALSE(curve) << c.refusal;
        EXPECT_EQ(curve.refusal().text(), c.refusal);
    }
    // A/R = 110/50 = 2.2 exactly is still accepted, and points 702 to 704 are free.
    EXPECT_TRUE(clothoidBetween(table, start, end, {50, 110, 2, 702, right}));
}

TEST(Clothoid, TheTextFileListsTheFiguresAndThePoints)
{
    const TrueClothoid truth{{kX0, kY0}, 0, 40, 60, ClothoidSide::Right};
    // The start lies 15 m before the origin on the tangent and the end at L = 40²/60 ≈ 26.667, so
    // the report gives 15 + 26.667 = 41.667 as the length between begin point and end point.
    const PointTable table({rounded("1", truth.onTangent(15)), rounded("2", truth.at(40.0 * 40 / 60))});
    const ClothoidRequest request{60, 40, 2, 7, ClothoidSide::Right};
    const auto curve = clothoidBetween(table, table.points()[0], table.points()[1], request);
    ASSERT_TRUE(curve);
    const std::string text = clothoidReport(*curve, request, "13-12-2026", "22:40:00");
    std::string points;
    for (const TablePoint& row : curve->rows)
        points += " " + row.number + " , " + fixedText(row.x, 4) + ", " + fixedText(row.y, 4) + "\r\n";
    EXPECT_EQ(text, "Result Clothoid points     13-12-2026    22:40:00\r\n"
                    "The clothoid is determined by R =   60.000 , A =   40.000, curve to the right\r\n"
                    "The clothoid starts at distance   15.000\r\n"
                    "The length between begin point and end point is   41.667\r\n" +
                        points + ";eof\r\n");
    // The first row is the clothoid origin, not the start point on the straight, to within the
    // input rounding.
    EXPECT_NEAR(curve->rows[0].x, kX0, 2e-4);
    EXPECT_NEAR(curve->rows[0].y, kY0, 2e-4);
}

} // namespace
} // namespace meridan::tools
