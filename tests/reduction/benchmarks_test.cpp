/*
 * Tests the height control point calculation, which reads level tracks of staff sights from
 * stations on known control points, asks for the known heights, spreads each track's closing error
 * and hands the new benchmarks to the benchmark list. A LevelSim lays out and measures an example
 * track, and the fixture writes control stations 1 to 3 to job.cfp before each computeBenchmarks
 * call. The scripted host stands in for the user: queued typeHeights answers fill in the known
 * heights dialog, queued numbers answer message boxes, and controlListAction decides whether the
 * list is saved. Answers must be queued before the call that asks for them. Checks cover report
 * text, the files named by benchmarkReportPath, the records handed to the list, and refusals,
 * which come before the dialog and before any output.
 */
#include "reduction/benchmarks.h"

#include "core/pointids.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/controllist.h"
#include "reduction/leveltracks.h"
#include "tests/support/fixtures.h"
#include "core/levelsim.h"
#include "tests/support/scripted_host.h"

#include <gtest/gtest.h>

#include <cmath>

namespace meridan::testing {
namespace {

// Matches whole lines only; a line that merely contains the text does not count.
bool contains(const std::vector<std::string>& all, const std::string& line)
{
    return std::find(all.begin(), all.end(), line) != all.end();
}

// The dialog answered with the given z texts for the start and end cells of each row of the
// chosen face (empty texts keep the prefilled cell).
std::function<bool(KnownHeightsEntry&)> typeHeights(std::vector<std::pair<std::string, std::string>> heights,
                                                   int face = 0, bool cooExport = false)
{
    // The heights are captured by value because the answer runs later, during the computation.
    // Face 0 keeps the face the dialog offered, and only as many rows are changed as there are
    // pairs, so rows past the end keep their prefilled heights.
    return [heights, face, cooExport](KnownHeightsEntry& entry) {
        if (face)
            entry.face = face;
        entry.cooExport = cooExport;
        // The face is set first because chosenRows returns the rows of whichever face is chosen at
        // that moment.
        auto& rows = entry.chosenRows();
        for (std::size_t i = 0; i < rows.size() && i < heights.size(); ++i) {
            if (!heights[i].first.empty())
                rows[i].startZ = heights[i].first;
            if (!heights[i].second.empty())
                rows[i].endZ = heights[i].second;
        }
        // Returning true accepts the dialog; with no answer queued at all, the cancel test shows
        // the run ending instead.
        return true;
    };
}

// The benchmark list as a user who saves it.
void acceptLists(ScriptedHost& host)
{
    // The list is accepted without calling saveControlListRequest; the test that loads a file back
    // installs a saving action instead.
    host.controlListAction = [](ControlListRequest&) { return true; };
}

class BenchmarksTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().margins = kMarginDefaults;
        settings().backup = false;
        // Every test starts with the list accepted and the example track placed but not yet
        // measured.
        acceptLists(scope.host);
        placeLine();
    }

    void placeLine() { sim.placeExampleTrack(); }
    void measureLine(bool faceTwoToo = false) { sim.measureExampleTrack(faceTwoToo); }

    void writeStations() { writeChpRecords(dir / "job.cfp", sim.controlStations({1, 2, 3})); }

    BenchmarkRun run(bool levelling = false)
    {
        BenchmarkRun r;
        r.calFile = dir / "job.cal";
        r.controlStationFile = dir / "job.cfp";
        r.benchmarkFile = dir / "job.chp";
        r.lineScale = sim.lineScale();
        r.levelling = levelling;
        return r;
    }

    // The stations are rewritten and the records taken again from the sim on every call, so
    // changes made through sim.records() after measureLine are what the computation sees.
    bool compute(std::vector<CChp>& benchmarks, bool levelling = false)
    {
        writeStations();
        records = sim.numberedRecords();
        return computeBenchmarks(records, benchmarks, run(levelling));
    }

    std::vector<std::string> reportLines() const
    {
        // Every caller expects exactly one report; the last one is split on CRLF, and with none
        // the result is empty.
        EXPECT_EQ(scope.host.reports.size(), 1u);
        return scope.host.reports.empty() ? std::vector<std::string>{} : crlfLines(scope.host.reports.back().text);
    }

    ScriptedHostScope scope;
    TempDir dir;
    LevelSim sim;
    std::vector<CCal> records;
};

