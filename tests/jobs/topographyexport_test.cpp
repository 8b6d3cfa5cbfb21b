// The topography export as the editor and meridan-cli run it: a surveyed job through the
// whole road, every side file and the report to the character, and the runs that stop.

#include "jobs/topographyexport.h"

#include "core/blocklist.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "core/recordfiles.h"
#include "core/version.h"
#include "reduction/examplejob.h"
#include "tests/support/constructionsim.h"
#include "tests/support/detailsim.h"
#include "tests/support/fixtures.h"
#include "tests/support/roadsim.h"
#include "tests/support/scripted_host.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace meridan::testing {
namespace {

// Each test gets a fresh fixture, so the scripted host, temp folder, simulation and run options
// start empty; only settings() is shared between tests, which is why SetUp resets it.
class TopographyExport : public ::testing::Test {
protected:
    // Tree names are cleared because a test here sets treeNamesFile, and it would otherwise leak
    // into later runs.
    void SetUp() override
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
        settings().margins = kMarginDefaults;
        settings().treeNamesFile.clear();
        settings().treeNamesLoaded = false;
        // A fatal failure here skips the test body, since no export can run without a parsed block
        // list.
        auto blocks = BlockList::parse(readBytes(dataDir() / "Meridan.bli"));
        ASSERT_TRUE(blocks);
        settings().blocks = *blocks;
        settings().blockSettingsValid = true;
        // Side files are named after calFile's stem (job.cpt, job.sor, job.pro, job.blo) and the
        // report after dxfFile (plan.dxflog), as the tests below check.
        run.calFile = dir / "job.cal";
        run.dxfFile = dir / "plan.dxf";
        run.drawing = topographySettings();
    }

    // The construction job of tests/support/constructionsim.h (station 1 oriented on 2 and
    // 3, a road edge, a kerb with an arc, a building of three corners) with its .cfp.
    std::vector<CCal> constructionJob()
    {
        surveyConstructionJob(sim);
        // EXPECT rather than ASSERT, because gtest's ASSERT needs a void function; the .cfp gives
        // the export its control stations 1, 2 and 3.
        EXPECT_TRUE(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
        return sim.records();
    }

    // Used by the tests whose records carry x, y and z themselves and write no .cfp.
    static CProjectSettings gps()
    {
        CProjectSettings project;
        project.GPS = true;
        return project;
    }

    // Streamed after a failed ASSERT to show what the host was told.
    std::string firstMessage() const { return scope.host.texts().empty() ? "" : scope.host.texts().front(); }

    ScriptedHostScope scope;
    TempDir dir;
    SurveySim sim;
    TopographyRun run;
};

TEST_F(TopographyExport, A2DRunWritesEverySideFileAndShowsTheReport)
{
    std::vector<CCal> records = constructionJob();
    std::vector<TopographyStage> stages;
    // Starts at 1, not 0, so the check below also fails if the done stage never fires.
    std::size_t reportsShownWhenDone = 1;
    run.progress = [&](TopographyStage stage) {
        stages.push_back(stage);
        if (stage == TopographyStage::done)
            reportsShownWhenDone = scope.host.reports.size();
    };
    ASSERT_EQ(exportTopography(records, sim.project(), run), TopographyOutcome::written) << firstMessage();
    // The done stage reaches the callback while no report has been shown yet.
    EXPECT_EQ(reportsShownWhenDone, 0u); // the status bar is cleared before the report window opens
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{});
    // Every busy indicator opened during the run was closed again.
    EXPECT_EQ(scope.host.busyDepth, 0);
    EXPECT_EQ(stages, (std::vector<TopographyStage>{TopographyStage::detailPoints, TopographyStage::sideFiles,
                                                    TopographyStage::constructions, TopographyStage::attributes,
                                                    TopographyStage::drawing, TopographyStage::report,
                                                    TopographyStage::done}));

