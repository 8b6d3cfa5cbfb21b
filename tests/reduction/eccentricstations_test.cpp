// Eccentric stations placed from two (or three) known targets: the worked examples to the
// number, the question for a distance longer than the base, right angles at the nearer
// target, and simulated set-ups whose computed position lands on the truth.

#include "reduction/eccentricstations.h"

#include "reduction/controllist.h"
#include "reduction/controlnetwork.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "drawing/geometry.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <random>

namespace meridan::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// What a station at `at` measures to a known point (circle zero north).
EccentricTarget sighted(std::int32_t number, Point2D at, Point2D target, bool withDistance = true)
{
    const BearingDistance bd = bearingDistanceGon(at, target);
    return {number, target, withDistance ? bd.distance : 0.0, bd.bearing};
}

// Eccentric station 9 with directions and distances to the known points 1 and 2.
SurveySim eccentricStation()
{
    SurveySim sim;
    sim.place(9, 1000, 2000);
    sim.place(1, 1010, 2003);
    sim.place(2, 1060, 2080);
    sim.setUp(9, 1.5, 39);
    sim.direction(1, 1.3);
    sim.direction(2, 1.3);
    return sim;
}

class EccentricStationsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().margins = kMarginDefaults;
        settings().backup = false;
        scope.host.controlListAction = [](ControlListRequest& r) {
            return saveControlListRequest(r, DoublesPolicy::Refuse);
        };
    }

    ControlNetworkJob job(const SurveySim& sim)
    {
        ControlNetworkJob j;
        j.calFile = dir / "job01.cal";
        j.records = sim.records();
        j.lineScale = sim.lineScale();
        j.cfpFile = dir / "job.cfp";
        return j;
    }

    ScriptedHostScope scope;
    TempDir dir;
};

