// Coordinates > Compare..., Renumber... and Average... as a surveyor uses them: the dialogs
// with their initial values and OK checks, the report and grid the user then sees, each grid
// change one undoable step. The document holds a coordinate of a million metres, which the
// grid must take as it stands.

#include "editor/coo_average.h"
#include "editor/coo_compare.h"
#include "editor/coo_renumber.h"
#include "editor/coordinatetools.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QTimer>
#include <QUndoStack>
#include <QtTest>

#include <functional>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/settings.h"
#include "tools/coordinatecomparison.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// The header line starts with ';', and point 3 starts with ';*', which the grid keeps as a
// disabled row whose info reads off. Point 2 lies 0.003 from point 1 in x. Point 4 carries the
// seven-figure x and a z of 9999.9999, which the comparison counts as having no height. Point 5
// sits at zero.
const std::string kDocument = ";pointnr,           x,           y,           z,            info\r\n"
                              "       1,    100.0000,    200.0000,     10.0000,\r\n"
                              "       2,    100.0030,    200.0000,     10.0000,\r\n"
                              ";*     3,    100.0100,    200.0000,     10.0000,off\r\n"
                              "       4,1234567.1234, 463000.0000,   9999.9999,\r\n"
                              "       5,      0.0000,      0.0000,      0.0000,\r\n";

// The reference has no header and four points, so point 5 exists only in the document. Traced
// against kDocument: point 2 differs by -0.005 in z, point 3 by 0.01 in x, and point 4 by
// 1234567.1234 - 1234567.1200 = 0.0034 in x, with no dz.
const std::string kReference = "       1,    100.0000,    200.0000,     10.0000,\r\n"
                               "       2,    100.0000,    200.0000,     10.0050,\r\n"
                               "       3,    100.0000,    200.0000,     10.0000,\r\n"
                               "       4,1234567.1200, 463000.0000,      5.0000,\r\n";

// The grid widget counts rows from 1 to rowCount, so the result holds one text per data row, from
// top to bottom.
std::vector<std::string> column(MRD_Editor& editor, int col)
{
    std::vector<std::string> texts;
    for (int row = 1; row <= editor.gridEditor().rowCount(); ++row)
        texts.push_back(editor.gridEditor().text(row, col));
    return texts;
}

// Reads the model from row 0 and tags each disabled row with |off. A before/after comparison
// therefore catches changes to the text and to the disabled state, both of which undo and refused
// commands must leave as they were.
std::vector<std::string> allCells(MRD_Editor& editor)
{
    std::vector<std::string> cells;
    const GridModel& model = editor.gridEditor().model();
    for (int row = 0; row < model.rows(); ++row)
        cells.push_back(model.row(row).cells + (model.rowState(row) & kRowDisabled ? "|off" : ""));
    return cells;
}

// Plays the user in the next modal dialog of type Dialog; a dialog that its OK check keeps
// open is then cancelled, so that the command goes on.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> play)
{
    // A zero timer fires only once the event loop runs, which here is inside the modal exec
    // started by the following trigger, so whenShown must be called before the action is
    // triggered. A failing QVERIFY in here returns only from the lambda.
    QTimer::singleShot(0, [play] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        play(*dialog);
        // A dialog that is still visible had its OK refused, and rejecting it ends exec so the
        // command returns instead of blocking the test.
        if (dialog->isVisible())
            dialog->reject();
    });
}

} // namespace

class CoordinateDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English texts are what the message and report comparisons below are written against.
        setLanguage(kEnglish);
        settings().backup = false;
    }

    void menuCarriesTheCommandsInOrder()
    {
        MRD_Editor editor;
        installCoordinateToolsCommands(editor);
        QStringList names, texts;
        // Separators and other unnamed entries have an empty objectName and are skipped, and the
        // ampersands that mark shortcut keys are stripped from the texts.
        for (QAction* action : editor.menu(MRD_Editor::Menu::Coordinates)->actions())
            if (!action->objectName().isEmpty()) {
                names << action->objectName();
                texts << action->text().remove(QLatin1Char('&'));
            }
        QCOMPARE(names, QStringList({"dubbelenzoeken", "Vergelijken", "omnummeren", "coordinatenmiddelen",
                                     "allecoordinatenmiddelen"}));
        QCOMPARE(texts, QStringList({"Find doubled numbers", "Compare...", "Renumber...", "Average...",
                                     "Average all doubled numbers"}));
    }

    void comparesTheGridWithTheReference()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kDocument);
        testing::writeBytes(dir / "ref.coo", kReference);
        MRD_Editor editor;
        installCoordinateToolsCommands(editor);
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        QAction* compare = editor.action(QStringLiteral("Vergelijken"));

        // Cancel at the reference: nothing more is asked.
        scripted.host.openAnswers = {std::nullopt};
        // A nullopt answer is a cancelled open dialog, so the command stops with no save request
        // and no options dialog.
        compare->trigger();
        QCOMPARE(scripted.host.openRequests.at(0).title, std::string("Open Reference file..."));
        QCOMPARE(scripted.host.openRequests.at(0).filter,
                 std::string("Coordinates (*.coo)|*.coo|Control Stations (*.cfp)|*.cfp"));
        QVERIFY(scripted.host.saveRequests.empty());
        QVERIFY(scripted.host.compareOptionsRequests.empty());

        scripted.host.openAnswers = {FileChoice{dir / "ref.coo", 1}};
        scripted.host.saveAnswers = {FileChoice{dir / "job.div", 1}};
        // The answer ticks z and returns true to accept, yet the recorded request still holds the
        // options as first shown, with z off.
        scripted.host.compareOptionsAnswers.push_back([](tools::CompareOptions& options) {
            options.z = true;
            return true;
        });
        compare->trigger();
        QCOMPARE(scripted.host.saveRequests.at(0).title, std::string("Save Comparing..."));
        QCOMPARE(scripted.host.saveRequests.at(0).filter, std::string("Divergence (*.div)|*.div"));
        QCOMPARE(scripted.host.saveRequests.at(0).proposed, dir / "job.div");
        const tools::CompareOptions& shown = scripted.host.compareOptionsRequests.at(0);
        // The defaults are x and y on, z and the drawing off, and a margin of 0.003.
        QVERIFY(shown.x && shown.y && !shown.z && !shown.exportDxf);
        QCOMPARE(shown.margin, std::string("0.003"));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title, std::string("Report of coordinates comparison"));

        // The first six lines name the files and carry other header text, so the table is checked
        // from index 6 on.
        const std::vector<std::string> lines = testing::fileLines(dir / "job.div");
        QVERIFY(lines.size() >= 19);
        QCOMPARE(lines[0], std::string("Comparing the point coordinates in the following files:"));
        QCOMPARE(lines[1], "Coordinates file " + (dir / "job.coo").string());
        QCOMPARE(lines[2], "Reference file " + (dir / "ref.coo").string());
        const std::vector<std::string> table(lines.begin() + 6, lines.end());
        // Traced: the dx mean is (0 + 0.003 + 0.01 + 0.0034) / 4 = 0.0041. The std. dev. divides
        // by n - 1, giving 0.0042 for dx and, over the three points with a height, 0.0029 for dz
        // around a mean of -0.0017. Largest keeps the sign, so -0.0050 is shown at point 2. The
        // disabled point 3 is compared like the rest.
        QCOMPARE(table, (std::vector<std::string>{
                            "(dx = x Coordinates file - x Reference file etc.)",
                            "pointnumber          dx         dy         dz",
                            "          1      0.0000      0.0000      0.0000",
                            "          2      0.0030      0.0000     -0.0050 !",
                            "          3      0.0100      0.0000      0.0000 !",
                            "          4      0.0034      0.0000             !",
                            "1 points have no height in one of the files: no dz.",
                            "",
                            "file " + (dir / "job.coo").string() + " contains 5 points.",
                            "file " + (dir / "ref.coo").string() + " contains 4 points.",
                            "4 points are compared.",
                            "3 points have differences greater then the margin (0.003 m.)",
                            "",
                            "Points only in the document: 5",
                            "",
                            "Mean             0.0041      0.0000     -0.0017",
                            "Std. dev.        0.0042      0.0000      0.0029",
                            "Largest          0.0100      0.0000     -0.0050",
                            "At point              3           1           2",
                            "",
                            ""}));
        // A CSV of the same differences is written beside the report as job.csv.
        QCOMPARE(testing::fileLines(dir / "job.csv").at(0), std::string("point,dx,dy,dz,beyond_margin"));
        // Comparing only reads the grid, so the document stays clean.
        QVERIFY(!editor.isDirty());

        // With the drawing: its name asked, proposed beside the document.
        scripted.host.openAnswers = {FileChoice{dir / "ref.coo", 1}};
        // There are two save answers, the report first and then the drawing, whose name is
        // proposed as job_div.dxf beside the document.
        scripted.host.saveAnswers = {FileChoice{dir / "job.div", 1}, FileChoice{dir / "job_div.dxf", 1}};
        scripted.host.compareOptionsAnswers.push_back([](tools::CompareOptions& options) {
            options.exportDxf = true;
            options.vectorScale = "100";
            return true;
        });
        compare->trigger();
        // Requests pile up over the test: the second run made request 0 and this run's report made
        // request 1, so the drawing is request 2.
        QCOMPARE(scripted.host.saveRequests.at(2).title, std::string("Export to drawing..."));
        QCOMPARE(scripted.host.saveRequests.at(2).filter, std::string("DXF Files (*.dxf)|*.dxf"));
        QCOMPARE(scripted.host.saveRequests.at(2).proposed, dir / "job_div.dxf");
        QVERIFY(std::filesystem::exists(dir / "job_div.dxf"));
        const std::vector<std::string> withDrawing = testing::fileLines(dir / "job.div");
        const auto exported = std::find(withDrawing.begin(), withDrawing.end(),
                                        "Differences exported to " + (dir / "job_div.dxf").string());
        QVERIFY(exported != withDrawing.end() && withDrawing.end() - exported >= 5);
        // The drawing scale shown is the dialog's default of 200, which this answer left alone,
        // and the vector scale is the 100 it set.
        QCOMPARE(std::vector<std::string>(exported + 1, exported + 5),
                 (std::vector<std::string>{"The drawing scale is 1 : 200", "Block scale is 0.400",
                                           "The LT scale is 0.200", "The vector scale is 100 x."}));

        // A report chosen over the reference is refused before anything is written.
        const std::string reference = testing::readBytes(dir / "ref.coo");
        // The reference bytes read just above are kept to prove that the refused run did not
        // overwrite them.
        scripted.host.openAnswers = {FileChoice{dir / "ref.coo", 1}};
        scripted.host.saveAnswers = {FileChoice{dir / "ref.coo", 1}};
        compare->trigger();
        // The report path equals the reference, so the run ends in an error text and the file
        // stays the same byte for byte.
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Error at coordinates comparing."});
        QCOMPARE(testing::readBytes(dir / "ref.coo"), reference);
    }

    void comparisonDialogChecksItsFields()
    {
        ScriptedHostScope scripted;
        tools::CompareOptions options;
        // The dialog is driven on its own here, and the options object is read back after the last
        // case.
        COO_Compare dialog(options);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Comparing options"));
        QVERIFY(dialog.axisBox('x')->isChecked() && dialog.axisBox('y')->isChecked());
        QVERIFY(!dialog.axisBox('z')->isChecked());
        // The field lengths cap the margin at 6 characters and the scale at 8.
        QCOMPARE(dialog.marginField()->text(), QStringLiteral("0.003"));
        QCOMPARE(dialog.marginField()->maxLength(), 6);
        QCOMPARE(dialog.scaleField()->text(), QStringLiteral("200"));
        QCOMPARE(dialog.scaleField()->maxLength(), 8);
        QCOMPARE(dialog.vectorScaleField()->text(), QStringLiteral("1"));
        QVERIFY(dialog.heightOption(2)->isChecked());
        QCOMPARE(dialog.heightOption(4)->text(), QStringLiteral("in dmm"));
        // Both frames stay disabled until the drawing export is ticked; once it is, height option
        // 3 opens but option 4 stays off.
        QVERIFY(!dialog.drawingFrame()->isEnabled() && !dialog.heightFrame()->isEnabled());
        dialog.exportDxfBox()->setChecked(true);
        QVERIFY(dialog.drawingFrame()->isEnabled() && dialog.heightFrame()->isEnabled());
        QVERIFY(dialog.heightOption(3)->isEnabled());
        QVERIFY(!dialog.heightOption(4)->isEnabled());

        struct Case {
            const char* name;
            std::function<void()> type;
            std::string message; // empty: accepted
        };
        // The cases run in order on one dialog and build on each other. Each case mends the field
        // the one before broke, so only the final state passes every check. Reordering them
        // changes which message appears.
        const std::vector<Case> cases{
            {"no axis",
             [&] {
                 dialog.axisBox('x')->setChecked(false);
                 dialog.axisBox('y')->setChecked(false);
             },
             "Choose x, y or z."},
            {"margin 0",
             [&] {
                 dialog.axisBox('z')->setChecked(true);
                 dialog.marginField()->setText("0");
             },
             "Give valid margins."},
            {"scale 0",
             [&] {
                 dialog.marginField()->setText(".005");
                 dialog.scaleField()->setText("0");
             },
             "Scale invalid"},
            {"vector scale beyond 1000",
             [&] {
                 dialog.scaleField()->setText("500");
                 dialog.vectorScaleField()->setText("1001");
             },
             "Scale invalid"},
            {"sound",
             [&] {
                 dialog.vectorScaleField()->setText("2.5");
                 dialog.heightOption(3)->setChecked(true);
             },
             ""},
        };
        // Messages are cleared for each case, so each comparison sees only that accept's text, and
        // Annuleren must be set exactly when a message was shown.
        for (const Case& c : cases) {
            scripted.host.messages.clear();
            c.type();
            dialog.accept();
            QCOMPARE(scripted.host.texts(), c.message.empty() ? std::vector<std::string>{}
                                                              : std::vector<std::string>{c.message});
            QCOMPARE(dialog.Annuleren, !c.message.empty());
        }
        // The margin typed as .005 comes back as 0.005 after the accept.
        QCOMPARE(dialog.marginField()->text(), QStringLiteral("0.005"));
        // The options hold the final state: x and y unticked by the first case, z ticked by the
        // second, and the drawing ticked before the cases ran.
        QVERIFY(!options.x && !options.y && options.z && options.exportDxf);
        QCOMPARE(options.margin, std::string("0.005"));
        QCOMPARE(options.scale, std::string("500"));
        QCOMPARE(options.vectorScale, std::string("2.5"));
        QCOMPARE(options.heightDecimals, 3);
    }

    void renumbersAllOrTheSelection_data()
    {
        // An empty numbers list means the grid must be left as it was, and the message column
        // holds the expected refusal.
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("selection");
        QTest::addColumn<QStringList>("numbers"); // empty: the grid left as it was
        QTest::addColumn<QString>("message");
        QTest::newRow("all") << "10" << false << QStringList{"10", "11", "12", "13", "14"} << "";
        // Selecting rows 4 and 5 renumbers only those two, as 20 and 21, and leaves points 1 to 3
        // unchanged.
        QTest::newRow("selection") << "20" << true << QStringList{"1", "2", "3", "20", "21"} << "";
        // Starting at 2 would give the selection 2 and 3, and 2 already exists, so the message
        // names it.
        QTest::newRow("selection clashing") << "2" << true << QStringList{} << "Point nr. 2: Existing point number.";
        QTest::newRow("decimal") << "1.5" << false << QStringList{} << "Give a valid number.";
        QTest::newRow("negative") << "-1" << false << QStringList{} << "Give a valid number.";
        QTest::newRow("empty") << "" << false << QStringList{} << "Give a valid number.";
        // Five data rows and the header: 99999993 + 6 is beyond the last number.
        QTest::newRow("too high for all") << "99999994" << false << QStringList{} << "Numbering is too high";
        // Five rows numbered from 99999993 end at 99999997.
        QTest::newRow("highest for all") << "99999993" << false
                                         << QStringList{"99999993", "99999994", "99999995", "99999996", "99999997"}
                                         << "";
        QTest::newRow("too high for two") << "99999998" << true << QStringList{} << "Numbering is too high";
    }

    void renumbersAllOrTheSelection()
    {
        QFETCH(QString, start);
        QFETCH(bool, selection);
        QFETCH(QStringList, numbers);
        QFETCH(QString, message);
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kDocument);
        MRD_Editor editor;
        installCoordinateToolsCommands(editor);
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        clsGridEdit& grid = editor.gridEditor();
        grid.DeselectAll();
        if (selection) {
            // Rows count from 1, so these are points 4 and 5. Selecting them before the trigger is
            // what enables and ticks the selection option.
            grid.setselection(4);
            grid.setselection(5);
        }
        const std::vector<std::string> before = allCells(editor);
        // The lambda is registered before the trigger so that it runs inside the dialog, with the
        // fetched values captured by copy.
        whenShown<COO_Renumber>([=](COO_Renumber& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Renumber"));
            QCOMPARE(dialog.selectionOption()->isEnabled(), selection);
            QCOMPARE(dialog.selectionOption()->isChecked(), selection);
            QCOMPARE(dialog.startField()->maxLength(), 8);
            dialog.startField()->setText(start);
            dialog.accept();
        });
        editor.action(QStringLiteral("omnummeren"))->trigger();

        // A refusal leaves a single text and the grid unchanged, while success shows no text.
        QCOMPARE(scripted.host.texts(), message.isEmpty() ? std::vector<std::string>{}
                                                          : std::vector<std::string>{message.toStdString()});
        if (numbers.isEmpty()) {
            QCOMPARE(allCells(editor), before);
            QVERIFY(!editor.isDirty());
            return;
        }
        std::vector<std::string> expected;
        for (const QString& number : numbers)
            expected.push_back(number.toStdString());
        QCOMPARE(column(editor, 0), expected);
        // Point 3's row keeps its disabled state after renumbering, yet it still takes a number:
        // the all-rows case gives it 12.
        QVERIFY(grid.Isrowdisabled(3));
        QVERIFY(editor.isDirty());
        // One undo restores every cell and state, so the whole renumbering is a single step.
        editor.undoStack()->undo();
        QCOMPARE(allCells(editor), before);
    }

    void renumberingAsksAboutDoublesAndKeepsItsField()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // Point 5 now appears twice, which brings up the question about doubles.
        testing::writeBytes(dir / "job.coo", kDocument + "       5,      1.0000,      1.0000,      1.0000,\r\n");
        MRD_Editor editor;
        installCoordinateToolsCommands(editor);
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        QAction* renumber = editor.action(QStringLiteral("omnummeren"));
        // Answer 2 leaves the first number at 1, so that answer stops the renumbering, while
        // answer 1 below lets it go on.
        scripted.host.answers = {2};
        whenShown<COO_Renumber>([](COO_Renumber& dialog) {
            dialog.startField()->setText("100");
            dialog.accept();
        });
        renumber->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Double point numbers are found. Proceed?"});
        QCOMPARE(column(editor, 0).front(), std::string("1"));

        scripted.host.answers = {1};
        whenShown<COO_Renumber>([](COO_Renumber& dialog) {
            // The start field keeps the 100 typed in the earlier run.
            QCOMPARE(dialog.startField()->text(), QStringLiteral("100"));
            dialog.accept();
        });
        renumber->trigger();
        // All six rows, both 5s included, are numbered 100 to 105.
        QCOMPARE(column(editor, 0), (std::vector<std::string>{"100", "101", "102", "103", "104", "105"}));
    }

    void averagesTheRowsOfOneNumber()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // Point 7 appears twice, the second time with the 9999.9999 height. Point 13 appears twice
        // too, but it is not the number averaged here.
        testing::writeBytes(dir / "job.coo", ";pointnr,           x,           y,           z,            info\r\n"
                                             "       7,    100.0000,    200.0000,     10.0000,first\r\n"
                                             "       9,     50.0000,    100.0000,      2.0000,\r\n"
                                             "       7,    100.0020,    200.0000,   9999.9999,\r\n"
                                             "      12,     10.0000,     10.0000,      1.0000,\r\n"
                                             "      13,     11.0000,     10.0000,      1.0000,\r\n"
                                             "      13,     11.0000,     10.0000,      1.0000,\r\n");
        MRD_Editor editor;
        installCoordinateToolsCommands(editor);
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        const std::vector<std::string> before = allCells(editor);
        // The current cell sits on the second row of point 7, so the dialog proposes 7 and finds 2
        // rows.
        editor.setGridCell(3, 2);
        QAction* average = editor.action(QStringLiteral("coordinatenmiddelen"));

        whenShown<COO_Average>([](COO_Average& dialog) {
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Average coordinates"));
            QCOMPARE(dialog.numberField()->text(), QStringLiteral("7"));
            QCOMPARE(dialog.countLabel()->text(), QStringLiteral("Point numbers found: 2"));
            dialog.numberField()->setText("12.7"); // no whole number: no rows, not those of 13
            QCOMPARE(dialog.countLabel()->text(), QStringLiteral("Point numbers found: 0"));
            // With zero matches OK is refused and the dialog stays open, and this refusal is the
            // text checked after the trigger.
            dialog.accept();
            QVERIFY(dialog.isVisible());
            dialog.numberField()->setText("12");
            QCOMPARE(dialog.countLabel()->text(), QStringLiteral("Point numbers found: 1"));
            // Leading zeros still match point 7, so the number is compared by value.
            dialog.numberField()->setText("007");
            QCOMPARE(dialog.countLabel()->text(), QStringLiteral("Point numbers found: 2"));
            dialog.accept();
        });
        average->trigger();
        // The only text comes from the refused OK at zero matches, so the second accept went
        // through without a message.
        QCOMPARE(scripted.host.texts(),
                 std::vector<std::string>{"Averaging impossible: at least 2 points are required"});
        // Both rows of 7 merge into the place of the first, so six rows become five.
        QCOMPARE(column(editor, 0), (std::vector<std::string>{"7", "9", "12", "13", "13"}));
        // x is (100.0000 + 100.0020) / 2 = 100.0010.
        QCOMPARE(column(editor, 1).front(), std::string("100.0010"));
        QCOMPARE(column(editor, 3).front(), std::string("10.0000")); // the unknown height left out
        // The info text of the first row of 7 is kept.
        QCOMPARE(column(editor, 4).front(), std::string("first"));
        QVERIFY(editor.isDirty());
        // Undo brings back both rows of 7 as they were.
        editor.undoStack()->undo();
        QCOMPARE(allCells(editor), before);

        // Cancel changes nothing.
        editor.setDirty(false);
        // The dirty flag was cleared just before, so the check after cancelling shows that the
        // reject itself left the document clean.
        whenShown<COO_Average>([](COO_Average& dialog) { dialog.reject(); });
        average->trigger();
        QCOMPARE(allCells(editor), before);
        QVERIFY(!editor.isDirty());
    }
};

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(CoordinateDialogsTest)
#include "coordinatedialogs_test.moc"
