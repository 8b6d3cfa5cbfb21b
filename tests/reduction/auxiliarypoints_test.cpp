// Auxiliary control points: rc 48 sights from stations on known points land on their true
// positions and heights in the list, with the stations at the heights of their set-ups;
// refused sights, the report beside the calculation and success only with a saved list.

#include "reduction/auxiliarypoints.h"

#include "reduction/controllist.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "tests/support/detailsim.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The tolerance covers the rounding of the simulated readings, so a point counts as landed when
// each of x, y and z is within 2 mm of its truth.
constexpr double kTolerance = 0.002; // m: readings rounded to 0.0001 gon and 1 mm

// Pairs the number that an auxiliary sight names as its reference with the simulated position the
// computation should give that number back.
struct AuxiliaryTruth {
    int number;
    SimPoint truth;
};

// Each test gets a fresh scripted host, temporary directory and simulated job, with control
// stations and staff points already on disk from SetUp.
class AuxiliaryPointsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().margins = kMarginDefaults;
        settings().backup = false;
        settings().movefiles = false;
        // By default the control list is saved with new rows winning over doubles, so
        // computeAuxiliaryPoints sees a saved list and can succeed; the cancel test replaces this
        // action.
        scope.host.controlListAction = [](ControlListRequest& r) {
            return saveControlListRequest(r, DoublesPolicy::KeepNew);
        };
        SurveySim& sim = job.sim();
        // Points 1 to 3 are written as control stations and 50 and 51 as benchmarks below, so the
        // staff pair at station 1 has known heights to work from.
        sim.place(1, 1000, 2000, 10.0);
        sim.place(2, 1100, 2050, 11.0);
        sim.place(3, 950, 2120, 9.0);
        sim.place(50, 1012, 2008, 10.512);
        sim.place(51, 990, 1994, 10.205);
        // These ASSERTs stop SetUp, and gtest then skips the test body, when either file cannot be
        // written.
        ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
        ASSERT_TRUE(sim.writeChp(dir / "job.chp", {50, 51}));
    }

    // Station 1 with a staff pair and two auxiliary sights; station 2 without staff sights,
    // with a polar point only.
    void survey()
    {
        job.station(1, 1.55, {2, 3});
        job.level(50, 51);
        auxiliary(501, 1001, {1043.217, 2071.554, 10.873}, 1.3);
        auxiliary(502, 1002, {961.5, 1932.25, 9.402}, 1.6);
        job.station(2, 1.48, {1, 3});
        job.polar(601, {1120, 2040, 11.2}, 1.3, 55);
    }

    // The truth is recorded before the sight is made, so every rc 48 sight of a test has a row to
    // compare against; the reference is the number as decimal text, e.g. 1001 becomes "1001".
    CCal& auxiliary(int puntnr, int number, SimPoint truth, double targetHeight)
    {
        truths.push_back({number, truth});
        return job.sim().sight(puntnr, truth, targetHeight, 48, std::to_string(number));
    }

    AuxiliaryPointsJob auxiliaryJob(bool withHeight = true)
    {
        AuxiliaryPointsJob j;
        j.calFile = dir / "job01.cal";
        j.records = job.records();
        j.project = job.sim().project();
        j.cfpFile = dir / "job.cfp";
        j.chpFile = dir / "job.chp";
        j.withHeight = withHeight;
        // Turned off so the run never stops to ask about benchmarks; the staff pair reads its
        // heights straight from job.chp.
        j.askForBenchmarks = false;
        return j;
    }

    // The rows of a status handed to the list, in order.
    std::vector<CChp> savedRows(std::int32_t status) const
    {
        // Only the last request handed to the list is read; with no request at all the result is
        // empty, so a count check fails instead of reading past the end.
        std::vector<CChp> rows;
        if (scope.host.controlListRequests.empty())
            return rows;
        for (const CChp& row : scope.host.controlListRequests.back().records)
            if (row.status == status)
                rows.push_back(row);
        return rows;
    }

    ScriptedHostScope scope;
    TempDir dir;
    DetailSim job;
    std::vector<AuxiliaryTruth> truths;
};

