/*
 * Checks the grid that shows and edits profile points as rows of eight strings: profile, point,
 * object, layer, positioning code, x, y and z. The tests cover the header, how a point is
 * formatted into a row, and how saved rows are read back into points. A reading with a bad row is
 * refused by the number of the first such row.
 */
#include "profiles/profilegrid.h"
#include "tests/profiles/profile_builders.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class ProfileGridTest : public ::testing::Test {
protected:
    void SetUp() override { resetProfileSettings(); }
};

TEST_F(ProfileGridTest, RowsShowCodesWithTwoDigitsAndCoordinatesWithFourDecimals)
{
    EXPECT_EQ(proGridHeader(), (ProGridRow{"Profile nr.", "Point nr.", "Object ", "Layer", "Position ", "x", "y", "z"}));
    // Codes get two digits ("0" becomes "00", "5" becomes "05") and coordinates four decimals
    // (155000.12345 becomes 155000.1235).
    EXPECT_EQ(proGridRow(profilePoint(12, 1001, "0", "5", 83, 155000.12345, -0.5, 2)),
              (ProGridRow{"12", "1001", "00", "05", "83", "155000.1235", "-0.5000", "2.0000"}));
    // An empty layer shows as "00".
    EXPECT_EQ(proGridRow(profilePoint(1, 2, "91", "", 82)).at(3), "00");
}

TEST_F(ProfileGridTest, SavedRowsBecomePointsWithNumbersRoundedHalfToEven)
{
    const std::vector<ProGridRow> rows{
        {"2.5", "10", "91", "05", "83", "1.5", "2.25", "-3"},
        {"3.5", "11.5", "0", "00", "82.4", "0", "0", "0.0001"},
    };
    const ProGridReading reading = readProGridRows(rows);
    ASSERT_EQ(reading.badRow, 0);
    ASSERT_EQ(reading.points.size(), 2u);
    const CPro& first = reading.points[0];
    EXPECT_EQ(first.profielnr, 2);
    EXPECT_EQ(first.puntnr, 10);
    EXPECT_EQ(first.tc, "91");
    EXPECT_EQ(first.lc, "5"); // the layer's number, so "05" and "5" are one layer
    EXPECT_EQ(first.rc, 83);
    // Save writes the profile and point numbers right-aligned in 8 places and the coordinates in
    // 12 with four decimals, then the object and positioning codes.
    EXPECT_EQ(first.Save(), "       2,05,      10,      1.5000,      2.2500,     -3.0000,91,83");
    EXPECT_EQ(reading.points[1].profielnr, 4);
    EXPECT_EQ(reading.points[1].puntnr, 12);
    EXPECT_EQ(reading.points[1].rc, 82);
}

TEST_F(ProfileGridTest, AnEmptyRowOrOneThatIsNoProfilePointIsRefused)
{
    const ProGridRow good{"1", "10", "91", "01", "83", "1", "2", "3"};
    struct Case {
        const char* what;
        ProGridRow row;
    };
    // A row is refused when it is empty, when its positioning code is neither 82 nor 83, when z or
    // the object code is blank, when the point number is negative or when the layer has three
    // digits.
    const Case cases[] = {
        {"an inserted row left empty", ProGridRow{}},
        {"positioning code 51", {"1", "11", "91", "01", "51", "1", "2", "3"}},
        {"no z", {"1", "11", "91", "01", "83", "1", "2", ""}},
        {"no object code", {"1", "11", " ", "01", "83", "1", "2", "3"}},
        {"a negative point number", {"1", "-11", "91", "01", "83", "1", "2", "3"}},
        {"a layer of three digits", {"1", "11", "91", "100", "83", "1", "2", "3"}},
    };
    for (const Case& c : cases) {
        const std::vector<ProGridRow> rows{good, c.row, good};
        const ProGridReading reading = readProGridRows(rows);
        // The bad row stands between two good ones. badRow counts from 1, so 2 names it, and no
        // points come back at all.
        EXPECT_EQ(reading.badRow, 2) << c.what;
        EXPECT_TRUE(reading.points.empty()) << c.what;
    }
    EXPECT_EQ(badProGridRowText(2), "Not a profile point in row 2.\r\nFill in profile number, point number, object, layer "
                                    "and positioning code (82 or 83) and x, y, z, or delete the row.");
}

} // namespace
} // namespace meridan::testing