    const std::string cal = (dir / "job.cal").string();
    const std::string dxf = (dir / "plan.dxf").string();
    const std::vector<std::string> report = fileLines(dir / "plan.dxflog");
    // Three title lines plus the eight head lines taken from indices 3 to 10.
    ASSERT_GE(report.size(), 11u);
    EXPECT_EQ(report[0], "Process report of " + dxf);
    EXPECT_THAT(report[1], ::testing::MatchesRegex("Date: " + todayText() + ", time: [0-9]{2}:[0-9]{2}:[0-9]{2}"));
    EXPECT_EQ(report[2], std::string("Meridan ") + programVersion());
    const std::vector<std::string> head(report.begin() + 3, report.begin() + 11);
    EXPECT_EQ(head, (std::vector<std::string>{"", "The stereographic line enlargement (in mm/km) is: 0",
                                              "The drawing scale is 1 : 200", "Block scale is 0.400",
                                              "The LT scale is 0.200", "Detail heights are displayed in cm", "", ""}));
    EXPECT_EQ(report.back(), "");

    ASSERT_EQ(scope.host.reports.size(), 1u);
    EXPECT_EQ(scope.host.reports[0].title, "Report of DXF conversion of " + cal + " to " + dxf);
    EXPECT_TRUE(scope.host.reports[0].withOpenDxf);
    // The report window shows the log file byte for byte.
    EXPECT_EQ(scope.host.reports[0].text, readBytes(dir / "plan.dxflog"));

    const std::vector<std::string> cpt = fileLines(dir / "job.cpt");
    ASSERT_GE(cpt.size(), 4u);
    EXPECT_EQ(cpt[0], ";Coordinate file of the detail points of " + cal);
    EXPECT_EQ(cpt[1], ";processed on: " + todayText());
    EXPECT_EQ(cpt[2], ";pointnr,oc,lc,pc,       reference,          x,          y,          z,station ,trunk/proj");
    EXPECT_EQ(cpt.back(), "; eof");
    const std::vector<std::string> sor = fileLines(dir / "job.sor");
    ASSERT_GE(sor.size(), 4u);
    EXPECT_EQ(sor[0], ";Sorted coordinate file of the detail points of " + cal);
    // No profile points: the .pro file has its header and "; eof" only.
    const std::vector<std::string> pro = fileLines(dir / "job.pro");
    ASSERT_EQ(pro.size(), 3u);
    EXPECT_TRUE(pro[0].starts_with(";Profiles file of " + dxf + " " + todayText() + " ")) << pro[0];
    EXPECT_EQ(pro[1], ";profile,lc,point nr,           x,           y,           z,oc,pc");
    EXPECT_EQ(pro[2], "; eof");
    // This job's block file is expected to have exactly 5000 lines.
    EXPECT_EQ(fileLines(dir / "job.blo").size(), 5000u);
    // No job.attr was written, so no attribute table is expected.
    EXPECT_FALSE(std::filesystem::exists(dir / "plan_attr.csv")); // no attributes
    EXPECT_TRUE(std::filesystem::exists(dir / "plan.dxf"));
}

