#include "drawing/constructions.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/constants.h"
#include "drawing/geometry.h"
#include "tests/drawing/constructions_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

using Codes = std::vector<std::string>;

class DrawingList2D : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    ConstructionOptions options;
};

void expectAt(const CCpt& point, double x, double y, double z)
{
    EXPECT_DOUBLE_EQ(point.x, x) << point.puntnr << " " << point.tc;
    EXPECT_DOUBLE_EQ(point.y, y) << point.puntnr << " " << point.tc;
    EXPECT_DOUBLE_EQ(point.z, z) << point.puntnr << " " << point.tc;
}

// A right-angled corner A, C, E whose Pythagoras excess |AE| - √(|CA|² + |CE|²) is
// `excess` metres: C at the origin, A 10 m north, E about 10 m east and turned outwards.
struct Corner {
    Point2D a{0, 10};
    Point2D c{0, 0};
    Point2D e;
};
Corner cornerWithExcess(double excess)
{
    auto excessOf = [](double t) {
        return std::hypot(10.0, 10.0 + t) - std::sqrt(200.0 + t * t);
    };
    double low = 0, high = 1;
    for (int i = 0; i < 200; ++i) {
        const double mid = (low + high) / 2;
        (excessOf(mid) < excess ? low : high) = mid;
    }
    return {{0, 10}, {0, 0}, {10, -low}};
}

TEST_F(DrawingList2D, RectangleFromThreeCornersIsDrawnClosedThroughTheFourth)
{
    options.square = false;
    std::vector<CCpt> detail{detailPoint(1, ".1", 10, 20), detailPoint(2, "01", 10, 10),
                             detailPoint(3, "41", 25, 10), detailPoint(4, "-1", 0, 0)};
    detail[0].lc = "05";
    detail[1].lc = "07";
    const std::vector<CCpt> unchanged = detail;

    const DrawingList list = buildDrawingList2D(detail, options);

    EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", "01", "01"}));
    EXPECT_EQ(numbers(list.points), (std::vector<int>{1, 1, 2, 3, 4}));
    expectAt(list.points[0], 25, 20, 9999.9999); // D = A + E - C, no height
    expectAt(list.points[1], 10, 20, 10);
    expectAt(list.points[2], 10, 10, 10);
    expectAt(list.points[3], 25, 10, 10);
    expectAt(list.points[4], 25, 20, 9999.9999); // the close returns to D
    EXPECT_EQ(list.points[4].lc, "05"); // on the layer of A (and D)
    EXPECT_EQ(list.points[0].lc, "05");
    EXPECT_EQ(list.points[2].lc, "07");
    EXPECT_EQ(list.report, "");
    EXPECT_EQ(numbers(detail), numbers(unchanged)); // the detail list is left alone
    EXPECT_EQ(codes(detail), codes(unchanged));
}

TEST_F(DrawingList2D, SquaringReportsTheFourthCornerAndLeavesSmallExcessAlone)
{
    const std::vector<CCpt> right{detailPoint(1, ".1", 10, 20), detailPoint(2, "01", 10, 10),
                                  detailPoint(3, "41", 25, 10)};
    EXPECT_EQ(buildDrawingList2D(right, options).report,
              "at line coord.      25.000,      20.000 0 times routine rectangle\r\n");

    // 0.0019 m stays as measured; 0.0021 m is squared in 1 mm steps.
    for (const double excess : {0.0019, 0.0021}) {
        SCOPED_TRACE(excess);
        const Corner corner = cornerWithExcess(excess);
        const std::vector<CCpt> detail{detailPoint(1, ".1", corner.a.x, corner.a.y),
                                       detailPoint(2, "01", corner.c.x, corner.c.y),
                                       detailPoint(3, "41", corner.e.x, corner.e.y)};
        const DrawingList list = buildDrawingList2D(detail, options);
        ASSERT_EQ(list.points.size(), 4u);
        const CCpt &d = list.points[0], &a = list.points[1], &c = list.points[2], &e = list.points[3];
        const double after = std::hypot(a.x - e.x, a.y - e.y) -
                             std::sqrt(std::pow(std::hypot(c.x - e.x, c.y - e.y), 2) +
                                       std::pow(std::hypot(c.x - a.x, c.y - a.y), 2));
        EXPECT_DOUBLE_EQ(d.x, a.x + e.x - c.x);
        EXPECT_DOUBLE_EQ(d.y, a.y + e.y - c.y);
        if (excess < 0.002) {
            EXPECT_EQ(a.x, corner.a.x);
            EXPECT_EQ(e.y, corner.e.y);
            EXPECT_NEAR(after, 0.0019, 1e-9);
            EXPECT_EQ(list.report, "at line coord. " + formatField(d.x, 11, 3) + ", " + formatField(d.y, 11, 3) +
                                       " 0 times routine rectangle\r\n");
        } else {
            // Squared in whole 1 mm steps until the excess is inside the tolerance.
            const SquaredRectangle2D squared = squareRectangle2D(corner.a, corner.c, corner.e);
            ASSERT_GE(squared.iterations, 1);
            EXPECT_NEAR(std::hypot(a.x - corner.a.x, a.y - corner.a.y), 0.001 * squared.iterations, 1e-9);
            EXPECT_NEAR(std::hypot(c.x - corner.c.x, c.y - corner.c.y), 0.001 * squared.iterations, 1e-9);
            EXPECT_EQ(a.x, squared.a.x);
            EXPECT_EQ(e.y, squared.e.y);
            EXPECT_LT(std::fabs(after), 0.002);
            EXPECT_EQ(list.report, "at line coord. " + formatField(d.x, 11, 3) + ", " + formatField(d.y, 11, 3) + " " +
                                       std::to_string(squared.iterations) + " times routine rectangle\r\n");
        }
    }
}

