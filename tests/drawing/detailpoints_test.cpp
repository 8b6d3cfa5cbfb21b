#include "drawing/detailpoints.h"

#include "core/catalogue.h"
#include "drawing/constants.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace meridan::testing {
namespace {

// Control stations: 1 at the origin of the job, 2 100 m north of it, 3 100 m east.
// Benchmarks 50 (height 10.000) and 51 (12.000).
std::vector<CChp> controlPoints()
{
    auto chp = [](int number, double x, double y, double z) {
        CChp point;
        point.puntnr = number;
        point.x = x;
        point.y = y;
        point.z = z;
        return point;
    };
    return {chp(1, 1000, 2000, kUnknownHeight), chp(2, 1000, 2100, kUnknownHeight),
            chp(3, 1100, 2000, kUnknownHeight), chp(4, 1000.03, 2000, kUnknownHeight),
            chp(5, 1000.032, 2000, kUnknownHeight)};
}

std::vector<CChp> benchmarkPoints()
{
    CChp a;
    a.puntnr = 50;
    a.x = 1000;
    a.y = 2050;
    a.z = 10.0;
    CChp b = a;
    b.puntnr = 51;
    b.x = 1050;
    b.z = 12.0;
    CChp unknown = a;
    unknown.puntnr = 52;
    unknown.z = kUnknownHeight;
    return {a, b, unknown};
}

// A calculation built record by record; grid lines 1, 2, ... in order.
struct Job {
    std::vector<CCal> records;

    CCal& add(int puntnr, const std::string& tc, int rc, double maat, const std::string& verwijsnr, double hz,
              double V, double sd)
    {
        CCal record;
        record.puntnr = puntnr;
        record.tc = tc;
        record.lc = "00";
        record.rc = rc;
        record.maat = maat;
        record.verwijsnr = verwijsnr;
        record.hz = hz;
        record.V = V;
        record.face = V >= 200 ? 2 : 1;
        record.sd = sd;
        record.linenr = static_cast<int>(records.size()) + 1;
        records.push_back(record);
        return records.back();
    }
    CCal& station(int number, double instrumentHeight = 1.5, int rc = 35)
    {
        return add(number, "00", rc, instrumentHeight, std::to_string(number), 0, 0, 0);
    }
    CCal& direction(int target, double hz, double V = 100, double sd = 100, int rc = 45)
    {
        return add(target, "00", rc, 0, std::to_string(target), hz, V, sd);
    }
    // Station 1 oriented on 2 and 3 with orientation 0: circle readings are bearings.
    void orientedStation()
    {
        station(1);
        direction(2, 0);
        direction(3, 100);
    }
    CCal& point(int puntnr, int rc, double hz, double V, double sd, double maat = 0, const std::string& tc = "00")
    {
        return add(puntnr, tc, rc, maat, "0", hz, V, sd);
    }
    // A construction dummy as the conversion writes it: a copy of point `reference`.
    CCal& dummy(int puntnr, int reference)
    {
        CCal& record = add(puntnr, "77", 75, 0, std::to_string(reference), 0, 0, 0);
        record.info = "dum";
        return record;
    }
};

class DetailPoints : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        options.controlStations = stations;
        options.benchmarks = benchmarks;
    }

    DetailPointResult compute(const Job& job) { return computeDetailPoints(job.records, options); }

    // The one message of a failed run, its icon and the grid line the cursor went to.
    void expectFailure(const Job& job, const std::string& text, MsgIcon icon, int row)
    {
        scope.host.messages.clear();
        scope.host.shownRows.clear();
        const DetailPointResult result = compute(job);
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.points.empty());
        ASSERT_EQ(scope.host.messages.size(), 1u);
        EXPECT_EQ(scope.host.messages[0].text, text);
        EXPECT_EQ(scope.host.messages[0].icon, icon);
        EXPECT_EQ(scope.host.shownRows, std::vector<int>{row});
    }

    ScriptedHostScope scope;
    std::vector<CChp> stations = controlPoints();
    std::vector<CChp> benchmarks = benchmarkPoints();
    DetailPointOptions options;
};

constexpr double kTight = 1e-9;