// The example a new user finds in the project folder, once its stations are known (as
// the traverse and the level run give them): the kerb with its arc, the building closed
// on its computed fourth corner.
TEST_F(TopographyExport, TheWorkedExampleIsDrawnOnItsStations)
{
    ASSERT_TRUE(writeExampleJob(dir.path()));
    const ExampleTruth truth = surveyExampleJob();
    // Stations 10, 1 to 4 and 11 get coordinates, and the .chp gives heights to the stations and
    // benchmarks.
    ASSERT_TRUE(truth.survey.writeCfp(dir / "example.cfp", {10, 1, 2, 3, 4, 11}));
    ASSERT_TRUE(truth.survey.writeChp(dir / "example.chp", {1, 2, 3, 4, 501, 502, 601}));
    CProjectSettings project;
    const auto cal = readCalRecords(dir / kExampleCalculation, project);
    ASSERT_TRUE(cal.ok);
    run.calFile = dir / kExampleCalculation;
    run.dxfFile = dir / "example.dxf";
    ASSERT_EQ(exportTopography(cal.records, project, run), TopographyOutcome::written) << firstMessage();
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{});

    // The lines (not the symbols and height texts): the building starts and ends on its
    // computed fourth corner.
    std::vector<std::string> drawn;
    for (const std::string& line : fileLines(dir / "example.sor")) {
        // codeEnd is the third comma, so head keeps the point number, tc and lc; "
        // 100,.1,10,..." gives "     100,.1,10".
        const std::size_t codeEnd = line.find(',', line.find(',', line.find(',') + 1) + 1);
        const std::string head = line.substr(0, codeEnd);
        // Comment lines are skipped first, so head is only indexed on data lines; a point stays
        // only if its tc starts with '.', '-' or '0' to '4'.
        if (line.starts_with(";") || std::string(".-01234").find(head[head.find(',') + 1]) == std::string::npos)
            continue;
        drawn.push_back(head);
    }
    // Point 120 appears twice: with ".3" where the building starts, and with "03" after 123 where
    // it closes.
    EXPECT_EQ(drawn, (std::vector<std::string>{
                         "     100,.1,10", "     101,01,10", "     102,01,10", "     103,11,10", "     104,21,10",
                         "     105,01,10", "     110,.2,10", "     111,02,10", "     112,02,10", "     120,.3,20",
                         "     120,03,20", "     121,03,20", "     122,03,20", "     123,03,20", "     200,.4,10",
                         "     201,04,10", "     202,.5,10", "     203,05,10"}))
        << readBytes(dir / "example.sor");
    const auto sorted = readCptRecords(dir / "example.sor");
    ASSERT_TRUE(sorted.ok);
    // The building's first record, 120 with ".3", must lie on the computed corner within 2 mm.
    const auto start = std::find_if(sorted.records.begin(), sorted.records.end(),
                                    [](const CCpt& point) { return point.puntnr == 120 && point.tc == ".3"; });
    ASSERT_NE(start, sorted.records.end());
    EXPECT_NEAR(start->x, 1050.0, 0.002);
    EXPECT_NEAR(start->y, 2031.0, 0.002);
}

TEST_F(TopographyExport, OffsetWarningsAreReportedOncePerPointAndTheRunGoesOn)
{
    DetailSim job;
    surveyConstructionJob(job.sim());
    ASSERT_TRUE(job.sim().writeCfp(dir / "job.cfp", {1, 2, 3}));
    // The station is set up before the offsets, so each offset below is measured from station 1.
    job.station(1, 1.55, {2, 3});
    job.offset(150, {1030, 2030, 5}, 56, 10.5); // beyond the 10 m margin
    job.offset(151, {1035, 2030, 5}, 54, -25);  // beyond it the other way
    // Point 152 is 9.5 m from the line, inside the 10 m margin, so it gets no warning; 153 uses rc
    // 55, which this check ignores.
    job.offset(152, {1040, 2030, 5}, 58, 9.5);
    job.polar(153, {1045, 2030, 5}, 25, 55);    // a target height, not an offset
    ASSERT_EQ(exportTopography(job.records(), job.sim().project(), run), TopographyOutcome::written)
        << firstMessage();
    const std::string report = readBytes(dir / "plan.dxflog");
    // The leading "\r\n" means one blank line separates the last head line from the first warning.
    const std::string warnings = "\r\nMeasure greater than margin at point no. 150\r\n"
                                 "Measure greater than margin at point no. 151\r\n";
    EXPECT_NE(report.find("The drawing scale is"), std::string::npos);
    EXPECT_NE(report.find("Detail heights are displayed in cm\r\n" + warnings), std::string::npos) << report;
    EXPECT_EQ(report.find("point no. 152"), std::string::npos);
    EXPECT_EQ(report.find("point no. 153"), std::string::npos);
}

