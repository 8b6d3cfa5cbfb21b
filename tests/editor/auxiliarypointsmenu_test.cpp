// Control network > Compute auxiliary control points (F9): the height dialog first, its
// choice reaching the computation and kept for the session, where the control list of the
// network reads its box "Hoogtes in MOVE" too; the dialog itself writes back only on OK.

#include "editor/controlnetworkmenu.h"
#include "editor/mrd_editor.h"
#include "editor/utl_grondslagmsg.h"
#include "tests/editor/controlmenu_support.h"
#include "tests/support/detailsim.h"
#include "tests/support/fixtures.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QtTest>

#ifndef Q_MOC_RUN
#include "reduction/auxiliarypoints.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using namespace meridan::testing;

namespace {

// Station 1 on known points with a staff pair, two rc 48 sights to the new points 1001, 1002.
DetailSim auxiliaryJob()
{
    DetailSim job;
    SurveySim& sim = job.sim();
    sim.place(1, 1000, 2000, 10.0);
    sim.place(2, 1100, 2050, 11.0);
    sim.place(3, 950, 2120, 9.0);
    sim.place(50, 1012, 2008, 10.512);
    sim.place(51, 990, 1994, 10.205);
    job.station(1, 1.55, {2, 3});
    job.level(50, 51);
    sim.sight(501, {1043.217, 2071.554, 10.873}, 1.3, 48, "1001");
    sim.sight(502, {961.5, 1932.25, 9.402}, 1.6, 48, "1002");
    return job;
}

// The new row of an auxiliary point in the list handed over (the loaded rows come first).
const CChp* newPointRow(const ControlListRequest& request, std::int32_t number)
{
    for (const CChp& row : request.records)
        if (row.puntnr == number && row.status == 3)
            return &row;
    return nullptr;
}

} // namespace

class AuxiliaryPointsMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        useControlMenuSettings();
        settings().movefiles = false;
    }

    void asksTheHeightsThenComputesAndKeepsTheChoice()
    {
        ScriptedHostScope scripted;
        // The stations come back with their heights beside their own rows: the new ones kept.
        scripted.host.controlListAction = [](ControlListRequest& request) {
            return saveControlListRequest(request, DoublesPolicy::KeepNew);
        };
        TempDir dir;
        DetailSim job = auxiliaryJob();
        QVERIFY(job.sim().writeCal(dir / "job01.cal"));
        QVERIFY(job.sim().writeCfp(dir / "job.cfp", {1, 2, 3}));
        QVERIFY(job.sim().writeChp(dir / "job.chp", {50, 51}));
        MRD_Editor editor;
        QMenu* menu = openWithCalculationMenu(editor, installControlNetworkMenu, QStringLiteral("grondslag"),
                                              dir / "job01.cal", QString("Control &network"));
        QVERIFY(menu);
        QAction* auxiliary = menu->findChild<QAction*>(QStringLiteral("berekenhulpgrondslag"));
        QVERIFY(auxiliary && auxiliary->isEnabled());
        QCOMPARE(auxiliary->text(), QStringLiteral("Compute &auxiliary control points"));
        QCOMPARE(auxiliary->shortcut(), QKeySequence(Qt::Key_F9));

        // Cancel: nothing is computed.
        scripted.host.auxiliaryHeightAnswers.push_back([](AuxiliaryHeightChoice&) { return false; });
        auxiliary->trigger();
        QCOMPARE(scripted.host.auxiliaryHeightRequests.size(), std::size_t(1));
        QVERIFY(scripted.host.auxiliaryHeightRequests[0].withHeight);
        QVERIFY(!scripted.host.auxiliaryHeightRequests[0].heightsInMove);
        QVERIFY(!std::filesystem::exists(dir / "job01.caplog"));
        QVERIFY(scripted.host.controlListRequests.empty());

        // With height: the new points at their true heights.
        auxiliary->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title,
                 "Report of auxiliary point calculation of " + (dir / "job01.cal").string());
        QVERIFY(std::filesystem::exists(dir / "job01.caplog"));
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t(1));
        const CChp* point = newPointRow(scripted.host.controlListRequests[0], 1001);
        QVERIFY(point);
        QVERIFY(std::abs(point->z - 10.873) < 0.002);

        // Without height and with the box: no heights, and the box goes to the list.
        scripted.host.auxiliaryHeightAnswers.push_back([](AuxiliaryHeightChoice& choice) {
            choice.withHeight = false;
            choice.heightsInMove = true;
            return true;
        });
        auxiliary->trigger();
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t(2));
        const ControlListRequest& without = scripted.host.controlListRequests[1];
        QVERIFY(without.heightsInMove);
        point = newPointRow(without, 1002);
        QVERIFY(point);
        QCOMPARE(point->z, kUnknownHeight);

        // The next use shows the choice as left, and the network's list reads the box.
        auxiliary->trigger();
        QCOMPARE(scripted.host.auxiliaryHeightRequests.size(), std::size_t(4));
        QVERIFY(!scripted.host.auxiliaryHeightRequests[3].withHeight);
        QVERIFY(scripted.host.auxiliaryHeightRequests[3].heightsInMove);
        menu->findChild<QAction*>(QStringLiteral("bewerkgrondslag"))->trigger();
        QVERIFY(scripted.host.controlListRequests.back().heightsInMove);
    }

    void theDialogWritesBackOnlyOnOk()
    {
        AuxiliaryHeightChoice choice;
        {
            UTL_GrondslagMsg dialog(choice);
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Height calculation of auxiliary point"));
            QCOMPARE(dialog.findChild<QGroupBox*>(QStringLiteral("Hoogte"))->title(),
                     QStringLiteral("Height calculation of auxiliary point"));
            QVERIFY(dialog.withHeightOption()->isChecked());
            QCOMPARE(dialog.withHeightOption()->text(), QStringLiteral("Calculate with height"));
            QCOMPARE(dialog.withoutHeightOption()->text(), QStringLiteral("Calculate without height"));
            QCOMPARE(dialog.heightsInMoveBox()->text(), QStringLiteral("Hoogtes in MOVE"));
            QVERIFY(!dialog.heightsInMoveBox()->isChecked());
            dialog.withoutHeightOption()->setChecked(true);
            dialog.heightsInMoveBox()->setChecked(true);
            dialog.reject();
        }
        QVERIFY(choice.withHeight);
        QVERIFY(!choice.heightsInMove);
        {
            UTL_GrondslagMsg dialog(choice);
            dialog.withoutHeightOption()->setChecked(true);
            dialog.heightsInMoveBox()->setChecked(true);
            dialog.accept();
        }
        QVERIFY(!choice.withHeight);
        QVERIFY(choice.heightsInMove);
        UTL_GrondslagMsg again(choice);
        QVERIFY(again.withoutHeightOption()->isChecked());
        QVERIFY(again.heightsInMoveBox()->isChecked());
    }
};

QTEST_MAIN(AuxiliaryPointsMenuTest)
#include "auxiliarypointsmenu_test.moc"
