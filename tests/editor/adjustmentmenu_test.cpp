// Control network > Adjust network (least squares): the options dialog, the report and the
// adjusted points handed to the control-station list; the a-priori standard deviations in
// the options dialog and the settings dialog, both kept in the settings store.

#include "editor/adjustmentdialog.h"
#include "editor/adjustmentsigmasfields.h"
#include "editor/controlnetworkmenu.h"
#include "editor/mrd_editor.h"
#include "editor/settingsdialog.h"
#include "tests/editor/controlmenu_support.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"
#include "core/surveysim.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#ifndef Q_MOC_RUN
#include "core/adjustmentsettings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using namespace meridan::testing;

namespace {

// Five points, a set-up on each sighting the others with direction and distance.
SurveySim fivePointNetwork()
{
    // Every point is at height 10; each point in turn is set up with instrument height 1.55 and
    // sights the other four with target height 1.30, giving 20 sights.
    SurveySim sim;
    const double positions[][2] = {{1000, 2000}, {1100, 2010}, {1050, 2090}, {990, 2110}, {1120, 2100}};
    for (int n = 1; n <= 5; ++n)
        sim.place(n, positions[n - 1][0], positions[n - 1][1], 10);
    for (int station = 1; station <= 5; ++station) {
        sim.setUp(station, 1.55);
        for (int target = 1; target <= 5; ++target)
            if (target != station)
                sim.direction(target, 1.30);
    }
    return sim;
}

// Plays the user of the next modal options dialog: `fill` sets its fields, then OK.
template <typename Fill>
void answerOptionsDialog(Fill fill)
{
    // trigger() blocks inside the dialog's modal loop, so a zero timer queued beforehand runs once
    // that loop is up. A failing QVERIFY leaves only this lambda; if accept is refused and the
    // dialog stays visible, reject closes it so the test cannot hang.
    QTimer::singleShot(0, [fill] {
        auto* dialog = qobject_cast<AdjustmentDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        fill(*dialog);
        dialog->accept();
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

// QTEST_MAIN runs the private slots in order, with initTestCase first.
class AdjustmentMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { useControlMenuSettings(); }

    void adjustsTheOpenCalculationIntoTheControlStationList()
    {
        ControlListUserScope scripted;
        TempDir dir;
        const SurveySim sim = fivePointNetwork();
        QVERIFY(sim.writeCal(dir / "job01.cal"));
        // Points 1 and 2 are held, so the adjustment must hand over 5 rows: the two held points
        // and the three adjusted ones.
        QVERIFY(sim.writeCfp(dir / "job.cfp", {1, 2}));
        MRD_Editor editor;
        QMenu* menu = openWithCalculationMenu(editor, installControlNetworkMenu, QStringLiteral("grondslag"),
                                              dir / "job01.cal", QString("Control &network"));
        QVERIFY(menu);
        QAction* adjust = menu->findChild<QAction*>(QStringLiteral("vereffennetwerk"));
        QVERIFY(adjust && adjust->isEnabled());
        QCOMPARE(adjust->text().remove(QLatin1Char('&')), QString("Adjust network (least squares)"));

        answerOptionsDialog([](AdjustmentDialog& dialog) {
            QCOMPARE(dialog.dimensionField()->currentText(), QString("2D (plan)"));
            QVERIFY(!dialog.freeField()->isChecked());
            // The confidence typed here must reach the log, written there as 0.990.
            dialog.confidenceField()->setText("0.99");
        });
        adjust->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title, "Report of network adjustment of " + (dir / "job01.cal").string());
        QVERIFY(std::filesystem::exists(dir / "job01.adjlog"));
        QVERIFY(readBytes(dir / "job01.adjlog").find("Confidence level of the ellipses: 0.990") != std::string::npos);
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t(1));
        const ControlListRequest& request = scripted.host.controlListRequests[0];
        QCOMPARE(request.target, dir / "job.cfp");
        QCOMPARE(request.records.size(), std::size_t(5)); // the two held and the three adjusted
        for (const CChp& point : request.records) {
            // The adjusted coordinates must match the simulated truth within 2 mm on each axis.
            QVERIFY(std::fabs(point.x - sim.at(point.puntnr).x) < 0.002);
            QVERIFY(std::fabs(point.y - sim.at(point.puntnr).y) < 0.002);
        }

        // Cancel runs nothing.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        // Closing the modal dialog counts as cancel, so the report count stays at one.
        adjust->trigger();
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
    }

    void optionsDialogRefusesBadValuesAndRemembersTheDeviations()
    {
        ScriptedHostScope scripted;
        // Defaults are stored first, so the fields start from known values whatever an earlier run
        // saved.
        QVERIFY(saveAdjustmentSigmas(AdjustmentSigmas{}));
        AdjustmentDialog dialog;
        dialog.sigmaFields()->showSigmas(loadAdjustmentSigmas());
        QCOMPARE(dialog.sigmaFields()->field(0)->text(), QString("0.3"));
        QCOMPARE(dialog.sigmaFields()->field(2)->text(), QString("1.5"));

        // 1 is refused because the level must lie strictly between 0 and 1, and 0 in field 0 is
        // refused because only ppm and centring may be 0; both messages arrive in this order.
        dialog.confidenceField()->setText("1");
        QVERIFY(!dialog.typedOptions());
        dialog.confidenceField()->setText("0.95");
        dialog.sigmaFields()->field(0)->setText("0");
        QVERIFY(!dialog.typedOptions());
        QCOMPARE(scripted.host.texts(),
                 (std::vector<std::string>{"Give a confidence level between 0 and 1.",
                                           "Give a valid standard deviation: a number up to 1000, above 0 (0 only "
                                           "for ppm and centring)."}));

        dialog.sigmaFields()->field(0)->setText("0.5");
        // Field 0 is stored as directionMgon and field 4 as centringMm, which may be 0.
        dialog.sigmaFields()->field(4)->setText("0");
        // Index 2 must come out as dimension 3 in the typed options.
        dialog.dimensionField()->setCurrentIndex(2);
        dialog.freeField()->setChecked(true);
        // Accepting stores the deviations; typedOptions can still be read after the dialog is
        // closed.
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        const AdjustmentSigmas stored = loadAdjustmentSigmas();
        QCOMPARE(stored.directionMgon, 0.5);
        QCOMPARE(stored.centringMm, 0.0);
        const auto options = dialog.typedOptions();
        QVERIFY(options && options->dimension == 3 && options->freeNetwork);
    }

    void settingsDialogKeepsTheDeviations()
    {
        ScriptedHostScope scripted;
        QVERIFY(saveAdjustmentSigmas(AdjustmentSigmas{}));
        TempDir projects;
        SettingsDialog dialog;
        dialog.projectDirectoryField()->setText(QString::fromStdString(projects.path().string()));
        AdjustmentSigmasFields* fields = dialog.adjustmentSigmaFields();
        // Field 5 holds levellingMmPerSqrtKm, shown as "1" from the stored defaults.
        QCOMPARE(fields->field(5)->text(), QString("1"));
        fields->field(5)->setText("2.5");
        dialog.accept();
        // cancel must stay false after accept; if it does not, the host's first message explains
        // why.
        QVERIFY2(!dialog.cancel, scripted.host.texts().empty() ? "" : scripted.host.texts().front().c_str());
        QCOMPARE(loadAdjustmentSigmas().levellingMmPerSqrtKm, 2.5);
    }
};

QTEST_MAIN(AdjustmentMenuTest)
#include "adjustmentmenu_test.moc"
