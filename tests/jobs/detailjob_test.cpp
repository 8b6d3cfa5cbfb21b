#include "jobs/detailjob.h"

#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "tests/support/constructionsim.h"

#include <gtest/gtest.h>

namespace meridan::testing {
namespace {

CCal offsetRecord(int puntnr, int rc, double maat)
{
    CCal record;
    record.puntnr = puntnr;
    record.rc = rc;
    record.maat = maat;
    return record;
}

TEST(DetailJob, OffsetWarningsCompareTheSizeOfTheOffsetOncePerPoint)
{
    settings().margins = kMarginDefaults; // margin 13: 10 m
    const std::vector<CCal> records{
        offsetRecord(1, 55, 25),    // not an offset code
        offsetRecord(2, 56, 10.5),  // beyond the margin
        offsetRecord(3, 54, -25),   // beyond it the other way
        offsetRecord(4, 58, 10.0),  // at the margin: no warning
        offsetRecord(5, 52, 12),    offsetRecord(5, 59, 12), // one point, two records
        offsetRecord(6, 51, 11),    offsetRecord(7, 57, 30),
    };
    EXPECT_EQ(offsetWarnings(records), "Measure greater than margin at point no. 2\r\n"
                                       "Measure greater than margin at point no. 3\r\n"
                                       "Measure greater than margin at point no. 5\r\n"
                                       "Measure greater than margin at point no. 6\r\n");
    // A point numbered at the import for an id with letters is named with its id.
    EXPECT_EQ(offsetWarnings(std::span(records).first(2), PointIds({{2, "FENCE2"}})),
              "Measure greater than margin at point no. 2 (FENCE2)\r\n");
}

// A levelled set-up on station 1 with a detail point and a profile point: the job needs
// the control stations and benchmarks.
LevelSim stationJob()
{
    LevelSim sim;
    setUpLevelledStation(sim);
    sim.detail(101, 1020, 2010, 10.2, "00", 1.3, 55);
    CCal& profile = sim.detail(102, 1025, 2012, 10.3, "00", 1.3, 82);
    profile.verwijsnr = "1";
    return sim;
}

TEST(DetailJob, AMissingControlStationFileStopsOrIsOfferedForComputing)
{
    TempDir dir;
    LevelSim sim = stationJob();
    const auto calFile = dir / "job.cal";

    ScriptedHostScope scope;
    DetailJobOptions stop;
    std::vector<std::pair<std::filesystem::path, bool>> missing;
    stop.reportMissing = [&](const std::filesystem::path& path, bool benchmarks) { missing.push_back({path, benchmarks}); };
    EXPECT_FALSE(runDetailJob(sim.records(), sim.project(), calFile, stop));
    ASSERT_EQ(missing.size(), 1u) << (scope.host.texts().empty() ? "" : scope.host.texts().front());
    EXPECT_EQ(missing[0].first, dir / "job.cfp");
    EXPECT_FALSE(missing[0].second);
    EXPECT_TRUE(scope.host.messages.empty());

    // The editor asks; Cancel stops before anything is computed.
    DetailJobOptions offer;
    offer.missing = MissingControlFile::offerToCompute;
    scope.host.answers.push_back(3);
    EXPECT_FALSE(runDetailJob(sim.records(), sim.project(), calFile, offer));
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_EQ(scope.host.messages[0].text, "Control stations not known; calculate now?");
    EXPECT_EQ(scope.host.messages[0].captions.size(), 3u);
    EXPECT_FALSE(std::filesystem::exists(dir / "job.cfplog"));

    // With the file there nobody is asked, and the profile point is set apart.
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    ASSERT_TRUE(sim.writeChp(dir / "job.chp", {501, 502})); // the profile point needs a height
    scope.host.messages.clear();
    const auto job = runDetailJob(sim.records(), sim.project(), calFile, offer);
    ASSERT_TRUE(job) << (scope.host.texts().empty() ? "" : scope.host.texts().front());
    EXPECT_TRUE(scope.host.messages.empty());
    ASSERT_EQ(job->profilePoints.size(), 1u);
    EXPECT_EQ(job->profilePoints[0].puntnr, 102);
    bool placed = false;
    for (const CCpt& point : job->detailPoints)
        if (point.puntnr == 101) {
            placed = true;
            EXPECT_NEAR(point.x, 1020, 0.002);
            EXPECT_NEAR(point.y, 2010, 0.002);
        }
    EXPECT_TRUE(placed);
}

} // namespace
} // namespace meridan::testing
