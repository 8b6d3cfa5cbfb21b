// The control-station and benchmark lists as a surveyor uses them: averaging two rows
// through the averaging dialog, editing a cell, saving (and a save refused for doubles),
// the transformation's pairing dialog, and a .cfp file opened from the editor.

#include "editor/cfp_average.h"
#include "editor/cfp_transformation.h"
#include "editor/clstransgrid.h"
#include "editor/controllistdialog.h"
#include "editor/cootransformation.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"
#include "editor/mrd_editor.h"
#include "editor/tls_transformgrid.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <functional>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// A control record with a number and coordinates; the height defaults to kUnknownHeight.
CChp chp(std::int32_t number, double x, double y, double z = kUnknownHeight)
{
    CChp record;
    record.puntnr = number;
    record.x = x;
    record.y = y;
    record.z = z;
    return record;
}

// Runs `answer` on the next modal dialog, once it is open.
void answerNextDialog(std::function<void(QWidget*)> answer)
{
    // The zero timer fires only once an event loop runs, which is the modal dialog's own loop
    // opened by the caller's next step, so `answer` gets that dialog; if no modal widget is active
    // by then, nothing happens.
    QTimer::singleShot(0, [answer] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            answer(dialog);
    });
}

// Row numbers start at 1.
std::string cell(const ControlListDialog& dialog, int row, int col) { return dialog.grid()->text(row, col); }

} // namespace

class ControlListDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        // Settings are reset to their defaults before backups are switched off.
        settings() = Settings{};
        settings().backup = false;
    }

    void averagesTheTwoSelectedRowsThroughTheDialog()
    {
        ScriptedHostScope scripted;
        ControlListRequest request;
        // Two records for point 2 around point 1; the list shows them sorted by number, so the
        // point-2 records are rows 2 and 3, and those two rows are selected.
        request.records = {chp(2, 100, 200, 10), chp(1, 0, 0), chp(2, 100.04, 200, 10.02)};
        ControlListDialog dialog(request);
        QCOMPARE(dialog.windowTitle(), QString("Control stations"));
        QCOMPARE(cell(dialog, 1, 1), std::string("1"));
        dialog.grid()->setselection(2);
        dialog.grid()->setselection(3);

        QString first, second;
        // The averaging dialog is filled from the selection, rows 2 and 3; a weight of 75 puts
        // three quarters of the weight on the first of them.
        answerNextDialog([&](QWidget* widget) {
            auto* average = qobject_cast<CFP_Average*>(widget);
            QVERIFY(average);
            QCOMPARE(average->windowTitle(), QString("Control stations averaging"));
            first = average->firstRowField()->text();
            second = average->secondRowField()->text();
            average->weightField()->setText("75");
            QTest::keyClick(average->weightField(), Qt::Key_Return);
        });
        // Worked: x = 0.75 × 100 + 0.25 × 100.04 = 100.01 and z = 0.75 × 10 + 0.25 × 10.02 =
        // 10.005; the two rows become one marked averaged, and the cursor stays on it.
        QTest::mouseClick(dialog.button("cmdmiddelen"), Qt::LeftButton);
        QCOMPARE(first, QString("2"));
        QCOMPARE(second, QString("3"));
        QCOMPARE(dialog.list().rowCount(), 2);
        QCOMPARE(cell(dialog, 2, 0), std::string("2"));
        QCOMPARE(cell(dialog, 2, 2), std::string("100.0100"));
        QCOMPARE(cell(dialog, 2, 4), std::string("10.0050"));
        QCOMPARE(cell(dialog, 2, 5), std::string("averaged"));
        QCOMPARE(dialog.grid()->row(), 2);
        QVERIFY(scripted.host.messages.empty());
    }

    void averagingDialogRefusesAWeightAndKeepsTheFocusThere()
    {
        ScriptedHostScope scripted;
        ControlListRequest request;
        request.records = {chp(1, 0, 0), chp(1, 0, 0)};
        ControlListDialog dialog(request);
        CFP_Average average(&dialog);
        // init fills the dialog from the list and the grid's selection state.
        average.init(dialog.list(), *dialog.grid());
        average.show();
        average.firstRowField()->setText("1");
        average.secondRowField()->setText("2");
        // The slider and the weight field are linked: the slider's 30 shows in the field.
        average.slider()->setValue(30);
        QCOMPARE(average.weightField()->text(), QString("30"));
        average.weightField()->setText("101");
        // A percentage above 100 is refused: Annuleren stays set, the message is shown and the
        // dialog stays open for another try.
        average.accept();
        QVERIFY(average.Annuleren);
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Give in a valid percentage."});
        QVERIFY(average.isVisible());
    }

    void editsACellAndSavesTheList()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        ControlListRequest request;
        // In the benchmark list the height is in column 5, which is the cell edited below.
        request.kind = ControlListKind::Benchmarks;
        request.records = {chp(7, 10, 20, 1.5)};
        request.target = dir / "job.chp";
        ControlListDialog dialog(request);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.grid()->setGridCell(1, 5);
        dialog.view()->setFocus();
        // Typing on the view opens its edit box with that first character; the rest goes into the
        // box, and Return commits it, formatted to four decimals.
        QTest::keyClicks(dialog.view(), "2");
        QTest::keyClicks(dialog.view()->editBox(), ".25");
        QTest::keyClick(dialog.view()->editBox(), Qt::Key_Return);
        QCOMPARE(cell(dialog, 1, 5), std::string("2.2500"));

        // Save writes the file, clears Annuleren and closes the dialog; each written path is
        // recorded in the request.
        QTest::mouseClick(dialog.button("cmdbewaren"), Qt::LeftButton);
        QVERIFY(!dialog.Annuleren);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(testing::readBytes(dir / "job.chp"),
                 std::string("       7,     10.0000,     20.0000,      2.2500\r\n; eof\r\n"));
        QCOMPARE(request.written, std::vector<std::filesystem::path>{dir / "job.chp"});
    }

    // With the network adjustment files on, the saved stations go beside the open document
    // as MOVE3 coordinates and project file.
    void savedStationsGetTheNetworkAdjustmentFiles()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        ControlListRequest request;
        request.records = {chp(3, 100, 10, 1.25)};
        request.target = dir / "job.cfp";
        request.document = dir / "job01.cal";
        // Network adjustment files switched on for this request.
        request.heightsInMove = true;
        ControlListDialog dialog(request);
        dialog.saveAndClose();
        QVERIFY(!dialog.Annuleren);
        // The list goes to its target, while the .tco and .prj take the document's name, job01,
        // rather than the list's.
        QCOMPARE(request.written, (std::vector<std::filesystem::path>{dir / "job.cfp", dir / "job01.tco",
                                                                      dir / "job01.prj"}));
        // Line index 6 holds station 3 in fixed columns.
        QCOMPARE(testing::fileLines(dir / "job01.tco").at(6),
                 std::string("    3                         100.0000            10.0000             1.2500"));
    }

    void saveWithDoublesIsRefusedAndSelectsTheFirst()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto path = dir / "job.cfp";
        testing::writeBytes(path, "; eof\r\n");
        ControlListRequest request;
        // Point 2 twice, 0.02 apart in x.
        request.records = {chp(1, 0, 0), chp(2, 0, 0), chp(2, 0.02, 0)};
        request.target = path;
        ControlListDialog dialog(request);
        dialog.saveAndClose();
        // With doubles left, save is refused: the dialog stays, the file keeps its old contents,
        // and only the first double, row 2, is selected.
        QVERIFY(dialog.Annuleren);
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Points are still doubled; you can average or remove"});
        QCOMPARE(testing::readBytes(path), std::string("; eof\r\n"));
        QCOMPARE(dialog.grid()->getAantalGeselecteerd(), 1);
        QVERIFY(dialog.grid()->Isrowselected(2));

        // Averaging all doubles with equal weight: x = (0 + 0.02) / 2 = 0.01, leaving two rows.
        dialog.averageAll();
        QCOMPARE(dialog.list().rowCount(), 2);
        QCOMPARE(cell(dialog, 2, 2), std::string("0.0100"));
    }

    void insertDeleteAndBeginSituation()
    {
        ScriptedHostScope scripted;
        ControlListRequest request;
        request.records = {chp(1, 0, 0), chp(2, 0, 0)};
        ControlListDialog dialog(request);
        dialog.grid()->setCurrentCell(2, 1);
        // A new row goes in at the cursor row 2, with 0 in column 1 and marked new, so the list
        // grows to three rows.
        dialog.insertRow();
        QCOMPARE(dialog.list().rowCount(), 3);
        QCOMPARE(cell(dialog, 2, 1), std::string("0"));
        QCOMPARE(cell(dialog, 2, 5), std::string("new"));
        QCOMPARE(cell(dialog, 3, 0), std::string("3"));
        dialog.grid()->DeselectAll();
        dialog.grid()->setselection(1);
        // Deleting the selected row 1 leaves the new record first.
        dialog.deleteRows();
        QCOMPARE(dialog.list().rowCount(), 2);
        QCOMPARE(cell(dialog, 1, 1), std::string("0"));
        // beginSituation changes row 1's column-1 value from 0 to 1 and adds no rows.
        dialog.beginSituation();
        QCOMPARE(cell(dialog, 1, 1), std::string("1"));
        QCOMPARE(dialog.list().rowCount(), 2);
    }

    void transformsThroughThePairingDialog()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto reference = dir / "ref.cfp";
        // Reference points 1 and 2 match the list's points 1 and 2; point 3 has no partner.
        testing::writeBytes(reference, "       1,   2010.0000,   -980.0000,   9999.9999\r\n"
                                       "       2,   2010.0000,  -1080.0000,   9999.9999\r\n; eof\r\n");
        // The answer to the file question for the reference file.
        scripted.host.openAnswers.push_back(FileChoice{reference, 1});
        ControlListRequest request;
        request.records = {chp(1, 1000, 2000), chp(2, 1100, 2000), chp(3, 1050, 2050.5)};
        request.target = dir / "job.cfp";
        ControlListDialog dialog(request);

        std::vector<std::string> references;
        // Records each pairing row as reference/weight, then accepts.
        answerNextDialog([&](QWidget* widget) {
            auto* pairing = qobject_cast<CFP_Transformation*>(widget);
            QVERIFY(pairing);
            for (const PairingRow& row : pairing->pairing())
                references.push_back(row.reference + "/" + row.weight);
            pairing->accept();
        });
        dialog.transform();
        // Matched numbers pair with weight 1.0; the unmatched point 3 gets no reference and weight
        // 0.0.
        QCOMPARE(references, (std::vector<std::string>{"1/1.0", "2/1.0", "/0.0"}));
        QCOMPARE(scripted.host.openRequests.at(0).title, std::string("Open Reference file..."));
        // Worked: 1 goes from (1000, 2000) to (2010, -980) and 2 from (1100, 2000) to (2010,
        // -1080), a quarter turn with x' = y + 10 and y' = 20 - x, so point 3 at (1050, 2050.5)
        // lands on (2060.5, -1030).
        QCOMPARE(cell(dialog, 3, 2), std::string("2060.5000"));
        QCOMPARE(cell(dialog, 3, 3), std::string("-1030.0000"));
        // The transformation log is named after the list's target.
        QVERIFY(std::filesystem::exists(dir / "job.translog"));
    }

    void pairingGridSetsTheWeightWhenAReferenceIsChosen()
    {
        CFP_Transformation pairing;
        ReferenceData reference;
        CCoo point;
        point.puntnr = 5;
        reference.points = {point};
        // Point 4 has no reference at weight 0.0, and point 5 is paired to 5 at weight 2.0; the
        // reference offers point 5 only.
        pairing.setPairing({{"4", "", "0.0"}, {"5", "5", "2.0"}}, reference);
        // The references offered are a blank plus each reference point.
        QCOMPARE(pairing.controller()->choices(1), (QStringList{"", "5"}));
        // Choosing a reference for an unpaired row sets its weight to 1.0.
        QVERIFY(pairing.controller()->writeCell(0, 1, "5"));
        QCOMPARE(pairing.table()->item(0, 2)->text(), QString("1.0"));
        // Weights must be numbers and are shown with one decimal.
        QVERIFY(!pairing.controller()->writeCell(1, 2, "abc"));
        QVERIFY(pairing.controller()->writeCell(1, 2, "3"));
        QCOMPARE(pairing.table()->item(1, 2)->text(), QString("3.0"));
        QVERIFY2(!pairing.controller()->writeCell(1, 0, "9"), "the list's number is not edited");
    }

    void transformgridPairsTheRowsThatAreSwitchedOn()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto reference = dir / "zero.coo";
        testing::writeBytes(reference, "       1,      0.0000,      0.0000,      0.0000,\r\n");
        GridModel model;
        model.setHeaders({"Pointnr", "x", "y", "z", "info"});
        clsGridEdit grid;
        grid.initialize(&model);
        grid.setTag("coo");
        // Each row carries number, x, y, z and info separated by tabs; row 3 is switched off
        // below.
        grid.addrow("1\t0\t0\t0\t", 1);
        grid.addrow("2\t0\t0\t0\t", 2);
        grid.addrow("3\t0\t0\t0\t", 3);
        grid.setrowdisabled(3, true);
        TLS_Transformgrid pairing;
        // Only switched-on rows enter the pairing table, hence two rows.
        QVERIFY(pairing.start(reference, grid, false));
        QCOMPARE(pairing.table()->rowCount(), 2);
        // Point 1 is found in the reference file and paired with weight 1; point 2 is not found
        // and stays blank.
        QCOMPARE(pairing.table()->item(0, 1)->text(), QString("1"));
        QCOMPARE(pairing.table()->item(0, 2)->text(), QString("1"));
        QCOMPARE(pairing.table()->item(1, 1)->text(), QString(""));
        // The weights offered run from 0 to 3.
        QCOMPARE(pairing.controller()->choices(2), (QStringList{"0", "1", "2", "3"}));
        // Rejecting the dialog sets cancel.
        pairing.reject();
        QVERIFY(pairing.cancel);
    }

    void openingAControlStationFileShowsItsList()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto path = dir / "job.cfp";
        testing::writeBytes(path, "      12,    100.0000,    200.0000,   9999.9999\r\n; eof\r\n");
        MRD_Editor editor;
        QString captionWhileOpen;
        // The scripted user records the caption while the list is shown, then closes without
        // saving.
        scripted.host.controlListAction = [&](ControlListRequest&) {
            captionWhileOpen = editor.windowTitle();
            return false;
        };
        QVERIFY(editor.openBestand(path.string()));
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t(1));
        const ControlListRequest& request = scripted.host.controlListRequests[0];
        QCOMPARE(request.kind, ControlListKind::Stations);
        QCOMPARE(request.target, path);
        QCOMPARE(request.records.at(0).puntnr, 12);
        // While the list is open the caption names the .cfp; afterwards the editor holds no
        // document for it and its format is empty, but the file heads the recent files.
        QVERIFY(captionWhileOpen.startsWith(QString::fromStdString(path.string() + " - Meridan")));
        QVERIFY(!editor.windowTitle().contains("job.cfp"));
        QCOMPARE(editor.bestandsformaat(), std::string());
        QCOMPARE(editor.recentFiles()[0], path.string());

        testing::writeBytes(dir / "empty.chp", "; eof\r\n");
        // A benchmark file with only the end line opens no list and reports an error instead.
        QVERIFY(!editor.openBestand((dir / "empty.chp").string()));
        QCOMPARE(scripted.host.texts().back(), "Error in opening " + (dir / "empty.chp").string());
    }

    void savingCoordinatesAsControlStationsHandsThemToTheList()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "points.coo", "    1002, 155010.0000, 463010.0000,      2.5000,kerb\r\n"
                                                "    1001, 155000.1234, 463000.5678,      2.3456,\r\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "points.coo").string()));
        // Saved under a name without extension and with the second filter; the file is written as
        // stations.cfp.
        scripted.host.saveAnswers.push_back(FileChoice{dir / "stations", 2});
        scripted.host.controlListAction = [](ControlListRequest& request) {
            return saveControlListRequest(request, DoublesPolicy::Refuse);
        };
        // Save As hands the points to the control list, whose scripted user writes them.
        QVERIFY(editor.saveAs());
        QCOMPARE(scripted.host.controlListRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.controlListRequests[0].kind, ControlListKind::Stations);
        // Records come out sorted by number and without their info text, and the open document
        // stays the .coo file.
        QCOMPARE(testing::readBytes(dir / "stations.cfp"),
                 std::string("    1001, 155000.1234, 463000.5678,      2.3456\r\n"
                             "    1002, 155010.0000, 463010.0000,      2.5000\r\n; eof\r\n"));
        QCOMPARE(editor.getGeopendbestand(), (dir / "points.coo").string());
    }

    void transformsTheCoordinateDocument()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "points.coo", "       1,   1000.0000,   2000.0000,      5.0000,\r\n"
                                                "       2,   1100.0000,   2000.0000,      5.0000,\r\n"
                                                "       3,   1050.0000,   2050.5000,      5.0000,kerb\r\n");
        const auto reference = dir / "ref.coo";
        testing::writeBytes(reference, "       1,   2010.0000,   -980.0000,      0.0000,\r\n"
                                       "       2,   2010.0000,  -1080.0000,      0.0000,\r\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "points.coo").string()));
        // The reference file, chosen with the second filter.
        scripted.host.openAnswers.push_back(FileChoice{reference, 2});
        answerNextDialog([](QWidget* widget) {
            auto* pairing = qobject_cast<CFP_Transformation*>(widget);
            QVERIFY(pairing);
            pairing->accept();
        });
        QVERIFY(transformCoordinateDocument(editor));
        // Point 3 gets the same quarter turn as above, to 2060.5 and -1030, and keeps its height
        // 5.0000 and its info kerb.
        QCOMPARE(editor.gridEditor().rowText(3), std::string("3\t2060.5000\t-1030.0000\t5.0000\tkerb"));
        // The document is changed in memory, and a log is written beside it along with one report.
        QVERIFY(editor.isDirty());
        QVERIFY(std::filesystem::exists(dir / "points.translog"));
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
    }
};

QTEST_MAIN(ControlListDialogTest)
#include "controllist_dialog_test.moc"
