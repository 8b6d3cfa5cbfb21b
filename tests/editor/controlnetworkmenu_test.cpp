// Control network > Compute, Edit and Delete on an open calculation, and the traverse-entry
// dialog: the kind shown, the known points taken from the control stations, OK held back
// while the entry does not pass its checks.

#include "editor/cfp_entry.h"
#include "editor/controlnetworkmenu.h"
#include "editor/mrd_editor.h"
#include "tests/editor/controlmenu_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QRadioButton>
#include <QtTest>

using namespace meridan;
using namespace meridan::editor;
using namespace meridan::testing;

namespace {

// A loop of four stations around a square of 100 m.
SurveySim squareLoop()
{
    // Stations 1 to 4 sit on the corners (1000,2000), (1000,2100), (1100,2100) and (1100,2000),
    // each side 100 m long. The set-up chain 4,1,2,3,4,1 ends on stations it began with, and the
    // compute test below expects this closed chain to come back as a FreeLoop entry. The two 1.5
    // values are passed through unchanged.
    SurveySim sim;
    sim.place(1, 1000.0, 2000.0);
    sim.place(2, 1000.0, 2100.0);
    sim.place(3, 1100.0, 2100.0);
    sim.place(4, 1100.0, 2000.0);
    sim.setUpsAlong({4, 1, 2, 3, 4, 1}, 1.5, 1.5);
    return sim;
}

} // namespace

class ControlNetworkMenuTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the first slot, so every test in this class works under the same
    // control-menu settings.
    void initTestCase() { useControlMenuSettings(); }

    void computesEditsAndDeletesTheControlStations()
    {
        // The scope supplies the scripted host whose recorded requests and texts are read below,
        // so the counts checked here come from its records.
        ControlListUserScope scripted;
        TempDir dir;
        const SurveySim sim = squareLoop();
        // The calculation is job01.cal, yet the control list below targets job.cfp, without the
        // 01, while the log and the _I.wfp file keep the full job01 name.
        QVERIFY(sim.writeCal(dir / "job01.cal"));
        MRD_Editor editor;
        // Gives the menu with the given title once the calculation is open, or null, which the
        // next check catches before any findChild call on it.
        QMenu* menu = openWithCalculationMenu(editor, installControlNetworkMenu, QStringLiteral("grondslag"),
                                              dir / "job01.cal", QString("Control &network"));
        QVERIFY(menu);

        QAction* compute = menu->findChild<QAction*>(QStringLiteral("berekengrondslag"));
        QVERIFY(compute && compute->isEnabled());
        QCOMPARE(compute->shortcut(), QKeySequence(Qt::Key_F6));
        // Compute must show no message text, ask for exactly one traverse entry of kind FreeLoop
        // and one control list, and leave the log and .wfp files on disk.
        compute->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});
        QCOMPARE(scripted.host.traverseEntryRequests.size(), std::size_t(1));
        QVERIFY(scripted.host.traverseEntryRequests[0].kind == TraverseKind::FreeLoop);
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.controlListRequests[0].target, dir / "job.cfp");
        QVERIFY(std::filesystem::exists(dir / "job01.cfplog"));
        QVERIFY(std::filesystem::exists(dir / "job01_I.wfp"));

        // Edit: the saved stations in the list, no question.
        QAction* edit = menu->findChild<QAction*>(QStringLiteral("bewerkgrondslag"));
        QCOMPARE(edit->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_F6));
        // Edit opens the list a second time, now filled with one record per placed station, four
        // in all, and asks no question.
        edit->trigger();
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t(2));
        QCOMPARE(scripted.host.controlListRequests[1].records.size(), std::size_t(4));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});

        // The shared helper checks that Delete asks this question before it touches job.cfp.
        checkDeleteAsksFirst(menu->findChild<QAction*>(QStringLiteral("verwijderGrondslag")), scripted.host,
                             dir / "job.cfp", "Are you sure you want delete the control stations?");
    }

    void entryDialogTakesKnownPointsAndChecksOk()
    {
        ScriptedHostScope scripted;
        const SurveySim sim = squareLoop();
        // Only stations 1 and 4 become known control stations, and the dialog rows checked below
        // are built from these two.
        const std::vector<CChp> stations = sim.controlStations({1, 4});
        // An empty optional means no entry could be prepared, so the check stops the test before
        // the dereference on the next line.
        std::optional<TraverseEntry> entry = prepareTraverseEntry(sim.records(), stations, 1.0);
        QVERIFY(entry);
        CFP_Entry dialog(*entry);
        // With two known points the dialog opens on ConnectedLoop, with face option 1 ticked.
        QVERIFY(dialog.kindOption(TraverseKind::ConnectedLoop)->isChecked());
        QVERIFY(dialog.faceOption(1)->isChecked());

        const auto rows = dialog.rows(TraverseKind::ConnectedLoop);
        QCOMPARE(rows.size(), std::size_t(2));
        QCOMPARE(rows[0]->number->text(), QString("1"));
        QVERIFY(rows[0]->number->isReadOnly());
        // The control stations come ticked with their coordinates, locked.
        for (const auto* row : rows)
            QVERIFY(row->known->isChecked() && !row->x->isEnabled() && !row->y->isEnabled());
        // Coordinates show with four decimals, so station 1 at 1000.0 reads 1000.0000.
        QCOMPARE(rows[0]->x->text(), QString("1000.0000"));
        QCOMPARE(rows[0]->y->text(), QString("2000.0000"));

        // Unticked and emptied, OK stays open and names the field.
        rows[0]->known->setChecked(false);
        // Unticking unlocks the coordinate, which lets the test empty it.
        QVERIFY(rows[0]->x->isEnabled());
        rows[0]->x->clear();
        // accept() with an empty X keeps the dialog open, leaves Annuleren set and reports the
        // field by name.
        dialog.accept();
        QVERIFY(dialog.Annuleren);
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"X first station invalid"});

        // Ticking again refills X from the control station, so the same accept now closes the
        // dialog. It also writes the last known point back into entry: station 4, with x
        // 1100.0000. The message count stays at one, so the second accept showed nothing.
        rows[0]->known->setChecked(true);
        QCOMPARE(rows[0]->x->text(), QString("1000.0000"));
        dialog.accept();
        QVERIFY(!dialog.Annuleren);
        QVERIFY(entry->akLast.bekend);
        QCOMPARE(entry->akLast.x, std::string("1100.0000"));
        QCOMPARE(scripted.host.messages.size(), std::size_t(1));

        // A point that is no control station cannot be ticked.
        const auto oneSided = dialog.rows(TraverseKind::OneSided);
        // Point 9 is neither station 1 nor station 4, so ticking it is undone, and the lookup
        // failure is the last text shown.
        oneSided[1]->known->setChecked(false);
        oneSided[1]->point->puntnr = "9";
        oneSided[1]->known->setChecked(true);
        QVERIFY(!oneSided[1]->known->isChecked());
        QCOMPARE(scripted.host.texts().back(), std::string("Pointnr. 9 not found."));
    }
};

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(ControlNetworkMenuTest)
#include "controlnetworkmenu_test.moc"