// The returned pointer points into the vector it was given and stays valid only as long as that
// vector is alive and unchanged.
const CChp* rowOf(const std::vector<CChp>& rows, std::int32_t number)
{
    const auto it = std::find_if(rows.begin(), rows.end(), [&](const CChp& r) { return r.puntnr == number; });
    return it == rows.end() ? nullptr : &*it;
}

TEST_F(AuxiliaryPointsTest, PointsLandOnTheTruthAndStationsGetTheHeightOfTheirSetUp)
{
    survey();
    // On failure the host's message texts are printed, which shows why the computation refused.
    ASSERT_TRUE(computeAuxiliaryPoints(auxiliaryJob())) << ::testing::PrintToString(scope.host.texts());

    const std::vector<CChp> points = savedRows(3);
    // Equal counts together with a row for each truth mean the list holds no status 3 row that is
    // not an auxiliary point.
    ASSERT_EQ(points.size(), truths.size());
    for (const AuxiliaryTruth& t : truths) {
        SCOPED_TRACE(t.number);
        const CChp* row = rowOf(points, t.number);
        ASSERT_NE(row, nullptr);
        EXPECT_NEAR(row->x, t.truth.x, kTolerance);
        EXPECT_NEAR(row->y, t.truth.y, kTolerance);
        EXPECT_NEAR(row->z, t.truth.z, kTolerance);
    }
    const std::vector<CChp> stations = savedRows(5);
    ASSERT_EQ(stations.size(), 2u);
    EXPECT_EQ(stations[0].puntnr, 1);
    EXPECT_NEAR(stations[0].z, 10.0, kTolerance); // the ground height given by the staff pair
    EXPECT_EQ(stations[1].puntnr, 2);
    EXPECT_EQ(stations[1].z, kUnknownHeight);     // no staff sights at station 2

    ASSERT_EQ(scope.host.reports.size(), 1u);
    const ShownReport& report = scope.host.reports.front();
    const std::string calName = (dir / "job01.cal").string();
    EXPECT_EQ(report.title, "Report of auxiliary point calculation of " + calName);
    EXPECT_TRUE(report.text.starts_with("Calculation report of auxiliary traverse of " + calName + "\r\n"));
    // The stations keep the x and y of the list; the rows follow the computed points in order.
    const std::string table = report.text.substr(report.text.find("The calculated coordinates"));
    const std::vector<std::string> lines = crlfLines(table);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(lines[0], "The calculated coordinates of the auxiliary points are:");
    // Station 1 takes its x and y from the list and its height from the staff pair; formatField(z,
    // 10, 4) gives the same 10 wide, 4 decimal field the report prints.
    EXPECT_EQ(lines[1], "1  X:    1000.0000  Y:   2000.0000  Z:" + formatField(stations[0].z, 10, 4));
    EXPECT_THAT(lines[2], ::testing::StartsWith("1001  X:    1043.21"));
    EXPECT_THAT(lines[3], ::testing::StartsWith("1002  X:     961.50"));
    // kUnknownHeight is printed as 9999.9999, which is how station 2 without staff sights shows up
    // in the table.
    EXPECT_EQ(lines[4], "2  X:    1100.0000  Y:   2050.0000  Z: 9999.9999");
    // The .caplog file beside the calculation holds the shown report text with one CRLF added at
    // the end.
    EXPECT_EQ(readBytes(dir / "job01.caplog"), report.text + "\r\n");
}

TEST_F(AuxiliaryPointsTest, WithoutHeightNothingGetsAHeight)
{
    survey();
    // With withHeight false every point and station row keeps kUnknownHeight, while x and y are
    // still computed.
    ASSERT_TRUE(computeAuxiliaryPoints(auxiliaryJob(false)));
    for (const std::int32_t status : {3, 5})
        for (const CChp& row : savedRows(status)) {
            SCOPED_TRACE(row.puntnr);
            EXPECT_EQ(row.z, kUnknownHeight);
        }
    const std::vector<CChp> points = savedRows(3);
    const CChp* point = rowOf(points, 1001);
    ASSERT_NE(point, nullptr);
    EXPECT_NEAR(point->x, 1043.217, kTolerance);
}

