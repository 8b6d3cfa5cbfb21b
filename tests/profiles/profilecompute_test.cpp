/*
 * Exercises the profile computation on small hand-built point lists. computeProfile gives each
 * point a station along the profile (x_dxf), a text position (x_tekst), a drawn height (y_dxf) and
 * a dimension row (maat_blok), and it reports deviations and duplicate origins. reverseProfile
 * reorders a profile's points and moves their codes, and spreadDimensionTexts pushes apart texts
 * that stand too close. The fixture keeps the points, the report text and a scripted host scope
 * for each test. profileOf wraps every point in one profile, compute runs computeProfile over
 * them, and the expectations then read the fields back.
 */
#include "core/catalogue.h"
#include "profiles/profilecompute.h"
#include "profiles/profilepoints.h"
#include "tests/profiles/profile_builders.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::testing {
namespace {

class ProfileComputeTest : public ::testing::Test {
protected:
    // Runs before each test so that settings changed by one test cannot leak into the next.
    void SetUp() override { resetProfileSettings(); }

    // One profile over all the points, already in order.
    CProfiel profileOf(int kind, int nummer = 7) const
    {
        CProfiel profile;
        profile.nummer = nummer;
        profile.soort = kind;
        profile.startindex = 0;
        // The end index is inclusive: with five points it is 4, so the profile covers every point
        // from index 0 on.
        profile.eindindex = points.size() - 1;
        return profile;
    }
    void compute(CProfiel& profile, std::string_view layers = "0", ProfileScales scales = {})
    {
        // The report is kept across calls, so a test that checks a second run clears it first.
        computeProfile(profile, points, scales, layers, report);
    }

