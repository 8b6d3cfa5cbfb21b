#include "drawing/constructions.h"

#include "core/catalogue.h"
#include "drawing/constants.h"
#include "tests/drawing/constructions_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

using Codes = std::vector<std::string>;
using Numbers = std::vector<int>;

constexpr int kNoHeight = 55;

class DrawingList3D : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    ConstructionOptions options;
};

CCpt withoutHeight(CCpt point)
{
    point.rc = kNoHeight;
    return point;
}

TEST_F(DrawingList3D, LineIsSplitWhereAVertexHasNoHeight)
{
    const std::vector<CCpt> detail{detailPoint(1, ".1", 0, 0), detailPoint(2, "01", 10, 0),
                                   withoutHeight(detailPoint(3, "01", 20, 0)), detailPoint(4, "01", 30, 0),
                                   detailPoint(5, "01", 40, 0), detailPoint(6, "90", 5, 5),
                                   withoutHeight(detailPoint(7, "90", 6, 6))};
    const DrawingList list = buildDrawingList3D(detail, options);
    EXPECT_EQ(numbers(list.points), (Numbers{1, 2, 4, 5, 6}));
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", ".1", "01", "90"}));
}

TEST_F(DrawingList3D, ArcWithAPointWithoutHeightIsNotDrawn)
{
    // Line 1 runs on after the arc; the arc's points with heights stay as dummies, and so
    // does the start that would be left alone before them.
    const std::vector<CCpt> detail{detailPoint(1, ".1", 0, 0),  detailPoint(2, "01", 10, 0),
                                   detailPoint(3, "11", 15, 3), withoutHeight(detailPoint(4, "21", 20, 0)),
                                   detailPoint(5, "01", 30, 0), detailPoint(6, "01", 40, 0)};
    const DrawingList list = buildDrawingList3D(detail, options);
    EXPECT_EQ(numbers(list.points), (Numbers{1, 2, 3, 5, 6}));
    EXPECT_EQ(codes(list.points), (Codes{"77", "77", "77", ".1", "01"}));

    // An arc from a start without height.
    const std::vector<CCpt> fromStart{withoutHeight(detailPoint(1, ".2", 0, 0)), detailPoint(2, "12", 5, 3),
                                      detailPoint(3, "22", 10, 0), detailPoint(4, "02", 20, 0),
                                      detailPoint(5, "02", 30, 0)};
    const DrawingList second = buildDrawingList3D(fromStart, options);
    EXPECT_EQ(codes(second.points), (Codes{"77", "77", ".2", "02"}));
}

TEST_F(DrawingList3D, EveryLineObjectBeginsWithItsStart)
{
    // Line 2 loses its start and vertex (no heights); with squaring off its rectangle
    // corner would otherwise continue the polyline of line 1.
    options.square = false;
    const std::vector<CCpt> detail{detailPoint(1, ".1", 0, 0), detailPoint(2, "01", 10, 0),
                                   withoutHeight(detailPoint(3, ".2", 0, 5)),
                                   withoutHeight(detailPoint(4, "02", 10, 5)), detailPoint(5, "42", 10, 15),
                                   detailPoint(6, "-2", 0, 5)};
    const DrawingList list = buildDrawingList3D(detail, options);
    EXPECT_EQ(numbers(list.points), (Numbers{1, 2, 5, 6}));
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", ".2", "-2"}));
}

TEST_F(DrawingList3D, StartFollowedByAStartBecomesADummy)
{
    const std::vector<CCpt> detail{detailPoint(1, ".1", 0, 0), withoutHeight(detailPoint(2, "01", 10, 0)),
                                   detailPoint(3, ".1", 0, 5), detailPoint(4, "01", 10, 5)};
    const DrawingList list = buildDrawingList3D(detail, options);
    EXPECT_EQ(codes(list.points), (Codes{"77", ".1", "01"}));
    EXPECT_EQ(list.points[0].lc, "77");
}

TEST_F(DrawingList3D, RectangleIsCompletedInSpace)
{
    options.square = false;
    std::vector<CCpt> detail{detailPoint(1, ".1", 10, 20, 5.0), detailPoint(2, "01", 10, 10, 5.5),
                             detailPoint(3, "41", 25, 10, 6.25), detailPoint(4, "-1", 0, 0, 0)};
    // With squaring off the wire model keeps the corners as measured, no fourth corner.
    EXPECT_EQ(codes(buildDrawingList3D(detail, options).points), (Codes{".1", "01", "41", "-1"}));

    options.square = true;
    const DrawingList list = buildDrawingList3D(detail, options);
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", "01", "01"}));
    EXPECT_EQ(numbers(list.points), (Numbers{1, 1, 2, 3, 4}));
    // The corner angle in space is not square: the squaring moved the corners; D stays
    // A + E - C in all three coordinates and the close returns to it.
    const CCpt &d = list.points[0], &a = list.points[1], &c = list.points[2], &e = list.points[3];
    EXPECT_DOUBLE_EQ(d.x, a.x + e.x - c.x);
    EXPECT_DOUBLE_EQ(d.y, a.y + e.y - c.y);
    EXPECT_DOUBLE_EQ(d.z, a.z + e.z - c.z);
    EXPECT_EQ(list.points[4].z, d.z);
    EXPECT_NE(list.report.find(" times routine rectangle"), std::string::npos);
}

