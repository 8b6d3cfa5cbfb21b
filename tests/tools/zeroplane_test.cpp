// The zero plane: targets from three points, and the table fitted onto them.

#include "tools/spatialtransform.h"
#include "tools/zeroplane.h"

#include "core/catalogue.h"
#include "tests/support/scripted_host.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::tools {
namespace {

double distance(const TablePoint& a, const TablePoint& b) { return std::hypot(a.x - b.x, a.y - b.y, a.z - b.z); }

class ZeroPlaneTest : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    testing::ScriptedHostScope scope;
};

TEST_F(ZeroPlaneTest, ThreeFourFiveGivesItsOwnPoints)
{
    const PointTable table({tablePoint("1", 0, 0, 0), tablePoint("2", 3, 0, 0), tablePoint("3", 0, 4, 0)});
    const auto targets = zeroPlaneTargets(table, {1, 2, 3});
    ASSERT_TRUE(targets);
    const double want[3][3] = {{0, 0, 0}, {3, 0, 0}, {0, 4, 0}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ((*targets)[i].number, i + 1);
        EXPECT_NEAR((*targets)[i].x, want[i][0], 1e-12);
        EXPECT_NEAR((*targets)[i].y, want[i][1], 1e-12);
        EXPECT_NEAR((*targets)[i].z, want[i][2], 1e-12);
    }
}

TEST_F(ZeroPlaneTest, ATiltedRoofIsLaidFlatWithItsFirstPointAtTheOrigin)
{
    const PointTable table({tablePoint("7", 155095, 463190, 8), tablePoint("100", 155100, 463200, 10),
                            tablePoint("101", 155110, 463203, 11), tablePoint("102", 155104, 463209, 14),
                            tablePoint("103", 155106, 463204, 12.5)});
    const auto targets = zeroPlaneTargets(table, {100, 101, 102});
    ASSERT_TRUE(targets);
    const auto run = transformTableInSpace(table, *targets, pairingByEqualNumbers(fitPointsOf(table), *targets),
                                           {"roof.coo", "roof.coonul", false, 20});
    ASSERT_TRUE(run) << scope.host.messages.front().text;
    const std::vector<TablePoint>& moved = run->points;
    EXPECT_LT(std::hypot(moved[1].x, moved[1].y, moved[1].z), 1e-9);
    EXPECT_GT(moved[2].x, 10);
    EXPECT_LT(std::hypot(moved[2].y, moved[2].z), 1e-9);
    EXPECT_GT(moved[3].y, 0);
    EXPECT_LT(std::fabs(moved[3].z), 1e-9);
    // A rigid motion: every distance kept, every row moved.
    for (std::size_t i = 0; i < moved.size(); ++i) {
        EXPECT_GT(distance(moved[i], table.points()[i]), 1000);
        for (std::size_t j = i + 1; j < moved.size(); ++j)
            EXPECT_NEAR(distance(moved[i], moved[j]), distance(table.points()[i], table.points()[j]), 1e-9);
    }
}

TEST_F(ZeroPlaneTest, DegeneratePointsAreRefused)
{
    const PointTable table({tablePoint("1", 10, 10, 5), tablePoint("2", 10, 10, 5), tablePoint("3", 20, 30, 6), tablePoint("4", 30, 50, 7),
                            tablePoint("5", 10, 20, 5), tablePoint("6", 10, 30, 5.00005)});
    struct Case {
        std::array<std::int64_t, 3> numbers;
        const char* message;
    };
    for (const Case& c : {Case{{1, 2, 3}, "Points on a straight line"}, Case{{1, 3, 4}, "Points on a straight line"},
                          Case{{1, 5, 6}, "vlak niet mogelijk"}, Case{{1, 3, 9}, "Point nr. 9 not found."}}) {
        SCOPED_TRACE(c.message);
        scope.host.messages.clear();
        EXPECT_FALSE(zeroPlaneTargets(table, c.numbers));
        ASSERT_EQ(scope.host.messages.size(), 1u);
        EXPECT_EQ(scope.host.messages[0].text, c.message);
    }
}

} // namespace
} // namespace meridan::tools
