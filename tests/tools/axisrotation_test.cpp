// The rotation about the line through two points of the table.

#include "tools/axisrotation.h"

#include "core/catalogue.h"
#include "tests/support/scripted_host.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::tools {
namespace {

// Fixture for the rotation tests: SetUp selects English so refusal texts compare against English
// strings, and scope holds a scripted host whose messages vector the refusal test clears and reads
// for each case.
class AxisRotationTest : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    testing::ScriptedHostScope scope;
};

TEST_F(AxisRotationTest, AQuarterTurnAboutZTurnsXIntoY)
{
    const PointTable table({tablePoint("1", 0, 0, 0), tablePoint("2", 0, 0, 1), tablePoint("3", 1, 0, 0), tablePoint("4", 2, 0, kUnknownHeight)});
    // The axis runs from point 1 at the origin to point 2 one unit above it, so its unit direction
    // is (0, 0, 1), printed as three rows with four decimals, separated by CRLF.
    EXPECT_EQ(axisDirectionText(table, 1, 2), "x:  0.0000\r\ny:  0.0000\r\nz:  1.0000");
    // The angle is passed as text; the checks below show "100" taking point 3 from (1, 0, 0) to
    // (0, 1, 0), a quarter turn that is anticlockwise seen from +z.
    const auto turned = rotatedAboutAxis(table, 1, 2, "100");
    ASSERT_TRUE(turned);
    EXPECT_NEAR((*turned)[2].x, 0, 1e-12);
    EXPECT_NEAR((*turned)[2].y, 1, 1e-12);
    EXPECT_NEAR((*turned)[2].z, 0, 1e-12);
    // Without height, a point still turns about a vertical axis, its height unknown.
    EXPECT_NEAR((*turned)[3].x, 0, 1e-12);
    // Point 4 at (2, 0) in plan lands on (0, 2), the same quarter turn as point 3.
    EXPECT_NEAR((*turned)[3].y, 2, 1e-12);
    EXPECT_EQ((*turned)[3].z, kUnknownHeight);
}

TEST_F(AxisRotationTest, TheAxisThroughNationalGridPointsStaysWhereItIs)
{
    const PointTable table({tablePoint("1", 155000, 463000, 10), tablePoint("2", 155003, 463004, 22), tablePoint("3", 155010, 463000, 10),
                            tablePoint("4", 155020, 463010, kUnknownHeight)});
    // A tilted axis far from the origin: the turn must be made about the line through points 1 and
    // 2, not about the origin, and large coordinates must not cost precision.
    const auto turned = rotatedAboutAxis(table, 1, 2, "37");
    ASSERT_TRUE(turned);
    for (int i : {0, 1}) {
        EXPECT_NEAR((*turned)[i].x, table.points()[i].x, 1e-9);
        EXPECT_NEAR((*turned)[i].y, table.points()[i].y, 1e-9);
        EXPECT_NEAR((*turned)[i].z, table.points()[i].z, 1e-9);
    }
    const auto& p = (*turned)[2];
    // Point 1 lies on the axis, so a rotation keeps point 3 exactly 10 m from it, while the second
    // check makes sure point 3 really moved.
    EXPECT_NEAR(std::hypot(p.x - 155000, p.y - 463000, p.z - 10), 10, 1e-9);
    EXPECT_GT(std::hypot(p.x - 155010, p.y - 463000, p.z - 10), 1);
    // A point without height cannot turn about a tilted axis: it stays as it was.
    EXPECT_EQ((*turned)[3].x, 155020);
    EXPECT_EQ((*turned)[3].z, kUnknownHeight);
}

TEST_F(AxisRotationTest, AnAxisThatIsNoneAndABadAngleAreRefused)
{
    // Points 1 and 2 coincide, 3 is only 0.05 mm above 1, and 5 has no height; an axis through any
    // of these is refused, as are the angles "1e2" and "".
    const PointTable table({tablePoint("1", 5, 5, 5), tablePoint("2", 5, 5, 5), tablePoint("3", 5, 5, 5.00005), tablePoint("4", 9, 9, 9),
                            tablePoint("5", 1, 2, kUnknownHeight)});
    struct Case {
        std::int64_t first, second;
        const char* angle;
        const char* message;
    };
    for (const Case& c : {Case{1, 2, "100", "Invalid input value(s)."}, Case{1, 3, "100", "Invalid input value(s)."},
                          Case{1, 1, "100", "Invalid input value(s)."}, Case{1, 5, "100", "Invalid input value(s)."},
                          Case{1, 4, "1e2", "Invalid input value(s)."}, Case{1, 4, "", "Invalid input value(s)."},
                          Case{1, 8, "100", "Point nr. 8 not found."}}) {
        SCOPED_TRACE(::testing::Message() << c.first << "-" << c.second << " " << c.angle);
        // Cleared before each call so that the count of one message belongs to this case alone.
        scope.host.messages.clear();
        EXPECT_FALSE(rotatedAboutAxis(table, c.first, c.second, c.angle));
        ASSERT_EQ(scope.host.messages.size(), 1u);
        EXPECT_EQ(scope.host.messages[0].text, c.message);
    }
    // An axis too short to have a direction yields an empty direction text instead of a refusal
    // message.
    EXPECT_EQ(axisDirectionText(table, 1, 3), "");
}

} // namespace
} // namespace meridan::tools
