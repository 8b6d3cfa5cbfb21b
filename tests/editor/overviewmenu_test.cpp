// The overview drawings from the editor's menus, end to end: the names proposed, the scale
// dialogs, the drawing written, the completion box and its Open DXF; the ways each command
// ends early; the two settings dialogs themselves.

#include "editor/mrd_editor.h"
#include "editor/overviewmenu.h"
#include "editor/utl_scale.h"
#include "editor/utl_scale2.h"
#include "tests/drawing/topography_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/pointrecords.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/blockusage.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::cooRow;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// job07.cal: one set-up on station 1 with its orientation on 2 and 3.
void writeCalculation(const TempDir& dir)
{
    meridan::SurveySim sim;
    sim.place(1, 100, 200, 5);
    sim.place(2, 180, 260, 6);
    sim.place(3, 150, 120, 4.5);
    sim.place(501, 120, 210, 3.25);
    sim.setUp(1, 1.55);
    sim.direction(3, 1.3);
    sim.direction(2, 1.3);
    QVERIFY(writeCalRecords(dir / "job07.cal", sim.records(), sim.project()));
    QVERIFY(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
}

// findChild searches the editor's children by objectName and returns nullptr when no action
// carries that name; the caller on 284 dereferences the result unchecked, so it relies on
// installOverviewCommands having registered that name.
QAction* command(const MRD_Editor& editor, const char* name)
{
    return editor.findChild<QAction*>(QString::fromLatin1(name));
}

// Collects, in the order drawingEntities yields them, the value of group code 2 of each INSERT
// entity, which in DXF is the name of the inserted block.
std::vector<std::string> insertedBlocks(const std::filesystem::path& dxf)
{
    std::vector<std::string> blocks;
    for (const auto& entity : meridan::testing::drawingEntities(dxf))
        if (entity.type == "INSERT")
            blocks.push_back(entity.get("2"));
    return blocks;
}

} // namespace

class OverviewMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before every test slot: the compared texts are English, so the language is set
    // before any editor exists, and backup and shapefile output stay off in the global settings
    // for all tests.
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings().backup = false;
        settings().shapefiles = false;
    }

    void theControlOverviewDrawsTheProjectsStationsAndBenchmarks()
    {
        // Answers are queued on the scripted host before each trigger, and the host records each
        // request it receives; the checks below read those records back.
        ScriptedHostScope scripted;
        TempDir dir;
        writeCalculation(dir);
        QVERIFY(writeChpRecords(dir / "job.chp", std::vector<CChp>{meridan::testing::chpRecord(501, 120, 210, 3.25)}));
        MRD_Editor editor;
        installOverviewCommands(editor);
        QAction* action = command(editor, "maakgrondslagoverzicht");
        QVERIFY(action);
        QCOMPARE(action->text(), QString("Export &control overview"));
        // The command stays disabled until a file is open in the editor.
        QVERIFY(!action->isEnabled());
        QVERIFY(editor.openBestand((dir / "job07.cal").string()));
        QVERIFY(action->isEnabled());

        const auto dxf = dir / "stations.dxf";
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        // The answer receives the proposed scale by reference and overwrites it; the recorded
        // request keeps the proposal, so 109 sees 200 while the drawing is made at 500.
        scripted.host.drawingScaleAnswers.push_back([](std::string& scale) {
            scale = "500";
            return true;
        });
        action->trigger();
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Save control points drawing..."));
        QCOMPARE(scripted.host.saveRequests[0].filter, std::string("DXF Files (*.dxf)|*.dxf"));
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "job_controlpoints.dxf");
        QCOMPARE(scripted.host.drawingScaleRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.drawingScaleRequests[0].title, std::string("Export control stations drawing"));
        QCOMPARE(scripted.host.drawingScaleRequests[0].scale, std::string("200"));
        QVERIFY(meridan::testing::checkDxf(dxf).empty());
        // Three CFP inserts, one per station listed in job.cfp, then one other block for the
        // single job.chp record at point 501.
        QCOMPARE(insertedBlocks(dxf), (std::vector<std::string>{"CFP", "CFP", "CFP", "88"}));
        // The block scale of 1 : 500.
        QCOMPARE(meridan::testing::drawingEntities(dxf)[0].get("41"), std::string("1"));

        // The completion box: Open DXF is the default.
        QCOMPARE(scripted.host.messages.size(), std::size_t(1));
        const auto& box = scripted.host.messages[0];
        QCOMPARE(box.text, "Control stations export successful: " + dxf.string());
        QCOMPARE(box.title, std::string("Meridan"));
        QCOMPARE(box.captions, (std::vector<std::string>{"Open DXF", "Ok"}));
        // No answer is queued for this box, and the drawing is opened, which matches the default
        // button, the first caption, Open DXF.
        QCOMPARE(box.defaultButton, 1);
        QCOMPARE(scripted.host.opened, std::vector<std::filesystem::path>{dxf});

        // Ok leaves the drawing closed.
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        // Answer 2 picks the second caption, Ok, so the opened list still holds the single entry
        // from the first run.
        scripted.host.answers.push_back(2);
        action->trigger();
        QCOMPARE(scripted.host.messages.size(), std::size_t(2));
        QCOMPARE(scripted.host.opened.size(), std::size_t(1));
    }

    void theControlOverviewEndsWithoutStationsOrOnCancel()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        writeCalculation(dir);
        // Without job.cfp the calculation has no known control stations, which starts the question
        // checked on 148.
        std::filesystem::remove(dir / "job.cfp");
        MRD_Editor editor;
        installOverviewCommands(editor);
        QVERIFY(editor.openBestand((dir / "job07.cal").string()));
        QAction* action = command(editor, "maakgrondslagoverzicht");
        const auto dxf = dir / "stations.dxf";

        // No control stations and No to computing them: message 298 and nothing more.
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        scripted.host.answers.push_back(2); // No
        action->trigger();
        // The first text is the question answered No; the second is the message that ends the
        // command.
        QCOMPARE(scripted.host.texts(), (std::vector<std::string>{"Control stations not known; calculate now?",
                                                                   "No known control stations"}));
        QVERIFY(scripted.host.drawingScaleRequests.empty());
        QVERIFY(!std::filesystem::exists(dxf));

        // Cancel at the benchmarks' question ends the command.
        writeCalculation(dir);
        scripted.host.messages.clear();
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        scripted.host.answers.push_back(3); // Cancel
        action->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{
                                            "Height control points are not known or not measured. Calculate now?"});
        QVERIFY(!std::filesystem::exists(dxf));

        // No benchmarks is allowed; cancelling the scale dialog writes nothing.
        scripted.host.messages.clear();
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        // No at the benchmarks question carries on without them as far as the scale dialog, whose
        // false answer stops the export.
        scripted.host.answers.push_back(2); // No
        scripted.host.drawingScaleAnswers.push_back([](std::string&) { return false; });
        action->trigger();
        QCOMPARE(scripted.host.drawingScaleRequests.size(), std::size_t(1));
        QVERIFY(!std::filesystem::exists(dxf));

        // Cancelling the save dialog ends before any question.
        scripted.host.messages.clear();
        // An empty choice is how the host models cancelling the save dialog.
        scripted.host.saveAnswers.push_back(std::nullopt);
        action->trigger();
        QVERIFY(scripted.host.messages.empty());
    }

    void theBlockOverviewListsTheProjectsBlocks()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        writeCalculation(dir);
        {
            // The scope ends this BlockUsage after saving, before the editor opens the calculation
            // and reads the usage.
            BlockUsage usage = loadBlockUsage(dir / "job07.cal");
            usage.markBlockUsed(55);
            usage.markBlockUsed(86);
            QVERIFY(usage.saveBlockUsage());
        }
        MRD_Editor editor;
        installOverviewCommands(editor);
        QAction* action = command(editor, "maakblockoverzicht");
        QCOMPARE(action->text(), QString("Export &block overview"));
        QVERIFY(editor.openBestand((dir / "job07.cal").string()));

        const auto dxf = dir / "blocks.dxf";
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        action->trigger();
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Save block table..."));
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "job_blocks.dxf");
        QCOMPARE(scripted.host.drawingScaleRequests[0].title, std::string("Export block list"));
        QVERIFY(meridan::testing::checkDxf(dxf).empty());
        // Only 55 is listed; 86, the height text, is left out, as the second half shows for a
        // project using 86 alone.
        QCOMPARE(insertedBlocks(dxf), std::vector<std::string>{"55"});
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Block list successful: " + dxf.string()});
        // A depth of 0 means each busy indicator the command started has been ended again.
        QCOMPARE(scripted.host.busyDepth, 0);

        // Only a height text used: nothing to list, no scale asked, no file.
        std::filesystem::remove(dir / "job.blo");
        {
            BlockUsage usage = loadBlockUsage(dir / "job07.cal");
            usage.markBlockUsed(86);
            QVERIFY(usage.saveBlockUsage());
        }
        std::filesystem::remove(dxf);
        scripted.host.messages.clear();
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        action->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"No blocks found in export topography."});
        // The count is still the 1 from the first run, so this run asked for no scale.
        QCOMPARE(scripted.host.drawingScaleRequests.size(), std::size_t(1));
        QVERIFY(!std::filesystem::exists(dxf));
    }

    void theCoordinateDrawingTakesTheEnabledRowsWithItsSettings()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // Row 12 is switched off by its last argument and row 13 has no known height, giving one
        // row of each kind to exclude and to report.
        const std::vector<CCoo> rows{cooRow(11, 100, 200, 5.25), cooRow(12, 105, 200, 6, "", false),
                                     cooRow(13, 110, 205, kUnknownHeight)};
        QVERIFY(writeCooRecords(dir / "points.coo", rows));
        MRD_Editor editor;
        installOverviewCommands(editor);
        QAction* action = command(editor, "exporttekening");
        QCOMPARE(action->text(), QString("Export &drawing"));
        QVERIFY(!action->isEnabled());
        QVERIFY(editor.openBestand((dir / "points.coo").string()));
        QVERIFY(action->isEnabled());

        const auto dxf = dir / "points.dxf";
        scripted.host.saveAnswers.push_back(FileChoice{dxf, 1});
        // The answer switches on 3D and millimetres; the request recorded on 249 still holds the
        // values the dialog was opened with.
        scripted.host.coordinateDrawingAnswers.push_back([](CoordinateDrawingSettings& fields) {
            fields.opt3d = true;
            fields.heightUnit = "mm";
            return true;
        });
        action->trigger();
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Export to drawing..."));
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "points.dxf");
        QCOMPARE(scripted.host.coordinateDrawingRequests.size(), std::size_t(1));
        const CoordinateDrawingSettings& shown = scripted.host.coordinateDrawingRequests[0];
        QCOMPARE(shown.schaal, std::string("200"));
        QVERIFY(shown.chkNummer && shown.chkInfo && !shown.opt3d && shown.connectionLine);
        QCOMPARE(shown.heightUnit, std::string("cm"));
        QVERIFY(meridan::testing::checkDxf(dxf).empty());
        const auto entities = meridan::testing::drawingEntities(dxf);
        std::vector<std::string> numbers;
        for (const auto& entity : entities)
            if (entity.type == "ATTRIB" && entity.get("2") == "ATT1")
                numbers.push_back(entity.get("1"));
        QCOMPARE(numbers, (std::vector<std::string>{"11", "13"})); // the switched-off row is left out
        // The count covers row 13 only: row 12 is dropped before points without height are
        // counted.
        QCOMPARE(scripted.host.texts(),
                 std::vector<std::string>{"Export successful: " + dxf.string() +
                                          "\n1 points without height: no height text, and at height 0 in 3D."});

        // The next opening shows the defaults again; Cancel is an error with the path.
        scripted.host.messages.clear();
        scripted.host.saveAnswers.push_back(FileChoice{dir / "other.dxf", 1});
        // Returning false models Cancel in the drawing settings dialog.
        scripted.host.coordinateDrawingAnswers.push_back([](CoordinateDrawingSettings&) { return false; });
        action->trigger();
        // The second opening shows 3D off and cm again although the first answer set 3D and mm, so
        // answers are not carried into the next opening.
        QVERIFY(!scripted.host.coordinateDrawingRequests[1].opt3d);
        QCOMPARE(scripted.host.coordinateDrawingRequests[1].heightUnit, std::string("cm"));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Error with export: " + (dir / "other.dxf").string()});
        QCOMPARE(scripted.host.messages[0].icon, MsgIcon::Warning);
        QVERIFY(!std::filesystem::exists(dir / "other.dxf"));
    }

    void theCoordinateDrawingOfSwitchedOffRowsIsRefused()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // The file's only row is switched off, so no enabled row is left and the command refuses
        // before asking for a file name.
        QVERIFY(writeCooRecords(dir / "points.coo", std::vector<CCoo>{cooRow(11, 100, 200, 5, "", false)}));
        MRD_Editor editor;
        installOverviewCommands(editor);
        QVERIFY(editor.openBestand((dir / "points.coo").string()));
        command(editor, "exporttekening")->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"No points found in file."});
        QVERIFY(scripted.host.saveRequests.empty());
    }

    void theScaleDialogShowsOnlyTheScale()
    {
        ScriptedHostScope scripted;
        WireModelSettings fields;
        UTL_Scale dialog(fields);
        // showScaleOnly sets the title and hides every field except the scale, as the checks after
        // show() confirm.
        dialog.showScaleOnly(QStringLiteral("Export block list"));
        QCOMPARE(dialog.windowTitle(), QString("Export block list"));
        dialog.show();
        QVERIFY(dialog.scaleField()->isVisible());
        QVERIFY(!dialog.pointNumbersBox()->isVisible());
        QVERIFY(!dialog.heightDecimalsOption(2)->isVisible());
        QVERIFY(!dialog.arcsOption(WireModelArcs::polyline)->isVisible());
        QVERIFY(!dialog.rectangularBox()->isVisible());
        QVERIFY(!dialog.conversionListBox()->isVisible());
        // A scale of 0 is refused with a message and leaves Annuleren set, so the caller would
        // treat the dialog as cancelled.
        dialog.scaleField()->setText("0");
        dialog.accept();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Scale invalid"});
        QVERIFY(dialog.Annuleren);
        // A valid scale clears Annuleren and writes the text into the settings it was built on.
        dialog.scaleField()->setText("1000");
        dialog.accept();
        QVERIFY(!dialog.Annuleren);
        QCOMPARE(fields.scale, std::string("1000"));
    }

    void theDrawingSettingsDialogHoldsItsFields()
    {
        ScriptedHostScope scripted;
        CoordinateDrawingSettings fields;
        // The dialog fills its controls from the settings it is given; the defaults checked here
        // are those the export command showed on 250 to 252.
        UTL_Scale2 dialog(fields);
        QCOMPARE(dialog.windowTitle(), QString("Drawing settings"));
        QCOMPARE(dialog.scaleField()->text(), QString("200"));
        QVERIFY(dialog.numberBox()->isChecked() && dialog.infoBox()->isChecked());
        QVERIFY(dialog.heightUnitOption("cm")->isChecked());
        QVERIFY(!dialog.threeDOption()->isChecked());
        QVERIFY(dialog.connectionLineBox()->isChecked());

        // 10001 is refused here and 1000 accepted below, so the valid range ends somewhere between
        // them.
        dialog.scaleField()->setText("10001");
        dialog.accept();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Scale invalid"});
        QVERIFY(dialog.Annuleren);

        dialog.scaleField()->setText("1000");
        dialog.infoBox()->setChecked(false);
        // The option with an empty key stands for no height unit; accepting it leaves heightUnit
        // empty, as checked on 339.
        dialog.heightUnitOption("")->setChecked(true);
        dialog.threeDOption()->setChecked(true);
        dialog.connectionLineBox()->setChecked(false);
        dialog.accept();
        // Each control changed above is written back to the settings only on a valid accept; the
        // number box, left checked, stays true.
        QVERIFY(!dialog.Annuleren);
        QCOMPARE(fields.schaal, std::string("1000"));
        QVERIFY(fields.chkNummer && !fields.chkInfo && fields.opt3d && !fields.connectionLine);
        QCOMPARE(fields.heightUnit, std::string());
    }
};

// QTEST_MAIN supplies main and runs the private slots in turn, initTestCase first; the moc include
// is needed because this Q_OBJECT class is declared in the .cpp file.
QTEST_MAIN(OverviewMenuTest)
#include "overviewmenu_test.moc"
