// The chained free-station network against the truth: set-ups along a zigzag without any
// known point, each with its own circle orientation, must land in the system of the first
// station (at the origin, its first direction on +x, heights from its instrument axis).

#include "reduction/stationchain.h"

#include "reduction/controlnetwork.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/constants.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

namespace meridan::testing {
namespace {

constexpr double kHeight = 1.55; // instrument and target height alike
constexpr int kStations = 6;

int station(int i) { return i; }                 // stations 1 ... 6
int tiePoint(int i, int j) { return 100 * i + j; } // tie points 101, 102, 103 between 1 and 2 ...

// Six stations along a zigzag, 60 to 80 m apart, with three tie points between each pair of
// neighbours; a closed chain also ties the last station to the first.
struct ChainSurvey {
    SurveySim sim;
    bool closed = false;

    // `untied`: the pair of neighbours (i, i + 1) whose tie points are not sighted.
    // `extra`: further check sights, station and point (placed below).
    explicit ChainSurvey(bool closedChain, int untied = 0, std::vector<std::pair<int, int>> extra = {})
        : closed(closedChain)
    {
        sim.place(900, 140.0, -20.0, 10.2);
        for (int i = 1; i <= kStations; ++i)
            sim.place(station(i), 70.0 * i, (i % 2) ? 0.0 : 35.0, 10.0 + 0.7 * i);
        if (closed) { // pull the ends together: station 6 comes back near station 1
            sim.place(station(5), 280.0, 120.0, 13.1);
            sim.place(station(6), 140.0, 110.0, 12.4);
        }
        sim.place(90, -60.0, -25.0, 9.0);  // the open chain's first backsight
        sim.place(97, 520.0, 60.0, 14.0);  // and its last foresight
        for (int i = 1; i <= kStations; ++i) {
            const int next = i % kStations + 1;
            if (i == kStations && !closed)
                break;
            const SimPoint& a = sim.at(station(i));
            const SimPoint& b = sim.at(station(next));
            for (int j = 1; j <= 3; ++j)
                sim.place(tiePoint(i, j), (a.x + b.x) / 2 + 9.0 * j - 18.0, (a.y + b.y) / 2 + (j % 2 ? 12.0 : -10.0),
                          9.5 + 0.4 * j);
        }
        for (int i = 1; i <= kStations; ++i) {
            const int previous = i == 1 ? (closed ? kStations : 90) : i - 1;
            const int next = i == kStations ? (closed ? 1 : 97) : i + 1;
            sim.setUp(station(i), kHeight);
            sim.direction(previous, kHeight);
            sim.direction(next, kHeight);
            const int before = i == 1 ? (closed ? kStations : 0) : i - 1;
            const int after = i == kStations && !closed ? 0 : i;
            for (const int pair : {before, after})
                for (int j = 1; pair != 0 && pair != untied && j <= 3; ++j)
                    sim.sight(tiePoint(pair, j), sim.at(tiePoint(pair, j)), kHeight, 48,
                              std::to_string(tiePoint(pair, j)));
            for (const auto& [from, point] : extra)
                if (from == i)
                    sim.sight(point, sim.at(point), kHeight, 48, std::to_string(point));
        }
    }

    // Where a true point lies in the system of station 1.
    CCoo local(int number) const
    {
        const SimPoint& s1 = sim.at(station(1));
        const SimPoint& first = sim.at(closed ? station(kStations) : 90);
        const SimPoint& p = sim.at(number);
        const double turn = std::atan2(first.x - s1.x, first.y - s1.y) - M_PI / 2;
        const double beta = std::atan2(p.x - s1.x, p.y - s1.y) - turn;
        const double d = std::hypot(p.x - s1.x, p.y - s1.y);
        CCoo c;
        c.puntnr = number;
        c.x = d * std::sin(beta);
        c.y = d * std::cos(beta);
        c.z = p.z - s1.z;
        return c;
    }
};

class StationChainTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
    }

    StationChainJob job(const SurveySim& sim, ChainedNetwork kind)
    {
        StationChainJob j;
        j.calFile = dir / "job01.cal";
        j.records = sim.records();
        j.lineScale = sim.lineScale();
        j.kind = kind;
        return j;
    }

    std::map<int, CCoo> read(const std::string& name)
    {
        std::map<int, CCoo> points;
        for (const CCoo& p : readCooRecords(dir / name).records)
            points.emplace(p.puntnr, p);
        return points;
    }

