/*
 * Runs the whole profile computation on the simulated road survey and compares its .pro file and
 * text report byte for byte. It also checks that a job without profile points ends with one
 * message and no file. A last test checks that the shipped block list marks every profile code as
 * allowed in a profile, so the topography code check accepts a road job. computeProfiles takes the
 * computed points, writes the .pro file and a report file beside it, and hands the report to the
 * host; it returns the report, or nothing when it stops.
 */
#include "core/blocklist.h"
#include "core/catalogue.h"
#include "core/paths.h"
#include "drawing/codes.h"
#include "profiles/profile.h"
#include "profiles/profilerun.h"
#include "tests/profiles/profile_builders.h"
#include "tests/support/fixtures.h"
#include "tests/support/roadsim.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

// The text after the first `lines` lines.
std::string afterLines(const std::string& text, int lines)
{
    std::size_t at = 0;
    for (int i = 0; i < lines && at != std::string::npos; ++i)
        at = text.find("\r\n", at) + 2;
    return text.substr(at);
}

class ProfileRunTest : public ::testing::Test {
protected:
    // Resets the shared profile settings before each test, so no earlier test's settings carry
    // over.
    void SetUp() override { resetProfileSettings(); }
    ScriptedHostScope scripted;
    TempDir dir;
};

TEST_F(ProfileRunTest, RoadSurveyGivesItsExactProFileAndStationsFromTheOrigins)
{
    const auto source = dir / "road.cpt";
    const auto proFile = dir / "road.pro";
    // The survey holds 17 points. The kerb points 401 and 402 are not profile points, and the
    // conversion's "00" records are not written.
    const auto report = computeProfiles(computedRoadPoints(), source, proFile);
    ASSERT_TRUE(report);

    const std::string pro = readBytes(proFile);
    // The header line must start with the source path and today's date; the rest of that line is
    // not compared.
    EXPECT_EQ(pro.rfind(";Profiles file of " + source.string() + " " + todayText() + " ", 0), 0u);
    // Profiles appear in number order 1, 2, 10 and keep field order within each, so point 303,
    // surveyed after profile 2, still closes profile 10. Each x and y is the plan position rounded
    // to four decimals.
    EXPECT_EQ(afterLines(pro, 1), ";profile,lc,point nr,           x,           y,           z,oc,pc\r\n"
                                  "       1,01,     101, 154994.6540, 463002.7239,      0.8000,99,83\r\n"
                                  "       1,01,     102, 154995.9905, 463002.0430,      1.2000,77,83\r\n"
                                  "       1,01,     103, 154996.8815, 463001.5890,      1.2500,91,83\r\n"
                                  "       1,01,     104, 155000.0000, 463000.0000,      1.3500, 0,83\r\n"
                                  "       1,01,     105, 155003.1185, 462998.4110,      1.2500,99,83\r\n"
                                  "       1,01,     106, 155004.4550, 462997.7300,      0.4000,98,83\r\n"
                                  "       2,01,     201, 155003.7338, 463020.5441,      0.7000,99,83\r\n"
                                  "       2,01,     202, 155005.0703, 463019.8631,      1.1000,77,83\r\n"
                                  "       2,01,     203, 155005.9613, 463019.4091,      1.1500,91,83\r\n"
                                  "       2,01,     204, 155009.0798, 463017.8201,      1.2500, 0,83\r\n"
                                  "       2,01,     205, 155012.1983, 463016.2312,      1.1500,99,83\r\n"
                                  "       2,01,     206, 155013.5348, 463015.5502,      0.3500,98,83\r\n"
                                  "      10,02,     301, 155005.7915, 462997.0491,      0.4000,98,82\r\n"
                                  "      10,02,     302, 155010.3314, 463005.9591,      0.3700,98,82\r\n"
                                  "      10,02,     303, 155014.8714, 463014.8692,      0.3500,98,82\r\n"
                                  "; eof\r\n");

    // Cross profiles count from their centre point (code 0), the ditch from its first point.
    const std::string expectedReport = "Cross profile 1\r\n"
                                       "  point nr oc lc   distance     height\r\n"
                                       "       101 99 01     -6.000      0.800\r\n"
                                       "       102 77 01     -4.500      1.200\r\n"
                                       "       103 91 01     -3.500      1.250\r\n"
                                       "       104 00 01      0.000      1.350\r\n"
                                       "       105 99 01      3.500      1.250\r\n"
                                       "       106 98 01      5.000      0.400\r\n"
                                       "\r\n"
                                       "Cross profile 2\r\n"
                                       "  point nr oc lc   distance     height\r\n"
                                       "       201 99 01     -6.000      0.700\r\n"
                                       "       202 77 01     -4.500      1.100\r\n"
                                       "       203 91 01     -3.500      1.150\r\n"
                                       "       204 00 01      0.000      1.250\r\n"
                                       "       205 99 01      3.500      1.150\r\n"
                                       "       206 98 01      5.000      0.350\r\n"
                                       "\r\n"
                                       "Longitudinal profile 10\r\n"
                                       "  point nr oc lc   distance     height\r\n"
                                       "       301 98 02      0.000      0.400\r\n"
                                       "       302 98 02     10.000      0.370\r\n"
                                       "       303 98 02     20.000      0.350\r\n"
                                       "\r\n"
                                       "3 profile(s) computed.\r\n";
    EXPECT_EQ(report->rfind("Report of the profile computation of " + source.string() + "\r\nDate: ", 0), 0u);
    // The report's first four lines, which carry the date, are skipped; everything after them must
    // match exactly, and each distance is signed, negative to the left of the origin.
    EXPECT_EQ(afterLines(*report, 4), expectedReport);
    // The report file holds the returned report followed by one more CRLF.
    EXPECT_EQ(readBytes(profileReportPath(proFile)), *report + "\r\n");
    // The host receives the report exactly once and shows no message.
    ASSERT_EQ(scripted.host.reports.size(), 1u);
    EXPECT_TRUE(scripted.host.messages.empty());
}

