/*
 * Checks the selection helpers over TablePoint rows: rowsInsideLimits for a rectangle,
 * neighboursOf for one point, and neighbourPairs for distances within a band, with
 * neighbourBandProblem for the typed band and neighbourPairsReport for the text file. Results are
 * row indices into the vector passed in, in row order. A random set of points compares the pair
 * search against a brute-force double loop in whole 0.1 mm units.
 */
#include "tools/pointselection.h"

#include "core/catalogue.h"
#include "tests/support/cataloguetexts.h"
#include "tests/tools/tablepoints.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <random>

namespace meridan::tools {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

TEST(Limits, OnlyRowsStrictlyInsideAreSelectedSwitchedOffOnesToo)
{
    // The rectangle 100,200 - 110,210: a point on each edge and corner is outside.
    std::vector<TablePoint> rows{
        tablePoint("1", 100, 205, 0),      tablePoint("2", 110, 205, 0),      tablePoint("3", 105, 200, 0),
        tablePoint("4", 105, 210, 0),      tablePoint("5", 100, 200, 0),      tablePoint("6", 110, 210, 0),
        tablePoint("7", 100.0001, 209.9999, 0), tablePoint("8", 105, 205, 0), tablePoint("9", 120, 205, 0),
    };
    // Index 7 is point 8 at the centre; it stays selected while switched off.
    rows[7].enabled = false;
    // Only indices 6 and 7 lie strictly inside; point 7 is 0.0001 inside two edges.
    EXPECT_THAT(rowsInsideLimits(rows, {100, 200}, {110, 210}), ElementsAre(6, 7));
    // Corners given the wrong way round enclose nothing.
    EXPECT_THAT(rowsInsideLimits(rows, {110, 210}, {100, 200}), IsEmpty());
}

// Points on the 0.1 mm lattice around (100, 200): every distance is known exactly.
std::vector<TablePoint> latticeRows()
{
    // Index 1 is 0.1 from index 0, index 2 is 0.0999, index 3 is 0.1001, and index 4 is 0.1 (a
    // 6-8-10 triangle in 0.01 units).
    return {tablePoint("1", 100.0, 200.0, 0), tablePoint("2", 100.1, 200.0, 0), tablePoint("3", 100.0999, 200.0, 0),
            tablePoint("4", 100.0, 200.1001, 0), tablePoint("5", 100.06, 200.08, 0)};
}

TEST(Neighbours, BelowTheRadiusOnTheLatticeAndThePointItself)
{
    const auto rows = latticeRows();
    // Row 2 lies exactly 0.1 away (0.09999999999999432 in binary), row 5 exactly 0.1 too (6, 8, 10).
    EXPECT_THAT(neighboursOf(rows, rows[0], 0.1), ElementsAre(0, 2));
    EXPECT_THAT(neighboursOf(rows, rows[0], 0.1001), ElementsAre(0, 1, 2, 4));
    EXPECT_THAT(neighboursOf(rows, rows[0], 0.10011), ElementsAre(0, 1, 2, 3, 4));
    // A radius of 0 leaves out even the point itself, since 0 is not below 0.
    EXPECT_THAT(neighboursOf(rows, rows[0], 0), IsEmpty());
    EXPECT_THAT(neighboursOf(rows, rows[0], -1), IsEmpty());
}

TEST(NeighbourPairs, AtTheMinimumListedAtTheMaximumNot)
{
    const auto rows = latticeRows();
    // Distances from row 1: 0.1 (rows 2 and 5), 0.0999 (3), 0.1001 (4); 2-3 are 0.0001 apart.
    const auto pairs = neighbourPairs(rows, 0.0999, 0.1);
    ASSERT_EQ(pairs.size(), 1u);
    EXPECT_EQ(pairs[0].first, 0u);
    EXPECT_EQ(pairs[0].second, 2u);
    EXPECT_DOUBLE_EQ(pairs[0].distance, 0.0999);

    std::vector<std::pair<std::size_t, std::size_t>> atTheMinimum;
    // Index 3 at 0.1001 equals the maximum and is left out; the two pairs at exactly 0.1 meet the
    // minimum.
    for (const NeighbourPair& pair : neighbourPairs(rows, 0.1, 0.1001))
        atTheMinimum.emplace_back(pair.first, pair.second);
    EXPECT_THAT(atTheMinimum, ElementsAre(std::pair<std::size_t, std::size_t>{0, 1},
                                          std::pair<std::size_t, std::size_t>{0, 4}));
}

TEST(NeighbourPairs, NoRangeNoPairs)
{
    const auto rows = latticeRows();
    // An empty band, a negative maximum and a minimum above the maximum each give no pair.
    EXPECT_THAT(neighbourPairs(rows, 0, 0), IsEmpty());
    EXPECT_THAT(neighbourPairs(rows, 0, -0.5), IsEmpty());
    EXPECT_THAT(neighbourPairs(rows, 0.2, 0.1), IsEmpty());
}

TEST(NeighbourPairs, ABandThatCanHoldNoDistanceIsRefused)
{
    const struct {
        const char* minimum;
        const char* maximum;
        int problem;
    } cases[] = {{"0", "0.1", 0},    {".05", ".1", 0},  {"0", "0", 0},      {"0.2", "0.1", 1412},
                 {"-1", "0.1", 1412}, {"0", "-0.1", 1412}, {"0", "a", 1412}, {"0,1", "1", 1412}};
    for (const auto& c : cases)
        EXPECT_EQ(neighbourBandProblem(c.minimum, c.maximum), c.problem) << c.minimum << " " << c.maximum;
}

TEST(NeighbourPairs, TheHashGridFindsThePairsOfTheDoubleLoop)
{
    // 2 000 points on the lattice, clustered so that many pairs fall near both limits,
    // negative coordinates included (cells left of zero).
    std::mt19937 random(45);
    std::uniform_int_distribution<std::int64_t> cluster(-40, 40);
    std::uniform_int_distribution<std::int64_t> offset(-1500, 1500); // 0.1 mm units
    std::vector<TablePoint> rows;
    std::vector<std::pair<std::int64_t, std::int64_t>> units;
    for (int i = 0; i < 2000; ++i) {
        // Cluster centres lie 2000 units (0.2 m) apart with offsets up to 1500 units, so clusters
        // overlap and coordinates run down to -9.5 m.
        const std::int64_t x = cluster(random) * 2000 + offset(random);
        const std::int64_t y = cluster(random) * 2000 + offset(random);
        units.emplace_back(x, y);
        // Dividing by 1e4 turns the 0.1 mm units into metres; the last argument gives each point
        // its row.
        rows.push_back(tablePoint(std::to_string(i + 1).c_str(), x / 1e4, y / 1e4, 0, i + 1));
    }
    for (const auto& [minimum, maximum] : {std::pair{0.0, 0.1}, std::pair{0.05, 0.1}, std::pair{0.1, 0.25}}) {
        SCOPED_TRACE(std::to_string(minimum) + " .. " + std::to_string(maximum));
        // The band limits are turned into the same whole units as the points, so the comparison
        // below is exact.
        const auto low = std::llround(minimum * 1e4), high = std::llround(maximum * 1e4);
        std::vector<NeighbourPair> oracle;
        for (std::size_t i = 0; i < rows.size(); ++i)
            for (std::size_t j = i + 1; j < rows.size(); ++j) {
                const std::int64_t dx = units[i].first - units[j].first, dy = units[i].second - units[j].second;
                const std::int64_t squared = dx * dx + dy * dy;
                // Squares are compared so that no square root decides membership; the minimum
                // counts and the maximum does not.
                if (low * low <= squared && squared < high * high)
                    oracle.push_back({i, j, std::sqrt(static_cast<double>(squared)) / 1e4});
            }
        // More than 100 pairs makes sure that each band really tests something.
        ASSERT_GT(oracle.size(), 100u);
        // Equality also compares each distance, which the oracle takes as the root of the exact
        // square divided by 1e4.
        EXPECT_EQ(neighbourPairs(rows, minimum, maximum), oracle);
    }
}

TEST(NeighbourPairs, TheFileListsThePairsWithTheirDistanceAndTheCount)
{
    setLanguage(kEnglish);
    ASSERT_CATALOGUE_TEXTS(1900, 1901, 1902, 1903, 1904, 1905);
    // Numbers as the grid shows them.
    const std::vector<TablePoint> rows{tablePoint("1", 100.0, 200.0, 0), tablePoint("0003", 100.0999, 200.0, 0),
                                       tablePoint("12", 100.0999, 200.0001, 0), tablePoint("13", 100.0, 200.1, 0)};
    // Point 13 lies exactly 0.1 from point 1 and falls outside the band. Point 12 lies at about
    // 0.09990005 from point 1 and is written as 0.0999.
    const auto pairs = neighbourPairs(rows, 0, 0.1);
    // Lines end in CR LF, and the band limits are echoed as typed, so ".1" stays ".1".
    const std::string expected = "You have searched for neighbouring points in the file /survey/job.coo\r\n"
                                 "The distance is between 0 meter and .1 meter.\r\n"
                                 "\r\n"
                                 "1 is neighbouring 0003 (0.0999 m)\r\n"
                                 "1 is neighbouring 12 (0.0999 m)\r\n"
                                 "0003 is neighbouring 12 (0.0001 m)\r\n"
                                 "\r\n"
                                 "The number of pairs is 3\r\n";
    EXPECT_EQ(neighbourPairsReport(rows, pairs, {"/survey/job.coo", "0", ".1"}), expected);
    // With no pairs the report still ends with a blank line and a count of 0.
    EXPECT_THAT(neighbourPairsReport(rows, {}, {"/survey/job.coo", "0", ".1"}),
                ::testing::EndsWith("\r\n\r\nThe number of pairs is 0\r\n"));
}

} // namespace
} // namespace meridan::tools