TEST_F(BenchmarksTest, AClosingErrorIsSpreadEvenlyOverTheTurningPoints)
{
    measureLine();
    // Known 10.000 and 10.003: the computed end 10.006 misses by 0.0030.
    std::vector<CChp> benchmarks = sim.benchmarks({501});
    // sim.benchmarks({502}, -0.003) gives 502 a known height 0.003 below the computed end, and
    // typeHeights({}) keeps both prefilled cells.
    benchmarks.push_back(sim.benchmarks({502}, -0.003).front());
    scope.host.knownHeightsAnswers.push_back(typeHeights({}));
    ASSERT_TRUE(compute(benchmarks)) << ::testing::PrintToString(scope.host.texts());

    ASSERT_EQ(scope.host.knownHeightsRequests.size(), 1u);
    const KnownHeightsEntry& shown = scope.host.knownHeightsRequests[0];
    // Face 1 is chosen and face II stays disabled because measureLine(false) makes no face II
    // sights.
    EXPECT_EQ(shown.face, 1);
    EXPECT_FALSE(shown.faceTwoEnabled);
    ASSERT_EQ(shown.rows[0].size(), 1u);
    const KnownHeightsRow& row = shown.rows[0][0];
    EXPECT_EQ(row.startNumber, "501");
    EXPECT_EQ(row.startX, "70.0000");
    EXPECT_EQ(row.startZ, "10.0000");
    EXPECT_EQ(row.endNumber, "502");
    // The end cell is prefilled from the loaded benchmark, 10.0030, and not from the computed
    // 10.0060.
    EXPECT_EQ(row.endZ, "10.0030");

    const auto report = reportLines();
    EXPECT_EQ(report[0], "Report of control height point calculation of " + (dir / "job.cal").string());
    EXPECT_EQ(report[3], "");
    EXPECT_EQ(report[4], "Height correction for surface curvature and refraction is 68mm x km^2");
    const std::vector<std::string> tail(report.begin() + 5, report.end());
    // One turning point splits the track into two legs and takes half the closing error: 10.2500
    // computed, minus 0.0015, gives 10.2485.
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "",
                        "Face:  I.",
                        "The number of tracks is  1.",
                        "Closing error of height track  1:     0.0030m",
                        "",
                        "Calculated values of the height control points:",
                        "",
                        "Track number 1",
                        "control point nr:     501, Encoding: 81, level:   10.0000",
                        "control point nr:     601, Encoding: 84, level:   10.2485",
                        "control point nr:     502, Encoding: 89, level:   10.0030",
                    }));
    EXPECT_EQ(scope.host.reports[0].title, "Report of control point calculation of " + (dir / "job.cal").string());
    EXPECT_EQ(readBytes(dir / "jobI.chplog"), scope.host.reports[0].text + "\r\n");

    // The new benchmarks follow the loaded ones and are handed to the benchmark list.
    ASSERT_EQ(benchmarks.size(), 5u);
    EXPECT_EQ(benchmarks[3].puntnr, 601);
    EXPECT_EQ(benchmarks[3].Extra, 84);
    EXPECT_EQ(benchmarks[3].status, 4);
    // The position from the rounded circle readings.
    EXPECT_NEAR(benchmarks[3].x, 130.0, 1e-4);
    EXPECT_NEAR(benchmarks[3].y, 100.0, 1e-4);
    ASSERT_EQ(scope.host.controlListRequests.size(), 1u);
    const ControlListRequest& handed = scope.host.controlListRequests[0];
    EXPECT_EQ(handed.kind, ControlListKind::Benchmarks);
    EXPECT_EQ(handed.target, dir / "job.chp");
    ASSERT_EQ(handed.records.size(), 5u);
    EXPECT_EQ(handed.records[0].status, 1);
    EXPECT_EQ(handed.records[4].status, 4);
    EXPECT_EQ(handed.records[4].Extra, 89);
    // gtest builds the streamed message only when the expectation fails, which is exactly when
    // messages[0] exists.
    EXPECT_TRUE(scope.host.messages.empty()) << scope.host.messages[0].text;
}

TEST_F(BenchmarksTest, ContinuousLevellingSpreadsTheErrorByStaffDistance)
{
    measureLine();
    // 0.0040 over 160 m: the turning point, 60 m along, takes 0.0015.
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "10.002"}}));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks, true)) << ::testing::PrintToString(scope.host.texts());

    EXPECT_TRUE(scope.host.knownHeightsRequests[0].levelling);
    const auto report = reportLines();
    const std::vector<std::string> tail(report.begin() + 5, report.end());
    EXPECT_EQ(tail, (std::vector<std::string>{
                        "",
                        "Face:  I.",
                        "The number of tracks is  1.",
                        "Closing error of height track  1:     0.0040m",
                        "",
                        "Calculated values of the height control points:",
                        "",
                        "Track number 1",
                        "Control point nr:     501, Encoding: 81, Rod distance:  30.0, Height:   10.0000",
                        "Control point nr:     601, Encoding: 84, Rod distance:  30.0, Height:   10.2485",
                        "Control point nr:     601, Encoding: 88, Rod distance:  50.0, Height:   10.2485",
                        "Control point nr:     502, Encoding: 89, Rod distance:  50.0, Height:   10.0020",
                        "Total distance:    160.0m (back staff:    80.0m, fore staff:    80.0m)",
                        "    4 = 10 x l^0.5",
                    }));
    // Levelling mode writes its report to a .chprun file and hands nothing to the list, so job.chp
    // never appears.
    EXPECT_TRUE(std::filesystem::exists(dir / "jobI.chprun"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.chp")); // levelling saves no list
}

TEST_F(BenchmarksTest, ContinuousLevellingWritesItsReportAsACoordinateFile)
{
    measureLine();
    // The third argument sets cooExport; with the end typed as the computed 10.006 there is no
    // closing error, so 601 keeps 10.2500.
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "10.006"}}, 0, true));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks, true));

    const std::string shown = scope.host.reports[0].text;
    std::string expected;
    // The coordinate file holds each report line behind a ';', then a comma separated table with x
    // and y at zero and the track as info, then "; eof".
    for (const std::string& line : crlfLines(shown))
        expected += ";" + line + "\r\n";
    expected += ";pointnr,           x,           y,           z,            info\r\n"
                "     501,      0.0000,      0.0000,     10.0000,             track 1\r\n"
                "     601,      0.0000,      0.0000,     10.2500,             track 1\r\n"
                "     502,      0.0000,      0.0000,     10.0060,             track 1\r\n"
                "; eof\r\n";
    EXPECT_EQ(readBytes(dir / "jobI.chprun.coo"), expected);
    // With cooExport only the .coo file is written, not the plain .chprun beside it.
    EXPECT_FALSE(std::filesystem::exists(dir / "jobI.chprun"));
}