    void expectTruth(const ChainSurvey& survey, const std::map<int, CCoo>& result, double tolerance)
    {
        ASSERT_FALSE(result.empty());
        for (const auto& [number, point] : result) {
            const CCoo truth = survey.local(number);
            EXPECT_NEAR(point.x, truth.x, tolerance) << number;
            EXPECT_NEAR(point.y, truth.y, tolerance) << number;
            EXPECT_NEAR(point.z, truth.z, tolerance) << number;
        }
    }

    ScriptedHostScope scope;
    TempDir dir;
};

TEST_F(StationChainTest, AnOpenChainLandsInTheSystemOfTheFirstStation)
{
    ChainSurvey survey(false);
    const StationChainResult result = computeStationChain(job(survey.sim, ChainedNetwork::Traverse));

    EXPECT_EQ(result.result, dir / "jobdef.coo");
    EXPECT_EQ(result.report, dir / "job01.chainlog");
    const auto def = read("jobdef.coo");
    EXPECT_EQ(def.size(), 6u + 2u + 15u);
    expectTruth(survey, def, 0.005);
    // Station 1 is the origin, its backsight due east.
    EXPECT_EQ(formatField(def.at(1).x, 0, 4) + " " + formatField(def.at(1).y, 0, 4), "0.0000 0.0000");
    EXPECT_NEAR(def.at(90).y, 0.0, 0.0001);
    for (int k = 1; k <= kStations; ++k)
        EXPECT_TRUE(std::filesystem::exists(dir / ("job" + std::to_string(k) + (k == 1 ? "tmp.coo" : "ftmp.coo")))) << k;
    expectTruth(survey, read("job6ftmp.coo"), 0.005);
    EXPECT_EQ(fileLines(dir / "jobdef.coo").front(), msgText(1536));
    EXPECT_EQ(scope.host.texts().back(), "Results have been saved in " + (dir / "jobdef.coo").string());
    const std::string report = readBytes(dir / "job01.chainlog");
    EXPECT_THAT(report, ::testing::HasSubstr("Set-up 6, station 6\r\n"));
    EXPECT_THAT(report, ::testing::HasSubstr("Fit of job6tmp.coo onto job5ftmp.coo\r\n"));
}

