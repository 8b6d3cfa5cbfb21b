// The traverse kinds checked against the truth: simulated readings of known coordinates
// must give those coordinates back (or the truth moved as the start values define), and
// injected errors must show in the closure lines of the report to the character.

#include "reduction/controlnetwork.h"

#include "reduction/controllist.h"
#include "reduction/traversecomputation.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/pointids.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <numbers>

namespace meridan::testing {
namespace {

// Set-ups along a chain of point numbers; exact: circle zero north and the prism at
// instrument height, so that level sights read their distances exactly.
void setUpsAlong(SurveySim& sim, const std::vector<int>& chain, bool exact = false)
{
    if (exact)
        sim.setUpsAlong(chain, 1.5, 1.5, 0.0);
    else
        sim.setUpsAlong(chain, 1.5, 1.3);
}

std::map<int, CChp> byNumber(const std::vector<CChp>& list)
{
    std::map<int, CChp> points;
    for (const CChp& c : list)
        points.emplace(c.puntnr, c);
    return points;
}

// A rigid motion of the plane: rotation by `angle` (radians, counter-clockwise) about the
// origin, then a shift.
struct Motion {
    double angle = 0, dx = 0, dy = 0;
    SimPoint apply(const SimPoint& p) const
    {
        return {p.x * std::cos(angle) - p.y * std::sin(angle) + dx, p.x * std::sin(angle) + p.y * std::cos(angle) + dy,
                p.z};
    }
};

// The motion that takes `from` to `to` and turns the direction from->towards to `direction`
// (a plan angle in radians, counter-clockwise from east).
Motion motionOnto(const SimPoint& from, const SimPoint& towards, const SimPoint& to, double direction)
{
    Motion m;
    m.angle = direction - std::atan2(towards.y - from.y, towards.x - from.x);
    const SimPoint turned = Motion{m.angle, 0, 0}.apply(from);
    m.dx = to.x - turned.x;
    m.dy = to.y - turned.y;
    return m;
}

// The user averages the doubles of the control-station list and saves it.
void savesLists(ScriptedHost& host)
{
    host.controlListAction = [](ControlListRequest& r) { return saveControlListRequest(r, DoublesPolicy::Average); };
}

class TraverseTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().margins = kMarginDefaults;
        settings().backup = false;
        savesLists(scope.host);
    }
    void TearDown() override { setDecimillimetre(false); }

    ControlNetworkJob job(const SurveySim& sim)
    {
        ControlNetworkJob j;
        j.calFile = dir / "job01.cal";
        j.records = sim.records();
        j.lineScale = sim.lineScale();
        j.cfpFile = dir / "job.cfp";
        return j;
    }
    // The user ticks "bekend" for every known point of the chosen kind and presses OK.
    void tickEveryKnownPoint()
    {
        scope.host.traverseEntryAnswers.push_back([](TraverseEntry& e) {
            tickKnownPoints(e);
            return true;
        });
    }
    // A fresh folder for the next case of a table.
    void emptyFolder()
    {
        for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
            std::filesystem::remove_all(entry.path());
    }
    std::vector<CChp> savedList()
    {
        const auto file = readChpRecords(dir / "job.cfp");
        EXPECT_TRUE(file.ok);
        return file.records;
    }
    void expectAt(const std::map<int, CChp>& computed, int number, const SimPoint& truth, double tolerance = 0.002)
    {
        ASSERT_TRUE(computed.count(number)) << number;
        EXPECT_NEAR(computed.at(number).x, truth.x, tolerance) << number;
        EXPECT_NEAR(computed.at(number).y, truth.y, tolerance) << number;
    }

    ScriptedHostScope scope;
    TempDir dir;
};