TEST_F(BenchmarksTest, AnUnknownEndBecomesATemporaryBenchmarkWithItsHeight)
{
    measureLine();
    // A "?" makes the end a temporary benchmark that takes the computed 10.0060, so no closing
    // error line can show up.
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "?"}}));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks));

    const auto report = reportLines();
    EXPECT_TRUE(contains(report, "Height temporary height control point 502:    10.0060"));
    EXPECT_TRUE(contains(report, "control point nr:     502, Encoding: 89, level:   10.0060"));
    EXPECT_FALSE(contains(report, "Closing error of height track  1:     0.0000m"));
    ASSERT_EQ(benchmarks.size(), 3u);
    // The height is rounded to 4 decimals before comparing, since the stored value comes from
    // rounded readings.
    EXPECT_DOUBLE_EQ(std::round(benchmarks[2].z * 10000) / 10000, 10.006);
}

// Points numbered at the import for ids with letters are named with their id in the
// report; the benchmarks handed on keep their numbers.
TEST_F(BenchmarksTest, TheReportNamesNumberedPointsWithTheirIds)
{
    // The ids file maps 601 to TP1 and 502 to BM-NORTH; point 501 has no id and is printed with
    // its number only.
    ASSERT_TRUE(writePointIds(dir / "job.ids", {{601, "TP1"}, {502, "BM-NORTH"}}));
    measureLine();
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "?"}}));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks));

    const auto report = reportLines();
    const std::vector<std::string> tail(report.end() - 4, report.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"Track number 1",
                                              "control point nr:     501, Encoding: 81, level:   10.0000",
                                              "control point nr:     601 (TP1), Encoding: 84, level:   10.2500",
                                              "control point nr:     502 (BM-NORTH), Encoding: 89, level:   10.0060"}));
    EXPECT_TRUE(contains(report, "Height temporary height control point 502 (BM-NORTH):    10.0060"));
    ASSERT_EQ(benchmarks.size(), 3u);
    EXPECT_EQ(benchmarks[2].puntnr, 502);
}

TEST_F(BenchmarksTest, AnUnknownStartIsCarriedBackFromTheEnd)
{
    measureLine();
    // The start is carried back from the typed end: 10.106 minus the measured rise of 0.006 gives
    // 10.100, and the turning point then lands on 10.100 plus 0.250, which is 10.350.
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"?", "10.106"}}));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks));

    const auto report = reportLines();
    EXPECT_TRUE(contains(report, "Height temporary height control point 501:    10.1000"));
    EXPECT_TRUE(contains(report, "control point nr:     601, Encoding: 84, level:   10.3500"));
    EXPECT_TRUE(contains(report, "control point nr:     502, Encoding: 89, level:   10.1060"));
}

TEST_F(BenchmarksTest, TheKnownHeightsAreCheckedBeforeAnythingIsComputed)
{
    struct Case {
        std::vector<std::pair<std::string, std::string>> heights;
        std::string message;
    };
    // An empty text leaves the prefilled start cell as it is, and with no benchmarks loaded that
    // cell holds no height; a blank " " and a non-numeric "abc" are refused the same way.
    const std::vector<Case> cases{
        {{{"?", "?"}}, "Two question marks per track not allowed"},
        {{{"", "abc"}}, "Input control heights"},
        {{{" ", "10.0"}}, "Input control heights"},
    };
    for (const Case& c : cases) {
        // A scope per case gives each case an empty message list and no reports; the list is not
        // accepted here, because refusal comes before any list.
        ScriptedHostScope local;
        measureLine();
        local.host.knownHeightsAnswers.push_back(typeHeights(c.heights));
        std::vector<CChp> benchmarks;
        EXPECT_FALSE(compute(benchmarks));
        EXPECT_EQ(local.host.texts(), std::vector<std::string>{c.message});
        EXPECT_TRUE(local.host.reports.empty());
        // The records are cleared so that the next measureLine does not add a second track behind
        // this one.
        sim.records().clear();
    }
    EXPECT_FALSE(std::filesystem::exists(dir / "jobI.chplog"));
}