TEST_F(DrawingList3D, FailedRectangleLeavesNoSecondRectangleBehind)
{
    // The first two corners coincide: one report line, a plain line and a dummy; the place
    // of the fourth corner is not read as another rectangle corner.
    const std::vector<CCpt> detail{detailPoint(1, ".1", 5, 5), detailPoint(2, "01", 5, 5),
                                   detailPoint(3, "41", 9, 1), detailPoint(4, "-1", 0, 0, 0)};
    const DrawingList list = buildDrawingList3D(detail, options);
    EXPECT_EQ(list.report, "Rectangle at point nr. 3 is invalid: coordinates are similar.\r\n");
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", "77", "-1"}));
    // The close takes the line start's position.
    EXPECT_EQ(list.points[4].x, 5);
    EXPECT_EQ(list.points[4].y, 5);
    EXPECT_EQ(list.points[4].z, 10);
}

// An arc of radius 4 through a quarter circle about (100, 200) at height 12.
std::vector<CCpt> quarterCircle(const std::string& before)
{
    const double r = 4, middle = r * std::sqrt(0.5);
    std::vector<CCpt> points;
    if (before == "01")
        points.push_back(detailPoint(1, ".1", 100 + r, 190, 12));
    points.push_back(detailPoint(2, before, 100 + r, 200, 12));
    points.push_back(detailPoint(3, "11", 100 + middle, 200 + middle, 12));
    points.push_back(detailPoint(4, "21", 100, 200 + r, 12));
    points.push_back(detailPoint(5, "01", 90, 200 + r, 12));
    return points;
}

TEST_F(DrawingList3D, ArcsAsPolylines)
{
    options.arcsAsPolylines = true;
    const DrawingList list = buildDrawingList3D(quarterCircle(".1"), options);
    // The start, 20 polyline points carrying the middle point's record, then the line on.
    ASSERT_EQ(list.points.size(), 22u);
    EXPECT_EQ(list.points[0].tc, ".1");
    for (std::size_t i = 1; i <= 20; ++i) {
        const CCpt& p = list.points[i];
        EXPECT_EQ(p.tc, "01");
        EXPECT_EQ(p.puntnr, 3);
        EXPECT_EQ(p.lc, "12");
        EXPECT_NEAR(std::hypot(p.x - 100, p.y - 200), 4, 1e-9);
        EXPECT_NEAR(p.z, 12, 1e-9);
    }
    EXPECT_NEAR(list.points[20].x, 100, 1e-9);
    EXPECT_NEAR(list.points[20].y, 204, 1e-9);
    EXPECT_EQ(list.points[21].puntnr, 5);
    EXPECT_EQ(list.points[21].tc, "01");
}

TEST_F(DrawingList3D, ArcsKeptAsArcsBeginObjectsOfTheirOwn)
{
    std::vector<CCpt> detail = quarterCircle("01");
    detail[0].lc = "03";
    const DrawingList list = buildDrawingList3D(detail, options);
    // The vertex before the arc twice more (the second time as a start on the layer of
    // the line's start), the arc, and its end again as the start of what follows.
    EXPECT_EQ(numbers(list.points), (Numbers{1, 2, 2, 2, 3, 4, 4, 5}));
    EXPECT_EQ(codes(list.points), (Codes{".1", "01", "01", ".1", "11", "21", ".1", "01"}));
    EXPECT_EQ(list.points[3].lc, "03");
    EXPECT_EQ(list.points[6].lc, "03");

    // A middle point on the chord makes straight segments.
    detail[2].x = 102;
    detail[2].y = 202;
    const DrawingList straight = buildDrawingList3D(detail, options);
    EXPECT_EQ(codes(straight.points), (Codes{".1", "01", "01", "01", "01"}));
}

TEST_F(DrawingList3D, CircleAsPolylineIsClosed)
{
    options.arcsAsPolylines = true;
    const std::vector<CCpt> detail{detailPoint(1, ".1", 4, 0, 3), detailPoint(2, "11", 0, 4, 3),
                                   detailPoint(3, "31", -4, 0, 3)};
    const DrawingList list = buildDrawingList3D(detail, options);
    ASSERT_GE(list.points.size(), 4u);
    EXPECT_EQ(list.points[0].tc, ".1");
    EXPECT_NEAR(list.points.back().x, 4, 1e-9);
    EXPECT_NEAR(list.points.back().y, 0, 1e-9);
    for (std::size_t i = 1; i < list.points.size(); ++i)
        EXPECT_NEAR(std::hypot(list.points[i].x, list.points[i].y), 4, 1e-9);
}

} // namespace
} // namespace meridan::testing
