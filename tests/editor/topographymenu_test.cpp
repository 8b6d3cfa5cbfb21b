// "Export topography" and "Export 3D wire model" on an open calculation, end to end: the
// names proposed, the settings dialog with the values kept from the last run, the
// conversion list for one run, every file written and the report shown; and the ways the
// commands end early.

#include "editor/mrd_editor.h"
#include "editor/topographymenu.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/constructionsim.h"
#include "tests/support/fixtures.h"
#include "core/levelsim.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QLabel>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/blocklist.h"
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#endif

#include <algorithm>

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// The construction job (station 1 oriented on 2 and 3, a road edge, a kerb with an arc and
// a building) as job.cal with its job.cfp.
void writeConstructionJob(const TempDir& dir, const std::function<void(std::vector<CCal>&)>& change = {})
{
    // Builds the construction job, writes its .cfp, then its .cal records. Tests can pass `change`
    // to edit the records before writing, for example to switch rows off or put in a bad value.
    meridan::SurveySim sim;
    meridan::testing::surveyConstructionJob(sim);
    QVERIFY(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    std::vector<CCal> records = sim.records();
    // `change` defaults to an empty function and is called only when one is given.
    if (change)
        change(records);
    QVERIFY(writeCalRecords(dir / "job.cal", records, sim.project()));
}

// A levelled station and a line of three points with heights on layer 5, for the wire model.
void writeLevelledJob(const TempDir& dir)
{
    // A levelled station with three details on layer code "05", written as .cfp, .chp and .cal.
    meridan::LevelSim sim;
    meridan::testing::setUpLevelledStation(sim);
    sim.detail(101, 1010, 2010, 10.1, ".1", 1.3, 85, "05");
    sim.detail(102, 1030, 2012, 10.4, "01", 1.3, 85, "05");
    sim.detail(103, 1050, 2016, 10.2, "01", 1.3, 85, "05");
    QVERIFY(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
    QVERIFY(sim.writeChp(dir / "job.chp", {501, 502}));
    QVERIFY(writeCalRecords(dir / "job.cal", sim.records(), sim.project()));
}

QAction* command(const MRD_Editor& editor, bool is3D)
{
    // The action is found by object name; the two commands differ only in that name.
    return editor.findChild<QAction*>(is3D ? QStringLiteral("export3ddraadmodel") : QStringLiteral("exporttopografie"));
}

bool exists(const TempDir& dir, const char* name) { return std::filesystem::exists(dir / name); }

} // namespace

class TopographyMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Global options are fixed so that captions, messages and written files do not depend on
        // earlier state. The block list from the test data is parsed and marked valid, which a run
        // needs: the last test shows the run stopping without it.
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
        settings().margins = kMarginDefaults;
        settings().treeNamesFile.clear();
        settings().treeNamesLoaded = false;
        auto blocks = BlockList::parse(meridan::testing::readBytes(meridan::testing::dataDir() / "Meridan.bli"));
        QVERIFY(blocks);
        settings().blocks = *blocks;
        settings().blockSettingsValid = true;
    }

    void theDrawingIsWrittenAndTheSettingsAreKept()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        writeConstructionJob(dir);
        MRD_Editor editor;
        // The returned commands object keeps the settings confirmed in one run for the next one.
        TopographyCommands& commands = installTopographyMenu(editor);
        QAction* action = command(editor, false);
        QVERIFY(action);
        QCOMPARE(action->text(), QString("Export &topography"));
        // The command stays disabled until a document is open.
        QVERIFY(!action->isEnabled());
        QVERIFY(editor.openBestand((dir / "job.cal").string()));
        QVERIFY(action->isEnabled());

        // Answers are queued before the trigger. The save dialog returns plan.dxf, and the
        // settings callback sets scale 500 and mm and returns true, as OK does.
        scripted.host.saveAnswers.push_back(FileChoice{dir / "plan.dxf", 1});
        scripted.host.topographySettingsAnswers.push_back([](TopographySettings& s) {
            s.scale = "500";
            s.heightUnit = "mm";
            return true;
        });
        action->trigger();
        // A run that succeeds shows no message box at all.
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Save Topography..."));
        QCOMPARE(scripted.host.saveRequests[0].filter, std::string("DXF Files (*.dxf)|*.dxf"));
        // The proposed name is the job's name with .dxf, in the job's folder.
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "job.dxf");
        QCOMPARE(scripted.host.topographySettingsRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.topographySettingsRequests[0].scale, std::string("200"));
        QCOMPARE(scripted.host.topographySettingsRequests[0].tangentShift, std::string("0.5"));
        // The conversion list is not asked for, because the settings left useConversionList unset.
        QCOMPARE(scripted.host.conversionListRequests, 0);
        // Every busy indication started during the run was ended again.
        QCOMPARE(scripted.host.busyDepth, 0);
        // Intermediate files are named after the job, while the drawing and its log take the
        // chosen name.
        for (const char* file : {"job.cpt", "job.pro", "job.sor", "job.blo", "plan.dxf", "plan.dxflog"})
            QVERIFY2(exists(dir, file), file);
        QVERIFY(meridan::testing::checkDxf(dir / "plan.dxf").empty());
        const std::string report = meridan::testing::readBytes(dir / "plan.dxflog");
        // The report reflects the scale and unit chosen in the dialog.
        QVERIFY(report.find("The drawing scale is 1 : 500\r\nBlock scale is 1.000\r\n") != std::string::npos);
        QVERIFY(report.find("Detail heights are displayed in mm\r\n") != std::string::npos);
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title,
                 "Report of DXF conversion of " + (dir / "job.cal").string() + " to " + (dir / "plan.dxf").string());
        QVERIFY(scripted.host.reports[0].withOpenDxf);
        QVERIFY(editor.statusPanel(1)->text().isEmpty());

        // The next run shows what was confirmed; the wire model shows its own defaults.
        scripted.host.saveAnswers.push_back(FileChoice{dir / "plan.dxf", 1});
        action->trigger();
        QCOMPARE(scripted.host.topographySettingsRequests.size(), std::size_t(2));
        QCOMPARE(scripted.host.topographySettingsRequests[1].scale, std::string("500"));
        QCOMPARE(scripted.host.topographySettingsRequests[1].heightUnit, std::string("mm"));
        // The wire model keeps its own settings, so the topography scale of 500 does not reach it.
        QCOMPARE(commands.wireModelSettings().scale, std::string("200"));
    }

    void theWireModelTakesTheConversionListForOneRun()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        writeLevelledJob(dir);
        MRD_Editor editor;
        TopographyCommands& commands = installTopographyMenu(editor);
        QAction* action = command(editor, true);
        QCOMPARE(action->text(), QString("Export &3D wire model"));
        QVERIFY(editor.openBestand((dir / "job.cal").string()));

        // The wire-model callback asks for three height decimals and ticks the conversion list.
        // The list callback maps layer code "05" to "kerb".
        scripted.host.saveAnswers.push_back(FileChoice{dir / "job_3D.dxf", 1});
        scripted.host.wireModelSettingsAnswers.push_back([](WireModelSettings& s) {
            s.heightDecimals = 3;
            s.useConversionList = true;
            return true;
        });
        scripted.host.conversionListAnswers.push_back([](LayerConversionList& list) {
            list = LayerConversionList::fromRows({{"05", "kerb", ""}});
            return true;
        });
        action->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});
        // The 3D export has its own save title and proposes job_3D.dxf. Only the wire-model dialog
        // is shown, never the topography one.
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Save DXF..."));
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "job_3D.dxf");
        QCOMPARE(scripted.host.wireModelSettingsRequests.size(), std::size_t(1));
        QVERIFY(scripted.host.topographySettingsRequests.empty());
        QCOMPARE(scripted.host.conversionListRequests, 1);
        for (const char* file : {"job.cpt", "job.sor3D", "job_3D.dxf", "job_3D.dxflog"})
            QVERIFY2(exists(dir, file), file);
        // The 3D run writes job.sor3D and leaves job.sor unwritten.
        QVERIFY(!exists(dir, "job.sor"));
        QVERIFY(meridan::testing::checkDxf(dir / "job_3D.dxf").empty());
        const auto layers = meridan::testing::declaredLayers(dir / "job_3D.dxf");
        // Layer "kerb" is declared in the drawing because of the conversion list.
        QVERIFY(std::find(layers.begin(), layers.end(), "kerb") != layers.end());
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));

        // The list served that run only: the next run draws the layer codes as they are and
        // does not ask for a list unless the box is ticked again; the rest is kept.
        QVERIFY(!commands.wireModelSettings().useConversionList);
        QCOMPARE(commands.wireModelSettings().heightDecimals, 3);
        scripted.host.saveAnswers.push_back(FileChoice{dir / "job_3D.dxf", 1});
        action->trigger();
        QCOMPARE(scripted.host.wireModelSettingsRequests.size(), std::size_t(2));
        QVERIFY(!scripted.host.wireModelSettingsRequests[1].useConversionList);
        QCOMPARE(scripted.host.wireModelSettingsRequests[1].heightDecimals, 3);
        // Still one request: the second run did not ask for a list.
        QCOMPARE(scripted.host.conversionListRequests, 1);
        const auto plain = meridan::testing::declaredLayers(dir / "job_3D.dxf");
        // Without the list, the drawing keeps the raw layer code and has no "kerb" layer.
        QVERIFY(std::find(plain.begin(), plain.end(), "kerb") == plain.end());
    }

    void cancellingAnyStepWritesNothing()
    {
        struct Case {
            const char* what;
            bool saveCancelled;
            bool settingsCancelled;
            bool listCancelled;
        };
        // Each case cancels a different step. The settings callback always ticks the list, so the
        // list step is reached when settings are confirmed. The list callback always answers
        // cancel, which is what the third case relies on.
        for (const Case& c : {Case{"save dialog", true, false, false}, Case{"drawing settings", false, true, false},
                              Case{"conversion list", false, false, true}}) {
            ScriptedHostScope scripted;
            TempDir dir;
            writeConstructionJob(dir);
            MRD_Editor editor;
            installTopographyMenu(editor);
            QVERIFY(editor.openBestand((dir / "job.cal").string()));
            // An empty answer counts as cancelling the save dialog.
            scripted.host.saveAnswers.push_back(c.saveCancelled ? std::nullopt
                                                                : std::optional(FileChoice{dir / "plan.dxf", 1}));
            scripted.host.topographySettingsAnswers.push_back([&c](TopographySettings& s) {
                s.useConversionList = true;
                return !c.settingsCancelled;
            });
            scripted.host.conversionListAnswers.push_back([](LayerConversionList&) { return false; });
            command(editor, false)->trigger();
            QVERIFY2(scripted.host.texts().empty(), c.what);
            // After a cancelled save the settings dialog never opens. The list is asked for only
            // in the case where both earlier steps were confirmed.
            QCOMPARE(scripted.host.topographySettingsRequests.size(), std::size_t(c.saveCancelled ? 0 : 1));
            QCOMPARE(scripted.host.conversionListRequests, c.listCancelled ? 1 : 0);
            // Nothing is written and no report is shown, whichever step was cancelled.
            QVERIFY2(!exists(dir, "job.cpt") && !exists(dir, "plan.dxf") && scripted.host.reports.empty(), c.what);
        }
    }

    void noEnabledRowsOrAnInvalidCellStopBeforeTheSaveDialog()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // Every record is switched off, so the 3D command finds no points.
        writeConstructionJob(dir, [](std::vector<CCal>& records) {
            for (CCal& record : records)
                record.enabled = false;
        });
        MRD_Editor editor;
        installTopographyMenu(editor);
        QVERIFY(editor.openBestand((dir / "job.cal").string()));
        command(editor, true)->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"No points found in file."});

        // Record index 3 is row 4 in the message. 450 is outside the gon range of 0 up to but not
        // including 400.
        writeConstructionJob(dir, [](std::vector<CCal>& records) { records[3].hz = 450; });
        // The file is opened again so the editor holds the rewritten records.
        QVERIFY(editor.openBestand((dir / "job.cal").string()));
        command(editor, false)->trigger();
        QCOMPARE(QString::fromStdString(scripted.host.texts().back()),
                 QString("Invalid value found!\r\nRow 4: Hz (grad) \u201c450.0000\u201d refused: an angle in gon is "
                         "expected, 0 or more and below 400."));
        // Both checks stop the command before any save dialog is shown.
        QVERIFY(scripted.host.saveRequests.empty());
    }

    void aRunThatStopsShowsItsMessageAndNoReport()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        writeConstructionJob(dir);
        MRD_Editor editor;
        installTopographyMenu(editor);
        QVERIFY(editor.openBestand((dir / "job.cal").string()));
        settings().blockSettingsValid = false;
        scripted.host.saveAnswers.push_back(FileChoice{dir / "plan.dxf", 1});
        command(editor, false)->trigger();
        // The flag is set back before the checks, because a failing QCOMPARE returns from the test
        // and would leave it false for the tests after.
        settings().blockSettingsValid = true;
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Error: No block settings loaded!"});
        QVERIFY(scripted.host.reports.empty());
        // Even when the run stops with an error, the busy indication is ended and the status panel
        // stays empty.
        QCOMPARE(scripted.host.busyDepth, 0);
        QVERIFY(editor.statusPanel(1)->text().isEmpty());
    }
};

QTEST_MAIN(TopographyMenuTest)
#include "topographymenu_test.moc"