TEST(KnownHeights, OneBenchmarkHasOneHeightComparedAsANumber)
{
    setLanguage(kEnglish);
    KnownHeightsEntry entry;
    // Two tracks of face 1 each name 501, once as start and once as end, with "10.0" and
    // "10.0000"; they agree because they are compared as numbers, not as text.
    entry.rows[0] = {KnownHeightsRow{1, "501", "", "", "10.0", "502", "", "", "?"},
                     KnownHeightsRow{2, "502", "", "", "?", "501", "", "", "10.0000"}};
    {
        ScriptedHostScope scope;
        EXPECT_TRUE(acceptKnownHeights(entry));
        EXPECT_TRUE(scope.host.messages.empty());
    }
    // Now 10.0 against 10.0001 differ, and the message names 501.
    entry.rows[0][1].endZ = "10.0001";
    {
        ScriptedHostScope scope;
        EXPECT_FALSE(acceptKnownHeights(entry));
        EXPECT_EQ(scope.host.texts(),
                  std::vector<std::string>{" 501Different z values not allowed for control height point"});
    }
    // The rows of the face that is not chosen are not checked.
    entry.face = 2;
    {
        ScriptedHostScope scope;
        EXPECT_TRUE(acceptKnownHeights(entry));
    }
}

TEST_F(BenchmarksTest, CancellingTheKnownHeightsEndsTheRunWithoutOutput)
{
    // No known heights answer is queued, so the dialog is shown once and the run ends with no
    // report, no benchmarks and no log file.
    measureLine();
    std::vector<CChp> benchmarks;
    EXPECT_FALSE(compute(benchmarks));
    EXPECT_EQ(scope.host.knownHeightsRequests.size(), 1u);
    EXPECT_TRUE(scope.host.reports.empty());
    EXPECT_TRUE(benchmarks.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "jobI.chplog"));
}

TEST_F(BenchmarksTest, AFaceTwoTrackRepeatsTheFaceOneTrack)
{
    measureLine(true);
    // Face 2 is chosen in the answer, so the report is for face II and is written to jobII.chplog.
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "10.006"}}, 2));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks)) << ::testing::PrintToString(scope.host.texts());
    EXPECT_TRUE(scope.host.knownHeightsRequests[0].faceTwoEnabled);
    const auto report = reportLines();
    EXPECT_TRUE(contains(report, "Face: II."));
    EXPECT_TRUE(contains(report, "control point nr:     601, Encoding: 84, level:   10.2500"));
    EXPECT_TRUE(std::filesystem::exists(dir / "jobII.chplog"));

    // A face II sight on another point than face I has no partner.
    ScriptedHostScope local;
    sim.records().clear();
    measureLine(true);
    sim.records()[6].verwijsnr = "602"; // face II turns on another point
    sim.records()[12].verwijsnr = "602";
    std::vector<CChp> none;
    EXPECT_FALSE(compute(none));
    EXPECT_EQ(local.host.texts(), std::vector<std::string>{"Track in face II is different of track in face I at point nr. 13."});
    // The shown row is 7, one past index 6, the first record changed.
    EXPECT_EQ(local.host.shownRows, std::vector<int>{7});
}

TEST_F(BenchmarksTest, AJobLevelledInFaceTwoOnlyStartsOnFaceTwo)
{
    // Every staff sight is made in face II only, so the dialog opens on face 2 even though the
    // answer leaves the face unchanged.
    sim.station(1, 11.600, {2, 3});
    sim.level(10, 501, 81, true);
    sim.level(11, 601, 84, true);
    sim.station(2, 11.700, {1, 3});
    sim.level(20, 601, 88, true);
    sim.level(21, 502, 89, true);
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "10.006"}}));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks)) << ::testing::PrintToString(scope.host.texts());
    EXPECT_EQ(scope.host.knownHeightsRequests[0].face, 2);
    EXPECT_TRUE(contains(reportLines(), "control point nr:     601, Encoding: 84, level:   10.2500"));
}

TEST_F(BenchmarksTest, ATurningPointOnAnotherNumberSuggestsTheBenchmarkNearby)
{
    measureLine();
    sim.records()[8].verwijsnr = "602"; // the 88 from station 2 names another point
    std::vector<CChp> benchmarks = sim.benchmarks({501, 601});
    EXPECT_FALSE(compute(benchmarks));
    EXPECT_EQ(scope.host.texts(),
              std::vector<std::string>{"Track interrupted from point nr. 20.\r\n Is at station setup 1 height control "
                                       "point 601 meant? Change number."});
    // Row 9 is the record at index 8, the 88 sight that names 602.
    EXPECT_EQ(scope.host.shownRows, std::vector<int>{9});
}