TEST_F(DetailPoints, OrientsOnTwoControlStationsAndPlacesAPolarPoint)
{
    Job job;
    job.orientedStation();
    job.point(101, 55, 50, 100, 20);
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    ASSERT_EQ(result.points.size(), 4u);
    EXPECT_TRUE(scope.host.messages.empty());

    const CCpt& station = result.points[0];
    EXPECT_EQ(station.stplnr, 0);
    EXPECT_EQ(station.rc, 35);
    EXPECT_EQ(station.x, 0.0);
    EXPECT_EQ(result.points[1].stplnr, 1);
    const CCpt& point = result.points[3];
    EXPECT_EQ(point.puntnr, 101);
    EXPECT_EQ(point.stplnr, 1);
    EXPECT_EQ(point.rc, 55);
    EXPECT_NEAR(point.x, 1000 + 20 * std::sin(50 / kRho), kTight);
    EXPECT_NEAR(point.y, 2000 + 20 * std::cos(50 / kRho), kTight);
    EXPECT_EQ(point.z, kUnknownHeight);

    EXPECT_EQ(crlfLines(result.report), (std::vector<std::string>{
                                              "",
                                              "The hor. distance error at station 1 to 2 ( I):   0.000 m.",
                                              "The hor. distance error at station 1 to 3 ( I):   0.000 m.",
                                              "",
                                              "Closing angle error at station 1 ( I):   0.0000 grad.",
                                              "",
                                          }));
}

TEST_F(DetailPoints, ClosingAngleAndOrientationAcrossZero)
{
    // Orientation unknowns 399.99 (to 2) and 0.01 (to 3).
    Job job;
    job.station(1);
    job.direction(2, 0.01);
    job.direction(3, 99.99);
    job.point(101, 55, 100, 100, 10);
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    const auto lines = crlfLines(result.report);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[4], "Closing angle error at station 1 ( I):   0.0200 grad.");
    // The mean orientation is 0.00, not 200: the point lies east of the station.
    EXPECT_NEAR(result.points[3].x, 1010, 1e-9);
    EXPECT_NEAR(result.points[3].y, 2000, 1e-9);
}

TEST_F(DetailPoints, DistanceErrorsAreMarkedFromFiveCentimetres)
{
    for (const auto& [sd, line] : std::vector<std::pair<double, std::string>>{
             {100.05, "The hor. distance error at station 1 to 2 ( I):  -0.050 m.!!!"},
             {99.95, "The hor. distance error at station 1 to 2 ( I):   0.050 m.!!!"},
             {100.0499, "The hor. distance error at station 1 to 2 ( I):  -0.050 m."},
         }) {
        SCOPED_TRACE(sd);
        Job job;
        job.station(1);
        job.direction(2, 0, 100, sd);
        job.direction(3, 100);
        const DetailPointResult result = compute(job);
        ASSERT_TRUE(result.ok());
        EXPECT_EQ(crlfLines(result.report).at(1), line);
    }
}

TEST_F(DetailPoints, LargeDistanceErrorSuggestsTheStationMeant)
{
    // Control station 6 lies 100.5 m from station 1.
    CChp six = stations.front();
    six.puntnr = 6;
    six.y = 2000 - 100.5;
    stations.push_back(six);
    options.controlStations = stations;
    for (const auto& [sd, lines] : std::vector<std::pair<double, std::vector<std::string>>>{
             {100.55,
              {"The hor. distance error at station 1 to 3 ( I):  -0.550 m.!!!", "Is control point 6 meant? Change number.",
               ""}},
             {100.45, {"The hor. distance error at station 1 to 3 ( I):  -0.450 m.!!!", ""}},
             {100.65, {"The hor. distance error at station 1 to 3 ( I):  -0.650 m.!!!", ""}},
         }) {
        SCOPED_TRACE(sd);
        Job job;
        job.station(1);
        job.direction(2, 0);
        job.direction(3, 100, 100, sd);
        const auto report = crlfLines(compute(job).report);
        ASSERT_GE(report.size(), 2 + lines.size());
        EXPECT_EQ(std::vector<std::string>(report.begin() + 2, report.begin() + 2 + static_cast<long>(lines.size())),
                  lines);
    }
}