TEST_F(EccentricStationsTest, WorkedExampleToTheNumber)
{
    const Point2D E{1000, 2000}, A{1000, 2005}, B{1100, 2000};
    const EccentricTarget a{1, A, 5.0, 0.0}, b{2, B, 100.0, 100.0};

    const EccentricResult both = computeEccentricStation(9, a, b, 1.0);
    ASSERT_TRUE(both.success) << both.message;
    EXPECT_EQ(formatField(both.x, 12, 4) + formatField(both.y, 12, 4), "   1000.0000   2000.0000");
    EXPECT_NEAR(both.x, E.x, 5e-5);
    EXPECT_NEAR(both.y, E.y, 5e-5);
    EXPECT_EQ(both.baseLine, "On 9 (1, 2) length difference between baseline and measurement:    0.000m.");
    EXPECT_EQ(both.message, "");

    const EccentricResult onlyA = computeEccentricStation(9, a, {2, B, 0.0, 100.0}, 1.0);
    ASSERT_TRUE(onlyA.success) << onlyA.message;
    EXPECT_NEAR(onlyA.x, 1000.0, 1e-6);
    EXPECT_NEAR(onlyA.y, 2000.0, 1e-6);
    EXPECT_EQ(onlyA.baseLine, "");

    // 100 m to B against 0.5 x 100.1249 / sin 150 gon = 70.80 m: an unfavourable intersection.
    const EccentricResult onlyB = computeEccentricStation(9, {1, A, 0.0, 0.0}, b, 1.0);
    EXPECT_FALSE(onlyB.success);
    EXPECT_EQ(onlyB.message, "no good result possible through unfavourable intersection.");

    const EccentricResult swapped = computeEccentricStation(9, b, a, 1.0);
    ASSERT_TRUE(swapped.success) << swapped.message;
    EXPECT_NEAR(swapped.x, 1000.0, 1e-6);
    EXPECT_NEAR(swapped.y, 2000.0, 1e-6);

    EXPECT_EQ(computeEccentricStation(9, a, {2, A, 5.0, 0.0}, 1.0).message,
              "no baseline for calculation of eccentric point");
    EXPECT_EQ(computeEccentricStation(9, {1, A, 0.0, 0.0}, {2, B, 0.0, 100.0}, 1.0).message,
              "no calculation possible through missing distance.");
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST_F(EccentricStationsTest, ADistanceLongerThanTheBaseAsksToProceed)
{
    const Point2D E{1000, 2000}, A{1003, 2004}, B{1080, 2060};
    const EccentricTarget a = sighted(1, E, A, false), b = sighted(2, E, B);
    const std::string question =
        "Proceed? no good result possible because the eccentric distance is longer then the baseline.";

    scope.host.answers = {2};
    const EccentricResult declined = computeEccentricStation(9, a, b, 1.0);
    EXPECT_FALSE(declined.success);
    EXPECT_EQ(declined.message, "no good result possible because the eccentric distance is longer then the baseline.");

    scope.host.answers = {1};
    const EccentricResult proceeded = computeEccentricStation(9, a, b, 1.0);
    ASSERT_TRUE(proceeded.success);
    EXPECT_EQ(proceeded.message, declined.message);
    // The triangle has two solutions and the one computed is the other, far from E.
    EXPECT_NEAR(std::hypot(proceeded.x - E.x, proceeded.y - E.y), 190.0, 10.0);
    EXPECT_THAT(scope.host.texts(), ElementsAre(question, question));
}

// Square to the base at the nearer target, unrounded: Heron's height comes out a hair above
// the shorter side, which must not fail the station.
TEST_F(EccentricStationsTest, RightAnglesAtTheNearerTargetCompute)
{
    for (const double d1 : {2.0, 3.3, 4.0, 5.5, 7.1, 10.0})
        for (const double L : {50.0, 80.0, 123.4, 200.0, 300.0}) {
            SCOPED_TRACE(std::to_string(d1) + " " + std::to_string(L));
            const Point2D A{500, 500}, B{500, 500 + L}, E{500 + d1, 500};
            const EccentricResult r = computeEccentricStation(9, sighted(1, E, A), sighted(2, E, B), 1.0);
            ASSERT_TRUE(r.success) << r.message;
            EXPECT_NEAR(r.x, E.x, 1e-6);
            EXPECT_NEAR(r.y, E.y, 1e-6);
        }
}

// Random layouts simulated and rounded as the file holds them: the station computed in the
// control-network run, from both distances or from the nearer one alone.
TEST_F(EccentricStationsTest, SimulatedStationsLandOnTheTruth)
{
    std::mt19937 random(38);
    std::uniform_real_distribution<double> offset(-300.0, 300.0), near(3.0, 40.0), angle(0.0, 6.283);
    for (int layout = 0; layout < 12; ++layout) {
        SCOPED_TRACE(layout);
        const bool bothDistances = layout % 2 == 0;
        SurveySim sim(layout % 3 == 0 ? 150 : 0);
        const double x = 1000 + offset(random), y = 5000 + offset(random);
        const double r = near(random), turn = angle(random);
        sim.place(9, x, y, 10);
        sim.place(1, x + r * std::cos(turn), y + r * std::sin(turn), 11);
        // The second target well away from the line through E and the first.
        const double far = std::fabs(offset(random)) + 60.0, side = turn + 1.2 + angle(random) / 3.0;
        sim.place(2, x + far * std::cos(side), y + far * std::sin(side), 12);
        sim.setUp(9, 1.5, 39);
        sim.direction(1, 1.3);
        CCal& second = sim.direction(2, 1.3);
        if (!bothDistances)
            second.sd = 0;
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(entry.path());
        ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2}));
        scope.host.messages.clear();
        scope.host.controlListRequests.clear();

        ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
        const std::vector<CChp>& handed = scope.host.controlListRequests.at(0).records;
        ASSERT_EQ(handed.size(), 3u);
        EXPECT_EQ(handed[2].puntnr, 9);
        EXPECT_EQ(handed[2].status, 2);
        EXPECT_EQ(handed[2].exc, " op  1 en  2");
        EXPECT_EQ(handed[2].z, kUnknownHeight);
        EXPECT_NEAR(handed[2].x, x, 0.003);
        EXPECT_NEAR(handed[2].y, y, 0.003);
    }
}

