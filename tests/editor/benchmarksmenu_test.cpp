// Benchmarks > Compute, Edit, Delete and Continuous levelling on an open calculation, and
// the known-heights dialog: the rows of the chosen face, only the z cells edited, OK held
// back while the heights do not pass their checks.

#include "editor/benchmarksmenu.h"
#include "editor/chp_entry.h"
#include "editor/mrd_editor.h"
#include "tests/editor/controlmenu_support.h"
#include "tests/support/fixtures.h"
#include "core/levelsim.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QMenu>
#include <QRadioButton>
#include <QTableWidget>
#include <QtTest>

using namespace meridan;
using namespace meridan::editor;
using namespace meridan::testing;

namespace {

// The example track of the simulator, in face I and face II.
LevelSim levelTrack()
{
    LevelSim sim;
    sim.placeExampleTrack();
    sim.measureExampleTrack(true);
    return sim;
}

KnownHeightsEntry twoFaces(bool levelling)
{
    KnownHeightsEntry entry;
    entry.rows[0] = {KnownHeightsRow{1, "501", "70.0000", "100.0000", "10.0000", "502", "", "", "?"}};
    entry.rows[1] = {KnownHeightsRow{1, "501", "70.0000", "100.0000", "10.0000", "503", "", "", "?"}};
    entry.faceTwoEnabled = true;
    entry.levelling = levelling;
    return entry;
}

} // namespace

class BenchmarksMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useControlMenuSettings(); }

    void computesEditsAndDeletesTheBenchmarks()
    {
        ControlListUserScope scripted;
        TempDir dir;
        const LevelSim sim = levelTrack();
        // The calculation that makes the menu appear, and a control-station file with points 1, 2
        // and 3 in the same folder.
        QVERIFY(sim.writeCal(dir / "job01.cal"));
        QVERIFY(sim.writeCfp(dir / "job.cfp", {1, 2, 3}));
        MRD_Editor editor;
        QMenu* menu = openWithCalculationMenu(editor, installBenchmarksMenu, QStringLiteral("hoogtemerken"),
                                              dir / "job01.cal", QString("&Benchmarks"));
        QVERIFY(menu);

        auto* compute = menu->findChild<QAction*>(QStringLiteral("berekenhulpmerken"));
        QVERIFY(compute && compute->isEnabled());
        QCOMPARE(compute->shortcut(), QKeySequence(Qt::Key_F7));
        // The scripted answer to the known-heights dialog gives the first chosen row an end height
        // and accepts; the typed 10.006 comes back in job.chp as 10.0060.
        scripted.host.knownHeightsAnswers.push_back([](KnownHeightsEntry& entry) {
            entry.chosenRows()[0].endZ = "10.006";
            return true;
        });
        compute->trigger();
        // One dialog was shown, with face II offered for the two-face track.
        QCOMPARE(scripted.host.knownHeightsRequests.size(), std::size_t{1});
        QVERIFY(scripted.host.knownHeightsRequests[0].faceTwoEnabled);
        // Start point 501 keeps its given 10.0000, 502 takes the typed height and 601 is computed;
        // each field is right-aligned to a fixed width and the list ends with "; eof".
        QCOMPARE(meridan::testing::fileLines(dir / "job.chp"),
                 (std::vector<std::string>{"     501,     70.0000,    100.0000,     10.0000",
                                           "     502,    230.0000,    100.0000,     10.0060",
                                           "     601,    130.0000,    100.0000,     10.2500", "; eof"}));
        QVERIFY(std::filesystem::exists(dir / "job01I.chplog"));

        // Edit shows the saved benchmarks in their list.
        auto* edit = menu->findChild<QAction*>(QStringLiteral("bewerkhulpmerken"));
        QCOMPARE(edit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F7));
        edit->trigger();
        // Edit's list is the second one handed over, after the one through which Compute's result
        // was saved, and it holds the three benchmarks now in job.chp.
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t{2});
        QCOMPARE(scripted.host.controlListRequests[1].records.size(), std::size_t{3});

        // Continuous levelling writes its run and hands no list over.
        scripted.host.knownHeightsAnswers.push_back([](KnownHeightsEntry& entry) {
            entry.chosenRows()[0].startZ = "10";
            entry.chosenRows()[0].endZ = "10.006";
            return true;
        });
        menu->findChild<QAction*>(QStringLiteral("waterpassing"))->trigger();
        QVERIFY(scripted.host.knownHeightsRequests[1].levelling);
        QVERIFY(std::filesystem::exists(dir / "job01I.chprun"));
        // Still two requests: levelling writes its .chprun and opens no list.
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t{2});

        // The first trigger is answered No and keeps job.chp, the second Yes and removes it; both
        // times the question text must match exactly.
        checkDeleteAsksFirst(menu->findChild<QAction*>(QStringLiteral("verwijderHulpmerken")), scripted.host,
                             dir / "job.chp", "Are you sure you want delete the control heights file?");
    }

    void theDialogShowsTheChosenFaceAndEditsOnlyHeights()
    {
        ScriptedHostScope scripted;
        KnownHeightsEntry entry = twoFaces(false);
        CHP_Entry dialog(entry);
        QTableWidget* grid = dialog.grid();
        // One row although the entry holds two faces: only face I, the checked option, is shown.
        QCOMPARE(grid->rowCount(), 1);
        QCOMPARE(grid->item(0, 5)->text(), QString("502"));
        // The end height cell shows the entry's "?" and is editable, while the x cell in column 2
        // is not.
        QCOMPARE(grid->item(0, CHP_Entry::kEndZColumn)->text(), QString("?"));
        QVERIFY(grid->item(0, CHP_Entry::kEndZColumn)->flags() & Qt::ItemIsEditable);
        QVERIFY(!(grid->item(0, 2)->flags() & Qt::ItemIsEditable));
        QVERIFY(dialog.faceOption(1)->isChecked());
        QVERIFY(dialog.faceOption(2)->isEnabled());
        // Hidden because this entry is not a levelling run.
        QVERIFY(dialog.cooExportFrame()->isHidden());

        // The other face's tracks; what was typed in face I stays with face I.
        grid->item(0, CHP_Entry::kEndZColumn)->setText("10.006");
        dialog.faceOption(2)->click();
        QCOMPARE(grid->item(0, 5)->text(), QString("503"));
        dialog.faceOption(1)->click();
        QCOMPARE(grid->item(0, CHP_Entry::kEndZColumn)->text(), QString("10.006"));
    }

    void okIsHeldBackUntilTheHeightsPass()
    {
        ScriptedHostScope scripted;
        KnownHeightsEntry entry = twoFaces(true);
        CHP_Entry dialog(entry);
        QVERIFY(!dialog.cooExportFrame()->isHidden());
        // With the start height also "?", this track has two unknowns, so accept() shows the
        // message and leaves the dialog Rejected.
        dialog.grid()->item(0, CHP_Entry::kStartZColumn)->setText("?");
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Two question marks per track not allowed"});

        // With the end height known the track has one unknown and passes; the checked export box
        // is carried into the entry.
        dialog.grid()->item(0, CHP_Entry::kEndZColumn)->setText("10.006");
        dialog.cooExportBox()->setChecked(true);
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        // On acceptance the grid's texts are copied back into the entry as typed, "?" included.
        QCOMPARE(entry.rows[0][0].startZ, std::string("?"));
        QCOMPARE(entry.rows[0][0].endZ, std::string("10.006"));
        QVERIFY(entry.cooExport);
    }
};

// Generates main, which runs initTestCase and then each private slot in declaration order.
QTEST_MAIN(BenchmarksMenuTest)
#include "benchmarksmenu_test.moc"
