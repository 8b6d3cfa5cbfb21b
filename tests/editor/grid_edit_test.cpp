// The record grid as a user drives it: keys and clicks on the view, the controller's
// validation by grid kind, the row selection and the undo stack.

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of this header
#include "core/formats.h"
#endif
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"

#include <QLineEdit>
#include <QMainWindow>
#include <QUndoStack>
#include <QtTest>

#include <memory>

using namespace meridan;
using namespace meridan::editor;

namespace {

// A shown grid window with a controller and an undo stack.
struct Grid {
    // The fields are declared in setup order: the model exists before the controller that is
    // initialised on it.
    QMainWindow window;
    GridModel model;
    clsGridEdit edit;
    // Raw new: setCentralWidget hands the view to the window, which deletes it.
    GridView* view = new GridView;
    QUndoStack undo;

    // The order matters. The controller is bound to the model, and tag, layout and header come
    // before any row. resetrows(0) empties the grid, and addrow numbers rows from 1. The view is
    // attached once the rows exist, and the window is shown so visualRect gives real geometry. The
    // undo stack is attached last; escapeKeepsTheOldValue expects it to hold nothing after
    // construction.
    Grid(const std::string& tag, const std::string& header, const std::vector<std::string>& rows, bool gps = false)
    {
        edit.initialize(&model);
        edit.setTag(tag);
        edit.setGpsLayout(gps);
        edit.setHeader(header);
        edit.resetrows(0);
        for (const auto& row : rows)
            edit.addrow(row, edit.rowCount() + 1);
        view->attach(&model, &edit);
        window.setCentralWidget(view);
        window.resize(900, 500);
        window.show();
        edit.setUndoStack(&undo);
    }

    // Clicks on a cell as the user would.
    void click(int row, int col, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Controller rows start at 1 and model indexes at 0, hence row - 1.
        const QRect cell = view->visualRect(model.index(row - 1, col));
        QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers, cell.center());
    }
    // Types `text` into a cell: click, the first character starts the edit, the rest
    // goes into the edit box, then `finish` (Enter, Tab, Escape).
    void type(int row, int col, const QString& text, Qt::Key finish = Qt::Key_Return)
    {
        click(row, col);
        // With no text to type, F2 opens the edit box and it is cleared, so an empty value is
        // committed.
        if (text.isEmpty()) {
            QTest::keyClick(view, Qt::Key_F2);
            view->editBox()->clear();
        } else {
            // The first key on the view both opens the editor and enters its character; the rest
            // goes straight to the edit box.
            QTest::keyClicks(view, text.left(1));
            QTest::keyClicks(view->editBox(), text.mid(1));
        }
        QTest::keyClick(view->editBox(), finish);
    }
    // Reads through the controller, which takes 1-based rows.
    std::string cell(int row, int col) const { return edit.text(row, col); }
};

// Column indexes in the tests count from 0 in these lists, so in a measurement grid 2 is Layer, 3
// Position, 5 Reference, 6 Hz and 8 SD.
const char* kMesHeader = "Point nr.,Object ,Layer,Position ,Measure ,Reference,Hz (grad),V (grad),SD (m),ppm,MM";
// In the GPS layout, columns 6 to 8 are x, y and z instead of angles and distance.
const char* kMesGpsHeader = "Point nr.,Object ,Layer,Position ,Measure ,Reference,x,y,z";
const char* kCalHeader =
    "Point nr.,Object ,Layer,Position ,Measure ,Reference,Trunkdia,Top proj.,Hz (grad),V (grad),SD (m),ppm,MM,info";
// A coordinate grid has five columns, 0 to 4, so column 4 (info) is the last.
const char* kCooHeader = "Point nr.,x,y,z,info";

// A station row, with position code 35 in column 3; firstRowMustBeAStation shows that row 1
// accepts 35 but refuses 45.
const std::string kStationRow = "1000\t99\t00\t35\t1.500\t0\t0.0000\t0.0000\t0.000\t0\t0";
// A measured point, position 45, whose reference 1000 is the station row above.
const std::string kPointRow = "1001\t01\t05\t45\t0.000\t1000\t123.4567\t99.8765\t45.678\t0\t0";