TEST_F(TopographyExport, ProfilePointsAloneGiveNoWarningIn2DAndStopThe3DRun)
{
    const std::vector<CCal> records = roadProfileRecords();
    // The 2D run writes a profile file beyond its header and "; eof" and shows no message.
    ASSERT_EQ(exportTopography(records, gps(), run), TopographyOutcome::written) << firstMessage();
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{});
    const std::vector<std::string> pro = fileLines(dir / "job.pro");
    EXPECT_GT(pro.size(), 3u);
    for (const char* file : {"job.cpt", "job.sor", "job.blo", "plan.dxf", "plan.dxflog"})
        EXPECT_TRUE(std::filesystem::exists(dir / file)) << file;

    run.is3D = true;
    run.dxfFile = dir / "plan_3D.dxf";
    EXPECT_EQ(exportTopography(records, gps(), run), TopographyOutcome::stopped);
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No 3D points found in file."});
    // job.cpt here may be the file left by the 2D run above; only the 3D files are checked as
    // absent.
    EXPECT_TRUE(std::filesystem::exists(dir / "job.cpt"));
    EXPECT_FALSE(std::filesystem::exists(dir / "job.sor3D"));
    EXPECT_FALSE(std::filesystem::exists(dir / "plan_3D.dxf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "plan_3D.dxflog"));
    // The one report is from the 2D run; the stopped 3D run adds none.
    EXPECT_EQ(scope.host.reports.size(), 1u); // the 2D run's only
}

TEST_F(TopographyExport, NothingDrawableWarnsIn2DAndTheRunGoesOn)
{
    CCal record;
    record.puntnr = 1;
    record.tc = "00";
    record.rc = 85;
    record.x = 100;
    record.y = 200;
    record.z = 3;
    // The warning is shown, but the run still counts as written and keeps its log.
    ASSERT_EQ(exportTopography(std::vector<CCal>{record}, gps(), run), TopographyOutcome::written);
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"No detail points found in file."});
    EXPECT_TRUE(std::filesystem::exists(dir / "plan.dxflog"));
}

TEST_F(TopographyExport, StopsBeforeWritingWithoutBlockSettingsOrWhenTwoFilesWouldBeOne)
{
    const std::vector<CCal> records = constructionJob();
    settings().blockSettingsValid = false;
    EXPECT_EQ(exportTopography(records, sim.project(), run), TopographyOutcome::stopped);
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Error: No block settings loaded!"});
    // Restored so that the loop below stops only on the name clash.
    settings().blockSettingsValid = true;

    // A drawing chosen as the calculation's own coordinate file, or as the calculation.
    for (const char* name : {"job.cpt", "job.sor", "job.cal"}) {
        SCOPED_TRACE(name);
        scope.host.messages.clear();
        // A drawing named job.cpt or job.sor clashes with a side file, and job.cal with the
        // calculation itself.
        run.dxfFile = dir / name;
        EXPECT_EQ(exportTopography(records, sim.project(), run), TopographyOutcome::stopped);
        EXPECT_EQ(scope.host.texts(), std::vector<std::string>{
                                          "Export stopped: two files of this export would be the same file: " +
                                          (dir / name).string()});
    }
    // Only the fixture's job.cfp is left, so none of the stopped runs wrote anything.
    for (const auto& entry : std::filesystem::directory_iterator(dir.path()))
        EXPECT_EQ(entry.path().filename(), "job.cfp") << "written: " << entry.path();
}

TEST_F(TopographyExport, AWriteErrorStopsTheRunAndLeavesWhatWasWritten)
{
    const std::vector<CCal> records = constructionJob();
    // A directory in its place makes the sorted file fail while job.cpt and job.pro, written
    // before it, succeed.
    std::filesystem::create_directory(dir / "job.sor"); // the sorted file cannot be written
    EXPECT_EQ(exportTopography(records, sim.project(), run), TopographyOutcome::stopped);
    const auto shown = scope.host.texts();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_TRUE(shown[0].starts_with("Error in writing to " + (dir / "job.sor").string())) << shown[0];
    EXPECT_EQ(shown[1], "Error at saving coordinates.");
    EXPECT_TRUE(std::filesystem::exists(dir / "job.cpt"));
    EXPECT_TRUE(std::filesystem::exists(dir / "job.pro"));
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.dxf"));
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.dxflog"));
    EXPECT_TRUE(scope.host.reports.empty());
    // The busy indicator is closed even when the run fails.
    EXPECT_EQ(scope.host.busyDepth, 0);

    // An attribute line that cannot be read stops the run after the sorted file.
    std::filesystem::remove(dir / "job.sor");
    writeBytes(dir / "job.attr", "102,\"asphalt\"\r\n103,asphalt\r\n");
    scope.host.messages.clear();
    EXPECT_EQ(exportTopography(records, sim.project(), run), TopographyOutcome::stopped);
    EXPECT_EQ(scope.host.texts(), std::vector<std::string>{"Incomplete data on line nr. 2 of file " +
                                                           (dir / "job.attr").string()});
    EXPECT_TRUE(std::filesystem::exists(dir / "job.sor"));
    EXPECT_FALSE(std::filesystem::exists(dir / "plan.dxf"));
    EXPECT_TRUE(scope.host.reports.empty());
}

