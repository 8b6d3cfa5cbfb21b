/*
 * Checks the steps that turn computed survey points into profiles. The steps are selecting profile
 * points from the conversion's records, sorting them by profile number while keeping field order,
 * grouping the sorted points into profiles with their index range and lowest height, and writing
 * and rewriting the .pro file. Selection feeds sorting, sorting feeds grouping, and buildProfiles
 * runs that chain and writes the file, so each test pins down one link of the path. Every test
 * starts from reset profile settings and a scripted host that records messages instead of showing
 * them.
 */
#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "profiles/profilefile.h"
#include "profiles/profilepoints.h"
#include "tests/profiles/profile_builders.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

class ProfilePointsTest : public ::testing::Test {
protected:
    // Resets the shared profile settings before each test, so no earlier test's settings carry
    // over.
    void SetUp() override { resetProfileSettings(); }
    ScriptedHostScope scripted;
    TempDir dir;
};

TEST_F(ProfilePointsTest, SelectsProfilePointsWithoutTheConversionsSecondRecord)
{
    // Point 2 was coded "91": the conversion gives it a record "91" and a record "00".
    // Point 4 was coded "0" only: it is the profile's origin and stays.
    const std::vector<CCpt> computed{
        computedPoint(1, "99", "01", 83, "7"), computedPoint(1, "00", "01", 83, "7"),
        computedPoint(2, "91", "01", 83, "7"), computedPoint(2, "00", "01", 83, "7"),
        computedPoint(3, ".1", "05", 51, "0"), // a detail point of a line
        computedPoint(4, "0", "01", 83, "7"),  computedPoint(5, "90", "A1", 82, "K12"),
    };
    // The detail point 3 and every "00" record are left out, leaving points 1, 2, 4 and 5 in input
    // order.
    const std::vector<CPro> points = selectProfilePoints(computed);
    EXPECT_EQ(fieldOf(points, &CPro::puntnr), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(fieldOf(points, &CPro::tc), (std::vector<std::string>{"99", "91", "0", "90"}));
    // A layer code with letters and a reference number that is not all digits are left empty and 0.
    EXPECT_EQ(points[3].lc, "");
    EXPECT_EQ(points[3].profielnr, 0);
    // A reference number made only of digits, "7", becomes the profile number.
    EXPECT_EQ(points[0].profielnr, 7);
}

TEST_F(ProfilePointsTest, SortKeepsInputOrderWithinAProfileAndReportsDeviatingCodes)
{
    // Profile 3 opens with point 30 on code 83, so its point 31 on code 82 deviates. Profiles 1
    // and 2 have one point each and cannot deviate.
    const std::vector<CPro> input{profilePoint(3, 30, "99", "1", 83), profilePoint(1, 10, "99", "1", 82),
                                  profilePoint(3, 31, "91", "1", 82), profilePoint(2, 20, "99", "1", 83)};
    std::string report;
    const std::vector<CPro> sorted = sortProfilePoints(input, report);
    EXPECT_EQ(fieldOf(sorted, &CPro::profielnr), (std::vector<int>{1, 2, 3, 3}));
    EXPECT_EQ(fieldOf(sorted, &CPro::puntnr), (std::vector<int>{10, 20, 30, 31}));
    EXPECT_EQ(report, "Error: profile code deviating at point 31.\r\n");
    // A point numbered at the import for an id with letters is named with its id.
    std::string named;
    // The id map takes a point number to the id it was numbered for, and the report adds that id
    // in parentheses.
    sortProfilePoints(input, named, PointIds({{31, "KERB31"}}));
    EXPECT_EQ(named, "Error: profile code deviating at point 31 (KERB31).\r\n");

    std::string none;
    // An empty input gives no points and adds nothing to the report.
    EXPECT_TRUE(sortProfilePoints({}, none).empty());
    EXPECT_EQ(none, "");
}

TEST_F(ProfilePointsTest, SortIsFastAndStableForFarApartProfileNumbers)
{
    // Profile numbers far apart must not cost a pass per number in between.
    std::vector<CPro> input;
    // Even indexes go to profile 99999999 and odd ones to profile 0, so a sort that stepped
    // through every profile number in between would take about 10^8 passes.
    for (int i = 0; i < 1000; ++i)
        input.push_back(profilePoint(i % 2 == 0 ? 99999999 : 0, i, "99", "1", 83));
    std::string report;
    const std::vector<CPro> sorted = sortProfilePoints(input, report);
    ASSERT_EQ(sorted.size(), 1000u);
    // Profile 0 comes first, with the odd numbers 1, 3, … 999 in input order; profile 99999999
    // follows, starting at number 0.
    EXPECT_EQ(sorted[0].puntnr, 1);
    EXPECT_EQ(sorted[499].puntnr, 999);
    EXPECT_EQ(sorted[500].puntnr, 0);
    EXPECT_EQ(sorted[999].profielnr, 99999999);
}

TEST_F(ProfilePointsTest, GroupsSortedPointsIntoProfilesWithTheirRangeAndLowestPoint)
{
    // Three profiles: 1 with two points, 4 with one and 9 with two. Their lowest heights are 1.5,
    // 3.0 and −0.5.
    const std::vector<CPro> sorted{profilePoint(1, 10, "99", "1", 83, 0, 0, 2.5), profilePoint(1, 11, "99", "1", 82, 0, 0, 1.5),
                                   profilePoint(4, 40, "99", "1", 82, 0, 0, 3.0), profilePoint(9, 90, "99", "1", 83, 0, 0, -0.5),
                                   profilePoint(9, 91, "99", "1", 83, 0, 0, 0.5)};
    const std::vector<CProfiel> profiles = groupProfiles(sorted);
    ASSERT_EQ(profiles.size(), 3u);
    EXPECT_EQ(fieldOf(profiles, &CProfiel::nummer), (std::vector<int>{1, 4, 9}));
    EXPECT_EQ(fieldOf(profiles, &CProfiel::soort), (std::vector<int>{83, 82, 83})); // the first point's code
    EXPECT_EQ(fieldOf(profiles, &CProfiel::startindex), (std::vector<std::size_t>{0, 2, 3}));
    // The end index is inclusive: the single point of profile 4 gives both start and end 2.
    EXPECT_EQ(fieldOf(profiles, &CProfiel::eindindex), (std::vector<std::size_t>{1, 2, 4}));
    EXPECT_EQ(fieldOf(profiles, &CProfiel::minz), (std::vector<double>{1.5, 3.0, -0.5}));
    // range cuts a profile's points out of the sorted list, so profile 9's slice starts at point
    // 90.
    EXPECT_EQ(profiles[2].range(std::span<const CPro>(sorted)).front().puntnr, 90);
}

TEST_F(ProfilePointsTest, BuildWritesTheSortedProFileAndKeepsABackupOfTheOldOne)
{
    // The .pro path keeps the job file's stem and takes the extension .pro.
    const auto proFile = proFilePath(dir / "JOB.CAL");
    ASSERT_EQ(proFile, dir / "JOB.pro");
    // Point 1002 arrives as its coded record plus the "00" record; point 1001, coded "0", has only
    // one record.
    const std::vector<CCpt> computed{computedPoint(1002, "91", "5", 83, "2", 155010.25, 463000.5, 1.125),
                                     computedPoint(1002, "00", "5", 83, "2", 155010.25, 463000.5, 1.125),
                                     computedPoint(1001, "0", "05", 83, "1", 155000.1234, 463000.5678, 2.3456)};
    std::string report;
    const auto set = buildProfiles(computed, proFile, dir / "JOB_profiles.dxf", report);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->profiles.size(), 2u);
    // lowestZ is the lowest height over all profiles: 1.125, from point 1002.
    EXPECT_DOUBLE_EQ(set->lowestZ, 1.125);
    EXPECT_EQ(report, "");

    const std::string text = readBytes(proFile);
    // The first line names the drawing file and today's date; anything after the date on that line
    // is not compared.
    const std::string firstLine = ";Profiles file of " + (dir / "JOB_profiles.dxf").string() + " " + todayText() + " ";
    EXPECT_EQ(text.substr(0, firstLine.size()), firstLine);
    const std::string rest = text.substr(text.find("\r\n") + 2);
    // Records come out in profile order, so 1001 on profile 1 precedes 1002 on profile 2. The
    // layer code "5" is written as 05, and the object code "0" as a right-aligned 0.
    EXPECT_EQ(rest, ";profile,lc,point nr,           x,           y,           z,oc,pc\r\n"
                    "       1,05,    1001, 155000.1234, 463000.5678,      2.3456, 0,83\r\n"
                    "       2,05,    1002, 155010.2500, 463000.5000,      1.1250,91,83\r\n"
                    "; eof\r\n");
    const auto readBack = readProRecords(proFile);
    ASSERT_TRUE(readBack.ok);
    EXPECT_EQ(readBack.records.size(), 2u);

    // Edited points rewrite the file; what it held before is kept in the backup folder.
    std::vector<CPro> edited = set->points;
    // Raising one height makes the rewritten file differ from the old one.
    edited[1].z = 9.0;
    ASSERT_TRUE(rebuildProfiles(edited, proFile, dir / "JOB_profiles.dxf", report));
    // The old bytes land unchanged in a backup folder beside the .pro file, under the name with a
    // three-digit counter after the extension.
    EXPECT_EQ(readBytes(dir / "backup" / "JOB.pro001"), text);
    EXPECT_NE(readBytes(proFile), text);
}

TEST_F(ProfilePointsTest, AnUnwritableProFileIsReportedAndGivesNoProfiles)
{
    // The folder does not exist, so the file cannot be created.
    const auto proFile = dir / "missing-folder" / "job.pro";
    std::string report;
    const auto set = buildProfiles(std::vector<CCpt>{computedPoint(1, "99", "1", 83, "1")}, proFile, dir / "a.dxf", report);
    EXPECT_FALSE(set);
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    // rfind at position 0 checks that the message starts with the given text.
    EXPECT_EQ(scripted.host.messages[0].text.rfind("Error in writing to " + proFile.string(), 0), 0u)
        << scripted.host.messages[0].text;
}

} // namespace
} // namespace meridan::testing
