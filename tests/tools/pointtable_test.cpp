/*
 * Checks PointTable built from CCoo records: looking up a number written in several ways, listing
 * the enabled rows, and round-tripping the records. It also checks pointNumberFromText. Rows are
 * numbered from 1 in record order.
 */
#include "tools/pointtable.h"

#include <gtest/gtest.h>

namespace meridan::tools {
namespace {

// Builds one CCoo record; enabled defaults to true.
CCoo record(std::int32_t puntnr, double x, double y, double z, bool enabled = true)
{
    CCoo coo;
    coo.puntnr = puntnr;
    coo.x = x;
    coo.y = y;
    coo.z = z;
    coo.enabled = enabled;
    return coo;
}

TEST(PointTable, FindsTheFirstRowOfANumberWrittenAnyWay)
{
    const std::vector<CCoo> records{record(7, 1, 2, 3), record(12, 4, 5, kUnknownHeight, false),
                                    record(7, 9, 9, 9)};
    const PointTable table = PointTable::fromRecords(records);
    ASSERT_EQ(table.size(), 3u);
    // "007" reads as 7 and finds the first of the two rows with that number.
    const TablePoint* seven = table.find("007");
    ASSERT_NE(seven, nullptr);
    EXPECT_EQ(seven->row, 1);
    EXPECT_EQ(seven->x, 1);
    EXPECT_EQ(table.find(std::int64_t{12})->row, 2);
    EXPECT_FALSE(hasHeight(table.find("12")->z));
    EXPECT_EQ(table.find("13"), nullptr);
    // A number with a letter finds nothing, rather than the row whose leading digits match.
    EXPECT_EQ(table.find("1a"), nullptr);

    const std::vector<TablePoint> enabled = table.enabledPoints();
    ASSERT_EQ(enabled.size(), 2u);
    // Row 2 is switched off, so the second enabled point keeps its row number 3.
    EXPECT_EQ(enabled[1].row, 3);
}

TEST(PointTable, RecordsComeBackAsTheyWent)
{
    // The eight-digit number, the unknown height, the switched-off flag and the info text must all
    // survive the round trip.
    std::vector<CCoo> records{record(1, 155000.1234, 463000.5678, 2.5), record(99999999, -1, -2, kUnknownHeight, false)};
    records[0].info = "kerb";
    const std::vector<CCoo> back = PointTable::fromRecords(records).toRecords();
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < back.size(); ++i)
        EXPECT_EQ(back[i].Save(), records[i].Save());
}

TEST(PointTable, PointNumbersAreDigitsOnly)
{
    struct Case {
        const char* text;
        std::optional<std::int64_t> number;
    };
    // Spaces and leading zeros are accepted; eight digits is the most, and signs, decimals and the
    // empty text give no number.
    for (const Case& c : {Case{"12", 12}, Case{" 0012 ", 12}, Case{"99999999", 99999999}, Case{"123456789", {}},
                          Case{"-5", {}}, Case{"+5", {}}, Case{"12.0", {}}, Case{"", {}}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(pointNumberFromText(c.text), c.number);
    }
}

} // namespace
} // namespace meridan::tools