TEST_F(AuxiliaryPointsTest, RefusedSightsStopBeforeAnyFile)
{
    struct Case {
        std::string tc, verwijsnr;
    };
    job.station(1, 1.55, {2, 3});
    auxiliary(501, 1001, {1043.217, 2071.554, 10.873}, 1.3);
    // The first case keeps a valid reference but has code 15; the other five use code 00 with a
    // reference that is zero, fractional, empty, past the numeric range or not a number, and all
    // six are refused with the same message.
    for (const Case& c : {Case{"15", "1001"}, Case{"00", "0"}, Case{"00", "12.3"}, Case{"00", ""},
                          Case{"00", "100000000"}, Case{"00", "A7"}}) {
        SCOPED_TRACE(c.tc + "/" + c.verwijsnr);
        std::vector<CCal> records = job.records();
        CCal& sight = records.back();
        sight.tc = c.tc;
        sight.verwijsnr = c.verwijsnr;
        // The row the host shows is taken from the refused record's linenr, so setting 4 here
        // expects shownRows to be {4}.
        sight.linenr = 4;
        AuxiliaryPointsJob refused = auxiliaryJob();
        refused.records = records;
        // Messages and shown rows are cleared so that each case's ElementsAre sees only its own
        // refusal.
        scope.host.messages.clear();
        scope.host.shownRows.clear();
        EXPECT_FALSE(computeAuxiliaryPoints(refused));
        EXPECT_THAT(scope.host.texts(), ElementsAre("Invalid object or positioning code at number 501."));
        EXPECT_THAT(scope.host.shownRows, ElementsAre(4));
        EXPECT_FALSE(std::filesystem::exists(dir / "job01.caplog"));
    }
}

TEST_F(AuxiliaryPointsTest, NoAuxiliarySightsAndNoControlStationsSayWhy)
{
    job.station(1, 1.55, {2, 3});
    job.polar(601, {1020, 2040, 11.2}, 1.3, 55);
    // Station 1 has only a polar point here and no rc 48 sight, so the run stops before it looks
    // for stations.
    EXPECT_FALSE(computeAuxiliaryPoints(auxiliaryJob()));
    EXPECT_THAT(scope.host.texts(), ElementsAre("No auxiliary measurements found"));

    auxiliary(501, 1001, {1043.217, 2071.554, 10.873}, 1.3);
    // With the control station file gone, the auxiliary sight has nothing to hang on; the run
    // stops before any list is offered.
    std::filesystem::remove(dir / "job.cfp");
    scope.host.messages.clear();
    EXPECT_FALSE(computeAuxiliaryPoints(auxiliaryJob()));
    EXPECT_THAT(scope.host.texts(), ElementsAre("No known control stations"));
    EXPECT_TRUE(scope.host.controlListRequests.empty());
}

TEST_F(AuxiliaryPointsTest, OnlyASavedListSucceedsAndWritesTheMoveObservations)
{
    survey();
    // movefiles makes a successful run export the .obs file, so its absence after a cancel shows
    // that nothing was written.
    settings().movefiles = true;
    scope.host.controlListAction = [](ControlListRequest&) { return false; }; // the user cancels
    // A cancelled list still counts as one request but makes calcHulpGrondslag fail.
    EXPECT_FALSE(calcHulpGrondslag(auxiliaryJob()));
    EXPECT_EQ(scope.host.controlListRequests.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(dir / "job01.obs"));

    scope.host.controlListAction = [](ControlListRequest& r) {
        return saveControlListRequest(r, DoublesPolicy::KeepNew);
    };
    std::vector<std::filesystem::path> exported;
    ASSERT_TRUE(calcHulpGrondslag(auxiliaryJob(), &exported)) << ::testing::PrintToString(scope.host.texts());
    EXPECT_THAT(exported, ElementsAre(dir / "job01.obs"));
    // The list that was handed on asked for no heights in the move observations.
    EXPECT_TRUE(scope.host.controlListRequests.back().heightsInMove == false);
}

} // namespace
} // namespace meridan::testing