TEST_F(TraverseTest, TwoSidedTraverseReturnsTheTrueCoordinates)
{
    SurveySim sim(150); // a line enlargement the computation must undo
    sim.place(1, 1000.0, 5000.0, 10.0);
    sim.place(2, 1210.3, 5080.7, 11.2);
    sim.place(3, 1390.1, 5020.4, 12.8);
    sim.place(4, 1585.9, 5130.2, 11.9);
    sim.place(5, 1760.5, 5060.8, 13.4);
    sim.place(6, 1940.0, 5150.0, 12.0);
    sim.place(7, 2100.0, 5400.0, 15.0);
    setUpsAlong(sim, {1, 2, 3, 4, 5, 6, 7});
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 6, 7}));

    // The user presses OK on the dialog as it opens: the known points come ticked with the
    // coordinates of the .cfp, in every group.
    ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
    ASSERT_EQ(scope.host.traverseEntryRequests.size(), 1u);
    const TraverseEntry& shown = scope.host.traverseEntryRequests[0];
    EXPECT_EQ(shown.kind, TraverseKind::TwoSided);
    for (const TraverseEntryPoint* point : {&shown.apFirst, &shown.apBegin, &shown.apLast, &shown.apEnd,
                                            &shown.akFirst, &shown.napFirst, &shown.napBegin})
        EXPECT_TRUE(point->bekend) << point->puntnr;
    EXPECT_EQ(shown.apFirst.x, "1210.3000"); // the first station, 2
    EXPECT_EQ(shown.apBegin.x, "1000.0000"); // its orientation point, 1
    EXPECT_EQ(shown.apEnd.y, "5400.0000");

    // The known stations as they were and the three computed ones, new and without height;
    // nothing typed.
    const std::vector<CChp>& handed = scope.host.controlListRequests.at(0).records;
    ASSERT_EQ(handed.size(), 7u);
    EXPECT_EQ(handed[4].status, kStatusNew);
    EXPECT_EQ(handed[4].z, kUnknownHeight);
    const auto computed = byNumber(savedList());
    ASSERT_EQ(computed.size(), 7u);
    for (const int number : {3, 4, 5})
        expectAt(computed, number, sim.at(number));
    EXPECT_TRUE(scope.host.messages.empty()) << scope.host.messages[0].text;
}

TEST_F(TraverseTest, ConnectedLoopReturnsTheTrueCoordinates)
{
    SurveySim sim(-80);
    sim.place(11, 500.0, 800.0, 3.0);
    sim.place(12, 620.4, 910.2, 4.0);
    sim.place(13, 760.9, 840.5, 5.0);
    sim.place(14, 700.3, 690.1, 3.5);
    sim.place(15, 560.2, 650.8, 2.5);
    setUpsAlong(sim, {15, 11, 12, 13, 14, 15, 11});
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {11, 15}));
    tickEveryKnownPoint();

    ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
    EXPECT_EQ(scope.host.traverseEntryRequests[0].kind, TraverseKind::ConnectedLoop);
    // The known stations are computed too; the list averages them with the file's values.
    EXPECT_EQ(scope.host.controlListRequests.at(0).records.size(), 7u);
    const auto computed = byNumber(savedList());
    ASSERT_EQ(computed.size(), 5u);
    for (const int number : {11, 12, 13, 14, 15})
        expectAt(computed, number, sim.at(number));
}

TEST_F(TraverseTest, FreeLoopIsTheTruthMovedOntoItsFixedPoint)
{
    SurveySim sim(40);
    sim.place(1, 300.0, 400.0);
    sim.place(2, 380.0, 520.0);
    sim.place(3, 510.0, 470.0);
    sim.place(4, 450.0, 330.0);
    setUpsAlong(sim, {4, 1, 2, 3, 4, 1});
    scope.host.traverseEntryAnswers.push_back([](TraverseEntry& e) {
        e.xFix = "2000";
        e.yFix = "3000.5";
        return true;
    });

    ASSERT_TRUE(calcGrondslag(job(sim)));
    EXPECT_EQ(scope.host.traverseEntryRequests[0].kind, TraverseKind::FreeLoop);
    // The last station lies on the fixed point, station 1 due east of it.
    const Motion m = motionOnto(sim.at(4), sim.at(1), {2000.0, 3000.5}, 0.0);
    const auto computed = byNumber(savedList());
    ASSERT_EQ(computed.size(), 4u);
    for (const int number : {1, 2, 3, 4})
        expectAt(computed, number, m.apply(sim.at(number)));
}