TEST_F(BenchmarksTest, TurningPointPositionsFartherApartThanTheMarginAsk)
{
    measureLine();
    // Station 2 sees the turning point 0.6 m further east than station 1 does.
    sim.records()[8].sd += 0.6;
    scope.host.answers.push_back(2); // Cancel
    std::vector<CChp> benchmarks;
    EXPECT_FALSE(compute(benchmarks));
    ASSERT_EQ(scope.host.messages.size(), 1u);
    EXPECT_EQ(scope.host.messages[0].text,
              "Positions of height control point 601 at station setup 1 and 2 have differences of 0.600 m.");
    // The question offers two buttons; answer 2 cancels, so the known heights dialog is never
    // shown.
    EXPECT_EQ(scope.host.messages[0].captions.size(), 2u);
    EXPECT_TRUE(scope.host.knownHeightsRequests.empty());

    // OK goes on; the report keeps the warning.
    ScriptedHostScope local;
    acceptLists(local.host);
    local.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "10.006"}}));
    ASSERT_TRUE(compute(benchmarks));
    EXPECT_TRUE(contains(crlfLines(local.host.reports[0].text), local.host.messages[0].text));
}

TEST_F(BenchmarksTest, ASightFarFromItsKnownBenchmarkIsReported)
{
    measureLine();
    std::vector<CChp> benchmarks = sim.benchmarks({501, 502});
    benchmarks[0].x -= 0.4;
    benchmarks[1].x += 0.4;
    // Both shifts move 502 by sqrt(0.4² + 1.0²) = sqrt(1.16) ≈ 1.077 m, while 501 moves 0.400 m in
    // x only.
    benchmarks[1].y += 1.0;
    CChp near = benchmarks[1];
    near.puntnr = 503;
    near.x = 230.1;
    near.y = 100;
    // The extra benchmark 503 lets the message about 502 suggest a nearby number.
    benchmarks.push_back(near);
    scope.host.knownHeightsAnswers.push_back(typeHeights({}));
    // These deviations are reported without refusing the run, which still succeeds.
    ASSERT_TRUE(compute(benchmarks));
    EXPECT_EQ(scope.host.texts(),
              (std::vector<std::string>{
                  "Positions of height control point 501 at station  1 deviate 0.400 m. from the known coordinates.",
                  "Positions of height control point 502 at station  2 deviate 1.077 m. from the known coordinates."
                  "\r\nIs height control point 503 meant? Change number."}));
}

