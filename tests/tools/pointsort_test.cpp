/*
 * Checks sortedPoints for each column and direction against std::stable_sort, the byte order of
 * info texts, leadingNumber, the search for doubled numbers, and the helpers that sort pick lists,
 * parallel vectors and mixed CCooCal records. Rows carry their original row number, so each order
 * can be checked by the row numbers alone.
 */
#include "tools/pointsort.h"

#include "tests/tools/tablepoints.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace meridan::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::Optional;

TEST(PointSort, EveryColumnBothWaysIsAStableSortOnTheKey)
{
    // Few distinct keys, so that many rows tie; some rows switched off.
    std::mt19937 random(37);
    // Five values per field make many ties, which is what tests stability.
    std::uniform_int_distribution<int> pick(0, 4);
    const std::vector<std::string> infos{"b", "B", "\xc3\xa9", "a b", ""};
    std::vector<TablePoint> points;
    for (int row = 1; row <= 300; ++row) {
        // Numbers are multiples of 10 written as text; a pick of 0 gives an unknown height, which
        // the oracle sorts by its stored value.
        TablePoint p = tablePoint(std::to_string(pick(random) * 10).c_str(), kX0 + pick(random) * 0.5,
                                  kY0 - pick(random), pick(random) == 0 ? kUnknownHeight : pick(random), row);
        p.info = infos[static_cast<std::size_t>(pick(random))];
        p.enabled = pick(random) != 0;
        points.push_back(p);
    }
    // "12a" checks that the number column sorts by the leading number, which std::stod also reads
    // as 12.
    points[7].number = "12a";

    for (const SortColumn column : {SortColumn::Number, SortColumn::X, SortColumn::Y, SortColumn::Z, SortColumn::Info})
        for (const bool ascending : {true, false}) {
            SCOPED_TRACE(std::to_string(static_cast<int>(column)) + (ascending ? " ascending" : " descending"));
            // The oracle: the key and the old row.
            auto expected = points;
            // Descending uses > and not a reversed result, so tied rows keep their original order
            // both ways.
            std::stable_sort(expected.begin(), expected.end(), [&](const TablePoint& a, const TablePoint& b) {
                if (column == SortColumn::Info)
                    return ascending ? a.info < b.info : a.info > b.info;
                const auto key = [&](const TablePoint& p) {
                    return column == SortColumn::Number ? std::stod(p.number)
                           : column == SortColumn::X    ? p.x
                           : column == SortColumn::Y    ? p.y
                                                        : p.z;
                };
                return ascending ? key(a) < key(b) : key(a) > key(b);
            });
            const auto sorted = sortedPoints(points, column, ascending);
            ASSERT_EQ(sorted.size(), expected.size());
            for (std::size_t i = 0; i < sorted.size(); ++i) {
                ASSERT_EQ(sorted[i].row, expected[i].row) << "place " << i;
                // The enabled flag moves with its row.
                ASSERT_EQ(sorted[i].enabled, expected[i].enabled);
            }
        }
}

TEST(PointSort, InfoTextsSortByByteValue)
{
    std::vector<TablePoint> points{tablePoint("1", 0, 0, 0, 1), tablePoint("2", 0, 0, 0, 2),
                                   tablePoint("3", 0, 0, 0, 3), tablePoint("4", 0, 0, 0, 4)};
    points[0].info = "b";
    points[1].info = "\xc3\xa9"; // é in UTF-8: above every ASCII letter
    points[2].info = "B";
    points[3].info = "a";
    std::vector<int> rows;
    for (const TablePoint& p : sortedPoints(points, SortColumn::Info, true))
        rows.push_back(p.row);
    // Bytes compare unsigned: "B" (0x42) comes before "a" and "b", and the é bytes 0xC3 0xA9 come
    // after all of them.
    EXPECT_THAT(rows, ElementsAre(3, 4, 1, 2));
}