TEST_F(TraverseTest, OneSidedTraverseWithoutControlStationsStartsAtTheLocalOrigin)
{
    SurveySim sim;
    sim.place(1, 50.0, 90.0);
    sim.place(2, 120.0, 40.0);
    sim.place(3, 230.0, 75.0);
    sim.place(4, 310.0, 20.0);
    sim.place(5, 400.0, 60.0);
    setUpsAlong(sim, {1, 2, 3, 4, 5});

    ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
    const TraverseEntry& shown = scope.host.traverseEntryRequests[0];
    EXPECT_EQ(shown.kind, TraverseKind::OneSided);
    EXPECT_FALSE(shown.napFirst.bekendEnabled);
    EXPECT_EQ(shown.napFirst.x, "100.0000");
    EXPECT_EQ(shown.napFirst.y, "10.0000");
    EXPECT_EQ(shown.napBegin.y, "10.0000");

    // Station 2 at (100, 10), its begin direction (point 1) due east of it.
    const Motion m = motionOnto(sim.at(2), sim.at(1), {100.0, 10.0}, 0.0);
    // Stations 2, 3, 4, the begin direction point, the foresight target 5, and the two
    // typed points again as old ones, which never get an invented height.
    const std::vector<CChp>& handed = scope.host.controlListRequests.at(0).records;
    ASSERT_EQ(handed.size(), 7u);
    EXPECT_EQ(handed[5].puntnr, 2);
    EXPECT_EQ(handed[5].status, 1);
    EXPECT_EQ(handed[5].z, kUnknownHeight);
    const auto computed = byNumber(savedList());
    ASSERT_EQ(computed.size(), 5u);
    for (const int number : {1, 2, 3, 4, 5})
        expectAt(computed, number, m.apply(sim.at(number)));
}

// A square loop read exactly (circle zero north, level sights of 100 m): every error in
// the readings is the one the test puts in.
SurveySim squareLoop()
{
    SurveySim sim;
    sim.place(1, 0.0, 0.0);
    sim.place(2, 0.0, 100.0);
    sim.place(3, 100.0, 100.0);
    sim.place(4, 100.0, 0.0);
    setUpsAlong(sim, {4, 1, 2, 3, 4, 1}, true);
    return sim;
}

TEST_F(TraverseTest, InjectedMisclosuresShowInTheClosureLines)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<CCal>&)> inject;
        std::string angleLine, xLine, yLine;
    };
    // Records: station k (1..4) is record 3(k-1), its backsight +1, its foresight +2.
    // The shares in brackets: the angle closure spread over the 4 set-ups (0.0040 / 4 =
    // 0.0010); the x and y closures, taken off with the opposite sign, over the 3 legs
    // (0.0200 / 3 = 0.0067, 0.0100 / 3 = 0.0033).
    const std::vector<Case> cases{
        {"exact", [](std::vector<CCal>&) {}, "Angle closure error:    0.0000 grad. (    0.0000 per station setup)",
         "x-closure error is:      0.0000 m. (    0.0000 per station setup)",
         "y-closure error is:      0.0000 m. (    0.0000 per station setup)"},
        {"angle", [](std::vector<CCal>& r) { r[5].hz += 0.0040; },
         "Angle closure error:    0.0040 grad. (    0.0010 per station setup)", "", ""},
        // Leg 1-2 runs south in the loop's own frame, leg 2-3 west: 0.010 and 0.020 too long.
        {"distances",
         [](std::vector<CCal>& r) {
             r[2].sd += 0.020;
             r[7].sd += 0.040;
         },
         "Angle closure error:    0.0000 grad. (    0.0000 per station setup)",
         "x-closure error is:     -0.0200 m. (    0.0067 per station setup)",
         "y-closure error is:     -0.0100 m. (    0.0033 per station setup)"},
    };
    for (const Case& c : cases) {
        emptyFolder();
        SurveySim sim = squareLoop();
        c.inject(sim.records());
        ScriptedHostScope caseScope;
        savesLists(caseScope.host);
        ASSERT_TRUE(calcGrondslag(job(sim))) << c.name;
        ASSERT_EQ(caseScope.host.reports.size(), 1u);
        const std::string& report = caseScope.host.reports[0].text;
        const std::string closure = "Traverse calculation of local circle.\r\n\r\n" + c.angleLine + "\r\n";
        EXPECT_NE(report.find(closure), std::string::npos) << c.name << "\n" << report;
        if (!c.xLine.empty()) {
            EXPECT_NE(report.find(closure + c.xLine + "\r\n" + c.yLine + "\r\n\r\n"), std::string::npos)
                << c.name << "\n" << report;
        }
        if (std::string(c.name) == "angle") {
            // The whole misclosure is taken off the fore bearing of station 4: the last
            // station still lands on the fixed point.
            const auto computed = byNumber(savedList());
            EXPECT_NEAR(computed.at(4).x, 100.0, 1e-6);
            EXPECT_NEAR(computed.at(4).y, 10.0, 1e-6);
        }
    }
}