TEST_F(EccentricStationsTest, AThirdDirectionGivesThreeRecordsAndItsReportLines)
{
    SurveySim sim = eccentricStation();
    sim.place(3, 930, 2050);
    // The third direction, read in face II, is turned to face I.
    sim.sight(3, sim.at(3), 1.3, 49, "3", true);
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    scope.host.answers = {1}; // Yes: take the third direction
    scope.host.controlListAction = [](ControlListRequest& r) {
        return saveControlListRequest(r, DoublesPolicy::Average);
    };

    ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
    EXPECT_THAT(scope.host.texts(), ElementsAre("Add first occurrence of positioning code 49 to calculation?"));
    const std::vector<CChp>& handed = scope.host.controlListRequests.at(0).records;
    ASSERT_EQ(handed.size(), 6u);
    for (std::size_t k = 3; k < 6; ++k) {
        EXPECT_EQ(handed[k].puntnr, 9);
        EXPECT_NEAR(handed[k].x, 1000, 0.003) << k;
        EXPECT_NEAR(handed[k].y, 2000, 0.003) << k;
    }
    EXPECT_EQ(handed[4].exc, " op  1 en  3");
    const std::string report = readBytes(dir / "job01.cfplog");
    EXPECT_THAT(report, HasSubstr("On 9 (1, 3) length difference between baseline and measurement: "));
    EXPECT_THAT(report, HasSubstr("The calculated coordinates of the eccentric points are:\r\n"
                                  "(calculation has used the known coordinates.)\r\n"
                                  "9 (1, 2)  X:    1000.000"));
    EXPECT_THAT(report, HasSubstr("\r\n9 (2, 3)  X:     999.9998  Y:   2000.0002\r\n"));
}

// In the run: the answer Yes places the station and marks it conditional in the report, No
// reports it as not successful and the run goes on without it.
TEST_F(EccentricStationsTest, ALongDistanceIsReportedConditionalOrNotSuccessful)
{
    SurveySim sim;
    sim.place(9, 1000, 2000);
    sim.place(1, 1003, 2004);
    sim.place(2, 1080, 2060);
    sim.setUp(9, 1.5, 39);
    sim.direction(1, 1.3).sd = 0;
    sim.direction(2, 1.3);
    const std::string line = "Calculation eccentric point 9 (1, 2)";
    const std::string reason = "no good result possible because the eccentric distance is longer then the baseline.";
    for (const int answer : {1, 2}) {
        SCOPED_TRACE(answer);
        ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2}));
        scope.host.controlListRequests.clear();
        scope.host.answers = {answer};
        ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
        const std::string report = readBytes(dir / "job01.cfplog");
        const std::vector<CChp>& handed = scope.host.controlListRequests.at(0).records;
        if (answer == 1) {
            EXPECT_THAT(report, HasSubstr(line + " conditionally:" + reason + "\r\n"));
            EXPECT_EQ(handed.size(), 3u);
        } else {
            EXPECT_THAT(report, HasSubstr(line + " not successful:" + reason + "\r\n"));
            EXPECT_THAT(report, ::testing::Not(HasSubstr("The calculated coordinates of the eccentric points")));
            EXPECT_EQ(handed.size(), 2u);
        }
    }
}

TEST_F(EccentricStationsTest, AMissingTargetStopsTheRun)
{
    const SurveySim sim = eccentricStation();
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1}));
    EXPECT_FALSE(calcGrondslag(job(sim)));
    EXPECT_THAT(scope.host.texts(), ElementsAre("Error: direction 2 not found at control station 9"));
    EXPECT_TRUE(scope.host.controlListRequests.empty());
}

} // namespace
} // namespace meridan::testing
