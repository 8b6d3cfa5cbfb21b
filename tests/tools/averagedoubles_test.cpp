/*
 * Tests averageAllDoubles. It merges the records that share a point number into one at the place
 * of the first, with x, y and z averaged over the members. It reports each member's difference
 * from that average, and asks the user through the host when members spread beyond a margin.
 * ScriptedHostScope catches those questions and plays the answers, and crlfLines splits the report
 * for line-by-line checks.
 */
#include "tools/averagedoubles.h"

#include "core/catalogue.h"
#include "core/version.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "tests/tools/comparisontest_points.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace meridan::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::StartsWith;
using testing::crlfLines;

struct Expected {
    std::int32_t number;
    double x, y, z;
};

void expectRecords(const std::vector<CCoo>& records, const std::vector<Expected>& expected)
{
    ASSERT_EQ(records.size(), expected.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(records[i].puntnr, expected[i].number);
        // Averages of decimal inputs are not exact in binary, hence the 1e-9 tolerance.
        EXPECT_NEAR(records[i].x, expected[i].x, 1e-9);
        EXPECT_NEAR(records[i].y, expected[i].y, 1e-9);
        EXPECT_NEAR(records[i].z, expected[i].z, 1e-9);
    }
}

TEST(AverageAllDoubles, EachNumberBecomesOneRecordAtItsFirstPlaceWithTheMembersReported)
{
    setLanguage(kEnglish);
    testing::ScriptedHostScope scope;
    // Point 1: two members; 3: five, one without height; 4: two, neither with a height.
    std::vector<CCoo> records{cooRecord(1, 10, 20, 1),           cooRecord(2, 7, 8, 9),
                              cooRecord(3, 100.001, 50, 2.001),  cooRecord(1, 10.002, 20.004, 1.004),
                              cooRecord(3, 100.002, 50, 2.003),  cooRecord(4, 1, 1, kUnknownHeight),
                              cooRecord(3, 100.004, 50, kUnknownHeight), cooRecord(3, 99.998, 50, 1.998),
                              cooRecord(4, 1.002, 1, kUnknownHeight),    cooRecord(3, 99.995, 50, 1.998)};
    // The merged record keeps the first member's info and enabled flag; the second member's info
    // is dropped.
    records[0].info = "first";
    records[0].enabled = false;
    records[3].info = "second";

    const auto averaged = averageAllDoubles(records, "/job/a.coo", 0.05);
    ASSERT_TRUE(averaged);
    EXPECT_TRUE(scope.host.messages.empty());
    // Point 3's x values sum to 500.000, giving 100.000. Its z averages only the four known
    // heights, 8.000 / 4 = 2.000. Point 4 keeps an unknown height.
    expectRecords(averaged->records,
                  {{1, 10.001, 20.002, 1.002}, {2, 7, 8, 9}, {3, 100, 50, 2}, {4, 1.001, 1, kUnknownHeight}});
    EXPECT_EQ(averaged->records[0].info, "first");
    EXPECT_FALSE(averaged->records[0].enabled);
    // Numbers 1, 3 and 4 were merged; 2 had no double.
    EXPECT_EQ(averaged->merged, 3);

    const auto lines = crlfLines(averaged->report);
    // Title, date, version, blank line and header make 5 lines. Add the 9 member rows and the
    // empty line after the final CRLF for 15.
    ASSERT_EQ(lines.size(), 15u);
    EXPECT_EQ(lines[0], "Report of coordinates averaging of /job/a.coo");
    EXPECT_THAT(lines[1], StartsWith("Date: "));
    // Each row gives member minus average; for point 1, 10 − 10.001 = −0.0010. A member without a
    // height leaves its z column blank.
    EXPECT_THAT(std::vector(lines.begin() + 2, lines.end()),
                ElementsAre(std::string("Meridan ") + programVersion(), "",
                            " pointnt,        x diff,        y diff,        z diff,       doubles",
                            "       1,       -0.0010,       -0.0020,       -0.0020,             2",
                            "       1,        0.0010,        0.0020,        0.0020,             2",
                            "       3,        0.0010,        0.0000,        0.0010,             5",
                            "       3,        0.0020,        0.0000,        0.0030,             5",
                            "       3,        0.0040,        0.0000,              ,             5",
                            "       3,       -0.0020,        0.0000,       -0.0020,             5",
                            "       3,       -0.0050,        0.0000,       -0.0020,             5",
                            "       4,       -0.0010,        0.0000,              ,             2",
                            "       4,        0.0010,        0.0000,              ,             2", ""));
}