TEST_F(TraverseTest, ReportAndListingOfALoop)
{
    SurveySim sim = squareLoop();
    ASSERT_TRUE(calcGrondslag(job(sim)));
    const std::string cal = (dir / "job01.cal").string();
    ASSERT_EQ(scope.host.reports.size(), 1u);
    EXPECT_EQ(scope.host.reports[0].title, "Report of traverse calculation of " + cal);
    const std::string& report = scope.host.reports[0].text;
    EXPECT_EQ(report.rfind("Report of control station calculation of " + cal + "\r\nDate: ", 0), 0u);
    // The bearing from station 1 to station 4 is 300 gon: the loop turns half a circle.
    const std::string tail = "\r\n\r\nFace: I\r\n\r\n"
                             "Traverse calculation of local circle.\r\n\r\n"
                             "Angle closure error:    0.0000 grad. (    0.0000 per station setup)\r\n"
                             "x-closure error is:      0.0000 m. (    0.0000 per station setup)\r\n"
                             "y-closure error is:      0.0000 m. (    0.0000 per station setup)\r\n"
                             "\r\n"
                             "The calculated coordinates of the control stations are:\r\n"
                             "       1  X:     200.0000  Y:     10.0000\r\n"
                             "       2  X:     200.0000  Y:    -90.0000\r\n"
                             "       3  X:     100.0000  Y:    -90.0000\r\n"
                             "       4  X:     100.0000  Y:     10.0000\r\n"
                             "\r\n";
    ASSERT_GE(report.size(), tail.size());
    EXPECT_EQ(report.substr(report.find("\r\n\r\nFace")), tail);
    EXPECT_EQ(readBytes(dir / "job01.cfplog"), report + "\r\n");

    const std::string listing = readBytes(dir / "job01_I.wfp");
    EXPECT_EQ(listing.substr(0, listing.find("\r\n", listing.find("\r\n") + 2) + 2),
              "Traverse observations of " + cal + "\r\n Station,targetnr, hz.angle,hz.dista,v.dista \r\n");
    EXPECT_NE(listing.find("\r\n       1,       4, 100.0000, 100.000,  -0.001\r\n       1,       2,   0.0000, 100.000,  -0.001\r\n"),
              std::string::npos)
        << listing;
    EXPECT_FALSE(std::filesystem::exists(dir / "job01_II.wfp"));
}