TEST_F(StationChainTest, AClosedChainSpreadsItsMisclosureAndReportsIt)
{
    ChainSurvey survey(true);
    const StationChainResult result = computeStationChain(job(survey.sim, ChainedNetwork::Loop));

    ASSERT_EQ(result.result, dir / "jobdef.coo");
    expectTruth(survey, read("jobdef.coo"), 0.005);
    expectTruth(survey, read("jobavg.coo"), 0.005);
    for (const char* name : {"job6rtmp.coo", "job2rtmp.coo", "job6atmp.coo", "job1ftmp.coo"})
        EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
    ASSERT_FALSE(scope.host.reports.empty());
    const auto comparison = std::find_if(scope.host.reports.begin(), scope.host.reports.end(),
                                         [](const ShownReport& r) { return r.title == msgText(1204); });
    ASSERT_NE(comparison, scope.host.reports.end());
    const std::vector<std::string> lines = crlfLines(comparison->text);
    ASSERT_GE(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Comparing the point coordinates in the following files:");
    EXPECT_EQ(lines[1], "Coordinates file " + (dir / "job6ftmp.coo").string());
    EXPECT_EQ(lines[2], "Reference file " + (dir / "job1tmp.coo").string());
    // Block 6 and block 1 share station 1, station 6 and the tie points 601 ... 603.
    std::vector<std::string> rows(lines.begin() + 4, lines.end());
    rows.erase(std::remove(rows.begin(), rows.end(), ""), rows.end());
    ASSERT_EQ(rows.size(), 5u);
    for (const std::string& row : rows) {
        ASSERT_EQ(row.size(), 8u + 5 + 11 + 5 + 11 + 5 + 11) << row;
        for (const std::size_t at : {13u, 29u, 45u})
            EXPECT_LT(std::fabs(std::stod(row.substr(at, 11))), 0.005) << row;
    }
}

// A point seen from set-ups 1 and 3 only has the weights 1 and 1/3 in the open chain: a
// distance 40 mm too long from station 3 moves the result a quarter of that.
TEST_F(StationChainTest, TheOpenChainWeighsTheFthFileByOneOverF)
{
    ChainSurvey survey(false, 0, {{1, 900}, {3, 900}});
    auto& records = survey.sim.records();
    const auto fromThree = std::find_if(records.rbegin(), records.rend(), [](const CCal& r) { return r.puntnr == 900; });
    fromThree->sd += 0.040;
    ASSERT_FALSE(computeStationChain(job(survey.sim, ChainedNetwork::Traverse)).result.empty());

    const CCoo truth = survey.local(900);
    const CCoo third = read("job3ftmp.coo").at(900);
    const CCoo result = read("jobdef.coo").at(900);
    EXPECT_NEAR(std::hypot(third.x - truth.x, third.y - truth.y), 0.040, 0.002);
    EXPECT_NEAR(result.x - truth.x, (third.x - truth.x) / 4, 0.0005);
    EXPECT_NEAR(result.y - truth.y, (third.y - truth.y) / 4, 0.0005);
}

// The blend of a closed chain gives the last block 1/6 forwards and 5/6 backwards: a tie
// distance 50 mm too long from station 4 bends the chain, so the two directions differ.
TEST_F(StationChainTest, TheClosedChainBlendsForwardsAndBackwardsByPosition)
{
    ChainSurvey survey(true);
    int from = 0;
    for (CCal& r : survey.sim.records()) {
        if (r.rc == 35)
            from = r.puntnr;
        else if (from == 4 && r.puntnr == tiePoint(4, 1))
            r.sd += 0.050;
    }
    ASSERT_FALSE(computeStationChain(job(survey.sim, ChainedNetwork::Loop)).result.empty());

    const auto forward = read("job6ftmp.coo");
    const auto backward = read("job6rtmp.coo");
    double largest = 0;
    for (const auto& [number, blended] : read("job6atmp.coo")) {
        largest = std::max(largest, std::fabs(forward.at(number).x - backward.at(number).x));
        EXPECT_NEAR(blended.x, (forward.at(number).x + 5 * backward.at(number).x) / 6, 0.0001) << number;
        EXPECT_NEAR(blended.y, (forward.at(number).y + 5 * backward.at(number).y) / 6, 0.0001) << number;
        EXPECT_NEAR(blended.z, (forward.at(number).z + 5 * backward.at(number).z) / 6, 0.0001) << number;
    }
    EXPECT_GT(largest, 0.002);
}

// In face II the chain places the sights read in face II, oriented on the face II
// directions, and leaves the face I check sights and the face II directions out.
TEST_F(StationChainTest, FaceTwoPlacesTheFaceTwoSights)
{
    ChainSurvey survey(false);
    std::vector<CCal> records;
    int from = 0;
    for (const CCal& r : survey.sim.records()) {
        if (r.rc == 35) {
            from = r.puntnr;
            survey.sim.records().clear();
            survey.sim.setUp(from, kHeight);
        }
        if (r.rc == 35 || r.rc == 45) {
            records.push_back(r);
            continue;
        }
        records.push_back(r); // the face I check sight, left out in face II
        records.back().verwijsnr = "777";
        survey.sim.sight(r.puntnr, survey.sim.at(r.puntnr), kHeight, 48, std::to_string(r.puntnr), true);
        records.push_back(survey.sim.records().back());
    }
    // The face II directions after the face I ones of every set-up.
    std::vector<CCal> withFaceTwo;
    for (std::size_t k = 0; k < records.size(); ++k) {
        withFaceTwo.push_back(records[k]);
        if (records[k].rc == 45 && k + 1 < records.size() && records[k + 1].rc != 45) {
            const CCal& station = records[k - 2];
            survey.sim.records().clear();
            survey.sim.setUp(station.puntnr, kHeight);
            for (const CCal* direction : {&records[k - 1], &records[k]})
                withFaceTwo.push_back(survey.sim.direction(direction->puntnr, kHeight, 46));
        }
    }
    survey.sim.records() = withFaceTwo;
    StationChainJob j = job(survey.sim, ChainedNetwork::Traverse);
    j.face = 2;
    ASSERT_FALSE(computeStationChain(j).result.empty()) << ::testing::PrintToString(scope.host.texts());

    const auto def = read("jobdef.coo");
    EXPECT_EQ(def.count(777), 0u);
    EXPECT_EQ(def.size(), 6u + 2u + 15u);
    expectTruth(survey, def, 0.005);
}

// The control-network dialog's "Cardanisch" runs the chain; the project's control stations
// stay as they were and no control-network report or listing is written.
TEST_F(StationChainTest, TheControlNetworkDialogRunsTheChainWithoutTouchingTheProjectsFiles)
{
    settings().backup = true;
    const std::string cfp = "7,100.0000,200.0000,1.0000\r\n";
    writeBytes(dir / "job.cfp", cfp);
    ChainSurvey survey(false);
    ControlNetworkJob network;
    network.calFile = dir / "job01.cal";
    network.records = survey.sim.records();
    network.cfpFile = dir / "job.cfp";
    TraverseEntry entry;
    entry.kind = TraverseKind::Chained;
    entry.chained = ChainedNetwork::Traverse;

    EXPECT_FALSE(computeControlNetwork(network, entry));
    expectTruth(survey, read("jobdef.coo"), 0.005);
    EXPECT_EQ(readBytes(dir / "job.cfp"), cfp);
    std::vector<std::string> names;
    for (const auto& file : std::filesystem::directory_iterator(dir.path()))
        if (!file.path().filename().string().ends_with("tmp.coo"))
            names.push_back(file.path().filename().string());
    EXPECT_THAT(names, ::testing::UnorderedElementsAre("job.cfp", "job01.chainlog", "jobdef.coo"));
}

// Each case changes the survey of an open chain; a refused chain writes no result and says
// nothing about saving.
TEST_F(StationChainTest, RefusalsStopTheChainWithTheirMessage)
{
    struct Case {
        const char* name;
        int untied = 0;
        std::function<void(SurveySim&)> change;
        std::string message; // empty: the chain computes
    };
    const std::vector<Case> cases{
        {"neighbours sharing only their stations", 3, nullptr,
         "The set-ups on 4 and 3 share 2 common points; at least 3 are needed to chain them."},
        {"a third direction at station 2", 0,
         [](SurveySim& sim) {
             const auto second = std::find_if(sim.records().begin(), sim.records().end(),
                                              [](const CCal& r) { return r.rc == 35 && r.puntnr == 2; });
             const CCal extra = *(second + 1);
             sim.records().insert(second + 2, extra);
         },
         "Error: 3 directions found at station setup 2"},
        {"a check direction without a whole reference number", 0,
         [](SurveySim& sim) {
             for (CCal& r : sim.records())
                 if (r.rc == 48 && r.puntnr == 302)
                     r.verwijsnr = "302.5";
         },
         "Invalid object or positioning code at number 302."},
        {"detail points under reference number 0 in every set-up", 0,
         [](SurveySim& sim) {
             // One detail point at the end of every set-up.
             std::vector<CCal> records;
             const auto addDetail = [&records](int station) {
                 CCal detail = records.back();
                 detail.rc = 0;
                 detail.puntnr = 1000 + station;
                 detail.verwijsnr = "0";
                 detail.hz = 12.3456;
                 detail.V = 99.5;
                 detail.sd = 20.0;
                 records.push_back(detail);
             };
             int station = 0;
             for (const CCal& r : sim.records()) {
                 if (r.rc == 35 && station != 0)
                     addDetail(station);
                 if (r.rc == 35)
                     station = r.puntnr;
                 records.push_back(r);
             }
             addDetail(station);
             sim.records() = records;
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHostScope host;
        TempDir folder;
        const std::string cfp = "1,2.0000,3.0000,4.0000\r\n";
        writeBytes(folder / "job.cfp", cfp);
        ChainSurvey survey(false, c.untied);
        if (c.change)
            c.change(survey.sim);
        StationChainJob j;
        j.calFile = folder / "job01.cal";
        j.records = survey.sim.records();
        const StationChainResult result = computeStationChain(j);

        EXPECT_EQ(readBytes(folder / "job.cfp"), cfp);
        EXPECT_FALSE(std::filesystem::exists(folder / "job01.cfplog"));
        const std::vector<std::string> texts = host.host.texts();
        ASSERT_FALSE(texts.empty());
        if (c.message.empty()) {
            EXPECT_EQ(result.result, folder / "jobdef.coo");
            const auto def = readCooRecords(folder / "jobdef.coo").records;
            EXPECT_EQ(def.size(), 23u);
            for (const CCoo& p : def)
                EXPECT_GE(p.puntnr, 1);
            continue;
        }
        EXPECT_EQ(texts.front(), c.message);
        EXPECT_THAT(texts, ::testing::Not(::testing::Contains(::testing::HasSubstr("Results have been saved"))));
        EXPECT_TRUE(result.result.empty());
        EXPECT_FALSE(std::filesystem::exists(folder / "jobdef.coo"));
    }
}

} // namespace
} // namespace meridan::testing