// Validation failures: the message, and the line the cursor goes to (0: none).
TEST_F(BenchmarksTest, InvalidJobsAreRefusedWithTheirMessageAndLine)
{
    struct Case {
        const char* name;
        std::function<void(std::vector<CCal>&)> spoil;
        std::string message;
        int row;
    };
    // As the indices show, the measured track is: station 1 at r[0], its directions to 2 and 3 at
    // r[1] and r[2], then staff sights 10 (81) and 11 (84) at r[3] and r[4], station 2 with its
    // directions, and 20 (88) and 21 (89) at r[8] and r[9]. The row given is one past the index of
    // the record at fault, except for station errors, which point at row 1.
    const std::vector<Case> cases{
        {"no station first", [](auto& r) { r.erase(r.begin()); },
         "Error: measurement does not begin with station setup.", 1},
        {"unknown station", [](auto& r) { r[0].verwijsnr = "9"; },
         "Point nr. 9 not found in control stations.", 1},
        {"station with a code", [](auto& r) { r[0].tc = "15"; }, "Invalid object or positioning code at number 1.", 1},
        {"one direction", [](auto& r) { r[2].rc = 0; }, "error: second direction is missing at station  1", 1},
        {"no direction", [](auto& r) { r[1].rc = 0, r[2].rc = 0; }, "error: no directions are found at station nr.  1", 1},
        {"three directions", [](auto& r) { r.insert(r.begin() + 3, r[2]); },
         "error: more than two directions found at station setup  1", 4},
        {"unknown direction", [](auto& r) { r[2].verwijsnr = "77"; },
         "error: an unknown direction  77 at station  1", 1},
        {"face II direction", [](auto& r) { r[2].V = 300; }, "Error: Face not allowed on point number 3", 3},
        {"no distance", [](auto& r) { r[4].sd = 0; }, "Missing distance at point nr. 11", 5},
        {"fractional reference", [](auto& r) { r[4].verwijsnr = "601.5"; },
         "Invalid object or positioning code at number 11.", 5},
        {"track starts with 84", [](auto& r) { r.erase(r.begin() + 3); },
         "Level track does not start with 81 at point nr. 11.", 4},
        {"track not closed", [](auto& r) { r.pop_back(); }, "Level track is not closed with 89 from point nr. 20.", 9},
        {"fore staff after fore staff", [](auto& r) { r[8].rc = 84; },
         "Track interrupted from point nr. 20 of Invalid face at point 20", 9},
        {"fore staff from another station", [](auto& r) { r.erase(r.begin() + 8); r.erase(r.begin() + 4); },
         "Error: fore staff not found at station setup 1.", 8},
        {"back staff after back staff", [](auto& r) { r[4].rc = 81; }, "Track interrupted from point nr. 11.", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHostScope local;
        // Each case starts from a freshly measured track, so earlier changes cannot add to this
        // case's damage.
        sim.records().clear();
        measureLine();
        c.spoil(sim.records());
        std::vector<CChp> benchmarks;
        EXPECT_FALSE(compute(benchmarks));
        EXPECT_EQ(local.host.texts(), std::vector<std::string>{c.message});
        EXPECT_EQ(local.host.shownRows, c.row ? std::vector<int>{c.row} : std::vector<int>{});
        // Refusal comes before the known heights dialog and before any report.
        EXPECT_TRUE(local.host.knownHeightsRequests.empty());
        EXPECT_TRUE(local.host.reports.empty());
    }
}

// A refused track names a point numbered at the import for an id with letters with its id,
// as the report does.
TEST_F(BenchmarksTest, RefusalsNameNumberedPointsWithTheirIds)
{
    // Ids are given for station 1, point 20 and turning point 601, so every point these messages
    // name is shown with its id behind its number.
    ASSERT_TRUE(writePointIds(dir / "job.ids", {{1, "STAZ1"}, {20, "P20"}, {601, "TP1"}}));
    struct Case {
        const char* name;
        std::function<void(std::vector<CCal>&)> spoil;
        std::string message;
    };
    const std::vector<Case> cases{
        {"station with a code", [](auto& r) { r[0].tc = "15"; },
         "Invalid object or positioning code at number 1 (STAZ1)."},
        {"one direction", [](auto& r) { r[2].rc = 0; }, "error: second direction is missing at station  1 (STAZ1)"},
        {"track not closed", [](auto& r) { r.pop_back(); },
         "Level track is not closed with 89 from point nr. 20 (P20)."},
        {"turning point on another number", [](auto& r) { r[8].verwijsnr = "602"; },
         "Track interrupted from point nr. 20 (P20).\r\n Is at station setup 1 (STAZ1) height control point 601 (TP1) "
         "meant? Change number."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedHostScope local;
        sim.records().clear();
        measureLine();
        c.spoil(sim.records());
        // 601 is loaded as a known benchmark so that the interrupted-track case has a point it can
        // suggest.
        std::vector<CChp> benchmarks = sim.benchmarks({501, 601});
        EXPECT_FALSE(compute(benchmarks));
        EXPECT_EQ(local.host.texts(), std::vector<std::string>{c.message});
    }
}

TEST_F(BenchmarksTest, NoControlStationsOrNoStaffSightsEndTheRun)
{
    measureLine();
    records = sim.numberedRecords();
    BenchmarkRun r = run();
    // The control station file does not exist, so run() points computeBenchmarks at a missing
    // list.
    r.controlStationFile = dir / "missing.cfp";
    std::vector<CChp> benchmarks;
    // No: the run goes on without control stations and stops.
    scope.host.answers = {2};
    EXPECT_FALSE(computeBenchmarks(records, benchmarks, r));
    EXPECT_EQ(scope.host.texts(), (std::vector<std::string>{"Control stations not known; calculate now?",
                                                            "No known control stations"}));
    // Without asking (the command line) it stops at once.
    scope.host.messages.clear();
    // With the question switched off, only the stopping message is shown.
    r.askForControlStations = false;
    EXPECT_FALSE(computeBenchmarks(records, benchmarks, r));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No known control stations"});

    ScriptedHostScope local;
    sim.records().clear();
    // A station without staff sights gets past the station check and then stops for lack of height
    // control points.
    sim.station(1, 11.6, {2, 3});
    EXPECT_FALSE(compute(benchmarks));
    EXPECT_EQ(local.host.texts(), std::vector<std::string>{"No height control points found"});
}

TEST_F(BenchmarksTest, CalcHoogtemerkenReadsTheBenchmarkFileWithoutAQuestion)
{
    // Nothing enabled: message 719.
    EXPECT_FALSE(calcHoogtemerken({}, run()));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No points found in file."});

    ScriptedHostScope local;
    acceptLists(local.host);
    measureLine();
    writeStations();
    // The benchmark file holds 501 and 502, so the dialog is prefilled from it and the list
    // receives the two loaded rows plus three computed ones.
    ASSERT_TRUE(writeChpRecords(dir / "job.chp", sim.benchmarks({501, 502})));
    records = sim.numberedRecords();
    local.host.knownHeightsAnswers.push_back(typeHeights({}));
    std::filesystem::path report;
    ASSERT_TRUE(calcHoogtemerken(records, run(), &report));
    EXPECT_EQ(report, dir / "jobI.chplog");
    EXPECT_TRUE(local.host.messages.empty());
    EXPECT_EQ(local.host.knownHeightsRequests[0].rows[0][0].endZ, "10.0060");
    EXPECT_EQ(local.host.controlListRequests[0].records.size(), 5u);
}

TEST_F(BenchmarksTest, TheEmbeddedValidationIsSilentAndWritesNothing)
{
    measureLine(true);
    records = sim.numberedRecords();
    const auto stations = sim.controlStations({1, 2, 3});
    // The validation takes an empty benchmark list and a margin of 1.0; it returns only whether
    // the tracks pass.
    EXPECT_TRUE(validateLevelTracks(records, stations, {}, 1.0));
    // Positions far apart are not questioned there.
    records[10].sd += 0.6;
    // A 0.6 m shift in one sight's distance still passes, because this validation does not ask
    // about positions.
    EXPECT_TRUE(validateLevelTracks(records, stations, {}, 1.0));
    // Dropping the last three records leaves the track without its 89, which is refused with a
    // message.
    records.pop_back();
    records.pop_back();
    records.pop_back();
    EXPECT_FALSE(validateLevelTracks(records, stations, {}, 1.0));
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Level track is not closed with 89 from point nr. 20."});
    // A job without staff sights passes.
    EXPECT_TRUE(validateLevelTracks(std::span(records).first(3), stations, {}, 1.0));
    EXPECT_TRUE(scope.host.knownHeightsRequests.empty());
    EXPECT_TRUE(scope.host.reports.empty());
    // The directory stays empty, which shows that nothing was written.
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}

TEST_F(BenchmarksTest, VerticalSightsOnlyNeverDivideByZero)
{
    // Staff sights straight up: no staff distance at all.
    const auto vertical = [this](int puntnr, int point, int rc, double maat) {
        CCal& r = sim.staff(puntnr, point, rc, maat);
        r.V = 0;
        r.face = 1;
        r.sd = 1.5;
    };
    // V set to 0 with a slope distance makes each horizontal distance zero, so weighting by staff
    // distance has a total of zero to divide by.
    sim.station(1, 11.600, {2, 3});
    vertical(10, 501, 81, 1.0);
    vertical(11, 601, 84, 1.2);
    sim.station(2, 11.700, {1, 3});
    vertical(20, 601, 88, 1.0);
    vertical(21, 502, 89, 1.0);
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "10.004"}}));
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(compute(benchmarks, true)) << ::testing::PrintToString(scope.host.texts());
    const std::string report = scope.host.reports[0].text;
    EXPECT_EQ(report.find("nan"), std::string::npos) << report;
    EXPECT_EQ(report.find("inf"), std::string::npos) << report;
    const auto all = crlfLines(report);
    // 81: IH = 10 + 1.0 - 1.5 = 9.5; 84: 9.5 + 1.5 - 1.2 = 9.8; 88: 9.8 + 1.0 - 1.5 = 9.3;
    // 89: 9.3 + 1.5 - 1.0 = 9.8, known 10.004: w = -0.204, half of it on the turning point.
    EXPECT_TRUE(contains(all, "Closing error of height track  1:    -0.2040m"));
    // The correction of +0.204 is split evenly, giving 9.8 plus 0.102, which is 9.9020, instead of
    // a share of a zero distance.
    EXPECT_TRUE(contains(all, "Control point nr:     601, Encoding: 84, Rod distance:   0.0, Height:    9.9020"));
    EXPECT_TRUE(contains(all, "Total distance:      0.0m (back staff:     0.0m, fore staff:     0.0m)"));
    for (const CChp& b : benchmarks)
        EXPECT_TRUE(std::isfinite(b.z));
}

