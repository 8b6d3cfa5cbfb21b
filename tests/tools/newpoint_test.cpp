/*
 * Checks the helpers for adding a point: newPointNumberProblem judges a typed number against a
 * PointTable, newPoint builds the row from the typed values, and shifted moves an existing row.
 * Each returns its answer, so the cases read only those answers.
 */
#include "tools/newpoint.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

namespace meridan::tools {
namespace {

TEST(NewPoint, ANewNumberIsDigitsOnlyAndNotInTheTable)
{
    const PointTable table({tablePoint("7", 1, 2, 3), tablePoint("12", 4, 5, 6)});
    struct Case {
        const char* number;
        int problem;
    };
    // 0 means accepted, and surrounding spaces are trimmed. "007" gets the same code as "12", so
    // leading zeros are dropped before the table is searched. Signs, exponents, the empty text and
    // nine digits all share one other code.
    for (const Case& c : {Case{"13", 0}, Case{" 13 ", 0}, Case{"007", 1590}, Case{"12", 1590}, Case{"-5", 1412},
                          Case{"123456789", 1412}, Case{"", 1412}, Case{"1e3", 1412}}) {
        SCOPED_TRACE(c.number);
        EXPECT_EQ(newPointNumberProblem(table, c.number), c.problem);
    }
}

TEST(NewPoint, TheAddedRowHoldsTheTrimmedNumberAndTheCoordinatesAsShown)
{
    const TablePoint added = newPoint(" 42 ", {155000.123449, 463000.00005, 12.34567});
    EXPECT_EQ(added.number, "42");
    // Coordinates are rounded to four decimals: 155000.123449 gives .1234, and 463000.00005 rounds
    // up to .0001.
    EXPECT_DOUBLE_EQ(added.x, 155000.1234);
    EXPECT_DOUBLE_EQ(added.y, 463000.0001);
    EXPECT_DOUBLE_EQ(added.z, 12.3457);
    // The unknown height is kept as it is and not rounded.
    EXPECT_EQ(newPoint("43", {1, 2, kUnknownHeight}).z, kUnknownHeight);
}

TEST(NewPoint, AShiftLeavesAnUnknownHeightUnknown)
{
    const TablePoint moved = shifted(tablePoint("1", 10, 20, 5), 1, -2, 0.5);
    EXPECT_DOUBLE_EQ(moved.x, 11);
    EXPECT_DOUBLE_EQ(moved.y, 18);
    EXPECT_DOUBLE_EQ(moved.z, 5.5);
    // A dz of 0.5 is added only to a known height.
    EXPECT_EQ(shifted(tablePoint("2", 0, 0, kUnknownHeight), 1, 1, 0.5).z, kUnknownHeight);
}

} // namespace
} // namespace meridan::tools
