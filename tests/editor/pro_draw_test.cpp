// The profile drawing settings dialog as a surveyor uses it: the profiles shown, reverse and
// draw toggled, the bar line set for all, OK held back with one message while a setting is
// refused; and "Export profile drawing..." on an open calculation.

#include "editor/mrd_editor.h"
#include "editor/pro_draw.h"
#include "editor/profiledrawingmenu.h"
#include "tests/support/fixtures.h"
#include "tests/support/roadsim.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Two profile rows, their fields in the order the grid shows them: number, lowest point, bar line,
// reverse, draw. Profile 1 lies lowest at 0.400 and profile 2 at 0.350, and both have their bar
// line at 0.350.
ProfileDrawingFields twoProfiles()
{
    ProfileDrawingFields fields;
    fields.laagste = "0.350";
    fields.refhoogte = "0.350";
    fields.rows = {{1, "0.400", "0.350", false, true}, {2, "0.350", "0.350", false, true}};
    return fields;
}

// Reads the text of one grid cell. The item must exist, so row and column must lie inside the
// grid.
QString cell(const PRO_Draw& dialog, int row, int column) { return dialog.grid()->item(row, column)->text(); }

} // namespace

class ProDrawTest : public QObject {
    Q_OBJECT

private slots:
    // English makes the titles, headers and messages match the strings below, and with backups off
    // the tests leave no backup files.
    void initTestCase()
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
        settings().margins = kMarginDefaults;
    }

    void showsTheProfilesAndTogglesReverseAndDraw()
    {
        ScriptedHostScope scripted;
        ProfileDrawingFields fields = twoProfiles();
        PRO_Draw dialog(fields);
        QCOMPARE(dialog.windowTitle(), QString("Profile settings"));
        QStringList headers;
        // The grid is expected to have five columns here, one for each header compared next.
        for (int c = 0; c < 5; ++c)
            headers << dialog.grid()->horizontalHeaderItem(c)->text();
        QCOMPARE(headers, QStringList({"Number", "Lowest", "Bar line", "Reverse", "Draw"}));
        QCOMPARE(cell(dialog, 0, 0), QString("1"));
        QCOMPARE(cell(dialog, 0, 1), QString("0.400"));
        QCOMPARE(cell(dialog, 0, 2), QString("0.350"));
        QCOMPARE(cell(dialog, 0, 3), QString("no"));
        QCOMPARE(cell(dialog, 0, 4), QString("yes"));
        // The lowest point cannot be typed over; the bar line can.
        QVERIFY(!(dialog.grid()->item(0, PRO_Draw::Lowest)->flags() & Qt::ItemIsEditable));
        QVERIFY(dialog.grid()->item(0, PRO_Draw::BarLine)->flags() & Qt::ItemIsEditable);

        // toggleCell flips a yes/no cell directly. The X key on the current cell does the same
        // through the keyboard, as row 2's Draw shows.
        dialog.toggleCell(0, PRO_Draw::Reverse);
        QCOMPARE(cell(dialog, 0, 3), QString("yes"));
        dialog.grid()->setCurrentCell(1, PRO_Draw::Draw);
        QTest::keyClick(dialog.grid(), Qt::Key_X);
        QCOMPARE(cell(dialog, 1, 4), QString("no"));
        dialog.toggleCell(0, PRO_Draw::Reverse);
        QCOMPARE(cell(dialog, 0, 3), QString("no"));

        // The level and its options follow the extra line's box.
        QVERIFY(!dialog.levelField()->isEnabled());
        dialog.extraLineBox()->setChecked(true);
        QVERIFY(dialog.levelField()->isEnabled());
        QVERIFY(!dialog.areaLayerField()->isEnabled());
        dialog.areasBox()->setChecked(true);
        QVERIFY(dialog.areaLayerField()->isEnabled());
    }

    void allSetsEveryBarLineOrRefusesWithOneMessage()
    {
        ScriptedHostScope scripted;
        ProfileDrawingFields fields = twoProfiles();
        PRO_Draw dialog(fields);
        // 0.4 lies above profile 2's lowest point of 0.350, and -1.5 lies below both profiles'
        // lowest points. The first is refused with one message and leaves row 2 at 0.350; the
        // second is written to every row.
        dialog.barLineField()->setText("0.4");
        dialog.allButton()->click();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Invalid reference height"});
        QCOMPARE(cell(dialog, 1, 2), QString("0.350"));
        dialog.barLineField()->setText("-1.5");
        dialog.allButton()->click();
        // Still one message: the accepted value adds none.
        QCOMPARE(scripted.host.texts().size(), std::size_t(1));
        QCOMPARE(cell(dialog, 0, 2), QString("-1.5"));
        QCOMPARE(cell(dialog, 1, 2), QString("-1.5"));
    }

    void okHoldsBackRefusedSettingsThenTakesThem()
    {
        ScriptedHostScope scripted;
        ProfileDrawingFields fields = twoProfiles();
        PRO_Draw dialog(fields);
        // The zero timer fires only once start() is running the dialog, so the edits and both
        // accepts happen while it is up. A refused accept leaves start() waiting, and the second
        // accept ends it.
        QTimer::singleShot(0, [&] {
            // 0.36 lies above profile 2's lowest point of 0.350, so the first accept is held back
            // with a single message naming profile 2. 0.3 lies below it and is taken by the second
            // accept.
            dialog.grid()->item(1, PRO_Draw::BarLine)->setText("0.36");
            dialog.accept();
            QVERIFY(dialog.isVisible());
            QCOMPARE(scripted.host.texts(),
                     std::vector<std::string>{"Invalid reference level at profile 2\nInvalid input value(s)."});
            dialog.grid()->item(1, PRO_Draw::BarLine)->setText("0.3");
            dialog.textScaleField()->setText("250");
            dialog.unitOption(ProfileUnit::mm)->setChecked(true);
            dialog.toggleCell(0, PRO_Draw::Reverse);
            dialog.accept();
        });
        QVERIFY(dialog.start());
        // Only the message from the first accept: the second accept passes without one.
        QCOMPARE(scripted.host.texts().size(), std::size_t(1));
        // The fields handed to the constructor hold the dialog's values only after an accepted
        // start(), including the reverse toggled inside the timer.
        QCOMPARE(fields.rows[1].barLine, std::string("0.3"));
        QVERIFY(fields.rows[0].reverse);
        QCOMPARE(fields.tekstschaal, std::string("250"));
        QVERIFY(fields.unit == ProfileUnit::mm);
        QVERIFY(!fields.opnieuw);
    }

    void gridCellEditingKeepsTheDialogOpen()
    {
        ScriptedHostScope scripted;
        ProfileDrawingFields fields = twoProfiles();
        PRO_Draw dialog(fields);
        dialog.show();
        // Keys and focus reach the grid's cell editor only once the window is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTableWidget* grid = dialog.grid();
        grid->setFocus();
        grid->setCurrentCell(0, PRO_Draw::BarLine);
        // Enter only opens the box over the cell, with the text selected.
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(dialog.isVisible());
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->selectedText(), QString("0.350"));
        QTest::keyClicks(box, "0.2");
        // Return inside the box writes 0.2 into the cell, and OK stays false: committing a cell
        // does not accept the dialog.
        QTest::keyClick(box, Qt::Key_Return);
        QCoreApplication::processEvents();
        QCOMPARE(cell(dialog, 0, PRO_Draw::BarLine), QString("0.2"));
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.OK);
        // A typed key opens the box with that key; Escape leaves the cell as it was.
        grid->setCurrentCell(1, PRO_Draw::BarLine);
        QTest::keyClick(grid, Qt::Key_5);
        box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        QCOMPARE(box->text(), QString("5"));
        QTest::keyClick(box, Qt::Key_Escape);
        QCoreApplication::processEvents();
        QCOMPARE(cell(dialog, 1, PRO_Draw::BarLine), QString("0.350"));
        QVERIFY(dialog.isVisible());
        // Up leaves the box for the row above.
        QTest::keyClick(grid, Qt::Key_5);
        box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        // Up writes the typed 5 into row 2's bar line and moves the current cell to row 1 (row
        // index 0).
        QTest::keyClick(box, Qt::Key_Up);
        QCoreApplication::processEvents();
        QCOMPARE(grid->currentRow(), 0);
        QCOMPARE(cell(dialog, 1, PRO_Draw::BarLine), QString("5"));
        // Left and right move within the text, and leave the box at its ends.
        QTest::keyClick(grid, Qt::Key_7);
        box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        QVERIFY(box);
        // With the text "7" and the caret at its end, Left moves the caret before the 7 and Right
        // moves it back. Only the second Right finds the caret at the end and leaves the box for
        // the Reverse column, writing 7 into row 1's bar line.
        QTest::keyClick(box, Qt::Key_Left);
        QCOMPARE(grid->currentColumn(), int(PRO_Draw::BarLine));
        QTest::keyClick(box, Qt::Key_Right);
        QTest::keyClick(box, Qt::Key_Right);
        QCoreApplication::processEvents();
        QCOMPARE(grid->currentColumn(), int(PRO_Draw::Reverse));
        QCOMPARE(cell(dialog, 0, PRO_Draw::BarLine), QString("7"));
        QVERIFY(dialog.isVisible());
    }

    void exportDrawsTheOpenCalculation()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // The road's profile points as a GPS calculation: every record holds its own x, y, z.
        const std::vector<CCal> records = meridan::testing::roadProfileRecords();
        CProjectSettings project;
        project.GPS = true;
        // The calculation is written as GPS data, so the editor opens it with each point's own
        // coordinates.
        QVERIFY(writeCalRecords(dir / "road.cal", records, project));

        MRD_Editor editor;
        installProfileDrawingMenu(editor);
        auto* action = editor.findChild<QAction*>(QStringLiteral("maakprofieltekening"));
        QVERIFY(action);
        // The menu text carries an & for its keyboard shortcut, which is removed before comparing.
        QCOMPARE(action->text().remove(QLatin1Char('&')), QString("Export profile drawing..."));
        QVERIFY(editor.openBestand((dir / "road.cal").string()));
        QVERIFY(action->isEnabled());

        // Queued for the scripted host to answer the one save dialog the export is expected to
        // show.
        scripted.host.saveAnswers.push_back(FileChoice{dir / "road_profiles.dxf", 1});
        action->trigger();
        const auto shown = scripted.host.texts();
        // Any text the export shows fails the test and is printed as the reason.
        QVERIFY2(shown.empty(), shown.empty() ? "" : shown.front().c_str());
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Save profile drawing..."));
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "road_profiles.dxf");
        QCOMPARE(scripted.host.profileDrawingRequests.size(), std::size_t(1));
        QVERIFY(std::filesystem::exists(dir / "road_profiles.dxf"));
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        // The report is titled with the path of the open calculation, not the drawing, and offers
        // to open the DXF.
        QCOMPARE(scripted.host.reports[0].title, "Report of the profile export of " + (dir / "road.cal").string());
        QVERIFY(scripted.host.reports[0].withOpenDxf);
    }

    void aMissingControlStationFileIsOfferedForComputing()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        meridan::LevelSim sim;
        meridan::testing::surveyRoad(sim);
        // With no control station file beside the calculation, the export asks to compute it
        // first, and answer 3 (Cancel) is queued for that question.
        QVERIFY(sim.writeCal(dir / "road.cal")); // no road.cfp beside it

        MRD_Editor editor;
        installProfileDrawingMenu(editor);
        QVERIFY(editor.openBestand((dir / "road.cal").string()));
        scripted.host.saveAnswers.push_back(FileChoice{dir / "road_profiles.dxf", 1});
        scripted.host.answers.push_back(3); // Cancel
        editor.findChild<QAction*>(QStringLiteral("maakprofieltekening"))->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Control stations not known; calculate now?"});
        // After Cancel neither a drawing request nor the file exists.
        QVERIFY(scripted.host.profileDrawingRequests.empty());
        QVERIFY(!std::filesystem::exists(dir / "road_profiles.dxf"));
    }
};

QTEST_MAIN(ProDrawTest)
#include "pro_draw_test.moc"
