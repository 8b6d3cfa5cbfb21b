// Shift and rotate: the shift by values or by two points, the turn in plan about a point.

#include "tools/shiftrotate.h"

#include "core/catalogue.h"
#include "drawing/constants.h"
#include "tests/support/scripted_host.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::tools {
namespace {

// The fixture sets English so that message texts compare in English, and scope collects the
// messages the code sends, read through scope.host.messages.
class ShiftRotateTest : public ::testing::Test {
protected:
    void SetUp() override { setLanguage(kEnglish); }
    testing::ScriptedHostScope scope;
};

TEST_F(ShiftRotateTest, AShiftByValuesLeavesAnUnknownHeightUnknown)
{
    const PointTable table({tablePoint("1", 100, 200, 10), tablePoint("2", 110, 190, kUnknownHeight)});
    ShiftInput input;
    input.dx = "10";
    input.dy = "20";
    input.dz = "0.5";
    // An empty selection moves every row.
    const auto moved = shiftAndRotate(table, input, {});
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ((*moved)[0].x, 110);
    EXPECT_DOUBLE_EQ((*moved)[0].y, 220);
    EXPECT_DOUBLE_EQ((*moved)[0].z, 10.5);
    EXPECT_DOUBLE_EQ((*moved)[1].x, 120);
    // Row 2 has no height, so the dz of 0.5 leaves it unknown.
    EXPECT_EQ((*moved)[1].z, kUnknownHeight);
}

TEST_F(ShiftRotateTest, TheTurnIsClockwiseAndAFullCircleIsDropped)
{
    const PointTable table({tablePoint("1", 0, 0, 3), tablePoint("2", 0, 10, kUnknownHeight)});
    struct Case {
        const char* angle;
        double x, y;
    };
    // Point 2 lies 10 north of the centre. A turn of 100 gon clockwise puts it at (10, 0). 450
    // drops the full circle and turns like 50, and -50 turns the other way.
    for (const Case& c : {Case{"100", 10, 0}, Case{"450", 10 * std::sin(50 / kRho), 10 * std::cos(50 / kRho)},
                          Case{"-50", -10 * std::sin(50 / kRho), 10 * std::cos(50 / kRho)}}) {
        SCOPED_TRACE(c.angle);
        ShiftInput input;
        input.rotate = true;
        input.rotationPoint = "1";
        input.angleGon = c.angle;
        const auto moved = shiftAndRotate(table, input, {});
        ASSERT_TRUE(moved);
        EXPECT_NEAR((*moved)[1].x, c.x, 1e-9);
        EXPECT_NEAR((*moved)[1].y, c.y, 1e-9);
        EXPECT_EQ((*moved)[1].z, kUnknownHeight);
        // The centre of the turn stays where it is.
        EXPECT_NEAR((*moved)[0].x, 0, 1e-12);
    }
}

TEST_F(ShiftRotateTest, AReferenceShiftFromAPointWithoutHeightShiftsNoHeight)
{
    const PointTable table({tablePoint("1", 100, 200, kUnknownHeight), tablePoint("2", 103, 204, 12), tablePoint("3", 50, 50, 7)});
    ShiftInput input;
    input.byReference = true;
    input.from = "1";
    input.to = "2";
    // Only row 3 is selected; point 1 has no height, so the shift is dx 3, dy 4 and no height
    // change.
    const auto moved = shiftAndRotate(table, input, {false, false, true});
    ASSERT_TRUE(moved);
    EXPECT_DOUBLE_EQ((*moved)[2].x, 53);
    EXPECT_DOUBLE_EQ((*moved)[2].y, 54);
    EXPECT_DOUBLE_EQ((*moved)[2].z, 7);
    EXPECT_DOUBLE_EQ((*moved)[0].x, 100); // not selected
    // The missing height produces exactly one message.
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_EQ(scope.host.messages[0].text, "A point has no height: the heights were not shifted.");
}

TEST_F(ShiftRotateTest, TheRotationPointIsTakenAfterTheShiftWhenItMovesToo)
{
    const PointTable table({tablePoint("1", 0, 0, 0), tablePoint("2", 0, 10, 0)});
    ShiftInput input;
    input.dx = "5";
    input.rotate = true;
    input.rotationPoint = "1";
    input.angleGon = "100";
    // All rows: the centre moves to (5, 0) first, so point 2 at (5, 10) turns to (15, 0).
    const auto all = shiftAndRotate(table, input, {});
    ASSERT_TRUE(all);
    EXPECT_NEAR((*all)[1].x, 15, 1e-9);
    EXPECT_NEAR((*all)[1].y, 0, 1e-9);
    // Row 2 alone: the centre stays at (0, 0), so (5, 10) turns to (10, -5).
    const auto one = shiftAndRotate(table, input, {false, true});
    ASSERT_TRUE(one);
    EXPECT_NEAR((*one)[1].x, 10, 1e-9);
    EXPECT_NEAR((*one)[1].y, -5, 1e-9);
}

TEST_F(ShiftRotateTest, BadFieldsAreRefused)
{
    const PointTable table({tablePoint("1", 0, 0, 0), tablePoint("2", 0, 10, 0)});
    struct Case {
        const char* name;
        ShiftInput input;
        const char* message;
    };
    ShiftInput badValue;
    badValue.dy = "1,5";
    ShiftInput sameRow;
    sameRow.byReference = true;
    sameRow.from = "1";
    // "001" names the same row as "1", so the shift runs from a point to itself and is refused.
    sameRow.to = "001";
    ShiftInput missingCentre;
    missingCentre.rotate = true;
    missingCentre.rotationPoint = "7";
    ShiftInput badAngle;
    badAngle.rotate = true;
    badAngle.rotationPoint = "1";
    badAngle.angleGon = "abc";
    for (const Case& c : {Case{"value", badValue, "Invalid input value(s)."},
                          Case{"same row", sameRow, "Invalid input value(s)."},
                          Case{"centre", missingCentre, "Point nr. 7 not found."},
                          Case{"angle", badAngle, "Invalid input value(s)."}}) {
        SCOPED_TRACE(c.name);
        // Cleared per case so that each case counts only its own message.
        scope.host.messages.clear();
        // Each refusal returns an empty result and sends exactly one message.
        EXPECT_FALSE(shiftAndRotate(table, c.input, {}));
        ASSERT_EQ(scope.host.messages.size(), 1u);
        EXPECT_EQ(scope.host.messages[0].text, c.message);
    }
}

} // namespace
} // namespace meridan::tools