// Builds n coordinate rows numbered 1 to n with x 1, y 2, z 3 and an empty info column after the
// last tab.
std::vector<std::string> cooRows(int n)
{
    std::vector<std::string> rows;
    for (int i = 1; i <= n; ++i)
        rows.push_back(std::to_string(i) + "\t1.0000\t2.0000\t3.0000\t");
    return rows;
}

} // namespace

class GridEditTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Both switches are set once for all tests. validationByTag expects numeric object codes,
        // and its refusal text mentions letters only where the settings allow them.
        setDecimillimetre(false);
        setAlphanumericObjectCodes(false);
    }

    void layerCodes()
    {
        Grid mes("mes", kMesHeader, {kStationRow, kPointRow});
        // A single digit in the layer column is padded to "05", and committing hides the edit box.
        mes.type(2, 2, "5");
        QCOMPARE(mes.cell(2, 2), std::string("05"));
        QVERIFY(!mes.view->editBox()->isVisible());
        // An empty layer code is refused in a measurement grid ...
        mes.type(2, 2, "");
        // The refused empty layer leaves the editor open and the cell unchanged. Escape then
        // closes it before the second grid is built.
        QVERIFY(mes.edit.isEditing());
        QCOMPARE(mes.cell(2, 2), std::string("05"));
        QTest::keyClick(mes.view->editBox(), Qt::Key_Escape);

        // ... and stored as 00 in a calculation grid.
        Grid cal("cal", kCalHeader, {"1000\t99\t00\t35\t0.000\t0\t0\t0\t0.0000\t0.0000\t0.000\t0\t0\t",
                                     "1001\t01\t07\t45\t0.000\t1000\t0\t0\t1.0000\t99.0000\t10.000\t0\t0\t"});
        // The same empty input in a calculation grid is accepted and stored as "00".
        cal.type(2, 2, "");
        QCOMPARE(cal.cell(2, 2), std::string("00"));
        QVERIFY(!cal.edit.isEditing());
    }

    void firstRowMustBeAStation()
    {
        Grid tps("mes", kMesHeader, {kStationRow, kPointRow});
        std::string code = "45";
        // validateNewValue takes the value by reference. On row 1 the position column must hold a
        // station code: 45 is refused, while 35 and 39 pass.
        QVERIFY(!tps.edit.validateNewValue(1, 3, code));
        code = "35";
        QVERIFY(tps.edit.validateNewValue(1, 3, code));
        code = "39";
        QVERIFY(tps.edit.validateNewValue(1, 3, code));
        code = "45";
        // From row 2 on, any position code is accepted.
        QVERIFY(tps.edit.validateNewValue(2, 3, code)); // any later row
        code = "5";
        QVERIFY(tps.edit.validateNewValue(2, 3, code));
        // An accepted value is rewritten in place, so "5" comes back as "05".
        QCOMPARE(code, std::string("05"));

        // The GPS layout drops the station rule, so 45 passes on row 1.
        Grid gps("mes", kMesGpsHeader, {"1\t01\t05\t05\t0.000\t\t1.0000\t2.0000\t3.0000"}, true);
        code = "45";
        QVERIFY(gps.edit.validateNewValue(1, 3, code));
    }

    void dottedReference()
    {
        Grid mes("mes", kMesHeader, {kStationRow, kPointRow});
        // A measurement grid takes a station.sequence reference such as "12.3" as typed.
        mes.type(2, 5, "12.3");
        QCOMPARE(mes.cell(2, 5), std::string("12.3"));

        Grid cal("cal", kCalHeader, {"1000\t99\t00\t35\t0.000\t0\t0\t0\t0.0000\t0.0000\t0.000\t0\t0\t",
                                     "1001\t01\t07\t45\t0.000\t1000\t0\t0\t1.0000\t99.0000\t10.000\t0\t0\t"});
        cal.type(2, 5, "12.3");
        // A calculation grid refuses the dotted form, keeps the editor open and leaves the old
        // reference 1000 in the cell.
        QVERIFY(cal.edit.isEditing());
        QCOMPARE(cal.cell(2, 5), std::string("1000"));
    }

    // One row per grid kind and rule: what a typed value becomes, or that it is refused.
    void validationByTag_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("reason"); // of a refusal
        // Leading zeros are dropped from a point number, so "007" becomes "7".
        QTest::newRow("mes point nr") << "mes" << 0 << "007" << true << "7" << "";
        QTest::newRow("mes object odd") << "mes" << 1 << "1" << true << "01" << "";
        // Odd-length object codes are padded ("1" to "01"), but 10 is refused because that pair is
        // excluded.
        QTest::newRow("mes object 10") << "mes" << 1 << "10" << false << ""
                          << "an object code is expected: pairs of digits (letters where the settings allow them), no pair ending in . or -, and no 10, 20, 30 or 40.";
        // Measures get three decimals: -99.5 is stored as "-99.500", and 1000 fails the below-1000
        // m rule.
        QTest::newRow("mes measure") << "mes" << 4 << "-99.5" << true << "-99.500" << "";
        QTest::newRow("mes measure 1000") << "mes" << 4 << "1000" << false << ""
                          << "a measure below 1000 m is expected.";
        // Angles get four decimals, so ".5" becomes "0.5000"; 400 is refused because the range is
        // 0 up to but not including 400.
        QTest::newRow("mes hz") << "mes" << 6 << ".5" << true << "0.5000" << "";
        QTest::newRow("mes hz 400") << "mes" << 6 << "400" << false << ""
                          << "an angle in gon is expected, 0 or more and below 400.";
        QTest::newRow("mes sd negative") << "mes" << 8 << "-1" << false << ""
                          << "a number of 0 or more is expected that fits 9 characters with 3 decimals.";
        // Distances are rounded to three decimals: 12.3456 is stored as 12.346.
        QTest::newRow("mes sd") << "mes" << 8 << "12.3456" << true << "12.346" << "";
        QTest::newRow("mes ppm") << "mes" << 9 << "-12" << true << "-12" << "";
        QTest::newRow("mes mm") << "mes" << 10 << "-17" << true << "-17" << "";
        QTest::newRow("mes mm decimal") << "mes" << 10 << "1.5" << false << ""
                          << "a prism constant in mm is expected, with a minus in front when negative.";
        // The reference column is checked against the point row, whose position code is 45.
        QTest::newRow("mes text reference") << "mes" << 5 << " ab " << false << ""
                          << "a point number of at most 8 digits is expected, or station.sequence (below 1000 and below 10000)."; // station code 45
        QTest::newRow("cal trunk") << "cal" << 6 << "30" << true << "30" << "";
        QTest::newRow("cal layer too long") << "cal" << 2 << "123" << false << ""
                          << "a layer code of one or two digits or letters is expected.";
        // One letter is padded to two characters; "kruistabel code" shows an upper-case "A" also
        // stored as "0a".
        QTest::newRow("cal layer letter") << "cal" << 2 << "a" << true << "0a" << "";
        QTest::newRow("cal info") << "cal" << 13 << "any, text" << true << "any, text" << "";
        QTest::newRow("coo x") << "coo" << 1 << "155000.1" << true << "155000.1000" << "";
        // "1234567.1000" is exactly 12 characters and fits. "12345678.1000" would be 13, so the
        // next row is refused.
        QTest::newRow("coo x of a million metres") << "coo" << 1 << "1234567.1" << true << "1234567.1000" << "";
        QTest::newRow("coo x too long") << "coo" << 1 << "12345678.1" << false << ""
                          << "a number is expected that fits 12 characters with 4 decimals.";
        QTest::newRow("coo info") << "coo" << 4 << "kerb" << true << "kerb" << "";
        // Some columns refuse any value, such as column 0 of "cvp" and column 8 of "pro".
        QTest::newRow("cvp col 0") << "cvp" << 0 << "1" << false << "" << "this column takes no value.";
        QTest::newRow("cvp nr") << "cvp" << 1 << "12" << true << "12" << "";
        QTest::newRow("hmk code") << "hmk" << 2 << "5" << true << "05" << "";
        QTest::newRow("hmk z") << "hmk" << 5 << "2" << true << "2.0000" << "";
        QTest::newRow("pro code") << "pro" << 3 << "7" << true << "07" << "";
        QTest::newRow("pro col 8") << "pro" << 8 << "7" << false << "" << "this column takes no value.";
        QTest::newRow("kruistabel code") << "kruistabel" << 0 << "A" << true << "0a" << "";
        QTest::newRow("kruistabel file") << "kruistabel" << 1 << "a:b" << false << "" << "a file name is expected.";
        QTest::newRow("kruistabel note") << "kruistabel" << 2 << "x" << true << "x" << "";
        QTest::newRow("microscribe") << "microscribe" << 3 << "-1" << false << ""
                          << "a whole number of 0 or more is expected.";
        QTest::newRow("microscribe ok") << "microscribe" << 0 << "42" << true << "42" << "";
    }

    // The controller is built without a view or undo stack, and row 2 is always the row checked.
    // For tags other than "cal" a neutral eleven-column header is used, so the tag alone selects
    // the rules.
    void validationByTag()
    {
        QFETCH(QString, tag);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(QString, reason);
        GridModel model;
        clsGridEdit edit;
        edit.initialize(&model);
        edit.setTag(tag.toStdString());
        edit.setHeader(tag == "cal" ? kCalHeader : "a,b,c,d,e,f,g,h,i,j,k");
        edit.resetrows(0);
        edit.addrow(tag == "cal" ? "1000\t99\t00\t35\t0.000\t0\t0\t0\t0.0000\t0.0000\t0.000\t0\t0\t" : kStationRow, 1);
        edit.addrow(tag == "cal" ? "1001\t01\t07\t45\t0.000\t1000\t0\t0\t1.0000\t99.0000\t10.000\t0\t0\t" : kPointRow, 2);
        std::string text = typed.toStdString();
        // On acceptance, text holds the stored form; on refusal, refusalReason gives the text
        // compared below.
        QCOMPARE(edit.validateNewValue(2, col, text), accepted);
        if (accepted)
            QCOMPARE(QString::fromStdString(text), stored);
        else
            QCOMPARE(QString::fromStdString(edit.refusalReason()), reason);
    }

    void standardChecksOff()
    {
        Grid mes("mes", kMesHeader, {kStationRow, kPointRow});
        // Clearing standaardControle lets a layer take "anything", but the Hz range is still
        // enforced.
        mes.edit.standaardControle = false;
        std::string text = "anything";
        QVERIFY(mes.edit.validateNewValue(2, 2, text));
        text = "400";
        QVERIFY(!mes.edit.validateNewValue(2, 6, text)); // angles are always checked
    }

    void maximumLengths()
    {
        Grid mes("mes", kMesHeader, {kStationRow, kPointRow});
        // Position allows 2 characters and Hz 8. In the GPS layout column 6 is x, which allows 11.
        QCOMPARE(mes.edit.maxLength(3), 2);
        QCOMPARE(mes.edit.maxLength(6), 8);
        mes.edit.setGpsLayout(true);
        QCOMPARE(mes.edit.maxLength(6), 11);
        Grid coo("coo", kCooHeader, cooRows(1));
        QCOMPARE(coo.edit.maxLength(1), 12);
        QCOMPARE(coo.edit.maxLength(4), 20);
        // Column 5 lies past the five coordinate columns, so its limit is 0.
        QCOMPARE(coo.edit.maxLength(5), 0);
    }

    void tabAtTheEndOfACoordinateGrid()
    {
        Grid coo("coo", kCooHeader, cooRows(2));
        bool changed = false;
        QObject::connect(&coo.edit, &clsGridEdit::documentChanged, [&] { changed = true; });
        // Column 4 of the last row is the last cell of the grid.
        coo.click(2, 4);
        QTest::keyClick(coo.view, Qt::Key_Tab);
        QCOMPARE(coo.edit.rowCount(), 3);
        // Tab there appends a row numbered 0 with zero coordinates, moves to its first cell and
        // raises documentChanged.
        QCOMPARE(coo.edit.rowText(3), std::string("0\t0.0000\t0.0000\t0.0000\t"));
        QCOMPARE(coo.edit.row(), 3);
        QCOMPARE(coo.edit.col(), 0);
        QVERIFY(changed);

        // Tab ending an edit in the last cell does the same.
        coo.type(3, 4, "new", Qt::Key_Tab);
        QCOMPARE(coo.cell(3, 4), std::string("new"));
        QCOMPARE(coo.edit.rowCount(), 4);

        Grid mes("mes", kMesHeader, {kStationRow, kPointRow});
        mes.click(2, 10);
        QTest::keyClick(mes.view, Qt::Key_Tab);
        // A measurement grid never appends on Tab. From the last column of row 1 the cursor wraps
        // to row 2, column 0.
        QCOMPARE(mes.edit.rowCount(), 2);
        mes.click(1, 10);
        QTest::keyClick(mes.view, Qt::Key_Tab);
        QCOMPARE(mes.edit.row(), 2);
        QCOMPARE(mes.edit.col(), 0);
    }

    void escapeKeepsTheOldValue()
    {
        Grid coo("coo", kCooHeader, cooRows(2));
        // Escape drops the typed 99, keeps "1.0000" and pushes nothing onto the undo stack.
        coo.type(1, 1, "99", Qt::Key_Escape);
        QCOMPARE(coo.cell(1, 1), std::string("1.0000"));
        QVERIFY(!coo.edit.isEditing());
        QVERIFY(!coo.view->editBox()->isVisible());
        QCOMPARE(coo.undo.count(), 0);
    }

    // A refused value says why at the cell (the edit box's tooltip), and what was typed is
    // never cut to the column's length before it is checked.
    void refusedValuesSayWhy_data()
    {
        QTest::addColumn<QString>("tag");
        QTest::addColumn<bool>("gps");
        QTest::addColumn<int>("col");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        // The shown text puts the column name, the typed value in curly quotes and "refused:"
        // before the reason.
        QTest::newRow("hz 450") << "mes" << false << 6 << "450"
                                << "Hz (grad) \u201c450\u201d refused: an angle in gon is expected, 0 or more and below "
                                   "400.";
        // A decimal comma is refused, and the reason spells the value with a point instead.
        QTest::newRow("decimal comma") << "coo" << false << 1 << "698415,98"
                                       << "x \u201c698415,98\u201d refused: decimals take a point, not a comma: "
                                          "698415.98";
        QTest::newRow("decimal comma, gps") << "mes" << true << 7 << "52,5"
                                            << "y \u201c52,5\u201d refused: decimals take a point, not a comma: 52.5";
        // "1234567.891" is 11 characters, more than the 9 a distance allows, so it is refused
        // rather than cut.
        QTest::newRow("distance too long") << "mes" << false << 8 << "1234567.891"
                                           << "SD (m) \u201c1234567.891\u201d refused: a number of 0 or more is "
                                              "expected that fits 9 characters with 3 decimals.";
        // 26 characters against the info limit of 20.
        QTest::newRow("info too long") << "coo" << false << 4 << "north kerb by the old gate"
                                       << "info \u201cnorth kerb by the old gate\u201d refused: at most 20 "
                                          "characters fit this column.";
        QTest::newRow("object code too long") << "mes" << false << 1 << "123456789"
                                              << "Object \u201c123456789\u201d refused: at most 8 characters fit "
                                                 "this column.";
    }

    void refusedValuesSayWhy()
    {
        QFETCH(QString, tag);
        QFETCH(bool, gps);
        QFETCH(int, col);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        const bool coo = tag == "coo";
        // In the GPS variant both rows have position 00, which the GPS layout allows on row 1.
        const std::vector<std::string> rows =
            coo ? cooRows(2)
                : (gps ? std::vector<std::string>{"1000\t99\t00\t00\t0.000\t0\t1.0000\t2.0000\t3.0000",
                                                  "1001\t99\t00\t00\t0.000\t0\t1.0000\t2.0000\t3.0000"}
                       : std::vector<std::string>{kStationRow, kPointRow});
        Grid grid(tag.toStdString(), coo ? kCooHeader : (gps ? kMesGpsHeader : kMesHeader), rows, gps);
        // The cell is read first so the test can prove a refusal leaves it unchanged.
        const std::string before = grid.cell(2, col);
        QString reason;
        // editRefused passes row, column and the same text the edit box shows as its tooltip.
        connect(&grid.edit, &clsGridEdit::editRefused, this, [&reason](int, int, const QString& why) { reason = why; });
        grid.type(2, col, typed);
        QVERIFY(grid.edit.isEditing());
        // The edit box still holds the whole input; it is not trimmed to the column's maxLength.
        QCOMPARE(grid.view->editBox()->text(), typed); // whole, as typed
        QCOMPARE(reason, shown);
        QCOMPARE(grid.view->editBox()->toolTip(), shown);
        QCOMPARE(grid.cell(2, col), before);
        // Escape drops the edit and its reason.
        QTest::keyClick(grid.view->editBox(), Qt::Key_Escape);
        QVERIFY(!grid.edit.isEditing());
        // Once Escape closes the editor, the tooltip is cleared so no stale reason remains.
        QVERIFY(grid.view->editBox()->toolTip().isEmpty());
    }

    void refusedValueKeepsTheEditorOpen()
    {
        Grid coo("coo", kCooHeader, cooRows(2));
        coo.type(2, 2, "abc");
        QVERIFY(coo.edit.isEditing());
        QVERIFY(coo.view->editBox()->isVisible());
        // The editor stays on the refused cell, and the grid keeps "2.0000".
        QCOMPARE(coo.edit.editRow(), 2);
        QCOMPARE(coo.edit.editCol(), 2);
        QCOMPARE(coo.view->editBox()->text(), QString("abc"));
        QCOMPARE(coo.cell(2, 2), std::string("2.0000"));
        // Correcting it stores the normalised value.
        coo.view->editBox()->setText("7.5");
        QTest::keyClick(coo.view->editBox(), Qt::Key_Return);
        QVERIFY(!coo.edit.isEditing());
        QCOMPARE(coo.cell(2, 2), std::string("7.5000"));
    }

    void arrowsEndTheEdit()
    {
        Grid coo("coo", kCooHeader, cooRows(3));
        coo.click(2, 1);
        QTest::keyClicks(coo.view, "5");
        // Down while editing commits "5" as "5.0000" and moves to row 3.
        QTest::keyClick(coo.view->editBox(), Qt::Key_Down);
        QCOMPARE(coo.cell(2, 1), std::string("5.0000"));
        QCOMPARE(coo.edit.row(), 3);
        QTest::keyClick(coo.view, Qt::Key_F2);
        // F2 puts the caret at the end of the text, so Right leaves the edit and moves to column
        // 2.
        QTest::keyClick(coo.view->editBox(), Qt::Key_Right); // caret at the end
        QCOMPARE(coo.edit.col(), 2);
        QVERIFY(!coo.edit.isEditing());
    }

    void mouseSelection()
    {
        Grid coo("coo", kCooHeader, cooRows(6));
        coo.click(2, 0);
        // A plain click selects only its row, which becomes the anchor for Shift.
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{2}));
        // Shift extends from the anchor at row 2 to row 4.
        coo.click(4, 0, Qt::ShiftModifier);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{2, 3, 4}));
        // Control toggles one row: first 6 is added, then 3 is removed.
        coo.click(6, 0, Qt::ControlModifier);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{2, 3, 4, 6}));
        coo.click(3, 0, Qt::ControlModifier);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{2, 4, 6}));
        // A plain click on another cell replaces the selection and sets the current cell.
        coo.click(5, 1);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{5}));
        QCOMPARE(coo.edit.row(), 5);
        QCOMPARE(coo.edit.col(), 1);

        // A drag selects the rows between press and release; highlights are gone after.
        const QRect from = coo.view->visualRect(coo.model.index(0, 0));
        const QRect to = coo.view->visualRect(coo.model.index(2, 0));
        QTest::mousePress(coo.view->viewport(), Qt::LeftButton, {}, from.center());
        // The move is sent by hand with the left button in the buttons state, so the view treats
        // it as a drag.
        QMouseEvent move(QEvent::MouseMove, QPointF(to.center()), coo.view->viewport()->mapToGlobal(QPointF(to.center())),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(coo.view->viewport(), &move);
        // During the drag, rows get kRowDragged in the model; model row 1 is grid row 2.
        QVERIFY(coo.model.rowState(1) & kRowDragged);
        QTest::mouseRelease(coo.view->viewport(), Qt::LeftButton, {}, to.center());
        // On release, model rows 0 to 2 become the selection of grid rows 1 to 3, and the drag
        // flags are cleared.
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{1, 2, 3}));
        for (int r = 0; r < coo.model.rows(); ++r)
            QVERIFY(!(coo.model.rowState(r) & kRowDragged));
        QCOMPARE(coo.model.data(coo.model.index(0, 0), Qt::BackgroundRole).value<QColor>(), kSelectedBack);
    }

    void keyboardSelection()
    {
        Grid coo("coo", kCooHeader, cooRows(6));
        coo.click(3, 0);
        // Two Shift+Down presses from row 3 select 3 to 5.
        QTest::keyClick(coo.view, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(coo.view, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{3, 4, 5}));
        // Shift+Home keeps anchor 3 and selects up to row 1, leaving row 1 current.
        QTest::keyClick(coo.view, Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{1, 2, 3}));
        // Control+Space toggles the current row, row 1, out of the selection.
        QTest::keyClick(coo.view, Qt::Key_Space, Qt::ControlModifier);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{2, 3}));
    }

    void selectionCommands()
    {
        Grid coo("coo", kCooHeader, cooRows(5));
        coo.edit.setrowdisabled(2, true);
        coo.edit.setrowdisabled(4, true);
        // SelectAfgezet selects exactly the disabled rows, which take kSelectedDisabledBack.
        coo.edit.SelectAfgezet();
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{2, 4}));
        QCOMPARE(coo.model.data(coo.model.index(1, 0), Qt::BackgroundRole).value<QColor>(), kSelectedDisabledBack);
        // The inversion covers every row, so the selection becomes 1, 3 and 5.
        coo.edit.SelectieOmdraaien();
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{1, 3, 5}));
        // getGeselecteerdeRij counts from 1: the 2nd selected row is 3. There is no 4th of three,
        // so it returns -1.
        QCOMPARE(coo.edit.getGeselecteerdeRij(2), 3);
        QCOMPARE(coo.edit.getGeselecteerdeRij(4), -1);
        // setselectiondisabled disables the selected rows.
        coo.edit.setselectiondisabled();
        QVERIFY(coo.edit.Isrowdisabled(1) && coo.edit.Isrowdisabled(3) && coo.edit.Isrowdisabled(5));
        coo.edit.SelectAll();
        QCOMPARE(coo.edit.getAantalGeselecteerd(), 5);
        coo.edit.DeselectAll();
        QCOMPARE(coo.edit.getAantalGeselecteerd(), 0);
        // Once deselected, disabled row 2 falls back to kDisabledBack.
        QCOMPARE(coo.model.data(coo.model.index(1, 0), Qt::BackgroundRole).value<QColor>(), kDisabledBack);
    }

    void removingAllSelectedRowsLeavesOne()
    {
        Grid coo("coo", kCooHeader, cooRows(4));
        coo.edit.SelectAll();
        // With every row selected, the removal keeps one row, the last one, numbered 4.
        coo.edit.removeselection(coo.edit.row());
        QCOMPARE(coo.edit.rowCount(), 1);
        QCOMPARE(coo.cell(1, 0), std::string("4"));
        // One undo brings back all four rows in their order.
        coo.undo.undo();
        QCOMPARE(coo.edit.rowCount(), 4);
        QCOMPARE(coo.cell(1, 0), std::string("1"));
        QCOMPARE(coo.cell(4, 0), std::string("4"));
    }

    void invalidCellsAreCountedAndColoured()
    {
        Grid coo("coo", kCooHeader, cooRows(3));
        // The switch lets insert store a value that fails validation; it is set back at once, so
        // later typing is checked again.
        coo.edit.ongeldigeWaardenToestaan = true;
        QVERIFY(coo.edit.insert(2, 1, "x.y"));
        coo.edit.ongeldigeWaardenToestaan = false;
        QCOMPARE(coo.cell(2, 1), std::string("x.y"));
        // errorcells counts the stored invalid cell.
        QCOMPARE(coo.edit.errorcells(), 1);
        coo.edit.setactiverow(2);
        // The invalid colour stays on a selected row.
        QCOMPARE(coo.model.data(coo.model.index(1, 1), Qt::BackgroundRole).value<QColor>(), kInvalidBack);
        coo.type(2, 1, "3");
        // A valid value clears the count, and undoing that edit restores it.
        QCOMPARE(coo.edit.errorcells(), 0);
        coo.undo.undo();
        QCOMPARE(coo.edit.errorcells(), 1);
        // Removing the row takes its invalid cell with it.
        coo.edit.DeselectAll();
        coo.edit.setactiverow(2);
        // Removing the row also removes its invalid cell from the count.
        coo.edit.removeselection(2);
        QCOMPARE(coo.edit.errorcells(), 0);
    }

    void editAndDeletionUndoneAndRedone()
    {
        Grid coo("coo", kCooHeader, cooRows(3));
        coo.type(1, 3, "12.5");
        QCOMPARE(coo.cell(1, 3), std::string("12.5000"));
        coo.click(2, 0);
        // The edit and the deletion are two undo steps, undone below in reverse order.
        coo.edit.removeselection(coo.edit.row());
        QCOMPARE(coo.edit.rowCount(), 2);
        QCOMPARE(coo.cell(2, 0), std::string("3"));

        coo.undo.undo();
        QCOMPARE(coo.edit.rowCount(), 3);
        QCOMPARE(coo.cell(2, 0), std::string("2"));
        coo.undo.undo();
        QCOMPARE(coo.cell(1, 3), std::string("3.0000"));
        // After both undos the stack is back at its clean state.
        QVERIFY(coo.undo.isClean());
        coo.undo.redo();
        // Two redos apply the edit and the deletion again.
        coo.undo.redo();
        QCOMPARE(coo.cell(1, 3), std::string("12.5000"));
        QCOMPARE(coo.edit.rowCount(), 2);
    }

    void showingACellScrollsIt()
    {
        std::vector<std::string> rows = cooRows(500);
        Grid coo("coo", kCooHeader, rows);
        // setGridCell moves the current cell, selects only that row and scrolls so that row 300
        // sits ten rows below the top: grid row 290, which is view row 289.
        coo.edit.setGridCell(300, 2);
        QCOMPARE(coo.edit.row(), 300);
        QCOMPARE(coo.edit.col(), 2);
        QCOMPARE(coo.edit.topRow(), 290);
        QCOMPARE(coo.view->rowAt(0), 289);
        QCOMPARE(coo.edit.selectedRows(), (std::vector<int>{300}));
        coo.edit.setGridCell(5, 0);
        // Near the start there are not ten rows above row 5, so the top stays at row 1.
        QCOMPARE(coo.edit.topRow(), 1);
    }
};

// QTEST_MAIN creates the QApplication that these widgets and events need.
QTEST_MAIN(GridEditTest)
#include "grid_edit_test.moc"
