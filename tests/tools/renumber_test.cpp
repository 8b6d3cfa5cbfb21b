/*
 * Checks renumberRows, which gives consecutive numbers from a start to all rows or to the chosen
 * rows and refuses when a new number meets a row left alone. It also checks renumberStartProblem
 * for the typed start and hasDoubledNumbers. The result converts to true on success, holds the
 * renumbered points, and names the clashing number otherwise.
 */
#include "tools/renumber.h"

#include "core/catalogue.h"
#include "tests/tools/tablepoints.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace meridan::tools {
namespace {

using ::testing::ElementsAreArray;

// Rows 1 to 5 numbered by their place, with row 3 switched off.
PointTable fivePoints()
{
    std::vector<TablePoint> points;
    for (int i = 1; i <= 5; ++i)
        points.push_back(tablePoint(std::to_string(i).c_str(), kX0 + i, kY0 + i, i));
    points[2].enabled = false;
    return PointTable(std::move(points));
}

std::vector<std::string> numbers(const std::vector<TablePoint>& points)
{
    std::vector<std::string> texts;
    for (const TablePoint& point : points)
        texts.push_back(point.number);
    return texts;
}

TEST(Renumber, RowsAreNumberedDownTheTableUnlessANewNumberMeetsARowLeftAlone)
{
    setLanguage(kEnglish);
    const PointTable table = fivePoints();
    struct Case {
        const char* name;
        std::int64_t start;
        std::vector<bool> selected;
        std::vector<std::string> numbers; // empty: refused
        std::string clash;
    };
    // An empty selection renumbers every row. Rows left alone keep their numbers, and a new number
    // equal to a selected row's old number is allowed. Start 1 for rows 4 and 5 meets row 1, which
    // is left alone. Start 3 for rows 2 and 3 gives 3, which is row 3's own, and then 4, which
    // meets row 4.
    const std::vector<Case> cases{
        {"all", 100, {}, {"100", "101", "102", "103", "104"}, ""},
        {"all over their own numbers", 2, {}, {"2", "3", "4", "5", "6"}, ""},
        {"selection", 10, {false, true, false, true, false}, {"1", "10", "3", "11", "5"}, ""},
        {"selection taking its own numbers", 4, {false, false, false, true, true}, {"1", "2", "3", "4", "5"}, ""},
        {"selection meeting rows 1 and 2", 1, {false, false, false, true, true}, {}, "1"},
        {"selection meeting row 4 second", 3, {false, true, true, false, false}, {}, "4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Renumbering renumbered = renumberRows(table, c.start, c.selected);
        EXPECT_EQ(renumbered.clash, c.clash);
        // A refused renumbering returns no points, which is how the cases with an empty list are
        // checked.
        EXPECT_THAT(numbers(renumbered.points), ElementsAreArray(c.numbers));
        if (renumbered) {
            EXPECT_FALSE(renumbered.points[2].enabled); // a switched-off row keeps its state
        }
    }
    EXPECT_EQ(renumberClashText("1"), "Point nr. 1: Existing point number.");
}

TEST(Renumber, TheStartMustBeAWholeNumberThatLeavesRoom)
{
    struct Case {
        const char* start;
        std::size_t count;
        int problem;
    };
    // A start plus count minus one must fit eight digits: 99999988 with 11 rows ends at 99999998,
    // and 99999990 would reach 100000000. With no rows, 99999999 is accepted and 100000000 is not.
    // A decimal, a sign, the empty text and a letter share one other code.
    for (const Case& c : {Case{"1", 11, 0}, Case{"0", 11, 0}, Case{"1.5", 11, 1463}, Case{"-1", 11, 1463},
                          Case{"", 11, 1463}, Case{"a", 11, 1463}, Case{"99999988", 11, 0},
                          Case{"99999990", 11, 1464}, Case{"99999999", 0, 0}, Case{"100000000", 0, 1464}}) {
        SCOPED_TRACE(c.start);
        EXPECT_EQ(renumberStartProblem(c.start, c.count), c.problem);
    }
}

TEST(Renumber, DoubledNumbersAreThoseOfTheSameText)
{
    EXPECT_FALSE(hasDoubledNumbers(fivePoints()));
    // Two rows holding the text "8" count as doubled.
    EXPECT_TRUE(hasDoubledNumbers(PointTable({tablePoint("8", 0, 0, 0), tablePoint("9", 0, 0, 0),
                                              tablePoint("8", 1, 1, 1)})));
}

} // namespace
} // namespace meridan::tools
