// The selection and small tools as a surveyor uses them on an open document: rows selected by
// a rectangle or around a point, the pairs file, sort and round as one undo step each, the
// line-enlargement calculator of the settings and the MicroScribe digitizer typing into a new
// measurement.

#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/gridview.h"
#include "editor/mrd_editor.h"
#include "editor/selectiontoolsmenu.h"
#include "editor/settingsdialog.h"
#include "editor/tls_afronden.h"
#include "editor/tls_begrenzing.h"
#include "editor/tls_lijnvergroting.h"
#include "editor/tls_microscribe.h"
#include "editor/tls_naburig.h"
#include "editor/tls_sorteren.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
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

// Around the rectangle 100,200 - 110,210: 1 and 2 on its edges, 3 on a corner, 4 and 5
// inside (5 switched off), 6 outside. 7 lies 0.1 m from 4 exactly (100.0 and 100.1 in
// binary are 0.09999999999999432 apart), 8 has no height.
const char* const kJob = "       1,    100.0000,    205.0000,      1.2500,\r\n"
                         "       2,    105.0000,    210.0000,      1.2500,\r\n"
                         "       3,    110.0000,    210.0000,      2.0050,\r\n"
                         "       4,    100.0001,    209.9999,     -0.1250,\r\n"
                         ";*     5,    105.0000,    205.0000,      1.0000,\r\n"
                         "       6,    120.0000,    205.0000,      1.0000,\r\n"
                         "       7,    100.1001,    209.9999,      2.7500,\r\n"
                         "       8,    100.0501,    209.9999,   9999.9999,\r\n";

// Returns the grid editor's selected rows by their row numbers. In kJob each point sits on the row
// with its own number, so {4, 5, 7, 8} means points 4, 5, 7 and 8.
std::vector<int> selectedRows(MRD_Editor& editor) { return editor.gridEditor().selectedRows(); }

// Reads one column from row 1 to rowCount() in grid order. Column 0 holds the point number, 1 the
// first coordinate and 3 the height, as the expected lists below show. The result follows any
// change the editor makes to the row order, such as a sort.
std::vector<std::string> column(MRD_Editor& editor, int col)
{
    std::vector<std::string> texts;
    for (int row = 1; row <= editor.gridEditor().rowCount(); ++row)
        texts.push_back(editor.gridEditor().text(row, col));
    return texts;
}

// Fills fields 0 to 3 of the limits dialog in the order the values are given. The tests pass the
// rectangle's numbers in that same order.
void fill(TLS_Begrenzing& dialog, const std::array<const char*, 4>& values)
{
    for (int i = 0; i < 4; ++i)
        dialog.field(i)->setText(QString::fromLatin1(values[static_cast<std::size_t>(i)]));
}

} // namespace