TEST_F(TopographyExport, AttributesGiveTheTableAndTreeNamesAreCopiedBesideTheDrawing)
{
    const std::vector<CCal> records = constructionJob();
    writeBytes(dir / "job.attr", "102,\"asphalt\",\"2019\"\r\n; eof\r\n");
    run.drawing.treeNames = true;
    // A missing names file is only noted in the log; the run still writes.
    settings().treeNamesFile = dir / "missing.bmn";
    ASSERT_EQ(exportTopography(records, sim.project(), run), TopographyOutcome::written) << firstMessage();
    EXPECT_TRUE(std::filesystem::exists(dir / "plan_attr.csv"));
    EXPECT_NE(readBytes(dir / "plan.dxflog").find("\r\nAttention: Error at loading tree names.\r\n"),
              std::string::npos);

    std::filesystem::create_directory(dir / "names");
    settings().treeNamesFile = dir / "names" / "trees.bmn";
    writeBytes(settings().treeNamesFile, "1 Oak\r\n2 Beech\r\n");
    // The drawing goes to its own folder, so the names file must be copied there beside it.
    run.dxfFile = dir / "out" / "plan.dxf";
    std::filesystem::create_directory(dir / "out");
    ASSERT_EQ(exportTopography(records, sim.project(), run), TopographyOutcome::written) << firstMessage();
    EXPECT_EQ(readBytes(dir / "out" / "trees.bmn"), "1 Oak\r\n2 Beech\r\n");
    // A readable names file leaves no tree-names note in the log.
    EXPECT_EQ(readBytes(dir / "out" / "plan.dxflog").find("tree names"), std::string::npos);
}

TEST_F(TopographyExport, A3DRunWritesTheWireModelAndItsSortedFile)
{
    LevelSim levelled;
    setUpLevelledStation(levelled);
    // Three points of one line at known heights, with rc 85 and tc ".1" then "01".
    levelled.detail(101, 1010, 2010, 10.1, ".1", 1.3, 85);
    levelled.detail(102, 1030, 2012, 10.4, "01", 1.3, 85);
    levelled.detail(103, 1050, 2016, 10.2, "01", 1.3, 85);
    ASSERT_TRUE(levelled.writeCfp(dir / "job.cfp", {1, 2, 3}));
    ASSERT_TRUE(levelled.writeChp(dir / "job.chp", {501, 502}));
    run.is3D = true;
    run.dxfFile = dir / "job_3D.dxf";
    ASSERT_EQ(exportTopography(levelled.records(), levelled.project(), run), TopographyOutcome::written)
        << firstMessage();
    const std::vector<std::string> sor = fileLines(dir / "job.sor3D");
    ASSERT_GE(sor.size(), 5u);
    EXPECT_EQ(sor[0], ";Sorted 3D coordinate file of the detail points of " + (dir / "job.cal").string());
    const std::string report = readBytes(dir / "job_3D.dxflog");
    // The 3D report's head ends with the LT scale line and a blank line, with no detail-height
    // line.
    EXPECT_NE(report.find("The LT scale is 0.200\r\n\r\n"), std::string::npos);
    EXPECT_EQ(report.find("Detail heights"), std::string::npos);
    // The 3D run writes job.sor3D instead of the 2D sorted file.
    EXPECT_FALSE(std::filesystem::exists(dir / "job.sor"));
}

} // namespace
} // namespace meridan::testing
