/*
 * Checks withIntervalPoints, which inserts new rows numbered "0" along chosen segments of a point
 * list. It covers the three interval rules, the height of each new point, fixed lengths measured
 * on the slope, and refused input. Each case builds rows with tablePoint around kX0 and kY0 and
 * reads the inserted rows back through newXs as offsets from kX0.
 */
#include "tools/intervals.h"

#include "tests/tools/tablepoints.h"

#include <gtest/gtest.h>

#include <vector>

namespace meridan::tools {
namespace {

// Keeps only the inserted rows, which carry the number "0", and gives their x minus kX0 so that
// cases on the x axis read as distances from the first point.
std::vector<double> newXs(const std::vector<TablePoint>& rows)
{
    std::vector<double> xs;
    for (const TablePoint& p : rows)
        if (p.number == "0")
            xs.push_back(p.x - kX0);
    return xs;
}

void expectAt(const std::vector<double>& got, const std::vector<double>& want)
{
    // ASSERT stops the test on a size mismatch, so the loop below never indexes past either
    // vector.
    ASSERT_EQ(got.size(), want.size());
    for (std::size_t i = 0; i < got.size(); ++i)
        EXPECT_NEAR(got[i], want[i], 1e-9) << i;
}

TEST(Intervals, NewPointsAlongEachSegment)
{
    struct Case {
        double length;
        IntervalRequest request;
        std::vector<double> at;
    };
    const auto fixed = IntervalRule::FixedLength;
    // Fixed lengths stop short of the end: 3.0 gets no point at 3, and 3.0005 leaves only 0.0005,
    // so it gets none either, while 3.0015 keeps its point at 3. EqualParts 5 on 10 gives the 4
    // inner points 2, 4, 6, 8. MaximumLength 1 on 2.6 needs 3 parts, so the points fall at 2.6/3
    // and 5.2/3.
    for (const Case& c : {Case{3.2, {fixed, 1}, {1, 2, 3}},
                          Case{3.0, {fixed, 1}, {1, 2}},
                          Case{3.0015, {fixed, 1}, {1, 2, 3}},
                          Case{3.0005, {fixed, 1}, {1, 2}},
                          Case{0.0005, {fixed, 0.0001}, {}},
                          Case{0.0005, {IntervalRule::EqualParts, 5}, {}},
                          Case{10, {IntervalRule::EqualParts, 5}, {2, 4, 6, 8}},
                          Case{10, {IntervalRule::EqualParts, 1}, {}},
                          Case{2.6, {IntervalRule::MaximumLength, 1}, {2.6 / 3, 5.2 / 3}},
                          Case{2.0, {IntervalRule::MaximumLength, 1}, {1}}}) {
        SCOPED_TRACE(c.length);
        // Both ends have height 10, so the slope adds nothing and the length in space equals the
        // plan length c.length.
        const std::vector<TablePoint> rows{tablePoint("1", kX0, kY0, 10), tablePoint("2", kX0 + c.length, kY0, 10)};
        // One flag per row; both rows are chosen, so their one segment gets points.
        const auto list = withIntervalPoints(rows, {true, true}, c.request);
        // The result converts to false on refusal, and its refusal text is shown in the failure
        // message.
        ASSERT_TRUE(list) << list.refusal().text();
        expectAt(newXs(*list), c.at);
        // The original rows stay at the ends of the list, with the new points between them.
        EXPECT_EQ(list->front().number, "1");
        EXPECT_EQ(list->back().number, "2");
    }
}

TEST(Intervals, InsertsAfterTheFirstRowOfEachChosenSegmentAndInterpolatesHeights)
{
    const std::vector<TablePoint> rows{tablePoint("1", kX0, kY0, 10), tablePoint("2", kX0, kY0 + 3, 13),
                                       tablePoint("3", kX0 + 4, kY0 + 3, kUnknownHeight),
                                       tablePoint("4", kX0 + 4, kY0 + 6, 20), tablePoint("5", kX0 + 4, kY0 + 9, 20)};
    // Row 5 is not chosen, so the segment from row 4 to row 5 gets no point. EqualParts 2 puts one
    // midpoint on each of the other three segments.
    const auto list = withIntervalPoints(rows, {true, true, true, true, false}, {IntervalRule::EqualParts, 2});
    ASSERT_TRUE(list);
    std::vector<std::string> numbers;
    for (const TablePoint& p : *list)
        numbers.push_back(p.number);
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "0", "2", "0", "3", "0", "4", "5"}));
    // In space between heights; in plan, without a height, where an end has none.
    EXPECT_DOUBLE_EQ((*list)[1].z, 11.5);
    EXPECT_DOUBLE_EQ((*list)[3].x, kX0 + 2);
    EXPECT_EQ((*list)[3].z, kUnknownHeight);
    // Row 3 has no height, so the midpoint of segment 3 to 4 has none either.
    EXPECT_EQ((*list)[5].z, kUnknownHeight);
    // Inserted rows are switched on.
    EXPECT_TRUE((*list)[5].enabled);
}

TEST(Intervals, AFixedLengthCountsAlongTheSlopeAndInPlanWithoutAHeight)
{
    // 3-4-5 in space: points 1 m apart on the slope; without a height, on the 4 m in plan.
    const std::vector<TablePoint> slope{tablePoint("1", kX0, kY0, 0), tablePoint("2", kX0 + 4, kY0, 3)};
    // The slope is 5 m long, so each 1 m along it covers 0.8 m in plan, giving 0.8, 1.6, 2.4 and
    // 3.2. The result is dereferenced without a check because this input is valid.
    expectAt(newXs(*withIntervalPoints(slope, {true, true}, {IntervalRule::FixedLength, 1})), {0.8, 1.6, 2.4, 3.2});
    const std::vector<TablePoint> plan{tablePoint("1", kX0, kY0, 0), tablePoint("2", kX0 + 4, kY0, kUnknownHeight)};
    // The end without a height leaves only the 4 m plan length, so the points fall at 1, 2 and 3.
    expectAt(newXs(*withIntervalPoints(plan, {true, true}, {IntervalRule::FixedLength, 1})), {1, 2, 3});
}

TEST(Intervals, Refusals)
{
    const std::vector<TablePoint> one{tablePoint("1", kX0, kY0, 0)};
    // A single row has no segment, so the request is refused.
    EXPECT_EQ(withIntervalPoints(one, {true}, {IntervalRule::EqualParts, 5}).refusal().text(), "Niet genoeg punten");
    const std::vector<TablePoint> two{tablePoint("1", kX0, kY0, 0), tablePoint("2", kX0 + 4, kY0, 0)};
    // A zero or negative length and a zero or non-whole number of parts are each refused with the
    // same text.
    for (const IntervalRequest request : {IntervalRequest{IntervalRule::FixedLength, 0},
                                          IntervalRequest{IntervalRule::MaximumLength, -1},
                                          IntervalRequest{IntervalRule::EqualParts, 0},
                                          IntervalRequest{IntervalRule::EqualParts, 2.5}})
        EXPECT_EQ(withIntervalPoints(two, {true, true}, request).refusal().text(), "Invalid input value(s).");
}

} // namespace
} // namespace meridan::tools