// Each test gets a fresh editor from init() with job.coo open, and all the tests share one
// temporary directory.
class SelectionToolsTest : public QObject {
    Q_OBJECT

private slots:
    // English makes the host messages and the dialog texts match the literals below. The project
    // directory is the temporary one, so the pairs test can check that the save dialog proposes
    // it.
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings().backup = false;
        settings().projectDirectory = dir_.path();
    }

    // job.coo is written again before every test, so a sort or rounding in one test never reaches
    // the next. The menu is installed before the file is opened, so the tool actions exist when
    // the document arrives.
    void init()
    {
        editor_ = std::make_unique<MRD_Editor>();
        installSelectionToolsMenu(*editor_);
        testing::writeBytes(dir_ / "job.coo", kJob);
        QVERIFY(editor_->openBestand((dir_ / "job.coo").string()));
    }

    // Destroys the test's window before init() builds the next one.
    void cleanup() { editor_.reset(); }

    // Uses a window of its own. With no document open, each of the four tool actions must exist,
    // be disabled and sit in the selection group, and opening a coordinate file enables them.
    void theToolsAreInTheirMenusForCoordinateDocuments()
    {
        MRD_Editor editor;
        installSelectionToolsMenu(editor);
        for (const char* name : {"mnuBegrenzing", "mnuselecteernaburig", "mnuSorteren", "mnuAfronden"}) {
            QAction* action = editor.action(QString::fromLatin1(name));
            QVERIFY2(action, name);
            QVERIFY(!action->isEnabled());
            QVERIFY(editor.toolsMenu(MRD_Editor::ToolsGroup::Selection)->actions().contains(action));
        }
        QAction* sort = editor.action("mnuSorteren");
        QCOMPARE(sort->text(), QStringLiteral("&Sort..."));
        QVERIFY(editor.menu(MRD_Editor::Menu::Coordinates)->actions().contains(sort));
        QAction* microScribe = editor.action("mnuNewMicroMes");
        QVERIFY(microScribe);
        // The MicroScribe action must belong to exactly one menu, the one that also holds newCoo.
        const auto owners = microScribe->associatedObjects();
        QCOMPARE(owners.size(), 1);
        auto* newMenu = qobject_cast<QMenu*>(owners.front());
        QVERIFY(newMenu && newMenu->actions().contains(editor.action("newCoo")));
        // A job of its own: the fixture's window holds job.coo open.
        testing::writeBytes(dir_ / "own.coo", kJob);
        QVERIFY(editor.openBestand((dir_ / "own.coo").string()));
        QVERIFY(editor.action("mnuBegrenzing")->isEnabled());
    }

    // Rows on an edge (1, 2) or a corner (3) are left out, and row 6 lies outside. The
    // switched-off point 5 and point 8, which has no height, are still taken. Selecting changes no
    // data, so the undo stack stays empty.
    void limitsSelectOnlyTheRowsStrictlyInside()
    {
        ScriptedHostScope scripted;
        // Row 6 lies outside the rectangle, so the expected result proves that the old selection
        // is replaced, not added to.
        editor_->gridEditor().setselection(6); // an old selection goes
        TLS_Begrenzing dialog(*editor_);
        fill(dialog, {"100", "200", "110", "210"});
        QVERIFY(dialog.ok());
        QCOMPARE(selectedRows(*editor_), (std::vector<int>{4, 5, 7, 8}));
        QVERIFY(scripted.host.texts().empty());
        QCOMPARE(editor_->undoStack()->count(), 0);
    }

    // "1,10" is refused with one message and leaves the selection alone. A valid rectangle with no
    // point inside is accepted (ok() is true) but reports " not foundpoints", and the selection
    // falls back to the current row.
    void limitsRefuseAWrongValueAndSayWhenNothingIsInside()
    {
        ScriptedHostScope scripted;
        // Makes row 2 current. Both failures below leave exactly this row selected.
        editor_->setGridCell(2, 1);
        TLS_Begrenzing dialog(*editor_);
        fill(dialog, {"100", "200", "1,10", "210"});
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Invalid input value(s)."});
        QCOMPARE(selectedRows(*editor_), (std::vector<int>{2}));

        fill(dialog, {"0", "0", "1", "1"});
        QVERIFY(dialog.ok());
        QCOMPARE(scripted.host.texts().back(), std::string(" not foundpoints"));
        QCOMPARE(selectedRows(*editor_), (std::vector<int>{2})); // the current row, as before
    }

    // In single-point mode the maximum field is disabled and shows 0.1. Point 8 lies 0.05 from
    // point 4 in the first coordinate, so it is found at radius 0.1. Point 7 lies 0.1 away and is
    // found only once the radius grows to 0.1001. The searched point itself is always in the
    // selection. With radius 0 the search still succeeds but reports that nothing was found.
    void neighboursOfOnePointBelowTheRadius()
    {
        ScriptedHostScope scripted;
        TLS_Naburig dialog(*editor_);
        QVERIFY(!dialog.maximumField()->isEnabled());
        QCOMPARE(dialog.maximumField()->text(), QStringLiteral("0.1"));
        dialog.pointList()->setEditText(QStringLiteral("4"));
        dialog.radiusField()->setText(QStringLiteral("0.1"));
        QVERIFY(dialog.search());
        QCOMPARE(selectedRows(*editor_), (std::vector<int>{4, 8})); // 7 lies exactly 0.1 away
        dialog.radiusField()->setText(QStringLiteral("0.1001"));
        QVERIFY(dialog.search());
        QCOMPARE(selectedRows(*editor_), (std::vector<int>{4, 7, 8}));
        QVERIFY(scripted.host.texts().empty());

        dialog.radiusField()->setText(QStringLiteral("0"));
        QVERIFY(dialog.search());
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{" not foundpoints"});
    }

    // A bad point number, a bad radius and an unknown point number are each refused with a message
    // of their own. The final size check shows that each case adds exactly one message.
    void neighboursRefuseWhatTheyCannotSearch()
    {
        ScriptedHostScope scripted;
        TLS_Naburig dialog(*editor_);
        const struct {
            const char* number;
            const char* radius;
            const char* message;
        } cases[] = {{"4a", "1", "Invalid input value(s)."},
                     {"4", "x", "Invalid input for radius."},
                     {"44", "1", "Point nr. 44 not found."}};
        for (const auto& c : cases) {
            dialog.pointList()->setEditText(QString::fromLatin1(c.number));
            dialog.radiusField()->setText(QString::fromLatin1(c.radius));
            QVERIFY(!dialog.search());
            QCOMPARE(scripted.host.texts().back(), std::string(c.message));
        }
        QCOMPARE(scripted.host.texts().size(), std::size_t{3});
    }

    // Checking the all-points option swaps the enabled fields, so the maximum field is used
    // instead of the radius. In this mode search() writes every pair in the distance band to a
    // file chosen through the host.
    void allPairsAreWrittenToTheChosenFile()
    {
        ScriptedHostScope scripted;
        TLS_Naburig dialog(*editor_);
        dialog.allPointsOption()->setChecked(true);
        QVERIFY(dialog.maximumField()->isEnabled());
        QVERIFY(!dialog.radiusField()->isEnabled());

        // A band that can hold no distance is refused before the save dialog.
        for (const auto& [minimum, maximum] : {std::pair{"0.2", "0.1"}, std::pair{"-1", "0.1"}, std::pair{"0", "a"}}) {
            dialog.minimumField()->setText(QString::fromLatin1(minimum));
            dialog.maximumField()->setText(QString::fromLatin1(maximum));
            QVERIFY(!dialog.search());
            QCOMPARE(scripted.host.texts().back(), std::string("Invalid input value(s)."));
        }
        QVERIFY(scripted.host.saveRequests.empty());

        dialog.minimumField()->setText(QStringLiteral("0.05"));
        dialog.maximumField()->setText(QStringLiteral(".1"));
        // The answer is queued before search(), because search() asks the host for the file itself
        // while it runs.
        scripted.host.saveAnswers.push_back(FileChoice{dir_ / "pairs.txt", 1});
        QVERIFY(dialog.search());
        QCOMPARE(scripted.host.saveRequests.back().title, std::string("Save as..."));
        QCOMPARE(scripted.host.saveRequests.back().filter, std::string("Text file (*.txt)|*.txt"));
        QCOMPARE(scripted.host.saveRequests.back().proposed, settings().projectDirectory);
        QCOMPARE(scripted.host.texts().back(), std::string("Saved."));
        // Points 4 and 8, and 7 and 8, lie 0.05 apart and are listed. Points 4 and 7, at 0.1, are
        // not. The maximum appears in the header exactly as typed (".1"), and the lines end in
        // CRLF.
        QCOMPARE(testing::readBytes(dir_ / "pairs.txt"),
                 "You have searched for neighbouring points in the file " + (dir_ / "job.coo").string() +
                     "\r\nThe distance is between 0.05 meter and .1 meter.\r\n\r\n"
                     "4 is neighbouring 8 (0.0500 m)\r\n"
                     "7 is neighbouring 8 (0.0500 m)\r\n"
                     "\r\nThe number of pairs is 2\r\n");
    }

    // Sorting by column 3 (the height), descending, traced from kJob: 8 (9999.9999), 7 (2.75), 3
    // (2.005), 1 and 2 (1.25), 5 and 6 (1.0), 4 (-0.125). Here tied rows keep their file order.
    // The whole sort is one undo step that restores the original order.
    void sortByTheChosenColumnAsOneUndoStep()
    {
        TLS_Sorteren dialog(*editor_);
        QVERIFY(dialog.columnOption(0)->isChecked());
        dialog.columnOption(3)->setChecked(true);
        dialog.descendingOption()->setChecked(true);
        dialog.accept();
        QCOMPARE(column(*editor_, 0), (std::vector<std::string>{"8", "7", "3", "1", "2", "5", "6", "4"}));
        // Point 5 is now on row 6, and its disabled state moved with it.
        QVERIFY(editor_->gridEditor().Isrowdisabled(6)); // point 5 keeps its state
        QCOMPARE(editor_->undoStack()->count(), 1);
        editor_->undoStack()->undo();
        QCOMPARE(column(*editor_, 0), (std::vector<std::string>{"1", "2", "3", "4", "5", "6", "7", "8"}));
    }

    // All axis boxes start unchecked, with "whole" and "m" as the defaults. The test checks the
    // first coordinate and the height and picks the second rounding choice. The second coordinate
    // is untouched, as row 4's "209.9999" shows. Both changed columns come back with a single
    // undo.
    void roundingTheChosenAxesIsOneUndoStep()
    {
        TLS_Afronden dialog(*editor_);
        for (int axis = 0; axis < 3; ++axis)
            QVERIFY(!dialog.axisBox(axis)->isChecked());
        QCOMPARE(dialog.wholeOrHalf()->currentText(), QStringLiteral("whole"));
        QCOMPARE(dialog.unitList()->currentText(), QStringLiteral("m"));
        dialog.axisBox(0)->setChecked(true);
        dialog.axisBox(2)->setChecked(true);
        dialog.wholeOrHalf()->setCurrentIndex(1);
        dialog.unitList()->setCurrentIndex(0);
        dialog.accept();
        // Half metres, halves to even: 1.25 -> 1.0, 2.75 -> 3.0, -0.125 -> 0.0; no height stays.
        QCOMPARE(column(*editor_, 1), (std::vector<std::string>{"100.0000", "105.0000", "110.0000", "100.0000",
                                                                 "105.0000", "120.0000", "100.0000", "100.0000"}));
        QCOMPARE(column(*editor_, 2)[3], std::string("209.9999"));
        QCOMPARE(column(*editor_, 3), (std::vector<std::string>{"1.0000", "1.0000", "2.0000", "0.0000", "1.0000",
                                                                 "1.0000", "3.0000", "9999.9999"}));
        QVERIFY(editor_->isDirty());
        // Row 5 holds the switched-off point 5, which keeps its state through the rounding.
        QVERIFY(editor_->gridEditor().Isrowdisabled(5));
        QCOMPARE(editor_->undoStack()->count(), 1);
        editor_->undoStack()->undo();
        QCOMPARE(column(*editor_, 3)[6], std::string("2.7500"));
        QCOMPARE(column(*editor_, 1)[6], std::string("100.1001"));
    }

    // 9999999.6 rounded to the whole metre gives 10000000.0000. The grid keeps that text and
    // counts one error cell, and undo removes both. With no axis chosen, afrondenCoo returns
    // false.
    void aRoundedValueTooWideForTheGridIsKeptAndMarked()
    {
        testing::writeBytes(dir_ / "wide.coo", "       1,9999999.6000,    200.0000,      1.0000,\r\n");
        QVERIFY(editor_->openBestand((dir_ / "wide.coo").string()));
        QCOMPARE(editor_->errorcells(), 0);
        // The three flags pick axes in the same order as axisBox: here only the first coordinate.
        QVERIFY(afrondenCoo(*editor_, {true, false, false}, {tools::RoundingUnit::Metre, false}));
        QCOMPARE(editor_->gridEditor().text(1, 1), std::string("10000000.0000"));
        QCOMPARE(editor_->errorcells(), 1);
        editor_->undoStack()->undo();
        QCOMPARE(editor_->gridEditor().text(1, 1), std::string("9999999.6000"));
        QCOMPARE(editor_->errorcells(), 0);
        QVERIFY(!afrondenCoo(*editor_, {false, false, false}, {tools::RoundingUnit::Metre, false}));
    }

    // The settings dialog carries the calculate button with a Dutch caption. TLS_Lijnvergroting
    // writes its result into the line edit it is given. A refused input leaves that field at "0".
    // "155,5" with 463 writes "-92" and accepts the dialog.
    void theLineEnlargementIsComputedIntoTheSettingsField()
    {
        ScriptedHostScope scripted;
        SettingsDialog settingsDialog(nullptr);
        auto* calculate = settingsDialog.findChild<QPushButton*>(QStringLiteral("cmdLijnvergrotingBerekenen"));
        QVERIFY(calculate);
        QCOMPARE(calculate->text(), QStringLiteral("Berekenen"));

        QLineEdit field(QStringLiteral("0"));
        TLS_Lijnvergroting dialog(&field);
        dialog.xField()->setText(QStringLiteral("1000.1"));
        dialog.yField()->setText(QStringLiteral("463"));
        dialog.accept();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Invalid input"});
        QCOMPARE(field.text(), QStringLiteral("0"));
        dialog.xField()->setText(QStringLiteral("155,5"));
        dialog.accept();
        QCOMPARE(field.text(), QStringLiteral("-92"));
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Triggering the action opens a new "mes" document with one row and shows the digitizer
    // window. Records are read between "$" signs.
    void theDigitizerTypesRowsIntoANewMeasurement()
    {
        ScriptedHostScope scripted;
        MRD_Editor editor;
        installSelectionToolsMenu(editor);
        editor.show();
        editor.action("mnuNewMicroMes")->trigger();
        QCOMPARE(editor.bestandsformaat(), std::string("mes"));
        auto* window = editor.findChild<TLS_MicroScribe*>();
        QVERIFY(window && window->isVisible());
        QCOMPARE(window->windowTitle(), QStringLiteral("MicroScribe"));
        QCOMPARE(editor.gridEditor().rowCount(), 1);

        // Each record one row; a second "$" inside a record is ignored; a fourth value refuses
        // its record, and the next record is taken again; a value that is no coordinate refuses.
        QTest::keyClicks(editor.grid(), QStringLiteral("$1.5,2.5,3.5$$1,$2,3$$1,2,3,4$$5,6,7$$a,2,3$"));
        QCOMPARE(scripted.host.texts(),
                 (std::vector<std::string>{"Ongeldige invoer van MicroScribe.", "Ongeldige invoer van MicroScribe."}));
        QCOMPARE(column(editor, 0), (std::vector<std::string>{"1", "2", "3", "4"}));
        // The three values land in columns 6 to 8. Row 1 is the starting row, with 0.0000.
        QCOMPARE(column(editor, 6), (std::vector<std::string>{"0.0000", "1.5000", "1.0000", "5.0000"}));
        QCOMPARE(column(editor, 7).back(), std::string("6.0000"));
        QCOMPARE(column(editor, 8).back(), std::string("7.0000"));
        // Columns 1 to 5 of a typed row are copies of row 1.
        for (int col = 1; col <= 5; ++col)
            QCOMPARE(editor.gridEditor().text(4, col), editor.gridEditor().text(1, col));
        QVERIFY(editor.isDirty());
        QCOMPARE(editor.gridEditor().row(), 4);
        // Each accepted record is its own undo step, and undo takes away the last row.
        QCOMPARE(editor.undoStack()->count(), 3);
        editor.undoStack()->undo();
        QCOMPARE(editor.gridEditor().rowCount(), 3);

        // Closed, the window takes no more keys.
        window->close();
        QVERIFY(!window->isVisible());
        QTest::keyClicks(editor.grid(), QStringLiteral("$8,8,8$"));
        QCOMPARE(editor.gridEditor().rowCount(), 3);
    }

private:
    // Created once for the whole class. Every file the tests write lives here, and it is the
    // project directory.
    TempDir dir_;
    // Rebuilt by init() and destroyed by cleanup() for each test.
    std::unique_ptr<MRD_Editor> editor_;
};

// Generates the main() that runs every private slot above as a test.
QTEST_MAIN(SelectionToolsTest)
#include "selectiontools_test.moc"