// A longer run with inclined sights of unequal lengths and a line enlargement: every
// benchmark lands on its true height, and an injected closing error is reported as such.
TEST_F(BenchmarksTest, InclinedSightsLandOnTheTruth)
{
    LevelSim s(120);
    s.place(1, 1000, 1000);
    s.place(9, 1000, 2000);
    // Six stations 90 m apart along x, each oriented on 1 and 9, carry the track over benchmarks
    // 700 to 706. Their heights, 20 + 1.37k − 0.11k², rise and then fall, and the back staff
    // readings of 1.3 + 0.1k against a fore staff reading of 1.6 keep sights of unequal length.
    const int stations = 6;
    for (int k = 0; k < stations; ++k)
        s.place(100 + k, 1000 + 90.0 * k, 1000 + 7.0 * k);
    for (int k = 0; k <= stations; ++k)
        s.place(700 + k, 955 + 90.0 * k + 3.0 * (k % 2), 1010 - 4.0 * k, 20.0 + 1.37 * k - 0.11 * k * k);
    for (int k = 0; k < stations; ++k) {
        s.station(100 + k, 21.5 + 1.1 * k, {1, 9});
        // The first back sight opens the track with 81 and later ones use 88; the last fore sight
        // closes it with 89 and the others use 84.
        s.staff(10 * k + 1, 700 + k, k == 0 ? 81 : 88, 1.3 + 0.1 * k);
        s.staff(10 * k + 2, 700 + k + 1, k == stations - 1 ? 89 : 84, 1.6);
    }
    writeChpRecords(dir / "job.cfp", s.controlStations({1, 9, 100, 101, 102, 103, 104, 105}));
    const double injected = 0.0125;
    // The start is typed at its true height and the end 0.0125 below its truth, so the computed
    // end misses the known one by the injected amount.
    scope.host.knownHeightsAnswers.push_back(typeHeights(
        {{fixedText(s.heightOf(700), 4), fixedText(s.heightOf(700 + stations) - injected, 4)}}));
    records = s.numberedRecords();
    BenchmarkRun r = run();
    r.lineScale = s.lineScale();
    std::vector<CChp> benchmarks;
    ASSERT_TRUE(computeBenchmarks(records, benchmarks, r)) << ::testing::PrintToString(scope.host.texts());
    // The closing error is the injected one, up to what the rounded readings explain.
    const std::string closing = "Closing error of height track  1:";
    const auto report = reportLines();
    const auto line = std::find_if(report.begin(), report.end(), [&](const std::string& l) { return l.rfind(closing, 0) == 0; });
    ASSERT_NE(line, report.end());
    // The ten characters after the label and its following space hold the error value that is
    // parsed.
    EXPECT_NEAR(*parseDouble(line->substr(closing.size() + 1, 10)), injected, 0.0005) << *line;
    // Each turning point takes its share of the injected error: j / (k + 1) of it.
    ASSERT_EQ(benchmarks.size(), static_cast<std::size_t>(stations + 1));
    for (int k = 0; k <= stations; ++k) {
        SCOPED_TRACE(k);
        // For example, at k = 3 of 6 the share is 0.0125 · 3 / 6 = 0.00625. The last benchmark
        // takes the typed known height, which is its truth minus the whole injected error.
        const double share = k == stations ? 0.0 : injected * k / stations;
        EXPECT_EQ(benchmarks[static_cast<std::size_t>(k)].puntnr, 700 + k);
        EXPECT_NEAR(benchmarks[static_cast<std::size_t>(k)].z, s.heightOf(700 + k) - share - (k == stations ? injected : 0), 0.0005);
    }
    EXPECT_TRUE(scope.host.messages.empty()) << scope.host.messages[0].text;
}