    ScriptedHostScope scripted;
    std::vector<CPro> points;
    std::string report;
};

TEST_F(ProfileComputeTest, CrossProfileStationsAreFeetOnTheLineAndOnlyTheLeftOffsetIsReported)
{
    // The line runs east from (100, 200) to (130, 200); left of it is north.
    points = {profilePoint(7, 1, "99", "1", 83, 100, 200, 1.0), profilePoint(7, 2, "99", "1", 83, 110, 200, 1.2),
              profilePoint(7, 3, "99", "1", 83, 115, 212, 1.4), // 12 m left
              profilePoint(7, 4, "99", "1", 83, 120, 188, 1.6), // 12 m right
              profilePoint(7, 5, "99", "1", 83, 130, 200, 0.8)};
    CProfiel profile = profileOf(83);
    profile.refhoogte = 0.5;
    compute(profile, "0", ProfileScales{100, 2});
    // Each station is the distance from the line's start to the point's foot on the line. Point 3
    // at (115, 212) drops to (115, 200), station 15, whichever side it lies on.
    const double expected[] = {0, 10, 15, 20, 30};
    for (std::size_t i = 0; i < points.size(); ++i) {
        EXPECT_NEAR(points[i].x_dxf, expected[i], 1e-9) << i;
        // The text stands 0.09 past the station, half the 0.18 text height of text scale 100.
        EXPECT_NEAR(points[i].x_tekst, expected[i] + 0.09, 1e-9) << i;
    }
    // Height scale 2 doubles the height above the reference level: (1.6 - 0.5) * 2 = 2.2.
    EXPECT_NEAR(points[3].y_dxf, (1.6 - 0.5) * 2, 1e-12);
    // The profile's height is the greatest drawn height, here point 4's 2.2.
    EXPECT_NEAR(profile.hoogte, 2.2, 1e-12);
    // The check looks at the signed offset: only the point to the left is reported.
    EXPECT_EQ(report, "Point 3 in profile 7 deviates  12.0000 m. from the profile line.\r\n");

    // A point numbered at the import for an id with letters is named with its id.
    report.clear();
    computeProfile(profile, points, ProfileScales{100, 2}, "0", report, PointIds({{3, "KERB3"}}));
    EXPECT_EQ(report, "Point 3 (KERB3) in profile 7 deviates  12.0000 m. from the profile line.\r\n");
}

TEST_F(ProfileComputeTest, LongitudinalProfileRunsAlongTheMeasuredLine)
{
    // Stations add up the lengths of the measured segments: 0, then 5 for the 3-4-5 step to (3,
    // 4), then 5 + 6 = 11 for the step north to (3, 10).
    points = {profilePoint(2, 1, "99", "1", 82, 0, 0, 0), profilePoint(2, 2, "99", "1", 82, 3, 4, 0),
              profilePoint(2, 3, "99", "1", 82, 3, 10, 0)};
    CProfiel profile = profileOf(82);
    compute(profile);
    EXPECT_DOUBLE_EQ(points[0].x_dxf, 0);
    EXPECT_DOUBLE_EQ(points[1].x_dxf, 5);
    EXPECT_DOUBLE_EQ(points[2].x_dxf, 11);
    EXPECT_EQ(report, "");
}

TEST_F(ProfileComputeTest, OneOriginShiftsTheDistancesAndASecondOneIsReported)
{
    // Point 2 has an empty object code, which counts as the origin; its station 4.2 becomes the
    // profile's shift.
    points = {profilePoint(4, 1, "99", "1", 82, 0, 0), profilePoint(4, 2, "", "1", 82, 4.2, 0),
              profilePoint(4, 3, "99", "1", 82, 10, 0)};
    CProfiel profile = profileOf(82, 4);
    compute(profile);
    EXPECT_DOUBLE_EQ(profile.delta_lengte, -4.2);
    // Distances are then measured from the origin: 10 - 4.2 = 5.8.
    EXPECT_DOUBLE_EQ(points[2].x_dxf + profile.delta_lengte, 5.8);
    EXPECT_EQ(report, "");

    // "00" also counts as an origin, so point 3 becomes a second one.
    points[2].tc = "00";
    compute(profile);
    EXPECT_DOUBLE_EQ(profile.delta_lengte, -4.2) << "the first origin stays in force";
    EXPECT_EQ(report, "Profile  4 has more than one origin.\r\n");
}

TEST_F(ProfileComputeTest, DimensionRowsFollowTheFirstOccurrenceOfTheirLayers)
{
    struct Case {
        const char* layers;
        std::vector<int> rows;
        int count;
    };
    // Rows are numbered in the order in which the listed layers first appear along the profile,
    // not in the order of the list. With "0,2", point 1 on "2" opens row 1 and point 2 on "00"
    // opens row 2. "02" joins row 1, "" joins row 2 as layer 0, and layer 1, which is not listed,
    // gets row 0.
    const Case cases[] = {
        {"0,2", {1, 2, 1, 0, 2}, 2},
        {" 0,2 ", {1, 2, 1, 0, 2}, 2}, // the list is trimmed as a whole
        {"0, 2", {0, 1, 0, 0, 1}, 1},  // but not item by item: " 2" never matches
        {"1", {0, 0, 0, 1, 0}, 1},
    };
    for (const Case& c : cases) {
        points = {profilePoint(1, 1, "99", "2", 83, 0, 0), profilePoint(1, 2, "99", "00", 83, 1, 0),
                  profilePoint(1, 3, "99", "02", 83, 2, 0), profilePoint(1, 4, "99", "1", 83, 3, 0),
                  profilePoint(1, 5, "99", "", 83, 4, 0)};
        CProfiel profile = profileOf(83);
        compute(profile, c.layers);
        EXPECT_EQ(fieldOf(points, &CPro::maat_blok), c.rows) << c.layers;
        // The count is the number of listed layers that occur, one per row.
        EXPECT_EQ(profile.aantalmaatblokken, c.count) << c.layers;
    }
}

TEST_F(ProfileComputeTest, ReversalMovesThePavingCodesOnePointAlongEachLayer)
{
    // After reversal layer 1 reads 91, 91, 92, 99 and layer 2 (written "02" and "2") 93, 95.
    points = {profilePoint(1, 1, "99", "1", 83), profilePoint(1, 2, "95", "2", 83), profilePoint(1, 3, "92", "01", 83),
              profilePoint(1, 4, "0", "1", 83),  profilePoint(1, 5, "91", "1", 83), profilePoint(1, 6, "93", "02", 83),
              profilePoint(1, 7, "91", "1", 83)};
    const CProfiel profile = profileOf(83);
    reverseProfile(profile, points);
    // The point numbers show that the order is reversed in place.
    EXPECT_EQ(fieldOf(points, &CPro::puntnr), (std::vector<int>{7, 6, 5, 4, 3, 2, 1}));
    // Along each layer, every point except the new last takes the code of the point before it in
    // the old order. Layer 1 ran p1 99, p3 92, p5 91, p7 91, so reversed p7, p5 and p3 get 91, 92
    // and 99, and p1 keeps 99. Point 4's origin code "0" is left out of the chain and stays.
    EXPECT_EQ(fieldOf(points, &CPro::tc), (std::vector<std::string>{"91", "95", "92", "0", "99", "95", "99"}));
}

TEST_F(ProfileComputeTest, ReversalStaysWithinTheProfilesRange)
{
    points = {profilePoint(1, 1, "91", "1", 83), profilePoint(2, 2, "92", "1", 83), profilePoint(2, 3, "99", "1", 83),
              profilePoint(3, 4, "93", "1", 83)};
    // groupProfiles splits the points by profile number, so profiles[1] is profile 2 with points 2
    // and 3.
    const std::vector<CProfiel> profiles = groupProfiles(points);
    reverseProfile(profiles[1], points);
    EXPECT_EQ(fieldOf(points, &CPro::puntnr), (std::vector<int>{1, 3, 2, 4}));
    // Only points 2 and 3 swap. Point 3 takes point 2's 92, point 2, now last, keeps its own 92,
    // and points 1 and 4 are untouched.
    EXPECT_EQ(fieldOf(points, &CPro::tc), (std::vector<std::string>{"91", "92", "92", "93"}));
}

TEST_F(ProfileComputeTest, CloseTextsOfOneRowAreSpreadInOnePass)
{
    points = {profilePoint(1, 1, "99", "0", 83), profilePoint(1, 2, "91", "0", 83), profilePoint(1, 3, "99", "0", 83)};
    const double stations[] = {10.00, 10.05, 10.10};
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].x_tekst = stations[i];
        points[i].maat_blok = 1;
    }
    const CProfiel profile = profileOf(83);
    // All three texts of row 1 lie within 0.18 of a neighbour. They are laid out 1.1 text heights
    // (0.198) apart around the middle 10.05: 9.852, 10.05 and 10.248.
    spreadDimensionTexts(profile, points, 0.18, report);
    EXPECT_NEAR(points[0].x_tekst, 9.852, 1e-12);
    EXPECT_NEAR(points[1].x_tekst, 10.05, 1e-12);
    EXPECT_NEAR(points[2].x_tekst, 10.248, 1e-12);
    EXPECT_EQ(report, "");
}