// One squaring step worked out by hand. A (0, 10), C (0, 0), E (10, -0.003):
// CE = 10.00000045, CA = 10, AE = sqrt(200.060009) = 14.1442571, so the excess is
// 14.1442571 - sqrt(200.000009) = 0.0021212 m, above the 2 mm tolerance and positive: each
// corner moves 1 mm to close the angle at C, all from the old corners:
//   E along A->C reversed:  (10, -0.003) + 0.001 (0, 1)                 = (10, -0.002)
//   A along E->C reversed:  (0, 10) + 0.001 (10, -0.003) / 10.00000045  = (0.001, 9.9999997)
//   C away from the middle M (5, 4.9985) of AE, CM = 7.0700073:
//                           (0, 0) - 0.001 (5, 4.9985) / 7.0700073     = (-0.00070721, -0.00070700)
// The new excess, -0.00029 m, is inside the tolerance: one step. D = A + E - C =
// (10.00170721, 9.99870670).
TEST_F(DrawingList2D, OneSquaringStepAsWorkedOutByHand)
{
    const std::vector<CCpt> detail{detailPoint(1, ".1", 0, 10), detailPoint(2, "01", 0, 0),
                                   detailPoint(3, "41", 10, -0.003)};
    const DrawingList list = buildDrawingList2D(detail, options);
    ASSERT_EQ(list.points.size(), 4u);
    const CCpt &d = list.points[0], &a = list.points[1], &c = list.points[2], &e = list.points[3];
    EXPECT_NEAR(a.x, 0.00100000, 1e-8);
    EXPECT_NEAR(a.y, 9.99999970, 1e-8);
    EXPECT_NEAR(c.x, -0.00070721, 1e-8);
    EXPECT_NEAR(c.y, -0.00070700, 1e-8);
    EXPECT_NEAR(e.x, 10.0, 1e-8);
    EXPECT_NEAR(e.y, -0.002, 1e-8);
    EXPECT_NEAR(d.x, 10.00170721, 1e-8);
    EXPECT_NEAR(d.y, 9.99870670, 1e-8);
    EXPECT_EQ(list.report, "at line coord.      10.002,       9.999 1 times routine rectangle\r\n");
}

TEST_F(DrawingList2D, ManySquaringStepsAreMarked)
{
    // 12 cm of excess on 10 m sides takes more than ten 1 mm steps.
    const Corner corner = cornerWithExcess(0.12);
    const std::vector<CCpt> detail{detailPoint(1, ".1", corner.a.x, corner.a.y),
                                   detailPoint(2, "01", corner.c.x, corner.c.y),
                                   detailPoint(3, "41", corner.e.x, corner.e.y)};
    const std::string report = buildDrawingList2D(detail, options).report;
    const auto lines = reportLines(report);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_TRUE(lines[0].ends_with(" times routine rectangle!!!")) << lines[0];
}