// Stations numbered at the import for ids with letters are named with their id in the
// report; the list and the listing keep their numbers.
TEST_F(TraverseTest, TheReportNamesNumberedStationsWithTheirIds)
{
    ASSERT_TRUE(writePointIds(dir / "job01.ids", {{2, "STAZ02"}, {3, "STAZIONE3"}}));
    SurveySim sim = squareLoop();
    sim.records()[4].sd += 0.2; // station 2's backsight to station 1
    ASSERT_TRUE(calcGrondslag(job(sim)));
    const std::string& report = scope.host.reports.at(0).text;
    EXPECT_NE(report.find("\r\nDistance difference more then margin at stations  2 (STAZ02) and  1:   -0.200 m.\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("The calculated coordinates of the control stations are:\r\n"
                          "       1  X:     200.0000  Y:     10.0000\r\n"),
              std::string::npos)
        << report;
    EXPECT_NE(report.find("\r\n       2 (STAZ02)  X:"), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n       3 (STAZIONE3)  X:     100.0000  Y:    -90."), std::string::npos) << report;
    EXPECT_NE(report.find("\r\n       4  X:"), std::string::npos) << report;
    const auto computed = byNumber(savedList());
    EXPECT_EQ(computed.size(), 4u);
    EXPECT_EQ(readBytes(dir / "job01_I.wfp").find("STAZ"), std::string::npos);
}

TEST_F(TraverseTest, LegDistancesBeyondTheMarginAreShownAndReported)
{
    setDecimillimetre(true);
    for (const auto& [extra, shown] : {std::pair{0.1, false}, std::pair{0.1001, true}}) {
        emptyFolder();
        SurveySim sim = squareLoop();
        sim.records()[4].sd += extra; // station 2's backsight to station 1
        ScriptedHostScope caseScope;
        savesLists(caseScope.host);
        ASSERT_TRUE(calcGrondslag(job(sim)));
        const std::string text = "Distance difference more then margin at stations  2 and  1:  -0.1001 m.";
        if (shown) {
            EXPECT_EQ(caseScope.host.texts(), std::vector<std::string>{text});
            EXPECT_NE(caseScope.host.reports.at(0).text.find("\r\n" + text + "\r\n"), std::string::npos);
        } else {
            EXPECT_TRUE(caseScope.host.messages.empty()) << caseScope.host.messages[0].text;
        }
    }
}

TEST_F(TraverseTest, RefusedRecordsStopBeforeAnythingIsWritten)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<CCal>&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases{
        {"one direction", [](std::vector<CCal>& r) { r.erase(r.begin() + 5); },
         "Error: 1 directions found at station setup 2"},
        {"drawing code on a station", [](std::vector<CCal>& r) {
             CCal coded = r[3];
             coded.tc = "15";
             r.insert(r.begin() + 3, coded);
         },
         "Invalid object or positioning code at number 2."},
        {"reference not whole", [](std::vector<CCal>& r) { r[4].verwijsnr = "1.3"; },
         "Invalid object or positioning code at number 1."},
        {"face", [](std::vector<CCal>& r) { r[4].V = 300.0; }, "The vertical angle at  2 to  1 greater than 200 grad"},
        {"not connected", [](std::vector<CCal>& r) { r[5].verwijsnr = "4"; },
         "Polygon is not connected at station setup  2"},
    };
    for (const Case& c : cases) {
        SurveySim sim = squareLoop();
        c.spoil(sim.records());
        ScriptedHostScope caseScope;
        savesLists(caseScope.host);
        EXPECT_FALSE(calcGrondslag(job(sim))) << c.name;
        EXPECT_EQ(caseScope.host.texts(), std::vector<std::string>{c.message}) << c.name;
        EXPECT_TRUE(caseScope.host.traverseEntryRequests.empty()) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

// The refusals name stations numbered at the import for ids with letters with their id.
TEST_F(TraverseTest, RefusalsNameNumberedStationsWithTheirIds)
{
    ASSERT_TRUE(writePointIds(dir / "job01.ids", {{1, "BP01"}, {2, "STAZ02"}}));
    struct Case {
        const char* name;
        std::function<void(std::vector<CCal>&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases{
        {"one direction", [](std::vector<CCal>& r) { r.erase(r.begin() + 5); },
         "Error: 1 directions found at station setup 2 (STAZ02)"},
        {"drawing code on a station", [](std::vector<CCal>& r) {
             CCal coded = r[3];
             coded.tc = "15";
             r.insert(r.begin() + 3, coded);
         },
         "Invalid object or positioning code at number 2 (STAZ02)."},
        {"face", [](std::vector<CCal>& r) { r[4].V = 300.0; },
         "The vertical angle at  2 (STAZ02) to  1 (BP01) greater than 200 grad"},
    };
    for (const Case& c : cases) {
        SurveySim sim = squareLoop();
        c.spoil(sim.records());
        ScriptedHostScope caseScope;
        savesLists(caseScope.host);
        EXPECT_FALSE(calcGrondslag(job(sim))) << c.name;
        EXPECT_EQ(caseScope.host.texts(), std::vector<std::string>{c.message}) << c.name;
    }
}

TEST_F(TraverseTest, DialogChoicesThatDoNotFitAreRefused)
{
    struct Case {
        const char* name;
        std::function<void(TraverseEntry&)> choose;
        std::string message;
    };
    const std::vector<Case> cases{
        {"traverse kind on a loop", [](TraverseEntry& e) { e.kind = TraverseKind::OneSided; },
         "The stations form a loop; choose the free or the connected loop."},
        {"free loop position", [](TraverseEntry& e) { e.xFix = "1O0"; }, "ongeldig"},
        {"connected loop without coordinates", [](TraverseEntry& e) { e.kind = TraverseKind::ConnectedLoop; },
         "X first station invalid"},
        {"connected loop on one point",
         [](TraverseEntry& e) {
             e.kind = TraverseKind::ConnectedLoop;
             e.akFirst.x = e.akLast.x = "10.0000";
             e.akFirst.y = "20.0000";
             e.akLast.y = "20.0005";
         },
         "Coordinates less than 1 mm apart at the points 1 and 4."},
        {"face II without 46", [](TraverseEntry& e) { e.face = 2; },
         "Face II needs directions recorded with positioning code 46; this calculation has none."},
    };
    for (const Case& c : cases) {
        SurveySim sim = squareLoop();
        ScriptedHostScope caseScope;
        savesLists(caseScope.host);
        caseScope.host.traverseEntryAnswers.push_back([&c](TraverseEntry& e) {
            c.choose(e);
            return true;
        });
        EXPECT_FALSE(calcGrondslag(job(sim))) << c.name;
        EXPECT_EQ(caseScope.host.texts(), std::vector<std::string>{c.message}) << c.name;
    }
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(TraverseTest, FaceTwoUsesItsOwnDirectionsInTheSameOrder)
{
    SurveySim sim;
    sim.place(1, 0.0, 0.0);
    sim.place(2, 0.0, 100.0);
    sim.place(3, 100.0, 100.0);
    sim.place(4, 100.0, 0.0);
    const std::vector<int> chain{4, 1, 2, 3, 4, 1};
    for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
        sim.setUp(chain[k], 1.5);
        sim.direction(chain[k - 1], 1.3);
        sim.direction(chain[k + 1], 1.3);
        sim.direction(chain[k - 1], 1.3, 46);
        sim.direction(chain[k + 1], 1.3, 46);
    }
    const auto faceTwo = [](TraverseEntry& e) {
        e.face = 2;
        return true;
    };
    scope.host.traverseEntryAnswers.push_back(faceTwo);
    ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
    EXPECT_NE(scope.host.reports.at(0).text.find("\r\nFace: II\r\n"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(dir / "job01_II.wfp"));
    const auto computed = byNumber(savedList());
    expectAt(computed, 4, {100.0, 10.0}, 1e-6);
    expectAt(computed, 2, {200.0, -90.0}, 0.002);

    // Station 3 aims at its face II targets the other way round.
    emptyFolder();
    std::swap(sim.records()[13].verwijsnr, sim.records()[14].verwijsnr);
    scope.host.traverseEntryAnswers.push_back(faceTwo);
    scope.host.messages.clear();
    EXPECT_FALSE(calcGrondslag(job(sim)));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Error found: numbers 46 different from 45 at station setup  3"});
}

TEST_F(TraverseTest, MissingControlStationsAreOfferedForComputation)
{
    SurveySim sim = squareLoop();
    // Cancel stops, No goes on without, Yes computes them first.
    scope.host.answers = {3, 2, 1};
    const LoadedControlStations cancelled = loadControlStations(job(sim), true);
    EXPECT_FALSE(cancelled.goOn);
    const LoadedControlStations none = loadControlStations(job(sim), true);
    EXPECT_TRUE(none.goOn);
    EXPECT_TRUE(none.stations.empty());
    const LoadedControlStations computed = loadControlStations(job(sim), true);
    EXPECT_TRUE(computed.goOn);
    EXPECT_EQ(computed.stations.size(), 4u);
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>(3, "Control stations not known; calculate now?"));
    // Once they exist there is no question.
    EXPECT_EQ(loadControlStations(job(sim), true).stations.size(), 4u);
    EXPECT_EQ(scope.host.messages.size(), 3u);
}

} // namespace
} // namespace meridan::testing

namespace meridan::testing {
namespace {

TEST_F(TraverseTest, DirectionsOutsideAStationBlockAreLeftOut)
{
    SurveySim sim = squareLoop();
    // A direction before the first set-up belongs to no station.
    CCal stray = sim.records()[1];
    stray.verwijsnr = "7";
    sim.records().insert(sim.records().begin(), stray);
    ASSERT_TRUE(calcGrondslag(job(sim))) << ::testing::PrintToString(scope.host.texts());
    const auto computed = byNumber(savedList());
    ASSERT_EQ(computed.size(), 4u);
    expectAt(computed, 1, {200.0, 10.0}, 1e-6);
}

TEST_F(TraverseTest, ATwoSidedTraverseNeedsTwoStations)
{
    SurveySim sim;
    sim.place(1, 0.0, 0.0);
    sim.place(2, 50.0, 80.0);
    sim.place(3, 120.0, 60.0);
    sim.setUpsAlong({1, 2, 3}, 1.5, 1.5);
    ASSERT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    scope.host.traverseEntryAnswers.push_back([](TraverseEntry& e) {
        e.kind = TraverseKind::TwoSided;
        tickKnownPoints(e);
        return true;
    });
    EXPECT_FALSE(calcGrondslag(job(sim)));
    EXPECT_EQ(scope.host.texts(),
              std::vector<std::string>{"With only one control station point there is no connected traverse."});
    EXPECT_FALSE(std::filesystem::exists(dir / "job01.cfplog"));
}

} // namespace
} // namespace meridan::testing