TEST(BenchmarkReportPath, FaceAndModeNameTheReport)
{
    EXPECT_EQ(benchmarkReportPath("/p/job.cal", 1, false, false), std::filesystem::path("/p/jobI.chplog"));
    EXPECT_EQ(benchmarkReportPath("/p/JOB.CAL", 2, false, false), std::filesystem::path("/p/JOBII.chplog"));
    EXPECT_EQ(benchmarkReportPath("/p/job.cal", 1, true, false), std::filesystem::path("/p/jobI.chprun"));
    EXPECT_EQ(benchmarkReportPath("/p/job.cal", 2, true, true), std::filesystem::path("/p/jobII.chprun.coo"));
    EXPECT_EQ(benchmarkReportPath("/p/job", 1, false, false), std::filesystem::path("/p/jobI.chplog"));
}

TEST_F(BenchmarksTest, LoadingAsksToComputeMissingBenchmarks)
{
    measureLine();
    writeStations();
    records = sim.numberedRecords();
    const BenchmarkRun r = run();

    // No: on without benchmarks. Cancel: stop.
    scope.host.answers = {2, 3};
    LoadedBenchmarks loaded = loadBenchmarks(records, r, true);
    EXPECT_TRUE(loaded.goOn);
    EXPECT_TRUE(loaded.list.empty());
    loaded = loadBenchmarks(records, r, true);
    EXPECT_FALSE(loaded.goOn);
    ASSERT_EQ(scope.host.messages.size(), 2u);
    EXPECT_EQ(scope.host.messages[0].text, "Height control points are not known or not measured. Calculate now?");
    EXPECT_EQ(scope.host.messages[0].captions, (std::vector<std::string>{"Yes", "No", "Cancel"}));

    // Yes: computed in normal mode, saved through the benchmark list, and read back.
    scope.host.answers = {1};
    scope.host.controlListAction = [](ControlListRequest& request) {
        // This time the list really is written, refusing doubles, so the load can read job.chp
        // back.
        return saveControlListRequest(request, DoublesPolicy::Refuse);
    };
    scope.host.knownHeightsAnswers.push_back(typeHeights({{"10.000", "10.006"}}));
    loaded = loadBenchmarks(records, r, true);
    EXPECT_TRUE(loaded.goOn);
    ASSERT_EQ(loaded.list.size(), 3u);
    EXPECT_EQ(loaded.list[2].puntnr, 601);
    // With the end typed as the computed 10.006 there is no closing error, so 601 keeps exactly
    // 10.25.
    EXPECT_DOUBLE_EQ(loaded.list[2].z, 10.25);

    // A file that exists is read without a question.
    const std::size_t asked = scope.host.messages.size();
    // Now that job.chp exists, it is read without a question being asked.
    loaded = loadBenchmarks(records, r, true);
    EXPECT_EQ(loaded.list.size(), 3u);
    EXPECT_EQ(scope.host.messages.size(), asked);
}

} // namespace
} // namespace meridan::testing