TEST(AverageAllDoubles, MembersBeyondTheMarginAreAveragedOnlyOnYes)
{
    setLanguage(kEnglish);
    // Point 5's members lie 0.1 apart in x, over the 0.05 margin. Point 6's members coincide, so
    // it is merged without a question.
    const std::vector<CCoo> records{cooRecord(5, 0, 0, 1), cooRecord(6, 3, 3, 1), cooRecord(5, 0.1, 0, 1),
                                    cooRecord(6, 3, 3, 1)};
    struct Case {
        std::optional<int> answer; // nothing: the default button
        std::optional<std::vector<Expected>> result;
    };
    const std::vector<Expected> averagedBoth{{5, 0.05, 0, 1}, {6, 3, 3, 1}};
    const std::vector<Expected> keptFive{{5, 0, 0, 1}, {5, 0.1, 0, 1}, {6, 3, 3, 1}};
    // Yes (1) averages both numbers, and No (2) keeps 5's members apart while 6 is still merged.
    // No answer takes the default button 2, so it acts as No. Cancel (3) yields no result.
    for (const Case& c : {Case{1, averagedBoth}, Case{2, keptFive}, Case{std::nullopt, keptFive},
                          Case{3, std::nullopt}}) {
        SCOPED_TRACE(c.answer.value_or(0));
        testing::ScriptedHostScope scope;
        if (c.answer)
            scope.host.answers.push_back(*c.answer);
        const auto averaged = averageAllDoubles(records, "a.coo", 0.05);
        // Only point 5 exceeds the margin, so exactly one question is asked.
        ASSERT_EQ(scope.host.messages.size(), 1u);
        EXPECT_EQ(scope.host.messages[0].text, "Coordinates of point 5 differ more than margin; average anyway?");
        EXPECT_THAT(scope.host.messages[0].captions, ElementsAre("Yes", "No", "Cancel"));
        EXPECT_EQ(scope.host.messages[0].defaultButton, 2);
        ASSERT_EQ(bool(averaged), bool(c.result));
        if (c.result)
            expectRecords(averaged->records, *c.result);
    }
}

TEST(AverageAllDoubles, UnknownHeightsStayOutOfTheDistanceAndAMarginIsNotBeyondItself)
{
    setLanguage(kEnglish);
    testing::ScriptedHostScope scope;
    // The members are 0.003 apart in x, exactly the margin, which does not count as beyond it. The
    // unknown height does not enter the distance, and z is taken from the one known height.
    const std::vector<CCoo> records{cooRecord(7, 100.000, 0, 10), cooRecord(7, 100.003, 0, kUnknownHeight)};
    const auto averaged = averageAllDoubles(records, "a.coo", 0.003);
    ASSERT_TRUE(averaged);
    EXPECT_TRUE(scope.host.messages.empty());
    expectRecords(averaged->records, {{7, 100.0015, 0, 10}});
}

TEST(AverageAllDoubles, WithoutDoublesTheReportSaysSoAndTheRecordsStay)
{
    setLanguage(kEnglish);
    testing::ScriptedHostScope scope;
    const std::vector<CCoo> records{cooRecord(1, 1, 2, 3), cooRecord(2, 4, 5, kUnknownHeight)};
    const auto averaged = averageAllDoubles(records, "a.coo", 0.05);
    ASSERT_TRUE(averaged);
    expectRecords(averaged->records, {{1, 1, 2, 3}, {2, 4, 5, kUnknownHeight}});
    const auto lines = crlfLines(averaged->report);
    // The report ends with the header, the no-doubles line and the empty line after the last CRLF.
    EXPECT_THAT(std::vector(lines.end() - 3, lines.end()),
                ElementsAre(" pointnt,        x diff,        y diff,        z diff,       doubles",
                            "No double point numbers found", ""));
    EXPECT_EQ(averaged->merged, 0);
}

} // namespace
} // namespace meridan::tools
