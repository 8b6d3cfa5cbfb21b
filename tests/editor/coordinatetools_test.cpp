// Coordinates > Find doubled numbers, Average all doubled numbers and the sort, as a surveyor
// uses them: each change one undoable step that undo takes back whole.

#include "editor/coordinatetools.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QUndoStack>
#include <QtTest>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Point 7 twice (2 mm apart, the second without height), point 3 switched off.
const std::string kCoordinates = ";pointnr,           x,           y,           z,            info\r\n"
                                 "       7,    100.0000,    200.0000,     10.0000,first\r\n"
                                 ";*     3,     50.0000,    300.0000,      1.0000,\r\n"
                                 "       9,     50.0000,    100.0000,      2.0000,\r\n"
                                 "       7,    100.0020,    200.0000,   9999.9999,\r\n";

// Captures every model row's cells and only its switched-off bit, so a test can check that undo
// brings back the document whole; the defaulted == compares both vectors element by element, row
// count included.
struct Snapshot {
    std::vector<std::string> cells;
    std::vector<int> states;
    bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot(MRD_Editor& editor)
{
    Snapshot s;
    // Reads the model directly with rows counted from 0, unlike column(), which goes through the
    // grid editor with rows counted from 1.
    const GridModel& model = editor.gridEditor().model();
    for (int row = 0; row < model.rows(); ++row) {
        s.cells.push_back(model.row(row).cells);
        // Masking keeps any other row-state bits out of the comparison.
        s.states.push_back(model.rowState(row) & kRowDisabled);
    }
    return s;
}

// Returns one column's texts for grid rows 1 to rowCount, top to bottom.
std::vector<std::string> column(MRD_Editor& editor, int col)
{
    std::vector<std::string> texts;
    for (int row = 1; row <= editor.gridEditor().rowCount(); ++row)
        texts.push_back(editor.gridEditor().text(row, col));
    return texts;
}

} // namespace

class CoordinateToolsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English is needed so the captions and messages compared below match.
        setLanguage(kEnglish);
        settings().backup = false;
    }

    // The four data rows of kCoordinates appear as grid rows 1 to 4: points 7, 3, 9, 7.
    void findsTheNextDoubleBelowThenFromTheTop()
    {
        // Messages the editor shows while this scope lives are collected in scripted.host and read
        // back below.
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCoordinates);
        MRD_Editor editor;
        // Registers the commands that editor.action() then finds by name.
        installCoordinateToolsCommands(editor);
        QAction* find = editor.action(QStringLiteral("dubbelenzoeken"));
        QVERIFY(find);
        QCOMPARE(find->text().remove(QLatin1Char('&')), QStringLiteral("Find doubled numbers"));
        QCOMPARE(find->shortcut(), QKeySequence(Qt::Key_F4));
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        // Start on the first point 7 in column 2; the search lands on the other 7 at row 4 and
        // moves to the number column.
        editor.setGridCell(1, 2);
        find->trigger();
        QCOMPARE(editor.gridEditor().row(), 4);
        QCOMPARE(editor.gridEditor().col(), 0);
        find->trigger(); // none below row 4: from the top
        QCOMPARE(editor.gridEditor().row(), 1);
        QVERIFY(scripted.host.messages.empty());

        testing::writeBytes(dir / "single.coo", ";pointnr,           x,           y,           z,            info\r\n"
                                                "       1,      0.0000,      0.0000,      0.0000,\r\n");
        // Marks the first document unchanged before the second open; the host's messages are then
        // expected to hold only the find result.
        editor.setDirty(false);
        QVERIFY(editor.openBestand((dir / "single.coo").string()));
        find->trigger();
        // With one row there is no double, so the search reports that through the host instead of
        // moving.
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"No double point numbers found"});
    }

    void averagesAllDoublesAsOneStepWithTheReport()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCoordinates);
        MRD_Editor editor;
        installCoordinateToolsCommands(editor);
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        // Taken before averaging so that undo can be compared against it.
        const Snapshot before = snapshot(editor);
        editor.action(QStringLiteral("allecoordinatenmiddelen"))->trigger();

        // The two rows of point 7 become one, at the place of the first; x 100.0000 and 100.0020
        // average to 100.0010.
        QCOMPARE(column(editor, 0), (std::vector<std::string>{"7", "3", "9"}));
        QCOMPARE(column(editor, 1), (std::vector<std::string>{"100.0010", "50.0000", "50.0000"}));
        // z stays 10.0000 because the second 7 holds 9999.9999, the no-height value, which is left
        // out of the mean; the kept row's info "first" survives.
        QCOMPARE(column(editor, 3), (std::vector<std::string>{"10.0000", "1.0000", "2.0000"}));
        QCOMPARE(column(editor, 4), (std::vector<std::string>{"first", "", ""}));
        // Model row 1 is point 3, still switched off after the merge moved the rows up.
        QVERIFY(editor.gridEditor().model().rowState(1) & kRowDisabled);
        QVERIFY(editor.isDirty());
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title, "Report of coordinates averaging of " + (dir / "job.coo").string());
        // The log is written beside the document, under its name with the extension .avglog.
        const auto log = testing::fileLines(dir / "job.avglog");
        QVERIFY(log.size() >= 7);
        // Each line holds a row's difference from the mean: 100.0000 − 100.0010 = −0.0010 and
        // 100.0020 − 100.0010 = +0.0010. The second row's z is blank for lack of height, and both
        // lines end in 2, the number of rows of point 7.
        QCOMPARE(log[5], std::string("       7,       -0.0010,        0.0000,        0.0000,             2"));
        QCOMPARE(log[6], std::string("       7,        0.0010,        0.0000,              ,             2"));

        // A single undo restores cells and switched-off state, so the merge was one step.
        editor.undoStack()->undo();
        QVERIFY(snapshot(editor) == before);
    }

    void sortsStablyKeepingTheSwitchedOffStateAsOneStep()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCoordinates);
        MRD_Editor editor;
        // No commands are installed here; the sort is called directly.
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        const Snapshot before = snapshot(editor);
        // Ascending on x (50, 50, 100, 100.002): points 3 and 9 share x 50 and keep their order,
        // so the sort is stable; the two 7s follow.
        sorteercoonieuw(editor, 1, true);
        QCOMPARE(column(editor, 0), (std::vector<std::string>{"3", "9", "7", "7"}));
        // The switched-off state travels with point 3 to model row 0 rather than staying at the
        // row position.
        QVERIFY(editor.gridEditor().model().rowState(0) & kRowDisabled);
        QVERIFY(!(editor.gridEditor().model().rowState(1) & kRowDisabled));
        // Descending on info puts "first" before the empty texts, which keep the order 3, 9, 7
        // from the previous sort.
        sorteercoonieuw(editor, 4, false);
        QCOMPARE(column(editor, 4), (std::vector<std::string>{"first", "", "", ""}));
        QCOMPARE(column(editor, 0), (std::vector<std::string>{"7", "3", "9", "7"}));
        QVERIFY(editor.isDirty());

        // Two sorts made two undo steps.
        editor.undoStack()->undo();
        editor.undoStack()->undo();
        QVERIFY(snapshot(editor) == before);
    }
};

QTEST_MAIN(CoordinateToolsTest)
#include "coordinatetools_test.moc"
