// The point tools of the Tools menu as a surveyor uses them on an open coordinate document:
// the results shown, points added and rows moved as one undo step, tables written.

#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "editor/pointtoolsmenu.h"
#include "editor/tls_3doffset.h"
#include "editor/tls_afstand.h"
#include "editor/tls_cirkel.h"
#include "editor/tls_cooraf.h"
#include "editor/tls_snijpunt.h"
#include "editor/tls_vlak.h"
#include "editor/tls_voetmaat.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QUndoStack>
#include <QtTest>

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

// Lines 1-2 and 3-4 meet at (155005, 463005, 15); line 1-3 at height 10 and line 6-7 at
// height 14 pass each other above (155005, 463000); 11, 12, 13 span the plane z = 12; point 8
// has no height.
const char* const kJob = "       1, 155000.0000, 463000.0000,     10.0000,\r\n"
                         "       2, 155010.0000, 463010.0000,     20.0000,\r\n"
                         "       3, 155010.0000, 463000.0000,     10.0000,\r\n"
                         "       4, 155000.0000, 463010.0000,     20.0000,\r\n"
                         "       6, 155005.0000, 462995.0000,     14.0000,\r\n"
                         "       7, 155005.0000, 463005.0000,     14.0000,\r\n"
                         "       8, 155020.0000, 463020.0000,   9999.9999,\r\n"
                         "      11, 155000.0000, 463000.0000,     12.0000,\r\n"
                         "      12, 155020.0000, 463000.0000,     12.0000,\r\n"
                         "      13, 155000.0000, 463020.0000,     12.0000,\r\n";

// Selects the entry whose whole text is `number` and then emits activated itself, because
// setCurrentIndex alone does not emit that signal and the tool dialogs recompute on it. Emitting
// it even when the index does not change lets a test pick the same point again to get a fresh
// calculation. A failed QVERIFY here returns only from this helper, yet the running test is still
// marked failed.
void choose(QComboBox* list, const char* number)
{
    QVERIFY(list);
    // findText matches the whole text by default, so "1" finds point 1 and never 11, 12 or 13.
    const int index = list->findText(QString::fromLatin1(number));
    QVERIFY(index >= 0);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// As the tests use it, rows count from 1 in kJob order and the columns are point number, x, y, z
// and info, so row 11 is the first row after the ten of kJob.
QString cell(MRD_Editor& editor, int row, int column)
{
    return QString::fromStdString(editor.gridEditor().text(row, column));
}

} // namespace