TEST_F(ProfileRunTest, NoProfilePointsIsReportedAndWritesNothing)
{
    // Only the detail points of a line, codes ".1" and "01" on code 51, so selection finds
    // nothing.
    const std::vector<CCpt> computed{computedPoint(1, ".1", "01", 51, "0"), computedPoint(2, "01", "01", 51, "0")};
    EXPECT_FALSE(computeProfiles(computed, dir / "a.cpt", dir / "a.pro"));
    ASSERT_EQ(scripted.host.messages.size(), 1u);
    EXPECT_EQ(scripted.host.messages[0].text, "No profile points found in file.");
    EXPECT_EQ(scripted.host.messages[0].title, "Calculating profile drawing");
    // The .pro file is not even created when there is nothing to write.
    EXPECT_FALSE(std::filesystem::exists(dir / "a.pro"));
}

TEST_F(ProfileRunTest, ShippedBlockListAllowsEveryProfileCodeInAProfile)
{
    // Parses the block list shipped in the program folder; the test stops here if it does not
    // parse.
    const auto list = BlockList::parse(readBytes(programFolder() / "Meridan.bli"));
    ASSERT_TRUE(list);
    // Walks every block number the list covers and, for each one that isProfileObjectCode accepts,
    // requires the list's in-profile flag.
    for (int block = BlockList::kFirstBlock; block <= BlockList::kLastBlock; ++block) {
        if (isProfileObjectCode(std::to_string(block))) {
            EXPECT_TRUE(list->entry(block).inProfiel) << block;
        }
    }

    // So a road job passes the code check of the topography export.
    settings().blocks = *list;
    settings().blockSettingsValid = true;
    std::vector<CCal> records;
    // Turns each road point into a calculation record that holds only its number and codes.
    for (const RoadPoint& point : roadSurvey()) {
        CCal& record = records.emplace_back();
        record.puntnr = point.puntnr;
        record.tc = point.tc;
        record.lc = point.lc;
        record.rc = point.rc;
    }
    // Gives the last record, point 303 of profile 10, each of these object codes in turn; every
    // combination must pass together with its profile codes.
    for (const char* code : {"50", "51", "60", "61", "62", "90", "92", "93", "94", "95", "96"}) {
        records.back().tc = code;
        EXPECT_TRUE(checkCodeCombinations(records)) << code;
    }
    // None of the checks may raise a host message.
    EXPECT_TRUE(scripted.host.messages.empty());
}

} // namespace
} // namespace meridan::testing
