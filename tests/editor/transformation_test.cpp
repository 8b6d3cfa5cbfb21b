// The transformations of the Tools menu on an open coordinate document: the zero plane of
// a tilted roof, the spatial fit through the pairing rows, shift and rotate of the
// selection, each one undo step, and the refusals that leave the grid as it was.

#include "editor/gridaveraging.h"
#include "editor/gridedit.h"
#include "editor/gridshift.h"
#include "editor/mrd_editor.h"
#include "editor/transformationmenu.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QUndoStack>
#include <QtTest>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/recordfiles.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// The roof document: points 100, 101 and 102 span a tilted plane and 7 lies off it. Point 103
// carries the height 9999.9999 and is expected to come through the zero-plane transformation
// untouched. Lines end in CRLF with fixed-width columns, and only 100 has an info field.
const char* const kRoof = "       7, 155095.0000, 463190.0000,      8.0000,\r\n"
                          "     100, 155100.0000, 463200.0000,     10.0000,roof\r\n"
                          "     101, 155110.0000, 463203.0000,     11.0000,\r\n"
                          "     102, 155104.0000, 463209.0000,     14.0000,\r\n"
                          "     103, 155106.0000, 463204.0000,   9999.9999,\r\n";

// Collects the grid's rows as tab-separated text so that a whole document can be compared in one
// QCOMPARE and an undo can be checked against a snapshot. Grid rows are numbered from 1 up to
// rowCount inclusive.
std::vector<std::string> rows(MRD_Editor& editor)
{
    std::vector<std::string> texts;
    for (int row = 1; row <= editor.gridEditor().rowCount(); ++row)
        texts.push_back(editor.gridEditor().rowText(row));
    return texts;
}

} // namespace

class TransformationTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setLanguage(kEnglish); }

    void theToolsMenuOffersTheFourCommands()
    {
        MRD_Editor editor;
        installTransformationMenu(editor);
        // The mnemonic ampersands are stripped so the comparison does not depend on which letter
        // is the accelerator. For the zero-plane action the test checks only that it exists, not
        // its text.
        QCOMPARE(editor.findChild<QAction*>("mnuDraaiing")->text().remove(QLatin1Char('&')), QString("Homogeneous transformation..."));
        QVERIFY(editor.findChild<QAction*>("mnuTransformatieNulvlak"));
        QCOMPARE(editor.findChild<QAction*>("mnuRoteren")->text().remove(QLatin1Char('&')), QString("Rotation"));
        QCOMPARE(editor.findChild<QAction*>("mnuVerschuiven")->text().remove(QLatin1Char('&')), QString("Shift..."));
    }

    void theZeroPlaneLaysTheRoofFlatInOneUndoStep()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "roof.coo", kRoof);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "roof.coo").string()));
        const std::vector<std::string> before = rows(editor);
        // Worked: 100 becomes the origin. 101 lies sqrt(10²+3²+1²) = sqrt(110) = 10.4881 from it
        // and lands on the x axis. 102 keeps its distance sqrt(4²+9²+4²) = sqrt(113) from 100,
        // since 6.7696²+8.1959² ≈ 113, and gets z 0. Point 7 moves with the same transformation to
        // z 2.1987, while 103 keeps its raw values.
        QVERIFY(transformToZeroPlane(editor, {100, 101, 102}));
        QCOMPARE(rows(editor), (std::vector<std::string>{"7\t-7.8184\t-7.9397\t2.1987\t",
                                                         "100\t0.0000\t0.0000\t0.0000\troof",
                                                         "101\t10.4881\t0.0000\t0.0000\t",
                                                         "102\t6.7696\t8.1959\t0.0000\t",
                                                         "103\t155106.0000\t463204.0000\t9999.9999\t"}));
        // Besides editing the grid, the command writes two side files named after the document and
        // shows exactly one report. A single undo then restores every row.
        QVERIFY(editor.isDirty());
        QVERIFY(std::filesystem::exists(dir / "roof.coonul"));
        QVERIFY(std::filesystem::exists(dir / "roof.translog"));
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title, std::string("Homogeneous transformation"));
        editor.undoStack()->undo();
        QCOMPARE(rows(editor), before);
    }

    void degeneratePointsLeaveTheGridAsItWas()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "t.coo", "       1,     10.0000,     10.0000,      5.0000,\r\n"
                                           "       2,     10.0000,     10.0000,      5.0000,\r\n"
                                           "       3,     20.0000,     30.0000,      6.0000,\r\n"
                                           "       4,     30.0000,     50.0000,      7.0000,\r\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "t.coo").string()));
        const std::vector<std::string> before = rows(editor);
        // Points 1 and 2 coincide. Points 1, 3 and 4 differ by (10, 20, 1) and (20, 40, 2), one
        // exactly twice the other. So neither triple spans a plane, and both calls are refused.
        QVERIFY(!transformToZeroPlane(editor, {1, 2, 3}));
        QVERIFY(!transformToZeroPlane(editor, {1, 3, 4}));
        tools::ShiftInput shift;
        // Adding 100000000 to x = 10 gives a value the test expects not to fit the file, so the
        // shift is refused at the first point.
        shift.dx = "100000000";
        QVERIFY(!shiftDocument(editor, shift, false));
        // All three refusals must leave the rows and the dirty flag as they were. Each refusal
        // shows one message; the second message's text is not checked.
        QCOMPARE(rows(editor), before);
        QVERIFY(!editor.isDirty());
        QCOMPARE(scripted.host.messages.size(), std::size_t(3));
        QCOMPARE(scripted.host.messages[0].text, std::string("Points on a straight line"));
        QCOMPARE(scripted.host.messages[2].text,
                 std::string("The transformed coordinates do not fit the file at point 1"));
    }

    void theSpatialFitFollowsThePairingRows()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "local.coo", "       1,      0.0000,      0.0000,      9.5000,\r\n"
                                               "       2,     10.0000,    -50.0000,     11.5000,\r\n"
                                               "       3,     60.0000,    -20.0000,      8.5000,\r\n"
                                               "       4,     30.0000,     10.0000,     10.5000,\r\n"
                                               "       6,     40.0000,    -30.0000,     10.0000,\r\n");
        testing::writeBytes(dir / "ref.coo", "       1, 155100.0000, 463200.0000,     10.0000,\r\n"
                                             "       2, 155150.0000, 463210.0000,     12.0000,\r\n"
                                             "       3, 155120.0000, 463260.0000,      9.0000,\r\n"
                                             "      40, 155090.0000, 463230.0000,     11.0000,\r\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "local.coo").string()));
        // Each entry pairs a local point number with a reference number and a third value. Point 4
        // is paired with reference 40. Point 6 has no reference, so it is only transformed and
        // does not help define the fit.
        const std::vector<tools::PairingEntry> pairing{{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 40, 2}, {6, {}, 1}};
        // The pairs fit a quarter turn plus a shift: X = 155100 − y, Y = 463200 + x, Z = z + 0.5.
        // Traced: point 4 (30, 10, 10.5) gives (155090, 463230, 11), exactly reference 40. Point 6
        // (40, −30, 10) gives (155130, 463240, 10.5).
        QVERIFY(transformDocumentInSpace(editor, dir / "ref.coo", pairing, 20, true));
        QCOMPARE(editor.gridEditor().rowText(4), std::string("4\t155090.0000\t463230.0000\t11.0000\t"));
        QCOMPARE(editor.gridEditor().rowText(5), std::string("6\t155130.0000\t463240.0000\t10.5000\t"));
        const std::vector<std::string> report = testing::fileLines(dir / "local.translog");
        // Because point 4 lands exactly on reference 40, its line in the side report shows zero
        // residuals. Index 5 is the sixth line of that file.
        QCOMPARE(report[5], std::string("       4, 155090.0000, 463230.0000,     11.0000, dx=     0.0000, dy=     "
                                        "0.0000, dz=     0.0000, w=6"));
    }

    void aGpsCalculationMovesItsCoordinateColumns()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        CProjectSettings gps;
        gps.GPS = true;
        std::vector<CCal> records(4);
        const double local[4][3] = {{0, 0, 9.5}, {10, -50, 11.5}, {60, -20, 8.5}, {30, 10, 10.5}};
        for (std::size_t i = 0; i < records.size(); ++i) {
            records[i].puntnr = static_cast<std::int32_t>(i + 1);
            records[i].x = local[i][0];
            records[i].y = local[i][1];
            records[i].z = local[i][2];
        }
        // The four local points are the same as in the spatial-fit test, but here they are written
        // as a calculation file whose project settings have the GPS flag set.
        QVERIFY(writeCalRecords(dir / "job.cal", records, gps));
        testing::writeBytes(dir / "ref.coo", "       1, 155100.0000, 463200.0000,     10.0000,\r\n"
                                             "       2, 155150.0000, 463210.0000,     12.0000,\r\n"
                                             "       3, 155120.0000, 463260.0000,      9.0000,\r\n"
                                             "       4, 155090.0000, 463230.0000,     11.0000,\r\n");
        MRD_Editor editor;
        installTransformationMenu(editor);
        QVERIFY(editor.openBestand((dir / "job.cal").string()));
        QVERIFY(editor.isGps());
        // In a GPS document the homogeneous transformation stays enabled while the rotation
        // command is disabled.
        QVERIFY(editor.findChild<QAction*>("mnuDraaiing")->isEnabled());
        QVERIFY(!editor.findChild<QAction*>("mnuRoteren")->isEnabled());
        QVERIFY(transformDocumentInSpace(editor, dir / "ref.coo",
                                         {{1, 1, 1}, {2, 2, 1}, {3, 3, 1}, {4, 4, 1}}, 20, true));
        const clsGridEdit& grid = editor.gridEditor();
        // In this grid the test reads x, y and z of row 4 from columns 8, 9 and 10. Point 4 maps
        // to the same values as in the spatial fit.
        QCOMPARE(grid.text(4, 8), std::string("155090.0000"));
        QCOMPARE(grid.text(4, 9), std::string("463230.0000"));
        QCOMPARE(grid.text(4, 10), std::string("11.0000"));
    }

    void shiftAndRotateMovesTheSelection()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "t.coo", "       1,      0.0000,      0.0000,      0.0000,\r\n"
                                           "       2,      0.0000,     10.0000,   9999.9999,\r\n"
                                           "       3,      5.0000,      5.0000,      1.0000,\r\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "t.coo").string()));
        // Only row 2 is selected, so row 3, which a rotation about point 1 would otherwise move,
        // must stay where it is.
        editor.gridEditor().setselection(2);
        tools::ShiftInput input;
        input.rotate = true;
        input.rotationPoint = "1";
        // 100 gon is a quarter of the 400-gon circle. Rotating about point 1 at the origin, point
        // 2 at (0, 10) goes to (10, 0), and its height 9999.9999 is kept.
        input.angleGon = "100";
        QVERIFY(shiftDocument(editor, input, true));
        QCOMPARE(rows(editor), (std::vector<std::string>{"1\t0.0000\t0.0000\t0.0000\t",
                                                         "2\t10.0000\t0.0000\t9999.9999\t",
                                                         "3\t5.0000\t5.0000\t1.0000\t"}));
        // The rotation makes a single undo step.
        QCOMPARE(editor.undoStack()->count(), 1);
    }

    void verschuifShiftsOneRowAndLeavesAnUnknownHeight()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "t.coo", "       1,    100.0000,    200.0000,     10.0000,\r\n"
                                           "       2,      0.0000,     10.0000,   9999.9999,\r\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "t.coo").string()));
        // Collects the edits made by the Verschuif calls. Nothing becomes an undo step until
        // commit, which folds both rows into one.
        GridCoordinateRows cells(editor.gridEditor());
        // Row 1 moves by 10, 20 and 0.5, so (100, 200, 10) becomes (110, 220, 10.5).
        QVERIFY(Verschuif(editor.gridEditor(), cells, 1, 10, 20, 0.5));
        // Row 2 gets x = 0 − 0.00001, which prints as 0.0000 at four decimals, and y = 10 + 20 =
        // 30. Its height of 9999.9999 is not shifted even though dz is 0.5.
        QVERIFY(Verschuif(editor.gridEditor(), cells, 2, -0.00001, 20, 0.5));
        QVERIFY(cells.commit("Shift"));
        QCOMPARE(editor.undoStack()->count(), 1);
        QCOMPARE(rows(editor), (std::vector<std::string>{"1\t110.0000\t220.0000\t10.5000\t",
                                                         "2\t0.0000\t30.0000\t9999.9999\t"}));
    }
};

QTEST_MAIN(TransformationTest)
#include "transformation_test.moc"
