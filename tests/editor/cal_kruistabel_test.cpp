// The conversion-list editor as a surveyor uses it: the list of the settings loaded, codes
// typed through the grid's rules, a repeated source and an empty target refused, the
// overwrite question for a changed list, and a new list saved under a chosen name.

#include "editor/cal_kruistabel.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QApplication>
#include <QPushButton>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Joins every column of one grid row with "|"; rows are numbered from 1, as the calls below use
// them.
std::string cells(const clsGridEdit& grid, int row)
{
    std::string text;
    for (int c = 0; c < grid.colCount(); ++c)
        text += (c ? "|" : "") + grid.text(row, c);
    return text;
}

} // namespace

class CalKruistabelTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setLanguage(kEnglish); }

    void loadsTheListAndTypesThroughTheGridRules()
    {
        TempDir dir;
        ScriptedHostScope scripted;
        // Columns ordered Target, Source, Description, CRLF line ends, and a first data row with
        // no description field.
        meridan::testing::writeBytes(dir / "lagen.txt", "Target,Source,Description\r\nwater,B\r\n03wegen,5,roads\r\n");
        CAL_Kruistabel form;
        QCOMPARE(form.windowTitle(), QStringLiteral("Conversion list"));
        QVERIFY(form.load(dir / "lagen.txt"));
        clsGridEdit& grid = form.controller();
        // The grid puts Source first whatever order the file's header gives.
        QCOMPARE(grid.model().headers(), (QStringList{"Source", "Target", "Description"}));
        QCOMPARE(grid.rowCount(), 2);
        // Sources show as two lowercase characters (5 becomes 05, B becomes 0b); here the 05 row
        // comes first although the file lists water first, and a missing description is empty.
        QCOMPARE(cells(grid, 1), std::string("05|03wegen|roads"));
        QCOMPARE(cells(grid, 2), std::string("0b|water|"));
        QCOMPARE(form.openButton()->text(), QStringLiteral("Open"));

        // Typed codes pass the same rule: "C" is stored as 0c, while a four-character code is
        // refused.
        QVERIFY(grid.insert(2, 0, "C"));
        QCOMPARE(grid.text(2, 0), std::string("0c"));
        QVERIFY(!grid.insert(2, 0, "1234"));
        QVERIFY(!grid.insert(2, 2, "roads, paths")); // could not be read back
        QVERIFY(grid.insert(2, 2, "roads and paths"));
        // Refusals through insert() put up no message.
        QVERIFY(scripted.host.messages.empty());
    }

    void saveRefusesRepeatsAndEmptyCellsAndAsksBeforeOverwriting()
    {
        TempDir dir;
        ScriptedHostScope scripted;
        // A list without a Description column; it is written back with one.
        meridan::testing::writeBytes(dir / "lagen.txt", "Source,Target\r\n5,wegen\r\n6,paden\r\n");
        CAL_Kruistabel form;
        QVERIFY(form.load(dir / "lagen.txt"));
        clsGridEdit& grid = form.controller();
        // Row 2's source now equals row 1's, so save is refused naming the line and Annuleren
        // stays set, keeping the form open.
        QVERIFY(grid.insert(2, 0, "05"));
        form.saveButton()->click();
        QVERIFY(form.Annuleren);
        QCOMPARE(scripted.host.texts(), (std::vector<std::string>{"Identical source layer on line 2"}));

        QVERIFY(grid.insert(2, 0, "7"));
        scripted.host.answers.push_back(2); // No: keep the old file
        form.saveButton()->click();
        QVERIFY(form.Annuleren);
        // The overwrite question is asked before the loaded file is written over.
        QCOMPARE(scripted.host.messages.back().text, std::string("Conversion list already exists, overwrite?"));

        // A blank row is inserted at the cursor on row 2, which moves paden to row 3.
        grid.setGridCell(2, 0);
        form.insertButton()->click();
        QCOMPARE(grid.rowCount(), 3);
        // Even with Yes queued, the save stops at the blank row, which has no target.
        scripted.host.answers.push_back(1);
        form.saveButton()->click();
        QVERIFY(form.Annuleren);
        QCOMPARE(scripted.host.messages.back().text, std::string("Incomplete data on line nr. 2"));

        // With the blank row deleted and Yes given, the file is written with the header in the
        // grid's order, padded sources and an empty description field.
        grid.setactiverow(2);
        form.deleteButton()->click();
        scripted.host.answers.push_back(1);
        form.saveButton()->click();
        QVERIFY(!form.Annuleren);
        QCOMPARE(meridan::testing::readBytes(dir / "lagen.txt"),
                 std::string("Source,Target,Description\r\n05,wegen,\r\n07,paden,\r\n"));
        // The saved list is kept on the form and answers a lookup by the unpadded code 7.
        QVERIFY(form.list().has_value());
        QCOMPARE(form.list()->find("7").value_or(""), std::string("paden"));
    }

    void aNewListIsSavedUnderTheChosenName()
    {
        TempDir dir;
        ScriptedHostScope scripted;
        CAL_Kruistabel form;
        clsGridEdit& grid = form.controller();
        // A form opened without a file starts with one empty row.
        QCOMPARE(grid.rowCount(), 1);
        QVERIFY(grid.insert(1, 0, "12"));
        QVERIFY(grid.insert(1, 1, "riool"));

        scripted.host.saveAnswers.push_back(std::nullopt); // cancelled: the form stays
        form.saveButton()->click();
        QVERIFY(form.Annuleren);
        // No file is known yet, so save asks for a name; the filter is given as description, bar,
        // pattern.
        QCOMPARE(scripted.host.saveRequests.back().title, std::string("Save conversion list"));
        QCOMPARE(scripted.host.saveRequests.back().filter, std::string("Text file (*.txt)|*.txt"));

        scripted.host.saveAnswers.push_back(FileChoice{dir / "nieuw.txt", 1});
        form.saveButton()->click();
        QVERIFY(!form.Annuleren);
        QCOMPARE(meridan::testing::readBytes(dir / "nieuw.txt"), std::string("Source,Target,Description\r\n12,riool,\r\n"));
        // The chosen file becomes the conversion list in the settings.
        QCOMPARE(settings().conversionList, (dir / "nieuw.txt").string());
    }
};

QTEST_MAIN(CalKruistabelTest)
#include "cal_kruistabel_test.moc"
