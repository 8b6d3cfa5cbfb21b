// The main window as a surveyor uses it: opening files, editing, the row commands,
// search, the face swap, appending and saving, with the messages the user sees.

#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"
#include "editor/helpwindow.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTextBrowser>
#include <QTimer>
#include <QUndoStack>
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

// Every fixture line and every expected saved file ends in CR LF, so this one constant joins them.
const std::string kCrLfText = "\r\n";

// A total-station measurement file: catalogue text 1550 as the format line, then the rows, then ";
// eof". A file without that first line is refused whole, as a later test shows.
std::string mesTpsFile(const std::vector<std::string>& lines)
{
    std::string text = msgText(1550) + kCrLfText;
    for (const auto& line : lines)
        text += line + kCrLfText;
    return text + "; eof" + kCrLfText;
}

// A calculation file: an optional catalogue text 1394 line carrying the line enlargement, then
// catalogue text 1553 for GPS or 1551 for total station, then the rows and "; eof". The append
// test relies on both headers to refuse mixing the kinds and to notice a different enlargement.
std::string calFile(bool gps, const std::vector<std::string>& lines, const std::string& lineEnlargement = {})
{
    std::string text;
    if (!lineEnlargement.empty())
        text += msgText(1394) + lineEnlargement + kCrLfText;
    text += msgText(gps ? 1553 : 1551) + kCrLfText;
    for (const auto& line : lines)
        text += line + kCrLfText;
    return text + "; eof" + kCrLfText;
}

// Three coordinate rows in fixed-width columns, and only the second has text in the fifth field;
// the save test shows that field written right-aligned in 20 characters.
const std::string kCooLines = "    1001, 155000.1234, 463000.5678,      2.3456,                    \r\n"
                              "    1002, 155010.0000, 463010.0000,      2.5000,kerb                \r\n"
                              "    1003, 155020.0000, 463020.0000,      2.7500,                    \r\n";

// Two total-station calculation rows and one GPS calculation row, used to build the append
// fixtures.
const std::string kCalTps1 = "    1000,99,00,35,  1.500,               0,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,        ";
const std::string kCalTps2 = "    1001,01,05,45,  0.000,            1000,   0,    0,123.4567, 99.8765,   45.678,  0,   0,        ";
const std::string kCalGps1 = "    2001,01,05,05,  0.000,               0,   0,    0,155000.1230,463000.4560,     2.3450,        ";

// Runs `answer` on the next modal dialog, once it is open.
void answerNextDialog(std::function<void(QWidget*)> answer)
{
    // A zero-delay single shot fires inside the modal dialog's own event loop, so callers arm it
    // before the action that opens the dialog.
    QTimer::singleShot(0, [answer] {
        QWidget* dialog = QApplication::activeModalWidget();
        if (dialog)
            answer(dialog);
    });
}

// The window caption, in which the tests compare the open file, the program name, the version and
// the dirty mark.
std::string caption(const MRD_Editor& editor) { return editor.windowTitle().toStdString(); }

} // namespace

class MrdEditorTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Captions and messages are compared in English; with backups off, saving writes only the
        // file the test names.
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
    }

    void capitalExtensionOpensAsCoordinates()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // An upper-case .COO extension is still recognized as coordinates, and the editor reports
        // the file with a lower-case extension.
        const auto path = dir / "points.COO";
        testing::writeBytes(path, kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand(path.string()));
        QCOMPARE(editor.bestandsformaat(), std::string("coo"));
        QCOMPARE(editor.getGeopendbestand(), (dir / "points.coo").string());
        QCOMPARE(editor.gridEditor().rowCount(), 3);
        QCOMPARE(editor.gridEditor().text(2, 4), std::string("kerb"));
        // Status panel 3 shows the format, and panel 4 shows the instrument kind.
        QCOMPARE(editor.statusPanel(3)->text(), QString("Coo"));
        QCOMPARE(editor.statusPanel(4)->text(), QString()); // neither TPS nor GPS
        // Panel 2 reads the current row over the row count, each number padded: " 1/ 3" for row 1
        // of 3.
        QCOMPARE(editor.statusPanel(2)->text(), QString(" 1/ 3"));
        QCOMPARE(editor.recentFiles()[0], (dir / "points.coo").string());
        QCOMPARE(caption(editor), (dir / "points.coo").string() + " - Meridan " + "0.1.0");
    }

    void unknownAndMissingFiles()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        MRD_Editor editor;
        // Three failures in turn: a missing file, an unknown extension, and a measurement lacking
        // its format line; each leaves a message, and no document is opened.
        QVERIFY(!editor.openBestand((dir / "gone.coo").string()));
        testing::writeBytes(dir / "notes.txt", "x");
        QVERIFY(!editor.openBestand((dir / "notes.txt").string()));
        // A measurement file without its format line is refused whole.
        testing::writeBytes(dir / "nohead.mes", "    1000,      99,      00,      35,   1.500,               0,  0.0000,  0.0000,    0.000,   0,   0\r\n");
        QVERIFY(!editor.openBestand((dir / "nohead.mes").string()));
        const auto texts = scripted.host.texts();
        QCOMPARE(texts.at(0), "Error: file not found: " + (dir / "gone.coo").string());
        QCOMPARE(texts.at(1), "Error: Unknown file format: " + (dir / "notes.txt").string());
        // The header-less file is reported as an opening error, the last of the messages.
        QCOMPARE(texts.back(), "Error in opening " + (dir / "nohead.mes").string());
        QCOMPARE(editor.bestandsformaat(), std::string());
    }

    void dirtyCaptionIsMarkedOnceAndUndoCleansIt()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "a.coo", kCooLines);
        MRD_Editor editor;
        // The window is shown and made active because the typed keys go to the focused grid view
        // and its edit box.
        editor.show();
        QVERIFY(editor.openBestand((dir / "a.coo").string()));
        editor.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        const std::string clean = caption(editor);
        GridView* view = editor.grid();
        // The first character goes to the grid view, which opens the cell editor with it; the rest
        // is typed into the edit box, and Return commits, making one undo step per call.
        auto type = [&](int row, int col, const QString& text) {
            editor.setGridCell(row, col);
            QTest::keyClicks(view, text.left(1));
            QTest::keyClicks(view->editBox(), text.mid(1));
            QTest::keyClick(view->editBox(), Qt::Key_Return);
        };
        type(1, 3, "5");
        type(2, 3, "6");
        // The dirty mark is added once, however many edits were made.
        QCOMPARE(caption(editor), clean + " *");
        QVERIFY(editor.isDirty());
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QTest::keyClick(view, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(editor.gridEditor().text(1, 3), std::string("2.3456"));
        // Undoing back to the loaded state clears both the mark and the dirty flag; redo marks the
        // caption again.
        QCOMPARE(caption(editor), clean);
        QVERIFY(!editor.isDirty());
        QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(editor.gridEditor().text(1, 3), std::string("5.0000"));
        QCOMPARE(caption(editor), clean + " *");
    }

    void aRefusedCellSaysWhyInTheStatusBar()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "r.coo", kCooLines);
        MRD_Editor editor;
        editor.show();
        QVERIFY(editor.openBestand((dir / "r.coo").string()));
        GridView* view = editor.grid();
        editor.setGridCell(1, 1);
        // A comma as decimal separator is refused: the editor stays in the cell, and status panel
        // 1 gives the reason with the corrected spelling.
        QTest::keyClicks(view, "6");
        QTest::keyClicks(view->editBox(), "98415,98");
        QTest::keyClick(view->editBox(), Qt::Key_Return);
        QVERIFY(editor.gridEditor().isEditing());
        QCOMPARE(editor.statusPanel(1)->text(),
                 QStringLiteral("x \u201c698415,98\u201d refused: decimals take a point, not a comma: 698415.98"));
        // Corrected, the value is stored and the reason goes.
        view->editBox()->setText(QStringLiteral("698415.98"));
        QTest::keyClick(view->editBox(), Qt::Key_Return);
        // 698415.98 is stored as 698415.9800, with four decimals like the loaded values.
        QCOMPARE(editor.gridEditor().text(1, 1), std::string("698415.9800"));
        QCOMPARE(editor.statusPanel(1)->text(), QString());
    }

    void editAndRowDeletionUndoneAndRedoneThenSaved()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto path = dir / "b.coo";
        testing::writeBytes(path, kCooLines);
        MRD_Editor editor;
        editor.show();
        QVERIFY(editor.openBestand(path.string()));
        editor.setGridCell(2, 4);
        QTest::keyClicks(editor.grid(), "w");
        QTest::keyClicks(editor.grid()->editBox(), "all");
        QTest::keyClick(editor.grid()->editBox(), Qt::Key_Return);
        editor.setGridCell(1, 0);
        scripted.host.answers.push_back(1); // Yes, delete
        editor.action("deleteRow")->trigger();
        // The question lists the rows to delete, here only row 1.
        QCOMPARE(scripted.host.messages.back().text, std::string("Do you really want to delete this row(s)?\nRows: 1"));
        QCOMPARE(editor.gridEditor().rowCount(), 2);

        // Undo runs the steps in reverse: the deletion comes back first, then the earlier edit of
        // the fifth field; the two redos replay both.
        editor.action("undo")->trigger();
        QCOMPARE(editor.gridEditor().rowCount(), 3);
        QCOMPARE(editor.gridEditor().text(1, 0), std::string("1001"));
        editor.action("undo")->trigger();
        QCOMPARE(editor.gridEditor().text(2, 4), std::string("kerb"));
        editor.action("redo")->trigger();
        editor.action("redo")->trigger();
        QCOMPARE(editor.gridEditor().rowCount(), 2);
        QCOMPARE(editor.gridEditor().text(1, 4), std::string("wall"));

        QVERIFY(editor.save());
        // The saved file keeps the fixed-width layout, puts "wall" right-aligned in the fifth
        // field, and ends with "; eof".
        QCOMPARE(testing::readBytes(path), "    1002, 155010.0000, 463010.0000,      2.5000,                wall\r\n"
                                           "    1003, 155020.0000, 463020.0000,      2.7500,                    \r\n"
                                           "; eof\r\n");
        QVERIFY(!editor.isDirty());
    }

    void deleteActsOnTheRowTheCursorWasMovedTo()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "k.coo", kCooLines);
        MRD_Editor editor;
        editor.show();
        QVERIFY(editor.openBestand((dir / "k.coo").string()));
        editor.grid()->setFocus();
        // Two Down keys from row 1 put the cursor on row 3, and the deletion takes the row those
        // keys reached.
        QTest::keyClick(editor.grid(), Qt::Key_Down);
        QTest::keyClick(editor.grid(), Qt::Key_Down);
        QCOMPARE(editor.gridEditor().row(), 3);
        scripted.host.answers.push_back(1);
        editor.action("deleteRow")->trigger();
        QCOMPARE(scripted.host.messages.back().text, std::string("Do you really want to delete this row(s)?\nRows: 3"));
        QCOMPARE(editor.gridEditor().rowCount(), 2);
        QCOMPARE(editor.gridEditor().text(1, 0), std::string("1001"));
        QCOMPARE(editor.gridEditor().text(2, 0), std::string("1002"));

        // Shift extends the selection; the question names the whole range.
        QTest::keyClick(editor.grid(), Qt::Key_Up);
        // After the deletion, Up and then Shift+Down select two rows; answer 2 refuses, so no row
        // is removed.
        QTest::keyClick(editor.grid(), Qt::Key_Down, Qt::ShiftModifier);
        scripted.host.answers.push_back(2); // No
        editor.action("deleteRow")->trigger();
        QCOMPARE(scripted.host.messages.back().text, std::string("Do you really want to delete this row(s)?\nRows: 1-2"));
        QCOMPARE(editor.gridEditor().rowCount(), 2);
        // rowRangesText joins consecutive numbers into ranges: 1 stays alone, 3, 4 and 5 become
        // 3-5, and then 9.
        QCOMPARE(rowRangesText({1, 3, 4, 5, 9}), std::string("1, 3-5, 9"));
    }

    void deletingAllSelectedRowsLeavesOne()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "c.coo", kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "c.coo").string()));
        editor.action("selectAll")->trigger();
        scripted.host.answers.push_back(1);
        editor.action("deleteRow")->trigger();
        // Deleting every row leaves one row, and the grid does not drop below it.
        QCOMPARE(editor.gridEditor().rowCount(), 1);
        // With one row left, deleting does nothing.
        scripted.host.answers.push_back(1);
        editor.action("deleteRow")->trigger();
        QCOMPARE(editor.gridEditor().rowCount(), 1);
    }

    void searchWrapsAndReportsTheCurrentCell()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "d.coo", kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "d.coo").string()));
        editor.setGridCell(3, 4);
        // The second argument -1 searches every column; from row 3 the search wraps round to 1001
        // in row 1, column 0.
        QVERIFY(editor.searchFor("1001", -1, true));
        QCOMPARE(editor.gridEditor().row(), 1);
        QCOMPARE(editor.gridEditor().col(), 0);
        // Only the current cell holds it.
        QVERIFY(!editor.searchFor("1001", -1, true));
        // When only the current cell matches, the message is "no longer found"; when no cell
        // matches at all, it is "not found".
        QCOMPARE(scripted.host.messages.back().text, std::string("Value no longer found."));
        QVERIFY(!editor.searchFor("nowhere", -1, false));
        QCOMPARE(scripted.host.messages.back().text, std::string("Value not found."));
        // Up from row 1 wraps to the end; a chosen column is the only one looked at.
        QVERIFY(editor.searchFor("2.", 3, false));
        // Searching column 3 upward from row 1 wraps to row 3, whose 2.7500 is the first match it
        // meets.
        QCOMPARE(editor.gridEditor().row(), 3);
        QCOMPARE(editor.gridEditor().col(), 3);
    }

    void searchDialogStoresTheSearch()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "e.coo", kCooLines);
        MRD_Editor editor;
        editor.show();
        QVERIFY(editor.openBestand((dir / "e.coo").string()));
        // Search again stays disabled until a search has been stored.
        QVERIFY(!editor.action("searchAgain")->isEnabled());
        answerNextDialog([](QWidget* dialog) {
            // The dialog's first line edit takes the text, and accept is invoked as if the button
            // were pressed.
            dialog->findChild<QLineEdit*>()->setText("kerb");
            QMetaObject::invokeMethod(dialog, "accept");
        });
        editor.action("search")->trigger();
        QCOMPARE(editor.gridEditor().row(), 2);
        QCOMPARE(editor.gridEditor().col(), 4);
        QVERIFY(editor.action("searchAgain")->isEnabled());
        // Searching again from the found cell finds no other cell with "kerb".
        editor.action("searchAgain")->trigger();
        QCOMPARE(scripted.host.messages.back().text, std::string("Value no longer found."));
    }

    void f11SwapsTheFaces()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // A station row followed by one measured row that has 250.0000 and 100.0000 in columns 6
        // and 7.
        testing::writeBytes(dir / "f.mes", mesTpsFile({
            "    1000,      99,      00,      35,   1.500,               0,  0.0000,  0.0000,    0.000,   0,   0",
            "    1001,      01,      05,      45,   0.000,            1000,250.0000,100.0000,   45.678,   0,   0"}));
        MRD_Editor editor;
        editor.show();
        QVERIFY(editor.openBestand((dir / "f.mes").string()));
        editor.setGridCell(2, 0);
        answerNextDialog([](QWidget* dialog) {
            dialog->findChildren<QRadioButton*>().at(1)->setChecked(true); // Selection
            QMetaObject::invokeMethod(dialog, "accept");
        });
        QTest::keyClick(editor.grid(), Qt::Key_F11);
        // F11 swaps the faces of the selected row: 250 becomes 50, shifted by 200 within 0 to 400,
        // and 100 becomes 300, which is 400 minus 100.
        QCOMPARE(editor.gridEditor().text(2, 6), std::string("50.0000"));
        QCOMPARE(editor.gridEditor().text(2, 7), std::string("300.0000"));
        QCOMPARE(editor.gridEditor().text(1, 7), std::string("0.0000")); // not selected
        QVERIFY(editor.isDirty());
    }

    void gpsCalculationCannotBeAppendedToTotalStation()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // The total-station file carries line enlargement 0, the GPS file none, and more.cal
        // carries 5.
        testing::writeBytes(dir / "tps.cal", calFile(false, {kCalTps1, kCalTps2}, "0"));
        testing::writeBytes(dir / "gps.cal", calFile(true, {kCalGps1}));
        testing::writeBytes(dir / "more.cal", calFile(false, {kCalTps2}, "5"));
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "tps.cal").string()));
        // Appending a GPS calculation to a total-station one is refused, and the grid and its
        // clean state are left untouched.
        QVERIFY(!editor.appendCal((dir / "gps.cal").string()));
        QCOMPARE(scripted.host.messages.back().text, std::string("File not of same type (TPS of GPS)"));
        QCOMPARE(editor.gridEditor().rowCount(), 2);
        QVERIFY(!editor.isDirty());

        // Another line enlargement is noted and the rows come in.
        QVERIFY(editor.appendCal((dir / "more.cal").string()));
        // A differing enlargement only warns: the row is appended, and the document becomes dirty.
        QCOMPARE(scripted.host.messages.back().text, std::string("Attention: different line enlargement"));
        QCOMPARE(editor.gridEditor().rowCount(), 3);
        QVERIFY(editor.isDirty());
    }

    void appendingTheOpenFileIsRefused()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "g.coo", kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "g.coo").string()));
        // The first pick is the open file itself, which is refused with a message, after which the
        // dialog is shown again; the empty answer then cancels it.
        scripted.host.openAnswers.push_back(FileChoice{dir / "g.coo", 1});
        scripted.host.openAnswers.push_back(std::nullopt);
        editor.action("appendFile")->trigger();
        QCOMPARE(scripted.host.openRequests.size(), std::size_t(2));
        QCOMPARE(scripted.host.openRequests[0].title, std::string("Append coordinates..."));
        QCOMPARE(scripted.host.messages.back().text,
                 std::string("The same filename is not allowed, use another filename"));
    }

    void saveOnANewDocumentAsksForAName()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        MRD_Editor editor;
        editor.newCoordinates();
        // A new document has a placeholder name instead of a path, so saving it goes to Save
        // as....
        QCOMPARE(editor.getGeopendbestand(), std::string("<New Coordinates>"));
        // New coordinates start with one row of zeros.
        QCOMPARE(editor.gridEditor().rowText(1), std::string("0\t0.0000\t0.0000\t0.0000\t"));
        scripted.host.saveAnswers.push_back(FileChoice{dir / "fresh", 1});
        QVERIFY(editor.save());
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Save as..."));
        // The chosen type supplies the extension, so "fresh" is written as fresh.coo.
        QCOMPARE(editor.getGeopendbestand(), (dir / "fresh.coo").string());
        QCOMPARE(testing::readBytes(dir / "fresh.coo"),
                 std::string("       0,      0.0000,      0.0000,      0.0000,                    \r\n; eof\r\n"));

        editor.newMeasurement();
        QCOMPARE(editor.getGeopendbestand(), std::string("<Nieuwe Meting>"));
        // A new measurement starts with one GPS row, and status panel 4 says GPS.
        QCOMPARE(editor.gridEditor().rowText(1), std::string("1\t99\t00\t85\t0.000\t0\t0.0000\t0.0000\t0.0000"));
        QCOMPARE(editor.statusPanel(4)->text(), QString("GPS"));
        scripted.host.saveAnswers.push_back(std::nullopt);
        // Cancelling Save as... makes save return false, and that dialog offers the measurement
        // filter.
        QVERIFY(!editor.save());
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(2));
        QCOMPARE(scripted.host.saveRequests[1].filter, std::string("Measure (*.mes)|*.mes"));
    }

    void savePromptBeforeAnotherDocument()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "h.coo", kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "h.coo").string()));
        editor.gridEditor().setCurrentCell(1, 4);
        // Typing 'x' opens the cell editor with that character, and key 13, Return, commits it.
        editor.gridEditor().gridKeyPress('x');
        editor.gridEditor().cellKeyPress(13);
        QVERIFY(editor.isDirty());
        scripted.host.answers.push_back(3); // Cancel
        editor.newCoordinates();
        // Cancel at the save question keeps the document, its format and the edit.
        QCOMPARE(scripted.host.messages.back().text, std::string("Save changes?"));
        QCOMPARE(editor.bestandsformaat(), std::string("coo"));
        QCOMPARE(editor.gridEditor().text(1, 4), std::string("x"));
        scripted.host.answers.push_back(2); // No
        editor.newCoordinates();
        // No discards the edit, and the new document opens.
        QCOMPARE(editor.getGeopendbestand(), std::string("<New Coordinates>"));
    }

    void invalidValuesStopAComputation()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // Hz 400 is read from the file but the grid marks it invalid.
        testing::writeBytes(dir / "i.mes", mesTpsFile({
            "    1000,      99,      00,      35,   1.500,               0,  0.0000,  0.0000,    0.000,   0,   0",
            "    1001,      01,      05,      45,   0.000,            1000,400.0000, 99.0000,   45.678,   0,   0"}));
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "i.mes").string()));
        // Opening counts one invalid cell, and the first row still counts as a station set-up.
        QCOMPARE(editor.errorcells(), 1);
        QVERIFY(editor.gridEditor().Isrowstation(1));
        // The check returns false while an invalid cell remains.
        QVERIFY(!editor.controleerOngeldigeWaarden());
        // The message names the first invalid cell, where the cursor goes.
        QCOMPARE(scripted.host.messages.back().text,
                 std::string("Invalid value found!\r\nRow 2: Hz (grad) \u201c400.0000\u201d refused: an angle in gon is "
                             "expected, 0 or more and below 400."));
        QCOMPARE(editor.gridEditor().row(), 2);
        QCOMPARE(editor.gridEditor().col(), 6);
        // 399 lies below 400, so once it is inserted the check passes.
        editor.gridEditor().insert(2, 6, "399");
        QVERIFY(editor.controleerOngeldigeWaarden());
    }

    void menuStates()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "j.coo", kCooLines);
        MRD_Editor editor;
        // Menu state 2 is the state without a document: Edit and Save are disabled, and Open is
        // available.
        QCOMPARE(editor.menuState(), 2);
        QVERIFY(!editor.menu(MRD_Editor::Menu::Edit)->menuAction()->isEnabled());
        QVERIFY(!editor.action("save")->isEnabled());
        QVERIFY(editor.action("open")->isEnabled());
        QVERIFY(editor.openBestand((dir / "j.coo").string()));
        // With a document open, the state is 3.
        QCOMPARE(editor.menuState(), 3);
        QVERIFY(editor.action("save")->isEnabled());
        QVERIFY(editor.action("swapXY")->isEnabled());
        QVERIFY(!editor.action("pasteRow")->isEnabled());
        QVERIFY(!editor.action("copyRow")->isEnabled()); // rows of coordinates are not copied
        // Key 13 in the grid starts editing a cell, which is state 1 and disables even the File
        // menu; key 27, Escape, in the cell returns to state 3.
        editor.gridEditor().gridKeyPress(13);
        QCOMPARE(editor.menuState(), 1);
        QVERIFY(!editor.menu(MRD_Editor::Menu::File)->menuAction()->isEnabled());
        editor.gridEditor().cellKeyPress(27);
        QCOMPARE(editor.menuState(), 3);
    }

    void helpShowsTheManualInsideTheProgram()
    {
        ScriptedHostScope scripted;
        MRD_Editor editor;
        editor.action("help")->trigger();
        // The help command creates a HelpWindow as a child of the editor, showing the manual's
        // start page.
        auto* help = editor.findChild<HelpWindow*>();
        QVERIFY(help);
        QVERIFY(help->isVisible());
        QCOMPARE(help->windowTitle(), QStringLiteral("Meridan manual"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Import and conversion")));
        // Its links lead to the other pages, among them importing and the conversion.
        help->browser()->setSource(QUrl(QStringLiteral("importing.html")));
        QCOMPARE(help->windowTitle(), QStringLiteral("Import and conversion - Meridan manual"));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("Ctrl+T")));
        QVERIFY(help->browser()->toPlainText().contains(QStringLiteral("F5")));
        // F1 again brings the same window forward; no browser is asked for.
        editor.action("help")->trigger();
        // After the second F1 there is still only one HelpWindow child, and nothing was opened
        // through the host.
        QCOMPARE(editor.findChildren<HelpWindow*>().size(), 1);
        QVERIFY(scripted.host.opened.empty());
        QVERIFY(scripted.host.messages.empty());
    }

    void axisSwapAndRowCommands()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "k.coo", kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "k.coo").string()));
        // swapXZ exchanges columns 1 and 3, so 155000.1234 and 2.3456 trade places in row 1.
        editor.action("swapXZ")->trigger();
        QCOMPARE(editor.gridEditor().rowText(1), std::string("1001\t2.3456\t463000.5678\t155000.1234\t"));
        editor.setGridCell(2, 0);
        // Inserting at row 2 adds a row that carries the current point number 1002, so rows 2 and
        // 3 both hold it.
        editor.action("insertRow")->trigger();
        QCOMPARE(editor.gridEditor().rowCount(), 4);
        QCOMPARE(editor.gridEditor().text(2, 0), std::string("1002"));
        QCOMPARE(editor.gridEditor().text(3, 0), std::string("1002"));
        editor.setGridCell(3, 0);
        // Row 3 is switched off, not deleted.
        editor.action("rowOnOff")->trigger();
        QVERIFY(editor.gridEditor().Isrowdisabled(3));
        // readCooFromGrid still returns the disabled row, flagged as not enabled and carrying its
        // grid line number 3.
        const auto records = editor.readCooFromGrid();
        QCOMPARE(records.size(), std::size_t(4));
        QVERIFY(!records[2].enabled);
        QCOMPARE(records[2].linenr, 3);
    }
};

QTEST_MAIN(MrdEditorTest)
#include "mrd_editor_test.moc"