// Each slot gets a fresh editor on a freshly written job.coo, so points added or heights moved by
// one test never reach the next.
class PointToolsTest : public QObject {
    Q_OBJECT

private slots:
    // English is set once for the whole run because the tests compare the host's message texts
    // word for word.
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings().backup = false;
    }

    // Runs before every slot and rewrites the file from kJob before opening it, so anything an
    // earlier slot saved to disk is gone.
    void init()
    {
        editor_ = std::make_unique<MRD_Editor>();
        testing::writeBytes(dir_ / "job.coo", kJob);
        QVERIFY(editor_->openBestand((dir_ / "job.coo").string()));
    }

    // The editor is destroyed after each slot, which closes job.coo before the next init opens it
    // again.
    void cleanup() { editor_.reset(); }

    // Uses a window of its own with no document at first, so it can check that each listed tool
    // starts disabled and becomes available once a coordinate file is open.
    void theMenuHoldsTheToolsForCoordinateDocuments()
    {
        MRD_Editor editor;
        installPointToolsMenu(editor);
        for (const char* name : {"mnuSnijLijn", "mnuSnijVlak", "mnuVoetmaat2D", "mnuVoetmaat3D", "mnuVoetmaatVlak",
                                 "mnuafstand", "mnu3dOffset", "mnuCooraf", "mnuCirkel2D", "mnuCirkel3D", "mnuVlak"}) {
            QAction* action = editor.action(QString::fromLatin1(name));
            QVERIFY2(action, name);
            QVERIFY(!action->isEnabled());
        }
        // The ampersand that marks the shortcut letter is stripped before the visible text is
        // compared.
        QCOMPARE(editor.action("mnuCooraf")->text().remove(QLatin1Char('&')), QStringLiteral("Polar stake out"));
        // A job of its own: the fixture's window holds job.coo open.
        testing::writeBytes(dir_ / "own.coo", kJob);
        QVERIFY(editor.openBestand((dir_ / "own.coo").string()));
        QVERIFY(editor.action("mnuSnijLijn")->isEnabled());
    }

    void theCrossingOfTwoLinesIsAddedAsOneUndoStep()
    {
        ScriptedHostScope scripted;
        TLS_Snijpunt dialog(*editor_, QStringLiteral("lijn"));
        QCOMPARE(dialog.pointList(0)->count(), 10);
        // Sorted as text the last entry would be "8"; sorted by value, 13 comes after 8 and is the
        // tenth item.
        QCOMPARE(dialog.pointList(0)->itemText(9), QStringLiteral("13")); // by value, not as text
        choose(dialog.pointList(0), "1");
        choose(dialog.pointList(1), "2");
        choose(dialog.pointList(2), "3");
        // Add stays disabled until all four points are chosen and a crossing has been computed.
        QVERIFY(!dialog.addFrame()->isEnabled());
        choose(dialog.pointList(3), "4");
        QCOMPARE(dialog.result(0)->text(), QStringLiteral("155005.0000"));
        QCOMPARE(dialog.result(2)->text(), QStringLiteral("15.0000"));
        QVERIFY(dialog.addFrame()->isEnabled());

        // Number 3 is already in the document, so add shows a message and the row count stays at
        // ten.
        dialog.numberField()->setText(QStringLiteral("3"));
        dialog.add();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Existing point number."});
        QCOMPARE(editor_->gridEditor().rowCount(), 10);
        // A leading space is accepted, and the new point is appended as number 20 after the ten
        // rows of kJob.
        dialog.numberField()->setText(QStringLiteral(" 20"));
        dialog.add();
        QCOMPARE(editor_->gridEditor().rowCount(), 11);
        QCOMPARE(cell(*editor_, 11, 0), QStringLiteral("20"));
        QCOMPARE(cell(*editor_, 11, 2), QStringLiteral("463005.0000"));
        // The added row marks the document changed, and a single undo takes the whole point away
        // again.
        QVERIFY(editor_->isDirty());
        editor_->undoStack()->undo();
        QCOMPARE(editor_->gridEditor().rowCount(), 10);
    }

    // Points 11, 12 and 13 form a right angle at 11, so the centre is the middle of 12-13,
    // (155010, 463010), and the radius is half that side, sqrt(10² + 10²) = 14.1421.
    void theCircleThroughThreePointsAddsItsCentre()
    {
        ScriptedHostScope scripted;
        TLS_Cirkel dialog(*editor_, QStringLiteral("2d"));
        choose(dialog.pointList(0), "11");
        choose(dialog.pointList(1), "12");
        QVERIFY(!dialog.addFrame()->isEnabled());
        choose(dialog.pointList(2), "13");
        QCOMPARE(dialog.result(0)->text(), QStringLiteral("14.1421"));
        QCOMPARE(dialog.result(1)->text(), QStringLiteral("155010.0000"));
        QCOMPARE(dialog.result(2)->text(), QStringLiteral("463010.0000"));
        QVERIFY(dialog.addFrame()->isEnabled());
        dialog.numberField()->setText(QStringLiteral("30"));
        dialog.add();
        QCOMPARE(editor_->gridEditor().rowCount(), 11);
        // The plane centre is stored with the no-height value 9999.9999 and the info text center.
        QCOMPARE(cell(*editor_, 11, 3), QStringLiteral("9999.9999"));
        QCOMPARE(cell(*editor_, 11, 4), QStringLiteral("center"));
        editor_->undoStack()->undo();
        QCOMPARE(editor_->gridEditor().rowCount(), 10);

        // On one line: the circle routine's message, the fields emptied and no Add.
        choose(dialog.pointList(2), "1");
        // Point 1 has the same x and y as point 11, so the three points give no circle; the
        // results are emptied and Add is disabled again.
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Points on a straight line\r\nCalculation failed."});
        QCOMPARE(dialog.result(0)->text(), QString());
        QVERIFY(!dialog.addFrame()->isEnabled());

        // In space the three points keep their common height, so the centre's z is 12, while point
        // 8, which has no height, is refused by its number.
        TLS_Cirkel inSpace(*editor_, QStringLiteral("3d"));
        choose(inSpace.pointList(0), "11");
        choose(inSpace.pointList(1), "12");
        choose(inSpace.pointList(2), "13");
        QCOMPARE(inSpace.result(3)->text(), QStringLiteral("12.0000"));
        choose(inSpace.pointList(2), "8");
        QCOMPARE(scripted.host.texts().back(), std::string("Point nr. 8 has no height."));
    }

    // Ok with only two points fails with the general input message. With 11, 12 and 13 all at
    // height 12 the plane is z - 12 = 0, and it goes to the host as one report, not as a message.
    void thePlaneEquationGoesToTheLogWindow()
    {
        ScriptedHostScope scripted;
        TLS_Vlak dialog(*editor_);
        choose(dialog.pointList(0), "11");
        choose(dialog.pointList(1), "12");
        dialog.ok();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Invalid input value(s)."});
        choose(dialog.pointList(2), "13");
        dialog.ok();
        QCOMPARE(scripted.host.reports.size(), std::size_t{1});
        QCOMPARE(scripted.host.reports[0].title, std::string("Vlak door 3 punten"));
        QCOMPARE(scripted.host.reports[0].text,
                 std::string("The plane definition is:     0.0000 * x +     0.0000 * y +     1.0000 * z +   -12.0000 = 0 \r\n"));
        choose(dialog.pointList(2), "8");
        dialog.ok();
        QCOMPARE(scripted.host.texts().back(), std::string("Point nr. 8 has no height."));
    }

    void linesThatPassEachOtherAskHowToTakeThem()
    {
        ScriptedHostScope scripted;
        TLS_Snijpunt dialog(*editor_, QStringLiteral("lijn"));
        // The scripted host answers the three questions in turn with 1, 2 and 3, the positions of
        // the captions checked below.
        scripted.host.answers = {1, 2, 3};
        choose(dialog.pointList(0), "1");
        choose(dialog.pointList(1), "3");
        choose(dialog.pointList(2), "6");
        choose(dialog.pointList(3), "7"); // answered "Intersection in x-y plane"
        QCOMPARE(scripted.host.messages.size(), std::size_t{1});
        QCOMPARE(scripted.host.messages[0].text, std::string("Lines are crossing."));
        QCOMPARE(scripted.host.messages[0].captions,
                 (std::vector<std::string>{"Intersection in x-y plane", "Point on shortest connection", "Cancel"}));
        // The plan crossing has no height, shown as 9999.9999; the point on the shortest
        // connection lies halfway between heights 10 and 14, so 12.
        QCOMPARE(dialog.result(2)->text(), QStringLiteral("9999.9999"));
        choose(dialog.pointList(3), "7"); // "Point on shortest connection"
        QCOMPARE(dialog.result(2)->text(), QStringLiteral("12.0000"));
        choose(dialog.pointList(3), "7"); // Cancel
        QCOMPARE(dialog.result(0)->text(), QString());
        QVERIFY(!dialog.addFrame()->isEnabled());

        // Choosing 6 as the fourth point while it is already the third is reported as a double
        // point.
        choose(dialog.pointList(3), "6");
        QCOMPARE(scripted.host.messages.back().text, std::string("Point nr. 6 double."));
    }

    void aLineMeetsAPlane()
    {
        ScriptedHostScope scripted;
        TLS_Snijpunt dialog(*editor_, QStringLiteral("vlak"));
        choose(dialog.pointList(0), "1");
        choose(dialog.pointList(1), "2");
        choose(dialog.pointList(2), "11");
        choose(dialog.pointList(3), "12");
        choose(dialog.pointList(4), "13");
        QCOMPARE(dialog.result(0)->text(), QStringLiteral("155002.0000"));
        QCOMPARE(dialog.result(2)->text(), QStringLiteral("12.0000"));
        choose(dialog.pointList(1), "3");
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Line is parallel to the plane"});
        QCOMPARE(dialog.result(0)->text(), QString());
    }

    void chainAndOffsetOfAPointAndANewPointFromThem()
    {
        ScriptedHostScope scripted;
        TLS_Voetmaat dialog(*editor_, QStringLiteral("2dlijn"));
        dialog.findChild<QComboBox*>("from")->setCurrentText(QStringLiteral("1"));
        dialog.findChild<QComboBox*>("to")->setCurrentText(QStringLiteral("3"));
        dialog.findChild<QRadioButton*>("single")->setChecked(true);
        choose(dialog.findChild<QComboBox*>("point"), "2");
        // When ok fails, the last host message, if there is one, is shown as the reason.
        QVERIFY2(dialog.ok(), scripted.host.texts().empty() ? "" : scripted.host.texts().back().c_str());
        QCOMPARE(dialog.findChild<QLineEdit*>("chainResult")->text(), QStringLiteral("10.0000"));
        QCOMPARE(dialog.findChild<QLineEdit*>("offsetResult")->text(), QStringLiteral("10.0000"));

        // For a new point, chain 5 and offset -2 give x 155005 and y 462998, on the other side
        // from point 2. The point gets no height, and the number field moves on to 31 for the next
        // point.
        dialog.findChild<QRadioButton*>("new")->setChecked(true);
        QVERIFY(!dialog.findChild<QComboBox*>("point")->isEnabled());
        dialog.findChild<QLineEdit*>("chain")->setText(QStringLiteral("5"));
        dialog.findChild<QLineEdit*>("offset")->setText(QStringLiteral("-2"));
        dialog.findChild<QLineEdit*>("number")->setText(QStringLiteral("30"));
        QVERIFY(dialog.ok());
        QCOMPARE(cell(*editor_, 11, 0), QStringLiteral("30"));
        QCOMPARE(cell(*editor_, 11, 1), QStringLiteral("155005.0000"));
        QCOMPARE(cell(*editor_, 11, 2), QStringLiteral("462998.0000"));
        QCOMPARE(cell(*editor_, 11, 3), QStringLiteral("9999.9999"));
        QCOMPARE(dialog.findChild<QLineEdit*>("number")->text(), QStringLiteral("31"));

        // Point 11 has the same x and y as point 1, so in plan the base line has no length.
        dialog.findChild<QComboBox*>("to")->setCurrentText(QStringLiteral("11")); // straight above 1
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.texts().back(), std::string("Baseline is too small "));
    }

    // A save answer is queued, but point 8's missing height is found first, so the refusal comes
    // before any table file is written.
    void theChainAndOffsetTableOfAllRows()
    {
        ScriptedHostScope scripted;
        TLS_Voetmaat dialog(*editor_, QStringLiteral("3dlijn"));
        dialog.findChild<QComboBox*>("from")->setCurrentText(QStringLiteral("1"));
        dialog.findChild<QComboBox*>("to")->setCurrentText(QStringLiteral("3"));
        scripted.host.saveAnswers.push_back(FileChoice{dir_ / "chain.txt", 2});
        // Point 8 has no height: the table in space is refused.
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Point nr. 8 has no height."});
        QVERIFY(!std::filesystem::exists(dir_ / "chain.txt"));
    }

    // Point 2 at height 20, projected onto the plane z = 12 through 11, 12 and 13, lands at height
    // 12, 8 below where it was, and no question is asked.
    void theProjectionOntoAPlane()
    {
        ScriptedHostScope scripted;
        TLS_Voetmaat dialog(*editor_, QStringLiteral("3dvlak"));
        choose(dialog.findChild<QComboBox*>("point"), "2");
        choose(dialog.findChild<QComboBox*>("plane1"), "11");
        choose(dialog.findChild<QComboBox*>("plane2"), "12");
        choose(dialog.findChild<QComboBox*>("plane3"), "13");
        QCOMPARE(dialog.findChild<QLineEdit*>("z")->text(), QStringLiteral("12.0000"));
        QCOMPARE(dialog.findChild<QLineEdit*>("distance")->text(), QStringLiteral("8.0000"));
        QVERIFY(scripted.host.messages.empty());
    }

    // From 1 to 2 both x and y grow by 10, half a right angle, which reads 50.0000 in a circle of
    // 400. The horizontal distance is sqrt(200) = 14.1421 and, with the height difference of 10,
    // the slope distance is sqrt(300) = 17.3205.
    void bearingAndDistancesAndTheStakeoutTable()
    {
        ScriptedHostScope scripted;
        TLS_Afstand dialog(*editor_);
        choose(dialog.findChild<QComboBox*>("from"), "1");
        choose(dialog.findChild<QComboBox*>("to"), "2");
        QCOMPARE(dialog.findChild<QLineEdit*>("bearing")->text(), QStringLiteral("50.0000"));
        QCOMPARE(dialog.findChild<QLineEdit*>("horizontal")->text(), QStringLiteral("14.1421"));
        QCOMPARE(dialog.findChild<QLineEdit*>("slope")->text(), QStringLiteral("17.3205"));

        // With all chosen, the to list is disabled and the table runs from point 1 to the other
        // points; the file name offered is the document's name with .txt.
        dialog.findChild<QRadioButton*>("all")->setChecked(true);
        QVERIFY(!dialog.findChild<QComboBox*>("to")->isEnabled());
        scripted.host.saveAnswers.push_back(FileChoice{dir_ / "stake.txt", 2});
        QVERIFY(dialog.ok());
        QCOMPARE(scripted.host.saveRequests.back().proposed, std::filesystem::path((dir_ / "job.txt").string()));
        const auto lines = testing::fileLines(dir_ / "stake.txt");
        // Two lines come before the rows and point 1 itself is left out, so nine rows follow, with
        // 2 at index 2 and 8 at index 7. Point 8 is 20·sqrt(2) = 28.2843 away in plan, but its
        // height difference and slope distance read 9999.9999.
        QCOMPARE(lines.size(), std::size_t{11});
        QCOMPARE(lines[2], std::string("       1,       2,  50.0000, 14.1421, 10.0000, 17.3205"));
        QCOMPARE(lines[7], std::string("       1,       8,  50.0000, 28.2843,9999.9999,9999.9999"));
        QCOMPARE(scripted.host.texts().back(), std::string("Saved."));
    }

    // Rows 8 to 10, which hold points 11, 12 and 13, are selected first, and the dialog takes its
    // first and third points from that selection.
    void theOffsetMovesTheRowsAsOneUndoStep()
    {
        ScriptedHostScope scripted;
        editor_->gridEditor().DeselectAll();
        editor_->gridEditor().setselection(8);
        editor_->gridEditor().toggleRowSelection(9);
        editor_->gridEditor().toggleRowSelection(10);
        TLS_3dOffset dialog(*editor_);
        QCOMPARE(dialog.findChild<QComboBox*>("point1")->currentText(), QStringLiteral("11"));
        QCOMPARE(dialog.findChild<QComboBox*>("point3")->currentText(), QStringLiteral("13"));
        // Rows 1 and 10 rise by 0.02 while point 8 in row 7 keeps its no-height value, and one
        // undo puts both heights back.
        QVERIFY(dialog.ok());
        QCOMPARE(cell(*editor_, 1, 3), QStringLiteral("10.0200"));
        QCOMPARE(cell(*editor_, 7, 3), QStringLiteral("9999.9999"));
        QCOMPARE(cell(*editor_, 10, 3), QStringLiteral("12.0200"));
        editor_->undoStack()->undo();
        QCOMPARE(cell(*editor_, 1, 3), QStringLiteral("10.0000"));
        QCOMPARE(cell(*editor_, 10, 3), QStringLiteral("12.0000"));

        choose(dialog.findChild<QComboBox*>("point3"), "12");
        QVERIFY(!dialog.ok());
        QCOMPARE(scripted.host.texts().back(), std::string("Invalid input value(s)."));
    }

    // The base defaults to point 1. Hz 50 and a distance of sqrt(200) head half a right angle from
    // point 1, so x grows by 10; v 100 is a level sight in a circle of 400, so z stays at 10.
    void thePolarPointIsPlacedAndAdded()
    {
        ScriptedHostScope scripted;
        TLS_Cooraf dialog(*editor_);
        QCOMPARE(dialog.findChild<QComboBox*>("base")->currentText(), QStringLiteral("1"));
        dialog.findChild<QLineEdit*>("hz")->setText(QStringLiteral("50"));
        dialog.findChild<QLineEdit*>("v")->setText(QStringLiteral("100"));
        dialog.add(); // no result yet: nothing happens
        QCOMPARE(editor_->gridEditor().rowCount(), 10);
        dialog.findChild<QLineEdit*>("distance")->setText(QStringLiteral("14.142135623731"));
        QCOMPARE(dialog.findChild<QLineEdit*>("x")->text(), QStringLiteral("155010.0000"));
        QCOMPARE(dialog.findChild<QLineEdit*>("z")->text(), QStringLiteral("10.0000"));
        // A negative point number is refused with the input message and nothing is added.
        dialog.findChild<QLineEdit*>("number")->setText(QStringLiteral("-5"));
        dialog.add();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Invalid input value(s)."});
        dialog.findChild<QLineEdit*>("number")->setText(QStringLiteral("40"));
        dialog.add();
        QCOMPARE(cell(*editor_, 11, 0), QStringLiteral("40"));
    }

private:
    // One folder for all slots of this class; init writes job.coo into it again each time.
    TempDir dir_;
    // Replaced in every init and released in every cleanup.
    std::unique_ptr<MRD_Editor> editor_;
};

QTEST_MAIN(PointToolsTest)
#include "pointtools_test.moc"