TEST_F(DetailPoints, TargetsCloserThanTheCoincidenceLimitAreTheStationItself)
{
    Job tooClose; // 0.03 m: squared distance 0.0009
    tooClose.station(1);
    tooClose.direction(4, 0, 100, 0.03);
    tooClose.direction(2, 100);
    expectFailure(tooClose, "Error: coordinates of direction and station are equal at point  4", MsgIcon::None, 2);

    Job passes; // 0.032 m: squared distance 0.001024
    passes.station(1);
    passes.direction(5, 100, 100, 0.032);
    passes.direction(2, 0);
    scope.host.messages.clear();
    EXPECT_TRUE(compute(passes).ok());
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST_F(DetailPoints, DistanceRatioWarnsAboveTenTimesTheShortestOrientation)
{
    for (const auto& [sd, warned] : std::vector<std::pair<double, bool>>{{1000.0, false}, {1000.01, true}}) {
        SCOPED_TRACE(sd);
        Job job;
        job.orientedStation();
        job.point(101, 55, 50, 100, sd);
        const auto lines = crlfLines(compute(job).report);
        const std::string warning = "At station 1 great distance to detail point in relation to orientation 2 !!!!";
        EXPECT_EQ(lines.at(1) == warning, warned) << lines.at(1);
    }
}

TEST_F(DetailPoints, TheChainedNetworkAllowsTwentyTimes)
{
    options.distanceRatioLimit = 20;
    for (const auto& [sd, warned] : std::vector<std::pair<double, bool>>{{2000.0, false}, {2000.01, true}}) {
        SCOPED_TRACE(sd);
        Job job;
        job.orientedStation();
        job.point(101, 55, 50, 100, sd);
        EXPECT_EQ(crlfLines(compute(job).report).at(1).starts_with("At station 1 great distance"), warned);
    }
}

TEST_F(DetailPoints, StationSetupRefusals)
{
    struct Case {
        const char* name;
        Job job;
        std::string text;
        MsgIcon icon;
        int row;
    };
    std::vector<Case> cases;
    {
        Job job;
        job.point(101, 55, 0, 100, 10);
        cases.push_back({"no station first", job, "Error: measurement does not begin with station setup.",
                         MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.station(9);
        job.direction(2, 0);
        job.direction(3, 100);
        cases.push_back({"unknown station", job, "Error: control station 9 not found in control stations",
                         MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.station(1).verwijsnr = "A1";
        job.direction(2, 0);
        job.direction(3, 100);
        cases.push_back({"station reference not a number", job,
                         "Error: control station A1 not found in control stations", MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.station(1);
        job.point(101, 55, 0, 100, 10);
        job.direction(2, 0);
        cases.push_back({"no direction after the station", job,
                         "Error: station setup not followed by pc. 45 at point nr.  1.", MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.orientedStation();
        job.direction(2, 0);
        cases.push_back({"third face I direction", job,
                         "error: more than two directions found at station setup  1", MsgIcon::None, 1});
    }
    {
        Job job;
        job.station(1);
        job.direction(2, 0);
        job.direction(7, 100);
        cases.push_back({"unknown target", job, "Error: at control station 1 aimed at unknown point 7",
                         MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.station(1);
        job.direction(2, 0);
        job.point(101, 55, 0, 100, 10);
        cases.push_back({"one face I direction", job, "Error: 1 direction(s) missing at station 1",
                         MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.orientedStation();
        job.direction(2, 200, 300, 100, 46);
        cases.push_back({"one face II direction", job, "Error:1 (46) direction(s) missing at station 1",
                         MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.orientedStation();
        job.direction(3, 300, 300, 100, 46);
        job.direction(2, 200, 300, 100, 46);
        cases.push_back({"face II targets swapped", job, "Error in traverse at the station setup  1",
                         MsgIcon::Warning, 1});
    }
    {
        Job job;
        job.station(1);
        job.direction(2, 0);
        job.direction(3, 300, 300);
        cases.push_back({"face II reading coded 45", job, "Error: Face not allowed on point number 3", MsgIcon::None,
                         3});
    }
    {
        Job job;
        job.station(1);
        job.direction(1, 0);
        job.direction(3, 100);
        cases.push_back({"direction to the station itself", job,
                         "Error: coordinates of direction and station are equal at point  1", MsgIcon::None, 2});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFailure(c.job, c.text, c.icon, c.row);
    }
}

TEST_F(DetailPoints, EveryPositioningCodeInPlan)
{
    Job job;
    job.orientedStation();
    job.point(201, 55, 0, 100, 10);                         // (1000, 2010)
    job.point(202, 55, 50, 100, std::sqrt(200.0));          // (1010, 2010)
    job.point(211, 51, 100, 100, 11, 1);                    // shortened to 10: (1010, 2000)
    job.point(212, 59, 100, 100, 9, 1);                     // lengthened to 10
    job.point(213, 52, 0, 100, 10, 2);                      // back towards the instrument
    job.point(214, 54, 0, 100, 10, 2);                      // left
    job.point(215, 56, 0, 100, 10, 2);                      // right
    job.point(216, 58, 0, 100, 10, 2);                      // beyond
    job.point(217, 75, 0, 0, 0).verwijsnr = "202";          // copy of 202
    job.point(218, 75, 0, 0, 0);                            // copy of the previous point (217)
    for (int rc : {72, 74, 76, 78}) {
        job.dummy(220 + rc - 70, 201);
        job.dummy(220 + rc - 70, 202);
        job.point(220 + rc - 70, rc, 0, 0, 0, 2);
    }
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok()) << (scope.host.messages.empty() ? "" : scope.host.messages[0].text);

    struct Expected {
        std::size_t index;
        int puntnr;
        double x, y;
        int rc;
    };
    const std::vector<Expected> expected{
        {3, 201, 1000, 2010, 55},  {4, 202, 1010, 2010, 55},  {5, 211, 1010, 2000, 55},  {6, 212, 1010, 2000, 55},
        {7, 213, 1000, 2008, 55},  {8, 214, 998, 2010, 55},   {9, 215, 1002, 2010, 55},  {10, 216, 1000, 2012, 55},
        {11, 217, 1010, 2010, 55}, {12, 218, 1010, 2010, 55}, {13, 222, 1000, 2010, 55}, {14, 222, 1010, 2010, 55},
        {15, 222, 1008, 2010, 55}, {18, 224, 1010, 2012, 55}, {21, 226, 1010, 2008, 55}, {24, 228, 1012, 2010, 55},
    };
    ASSERT_EQ(result.points.size(), 25u);
    for (const Expected& e : expected) {
        SCOPED_TRACE(e.puntnr);
        const CCpt& point = result.points[e.index];
        EXPECT_EQ(point.puntnr, e.puntnr);
        EXPECT_NEAR(point.x, e.x, 1e-9);
        EXPECT_NEAR(point.y, e.y, 1e-9);
        EXPECT_EQ(point.z, kUnknownHeight);
        EXPECT_EQ(point.rc, e.rc);
    }
    EXPECT_TRUE(result.points[13].isConstructionDummy);
    EXPECT_FALSE(result.points[15].isConstructionDummy);
    EXPECT_TRUE(scope.host.messages.empty());
}

TEST_F(DetailPoints, ConstructionsReportMissingMeasuresAndDirections)
{
    Job job;
    job.orientedStation();
    job.point(201, 55, 0, 100, 10);
    job.point(202, 55, 50, 100, std::sqrt(200.0));
    job.point(203, 54, 0, 100, 10, 0);      // offset without measure
    job.point(204, 51, 100, 100, 0.5, 1);  // eccentric distance longer than the sight
    job.dummy(205, 201);
    job.dummy(205, 202);
    job.point(205, 74, 0, 0, 0, 0);        // construction without measure
    job.dummy(206, 201);
    job.dummy(206, 201);
    job.point(206, 74, 0, 0, 0, 1);        // on two equal points: no direction
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    const auto lines = crlfLines(result.report);
    const std::vector<std::string> findings(lines.begin() + 5, lines.end());
    EXPECT_EQ(findings, (std::vector<std::string>{
                            "Construction of point nr  203 has no measure",
                            "Construction of point nr  204 has negative distance.",
                            "Construction of point nr  205 has no measure",
                            "Construction of point nr  206 has no direction",
                            "",
                        }));

    // Points numbered at the import for ids with letters are named with their id.
    options.pointIds = PointIds({{203, "KERB3"}, {206, "GATE"}});
    const auto named = crlfLines(compute(job).report);
    EXPECT_EQ(std::vector<std::string>(named.begin() + 5, named.end()),
              (std::vector<std::string>{
                  "Construction of point nr  203 (KERB3) has no measure",
                  "Construction of point nr  204 has negative distance.",
                  "Construction of point nr  205 has no measure",
                  "Construction of point nr  206 (GATE) has no direction",
                  "",
              }));
}

TEST_F(DetailPoints, FaceTwoSightsLandWhereThePointIs)
{
    // Oriented in face I only: a face II reading (hz + 200, 400 - V) of the same point,
    // a face II offset and a face II check direction agree with face I.
    Job job;
    job.orientedStation();
    job.point(101, 55, 300, 300, 10);      // face I: hz 100, V 100
    job.point(102, 54, 200, 300, 10, 2);   // face I: hz 0 -> (1000, 2010), left -> (998, 2010)
    job.add(3, "00", 49, 0, "3", 300.001, 300, 100.0);
    const DetailPointResult faceOne = compute(job);
    ASSERT_TRUE(faceOne.ok());
    EXPECT_NEAR(faceOne.points[3].x, 1010, 1e-9);
    EXPECT_NEAR(faceOne.points[3].y, 2000, 1e-9);
    EXPECT_NEAR(faceOne.points[4].x, 998, 1e-9);
    EXPECT_NEAR(faceOne.points[4].y, 2010, 1e-9);
    const auto lines = crlfLines(faceOne.report);
    EXPECT_EQ(lines.at(5), "The hor. distance error at station 1 to 3:   0.000 m");
    EXPECT_EQ(lines.at(6), "The argument difference at station 1 to 3:  -0.0010 grad");

    // With face II directions the face II readings use their own orientation.
    Job both;
    both.orientedStation();
    both.direction(2, 200.002, 300, 100, 46);
    both.direction(3, 300.002, 300, 100, 46);
    both.point(101, 55, 300.002, 300, 10);
    const DetailPointResult faceTwo = compute(both);
    ASSERT_TRUE(faceTwo.ok());
    EXPECT_NEAR(faceTwo.points[5].x, 1010, 1e-9);
    EXPECT_NEAR(faceTwo.points[5].y, 2000, 1e-9);
    const auto twoLines = crlfLines(faceTwo.report);
    EXPECT_EQ(twoLines.at(3), "The hor. distance error at station 1 to 2 (II):   0.000 m.");
    EXPECT_EQ(twoLines.at(7), "Closing angle error at station 1 (II):   0.0000 grad.");
}

TEST_F(DetailPoints, CheckDirections)
{
    Job job;
    job.orientedStation();
    job.add(3, "00", 49, 0, "3", 100.001, 100, 100.06);
    job.add(1, "00", 49, 0, "1", 0, 100, 10);
    job.add(77, "00", 49, 0, "77", 0, 100, 10);
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    const auto lines = crlfLines(result.report);
    const std::vector<std::string> checks(lines.begin() + 5, lines.end());
    EXPECT_EQ(checks, (std::vector<std::string>{
                          "The hor. distance error at station 1 to 3:  -0.060 m!!!",
                          "The argument difference at station 1 to 3:  -0.0010 grad",
                          "Invalid direction number at code 49 at station setup 1 : 1",
                          "Error: at control station 1 aimed at unknown point 77",
                          "",
                      }));
    for (std::size_t i = 3; i < 6; ++i) {
        EXPECT_EQ(result.points[i].x, 0.0);
        EXPECT_EQ(result.points[i].rc, 49);
    }
}

class DetailHeights : public DetailPoints {
protected:
    // Station 1 (i = 1.5) with a back staff on 50 and a fore staff on 51, both level at
    // 50 m: axis height 10 + 1.5 - cr(50) from either.
    static void levelledStation(Job& job, double backTarget = 1.5, double foreTarget = -0.5)
    {
        job.orientedStation();
        job.add(150, "00", 81, backTarget, "50", 0, 100, 50);
        job.add(151, "00", 84, foreTarget, "51", 100, 100, 50);
    }
    static double cr(double sd) { return 0.068 * (sd / 1000) * (sd / 1000); }
};

TEST_F(DetailHeights, StaffSightsGiveTheInstrumentHeight)
{
    Job job;
    levelledStation(job);
    job.point(101, 85, 100, 100, 30, 1.5);
    job.point(102, 85, 100, 90, 30, 1.3);
    // A second pair at the same station: 10 cm higher.
    job.add(160, "00", 88, 1.6, "50", 0, 100, 50);
    job.add(161, "00", 89, -0.4, "51", 100, 100, 50);
    job.point(103, 85, 100, 100, 30, 1.5);
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok()) << scope.host.texts().front();

    const double axis = 11.5 - cr(50);
    ASSERT_EQ(result.points.size(), 11u);
    EXPECT_NEAR(result.points[0].z, axis - 1.5, 1e-9);      // the station's ground height
    EXPECT_EQ(result.points[3].z, 10.0);                     // back staff: the benchmark
    EXPECT_NEAR(result.points[3].y, 2050, 1e-9);
    EXPECT_EQ(result.points[4].z, 12.0);                     // fore staff
    EXPECT_NEAR(result.points[5].z, axis + cr(30) - 1.5, 1e-9);
    EXPECT_NEAR(result.points[6].z, axis + 30 * std::cos(90 / kRho) + cr(30) - 1.3, 1e-9);
    // The repeated station point before the second back staff, then the new height.
    const CCpt& repeated = result.points[7];
    EXPECT_EQ(repeated.puntnr, 1);
    EXPECT_EQ(repeated.rc, 35);
    EXPECT_EQ(repeated.stplnr, 0);
    EXPECT_NEAR(repeated.z, axis + 0.1 - 1.5, 1e-9);
    EXPECT_EQ(result.points[8].puntnr, 160);
    EXPECT_NEAR(result.points[10].z, axis + 0.1 + cr(30) - 1.5, 1e-9);

    const auto lines = crlfLines(result.report);
    const std::vector<std::string> heights(lines.begin() + 5, lines.end());
    EXPECT_EQ(heights, (std::vector<std::string>{
                           "Closing height error at station 1 (bs 50, fs 51,  I):    0.0000 m, IH:   11.4998 m.",
                           "Closing height error at station 1 (bs 50, fs 51,  I):    0.0000 m, IH:   11.5998 m.",
                           "Difference with previous IH:    0.1000 m.",
                           "",
                       }));
}

TEST_F(DetailHeights, ThreeDimensionalConstructions)
{
    Job job;
    levelledStation(job);
    job.point(401, 85, 100, 100, 10, 1.5);
    job.point(402, 85, 100, 95, 20, 1.2);
    for (int rc : {79, 71}) {
        job.dummy(400 + rc, 401);
        job.dummy(400 + rc, 402);
        job.point(400 + rc, rc, 0, 0, 0, 5);
    }
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok()) << scope.host.texts().front();
    const CCpt& r1 = result.points[5];
    const CCpt& r2 = result.points[6];
    const double dx = r2.x - r1.x, dy = r2.y - r1.y, dz = r2.z - r1.z;
    const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
    for (const auto& [index, sign] : std::vector<std::pair<std::size_t, double>>{{9, 1.0}, {12, -1.0}}) {
        SCOPED_TRACE(index);
        const CCpt& p = result.points[index];
        EXPECT_EQ(p.rc, 85);
        EXPECT_NEAR(p.x, r2.x + sign * 5 * dx / length, 1e-9);
        EXPECT_NEAR(p.y, r2.y + sign * 5 * dy / length, 1e-9);
        EXPECT_NEAR(p.z, r2.z + sign * 5 * dz / length, 1e-9);
    }
}

TEST_F(DetailHeights, ThreeDimensionalConstructionNeedsTwoReferencesWithHeightCodes)
{
    Job plan;
    plan.orientedStation();
    plan.point(401, 55, 100, 100, 10);
    plan.point(402, 55, 100, 100, 20);
    plan.dummy(403, 401);
    plan.dummy(403, 402);
    plan.point(403, 79, 0, 0, 0, 5);
    expectFailure(plan, "3D construction not allowed on point nr.  403.", MsgIcon::Warning, 8);

    Job oneDummy;
    oneDummy.orientedStation();
    oneDummy.point(401, 55, 100, 100, 10);
    oneDummy.dummy(403, 401);
    oneDummy.point(403, 79, 0, 0, 0, 5);
    expectFailure(oneDummy, "3D construction not allowed on point nr.  403.", MsgIcon::Warning, 6);

    // The auxiliary run without heights: references without height give the second
    // reference's plan position.
    options.auxiliary = true;
    Job auxiliary = plan;
    auxiliary.records[3].rc = 85;
    auxiliary.records[4].rc = 85;
    scope.host.messages.clear();
    const DetailPointResult result = compute(auxiliary);
    ASSERT_TRUE(result.ok());
    const CCpt& p = result.points.back();
    EXPECT_EQ(p.rc, 55);
    EXPECT_NEAR(p.x, 1020, 1e-9);
    EXPECT_EQ(p.z, kUnknownHeight);
}

TEST_F(DetailHeights, AuxiliaryControlPoints)
{
    // Normal mode: a check direction without position. Auxiliary run: the point of the
    // sight, with the height below the target when asked for.
    Job job;
    levelledStation(job);
    job.add(701, "00", 48, 1.2, "3", 100, 100, 40);
    const DetailPointResult normal = compute(job);
    ASSERT_TRUE(normal.ok());
    EXPECT_EQ(normal.points[5].x, 0.0);
    EXPECT_EQ(crlfLines(normal.report).at(6), "The hor. distance error at station 1 to 3:  60.000 m!!!");

    options.auxiliary = true;
    const DetailPointResult plan = compute(job);
    ASSERT_TRUE(plan.ok());
    EXPECT_NEAR(plan.points[5].x, 1040, 1e-9);
    EXPECT_EQ(plan.points[5].z, kUnknownHeight);
    EXPECT_EQ(crlfLines(plan.report).size(), 6u); // no check-direction lines

    options.auxiliaryHeights = true;
    EXPECT_TRUE(detailHeightsNeeded(job.records, options));
    const DetailPointResult withHeight = compute(job);
    ASSERT_TRUE(withHeight.ok());
    EXPECT_NEAR(withHeight.points[5].z, 11.5 - cr(50) + cr(40) - 1.2, 1e-9);
}

TEST_F(DetailHeights, HeightRefusals)
{
    struct Case {
        const char* name;
        Job job;
        std::string text;
        int row;
    };
    std::vector<Case> cases;
    {
        Job job;
        job.orientedStation();
        job.point(101, 85, 0, 100, 10, 1.5);
        cases.push_back({"no axis height", job, "Instrument height undetermined at point nr. 101", 4});
    }
    {
        Job job;
        levelledStation(job);
        job.point(101, 85, 0, 100, 0, 1.5);
        cases.push_back({"no distance", job, "Missing distance at point nr.  101", 6});
    }
    {
        Job job;
        job.orientedStation();
        job.add(150, "00", 81, 1.5, "50", 0, 100, 50);
        job.point(101, 85, 0, 100, 10, 1.5);
        cases.push_back({"no fore staff", job, "Error: fore staff not found at station setup 1", 4});
    }
    {
        Job job;
        job.orientedStation();
        job.add(150, "00", 81, 1.5, "52", 0, 100, 50);
        job.add(151, "00", 84, 1.5, "51", 0, 100, 50);
        cases.push_back({"back staff on a benchmark of unknown height", job,
                         "Error: back staff 52 not found at station setup 1", 4});
    }
    {
        Job job;
        job.orientedStation();
        job.add(150, "00", 81, 1.5, "50", 0, 100, 50);
        job.add(151, "00", 84, 1.5, "59", 0, 100, 50);
        cases.push_back({"fore staff on an unknown benchmark", job,
                         "Error: fore staff 59 not found at station setup 1", 5});
    }
    {
        Job job;
        job.orientedStation();
        job.add(150, "00", 81, 1.5, "50", 0, 100, 0);
        job.add(151, "00", 84, 1.5, "51", 0, 100, 50);
        cases.push_back({"back staff without distance", job, "Missing distance at point nr.  150", 4});
    }
    {
        Job job;
        levelledStation(job);
        job.point(101, 53, 0, 100, 10);
        cases.push_back({"unknown positioning code", job, "Invalid positioning code at number 101", 6});
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        expectFailure(c.job, c.text, MsgIcon::Warning, c.row);
    }

    options.is3D = true;
    Job eccentric;
    eccentric.orientedStation();
    eccentric.point(101, 51, 0, 100, 10, 1);
    expectFailure(eccentric, "Instrument height undetermined at point nr. 101", MsgIcon::Warning, 4);
}

TEST_F(DetailHeights, HeightsOnlyWhenTheJobNeedsThem)
{
    Job plan;
    plan.orientedStation();
    plan.point(101, 55, 0, 100, 10);
    plan.point(102, 51, 0, 100, 10, 1);
    EXPECT_FALSE(detailHeightsNeeded(plan.records, options));
    options.benchmarks = {};
    const DetailPointResult result = compute(plan);
    ASSERT_TRUE(result.ok());
    for (std::size_t i = 3; i < 5; ++i)
        EXPECT_EQ(result.points[i].z, kUnknownHeight);
    EXPECT_EQ(result.points[4].rc, 55);

    options.is3D = true;
    EXPECT_TRUE(detailHeightsNeeded(plan.records, options));
    options.is3D = false;
    for (int rc : {81, 82, 83, 84, 85, 88, 89}) {
        Job job = plan;
        job.records.back().rc = rc;
        EXPECT_TRUE(detailHeightsNeeded(job.records, options)) << rc;
    }
    options.gps = true;
    EXPECT_FALSE(detailHeightsNeeded(plan.records, options));
}

TEST_F(DetailPoints, ClosesTakeTheirStart)
{
    Job job;
    job.orientedStation();
    job.point(301, 55, 100, 100, 10, 0, ".1");
    job.point(302, 55, 0, 100, 10, 0, "01");
    job.point(303, 55, 50, 100, 3, 0, "-1");
    job.point(311, 55, 100, 100, 20, 0, ".2");
    job.point(312, 55, 0, 100, 20, 0, "02");
    job.point(313, 55, 50, 100, 20, 0, "42");
    job.point(314, 55, 50, 100, 3, 0, "-2");
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    const CCpt& closed = result.points[5];
    EXPECT_EQ(closed.puntnr, 301);
    EXPECT_EQ(closed.tc, "01");
    EXPECT_EQ(closed.rc, 55);
    EXPECT_NEAR(closed.x, 1010, 1e-9);
    EXPECT_NEAR(closed.y, 2000, 1e-9);
    // A rectangle's close is left to the construction pass.
    const CCpt& rectangle = result.points[9];
    EXPECT_EQ(rectangle.puntnr, 314);
    EXPECT_EQ(rectangle.tc, "-2");
    EXPECT_EQ(rectangle.x, 0.0);

    Job orphan;
    orphan.orientedStation();
    orphan.point(301, 55, 100, 100, 10, 0, "01");
    orphan.point(303, 55, 50, 100, 3, 0, "-1");
    expectFailure(orphan, "Invalid object code at number 303.", MsgIcon::None, 5);
}

TEST_F(DetailPoints, LineIdentifiersUpToZ)
{
    Job job;
    job.orientedStation();
    job.point(301, 55, 100, 100, 10, 0, ".Z");
    job.point(302, 55, 0, 100, 10, 0, "0Z");
    job.point(303, 55, 50, 100, 3, 0, "-Z");
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.points[5].puntnr, 301);
    EXPECT_EQ(result.points[5].tc, "0Z");
}

TEST_F(DetailPoints, ReferenceCopies)
{
    Job job;
    job.orientedStation();
    job.point(301, 55, 100, 100, 10, 0, ".1");
    job.point(310, 55, 0, 100, 10);
    job.point(310, 55, 0, 100, 10, 0, "01");
    job.point(310, 55, 0, 100, 99, 0, "-1");
    job.point(320, 75, 0, 0, 0).verwijsnr = "310"; // the close's own record before it
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    EXPECT_NEAR(result.points[7].y, 2010, 1e-9);

    struct Case {
        const char* name;
        std::string verwijsnr;
        std::string info;
        std::string text;
    };
    for (const Case& c : std::vector<Case>{
             {"unknown point", "999", "", "Error: Invalid reference at point number 320 to 999"},
             {"not a number", "A12", "", "Error: Invalid reference at point number 320 to A12"},
             {"close without a record of its own", "303", "", "Reference to close not allowed on point nr.  320"},
             {"dummy on a close", "303", "dum", "Construction on close not allowed on point nr.  320"},
         }) {
        SCOPED_TRACE(c.name);
        Job refused;
        refused.orientedStation();
        refused.point(301, 55, 100, 100, 10, 0, ".1");
        refused.point(302, 55, 0, 100, 10, 0, "01");
        refused.point(303, 55, 0, 100, 99, 0, "-1");
        CCal& reference = refused.point(320, 75, 0, 0, 0);
        reference.verwijsnr = c.verwijsnr;
        reference.info = c.info;
        expectFailure(refused, c.text, MsgIcon::Warning, 7);
    }

    options.gps = true;
    Job first;
    first.point(320, 75, 0, 0, 0);
    expectFailure(first, "Error: Invalid reference at point number 320 to 0", MsgIcon::Warning, 1);
}

TEST_F(DetailPoints, MeasuredCoordinates)
{
    options.gps = true;
    Job job;
    CCal& point = job.point(101, 85, 0, 0, 0, 1.8);
    point.x = 10;
    point.y = 20;
    point.z = 31.8;
    job.point(102, 55, 0, 0, 0).x = 11;
    job.records.back().z = 4;
    const DetailPointResult result = compute(job);
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result.points[0].x, 10);
    EXPECT_NEAR(result.points[0].z, 30.0, 1e-12);
    EXPECT_EQ(result.points[1].z, 4);

    Job station;
    station.orientedStation();
    expectFailure(station, "Invalid positioning code for coordinate measuring at number 1", MsgIcon::Warning, 1);
}

} // namespace
} // namespace meridan::testing