TEST_F(DrawingList2D, RectanglesThatCannotBeCompletedStayPlainLines)
{
    struct Case {
        const char* name;
        Point2D c1, c2, c3;
        std::string reportLine;
    };
    const double nearlyStraight = 199.5 / kRho; // 0.5 gon off a straight line at C2
    const Case cases[] = {
        {"first two equal", {5, 5}, {5, 5}, {9, 1}, "Rectangle at point nr. 3 is invalid: coordinates are similar."},
        {"first and third equal", {5, 5}, {8, 5}, {5, 5},
         "Rectangle at point nr. 3 is invalid: coordinates are similar."},
        {"straight", {0, 0}, {10, 0}, {10 + 10 * std::cos(kPi - nearlyStraight), 10 * std::sin(kPi - nearlyStraight)},
         "Rectangle at point nr. 3 is invalid: points nearly in a straight line."},
        {"folded back", {0, 0}, {10, 0}, {10 - 10 * std::cos(0.5 / kRho), 10 * std::sin(0.5 / kRho)},
         "Rectangle at point nr. 3 is invalid: points nearly in a straight line."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<CCpt> detail{detailPoint(1, ".1", c.c1.x, c.c1.y), detailPoint(2, "01", c.c2.x, c.c2.y),
                                       detailPoint(3, "41", c.c3.x, c.c3.y), detailPoint(4, "-1", 0, 0, 0)};
        const DrawingList list = buildDrawingList2D(detail, options);
        EXPECT_EQ(reportLines(list.report), (Codes{c.reportLine}));
        // C1, C2, C3 as a polyline, a construction dummy at C3, the close back at the start.
        EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", "77", "-1"}));
        EXPECT_EQ(numbers(list.points), (std::vector<int>{1, 2, 3, 3, 4}));
        expectAt(list.points[2], c.c3.x, c.c3.y, 10);
        expectAt(list.points[3], c.c3.x, c.c3.y, 10);
        expectAt(list.points[4], c.c1.x, c.c1.y, 10);
    }
}

TEST_F(DrawingList2D, RectangleCornerWithoutStartTwoBeforeStartsTheLineAnew)
{
    const std::vector<CCpt> detail{detailPoint(1, ".1", 0, 0), detailPoint(2, "01", 0, 10),
                                   detailPoint(3, "01", 10, 10), detailPoint(4, "41", 10, 0)};
    const DrawingList list = buildDrawingList2D(detail, options);
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", ".1"}));
    EXPECT_EQ(list.report, "Rectangle is invalid at point nr. 4.\r\n");
}

TEST_F(DrawingList2D, LinesByIdentifierThenSymbolsByBlockNumber)
{
    // Codes the line check accepts are all drawn, "1" alone included (an arc middle of
    // line 1); points only, codes of 100 and more and unknown letters are not drawn.
    const std::vector<CCpt> detail{
        detailPoint(1, ".2", 0, 0),  detailPoint(2, "60", 1, 1),  detailPoint(3, ".1", 2, 0),
        detailPoint(4, "02", 3, 1),  detailPoint(5, "1", 4, 3),   detailPoint(6, "0", 5, 5),
        detailPoint(7, "55", 6, 6),  detailPoint(8, "21", 7, 0),  detailPoint(9, "150", 8, 8),
        detailPoint(10, "60", 9, 9), detailPoint(11, ".A", 9, 0), detailPoint(12, "0A", 9, 5),
        detailPoint(13, "-2", 0, 0)};
    DrawingList list = buildDrawingList2D(detail, options);
    EXPECT_EQ(numbers(list.points), (std::vector<int>{3, 5, 8, 1, 4, 13, 7, 2, 10}));
    EXPECT_EQ(codes(list.points), (Codes{".1", "1", "21", ".2", "02", "-2", "55", "60", "60"}));

    options.alphanumericCodes = true;
    list = buildDrawingList2D(detail, options);
    EXPECT_EQ(numbers(list.points), (std::vector<int>{3, 5, 8, 1, 4, 13, 11, 12, 7, 2, 10}));
}

// A bend of two straight lines meeting at a right angle at the origin (line 1 coming from
// the west, line 2 leaving north) rounded by an arc of radius 10 whose measured end
// points lie a few centimetres off the true tangent points along the lines.
std::vector<CCpt> measuredBend(double startOff, double endOff, const std::string& before = "01")
{
    const double middle = 10 * std::sqrt(0.5);
    return {measured(1, ".1", -60, 0), measured(2, before, -50, 0), measured(3, "01", -10 - startOff, 0),
            measured(4, "11", -10 + middle, 10 - middle), measured(5, "21", 0, 10 + endOff),
            measured(6, "01", 0, 50)};
}

TEST_F(DrawingList2D, ArcEndsMoveOntoTheTrueTangentPoints)
{
    const DrawingList list = buildDrawingList2D(measuredBend(0.03, -0.02), options);
    EXPECT_EQ(list.report, "Tangent shift from point number 4\r\n");
    ASSERT_EQ(list.points.size(), 6u);
    EXPECT_NEAR(list.points[2].x, -10, 1e-3);
    EXPECT_NEAR(list.points[2].y, 0, 1e-3);
    EXPECT_NEAR(list.points[4].x, 0, 1e-3);
    EXPECT_NEAR(list.points[4].y, 10, 1e-3);
    EXPECT_EQ(list.points[2].z, 10); // heights stay
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", "11", "21", "01"}));

    // Beyond the limits the arc stays as measured.
    options.maxTangentShift = 0.02;
    const DrawingList limited = buildDrawingList2D(measuredBend(0.03, -0.02), options);
    EXPECT_EQ(limited.report, "Tangent shift impossible at arc through point number 4\r\n");
    EXPECT_EQ(limited.points[2].x, -10.03);
}

TEST_F(DrawingList2D, ArcFromALineStartIsCheckedButNeverShifted)
{
    std::vector<CCpt> bend = measuredBend(0.03, -0.02);
    bend.erase(bend.begin(), bend.begin() + 2);
    bend[0].tc = ".1";
    const DrawingList list = buildDrawingList2D(bend, options);
    EXPECT_EQ(list.report, "");
    EXPECT_EQ(list.points[0].x, -10.03);
}

TEST_F(DrawingList2D, StraightArcsAndUnevenCircles)
{
    // An "arc" on a straight line with unequal chords, and circles measured unevenly and
    // on a straight line.
    const std::vector<CCpt> detail{
        detailPoint(1, ".1", 0, 0),        detailPoint(2, "11", 1, 0),  detailPoint(3, "21", 10.5, 0),
        detailPoint(4, ".2", 0, 0),        detailPoint(5, "12", 10, 0), detailPoint(6, "32", 1, 0.5),
        detailPoint(7, ".3", 0, 0),        detailPoint(8, "13", 5, 0),  detailPoint(9, "33", 12.25, 0),
        detailPoint(10, ".4", 0, 0),       detailPoint(11, "14", 5, 5), detailPoint(12, "34", 10, 0)};
    const DrawingList list = buildDrawingList2D(detail, options);
    EXPECT_EQ(reportLines(list.report), (Codes{
                                            "Cords proportion too great at point 2",
                                            "Arc at point 2 (1,0) has been reproduced as rights.",
                                            "Circle at point number 5 is uneven taken up.",
                                            "Circle at point number 8 is uneven taken up.",
                                            "Circle at point number 8 (5,0) has been reproduced as rights.",
                                        }));
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", ".2", "12", "32", ".3", "03", "03", ".4", "14", "34"}));

    // A maximum tangent shift of 0 switches every arc and circle check off.
    options.maxTangentShift = 0;
    const DrawingList off = buildDrawingList2D(detail, options);
    EXPECT_EQ(off.report, "");
    EXPECT_EQ(codes(off.points), codes(detail));
}

// True shapes, measured and rounded to the file's 4 decimals: a building corner turned
// 37 gon, squared and completed, lands on its true fourth corner.
TEST_F(DrawingList2D, MeasuredBuildingIsCompletedOnItsTrueCorners)
{
    const double turn = 37.0 / kRho;
    auto corner = [&](double along, double across) {
        return Point2D{1000 + along * std::sin(turn) + across * std::cos(turn),
                       2000 + along * std::cos(turn) - across * std::sin(turn)};
    };
    const Point2D a = corner(0, 0), c = corner(12.5, 0), e = corner(12.5, 8.25), d = corner(0, 8.25);
    const std::vector<CCpt> detail{measured(1, ".3", a.x, a.y), measured(2, "03", c.x, c.y),
                                   measured(3, "43", e.x, e.y), measured(4, "-3", 0, 0)};
    const DrawingList list = buildDrawingList2D(detail, options);
    ASSERT_EQ(list.points.size(), 5u);
    const CCpt& fourth = list.points[0];
    EXPECT_NEAR(fourth.x, d.x, 2e-4);
    EXPECT_NEAR(fourth.y, d.y, 2e-4);
    EXPECT_EQ(list.points[4].x, fourth.x);
    // Rounding leaves the corner square within the tolerance: no squaring step.
    EXPECT_TRUE(list.report.ends_with(" 0 times routine rectangle\r\n")) << list.report;
}

} // namespace
} // namespace meridan::testing