TEST_F(ProfileComputeTest, SpreadingLeavesOtherRowsAndNonSurfacePointsWhereTheyAre)
{
    // Row 2 stands close to row 1 but texts of different rows do not collide; the tree
    // (code 60) and the undimensioned point (row 0) are never marked.
    points = {profilePoint(1, 1, "99", "0", 83), profilePoint(1, 2, "99", "1", 83), profilePoint(1, 3, "60", "0", 83),
              profilePoint(1, 4, "99", "5", 83), profilePoint(1, 5, "99", "0", 83)};
    const double stations[] = {0.0, 0.05, 0.1, 0.15, 5.0};
    const int rows[] = {1, 2, 1, 0, 1};
    for (std::size_t i = 0; i < points.size(); ++i) {
        points[i].x_tekst = stations[i];
        points[i].maat_blok = rows[i];
    }
    spreadDimensionTexts(profileOf(83), points, 0.18, report);
    for (std::size_t i = 0; i < points.size(); ++i)
        EXPECT_DOUBLE_EQ(points[i].x_tekst, stations[i]) << i;
}

TEST_F(ProfileComputeTest, SpreadingThatNeverSettlesStopsAfterAThousandPassesWithAReportLine)
{
    // A negative text height lays every run out backwards again, so the marks never clear.
    points = {profilePoint(1, 1, "99", "0", 83), profilePoint(1, 2, "99", "0", 83)};
    points[0].x_tekst = 5;
    points[1].x_tekst = 0;
    points[0].maat_blok = points[1].maat_blok = 1;
    // With height -1 the spacing of 1.1 * -1 puts point 0 after point 1 on each pass, which still
    // clashes, so the loop ends only at its limit.
    spreadDimensionTexts(profileOf(83, 12), points, -1.0, report);
    EXPECT_EQ(report, "1000 iterations exceeded in profile number 12\r\n");
    EXPECT_NEAR(points[0].x_tekst - points[1].x_tekst, 1.1, 1e-9) << "the last pass's positions stay";
}

TEST_F(ProfileComputeTest, ComputeSpreadsAPackedRowUntilEveryGapIsWideEnough)
{
    // Twelve surface points 2 cm apart on layer 0, text scale 100 (text height 0.18).
    for (int i = 0; i < 12; ++i)
        points.push_back(profilePoint(3, i + 1, "99", "0", 82, 0.02 * i, 0, 1));
    CProfiel profile = profileOf(82, 3);
    compute(profile);
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        EXPECT_GE(points[i + 1].x_tekst - points[i].x_tekst, 0.99 * 0.18 - 1e-12) << i;
    EXPECT_EQ(report, "");
}

TEST_F(ProfileComputeTest, AOnePointProfileHasStationZero)
{
    points = {profilePoint(5, 1, "99", "0", 83, 12, 34, 2)};
    CProfiel profile = profileOf(83, 5);
    profile.refhoogte = 1;
    compute(profile);
    // A single point is its own start, so its station is 0.
    EXPECT_EQ(points[0].x_dxf, 0);
    // With the default scales the height is 2 - 1 = 1.
    EXPECT_EQ(profile.hoogte, 1);
    EXPECT_EQ(report, "");
}

} // namespace
} // namespace meridan::testing