TEST(PointSort, ACellReadsAsTheNumberItStartsWith)
{
    EXPECT_EQ(leadingNumber("12a"), 12);
    // Leading spaces are skipped, and a sign and a decimal part are read.
    EXPECT_EQ(leadingNumber(" -3.5 m"), -3.5);
    // Text that does not start with a number reads as 0.
    EXPECT_EQ(leadingNumber("abc"), 0);
    EXPECT_EQ(leadingNumber(""), 0);
    EXPECT_EQ(leadingNumber("007"), 7);
}

TEST(PointSort, DoubledNumbersAreFoundBelowTheCurrentRowThenFromTheTop)
{
    const PointTable table({tablePoint("4", 0, 0, 0), tablePoint("8", 0, 0, 0), tablePoint("4", 0, 0, 0),
                            tablePoint("9", 0, 0, 0), tablePoint("8", 0, 0, 0), tablePoint("08", 0, 0, 0)});
    // From row 0 the search starts at the next row: row 1 holds "8", which recurs at row 4.
    EXPECT_THAT(nextDoubledRow(table, 0), Optional(1u));
    // From row 2 it passes "9" at row 3, which occurs once, and stops at row 4.
    EXPECT_THAT(nextDoubledRow(table, 2), Optional(4u));
    // From row 4 nothing below is doubled, so the search wraps to row 0.
    EXPECT_THAT(nextDoubledRow(table, 4), Optional(0u)); // "08" is not the text "8"
    // Rows are grouped by identical text, in order of first appearance.
    EXPECT_THAT(doubledNumberRows(table), ElementsAre(ElementsAre(0u, 2u), ElementsAre(1u, 4u)));
    EXPECT_FALSE(nextDoubledRow(PointTable({tablePoint("1", 0, 0, 0), tablePoint("01", 0, 0, 0)}), 0));
}

TEST(PointSort, PickListsSortByValueAsWholeNumbers)
{
    const std::vector<std::string> items{"12", "007", "3", "abc", "100", "12", " 5 "};
    // "abc" is dropped, " 5 " and "007" become "5" and "7", and the repeated "12" is kept.
    EXPECT_THAT(sortPointList(items), ElementsAre("3", "5", "7", "12", "12", "100"));
}

TEST(PointSort, ParallelArraysAndMixedRecordsFollowTheirKeysInOrder)
{
    std::vector<double> key{3, 1, 2, 1};
    std::vector<int> b{30, 10, 20, 11};
    std::vector<std::string> c{"c", "a", "b", "a2"};
    std::vector<double> d{0.3, 0.1, 0.2, 0.11};
    // The order is decided by the first vector and applied to the others; the tied keys 1 keep
    // their order, so 10 comes before 11.
    sortParallelByFirst(key, b, c, d);
    EXPECT_THAT(key, ElementsAre(1, 1, 2, 3));
    EXPECT_THAT(b, ElementsAre(10, 11, 20, 30));
    EXPECT_THAT(c, ElementsAre("a", "a2", "b", "c"));
    EXPECT_THAT(d, ElementsAre(0.1, 0.11, 0.2, 0.3));

    std::vector<CCooCal> points(4);
    const std::vector<std::pair<int, double>> numbers{{9, 1}, {4, 2}, {9, 3}, {2, 4}};
    for (std::size_t i = 0; i < points.size(); ++i) {
        // Even places hold CCoo records and odd places CCal records, so the sort must handle both
        // kinds in one vector.
        if (i % 2 == 0) {
            CCoo coo;
            coo.puntnr = numbers[i].first;
            coo.x = numbers[i].second;
            points[i].setCoo(coo);
        } else {
            CCal cal;
            cal.puntnr = numbers[i].first;
            cal.x = numbers[i].second;
            points[i].setCal(cal);
        }
    }
    sortCooCalByNumber(points);
    std::vector<std::pair<int, double>> sorted;
    for (const CCooCal& point : points)
        sorted.emplace_back(point.puntnr(), point.x());
    // The two records with number 9 keep their order, x 1 before x 3.
    EXPECT_THAT(sorted, ElementsAre(std::pair{2, 4.0}, std::pair{4, 2.0}, std::pair{9, 1.0}, std::pair{9, 3.0}));
}

} // namespace
} // namespace meridan::tools
