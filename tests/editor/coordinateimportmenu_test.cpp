// File > Import Coordinates... as a surveyor uses it: the column dialog prepared for the
// source and target kinds, its OK checks, and a CSV imported and opened in the grid.

#include "editor/coordinateimportdialog.h"
#include "editor/coordinateimportmenu.h"
#include "editor/gridedit.h"
#include "editor/importmenu.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>
#include <QtTest>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/settings.h"
#include "tools/coordinateimport.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;
using tools::ImportSource;
using tools::ImportTarget;

class CoordinateImportMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings().backup = false;
    }

    // Installing the import commands puts the action, found by its object name, into the File menu
    // with Ctrl+I.
    void theCommandSitsInTheFileMenuWithCtrlI()
    {
        ScriptedHostScope scripted;
        MRD_Editor editor;
        installImportCommands(editor);
        auto* action = editor.findChild<QAction*>("importerenuitzet");
        QVERIFY(action);
        QCOMPARE(action->text(), QString("&Import Coordinates..."));
        QCOMPARE(action->shortcut(), QKeySequence("Ctrl+I"));
        QVERIFY(editor.menu(MRD_Editor::Menu::File)->actions().contains(action));
    }

    void theDialogIsPreparedForTheSourceAndTargetKinds()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        std::string lines;
        // 1500 lines, more than the preview shows.
        for (int i = 1; i <= 1500; ++i)
            lines += std::to_string(i) + ";1;2;3\r\n";
        testing::writeBytes(dir / "p.csv", lines);

        tools::ColumnImportFields csv = tools::columnImportPreset(ImportSource::Csv);
        CoordinateImportDialog fromCsv(csv, dir / "p.csv", ImportSource::Csv, ImportTarget::Coordinates);
        // The CSV preset fills point number column 1, info column 5 and ';' as separator, and with
        // a coordinates target the calculation fields stay hidden.
        QCOMPARE(fromCsv.field("puntnummer")->text(), QString("1"));
        QCOMPARE(fromCsv.field("info")->text(), QString("5"));
        QCOMPARE(fromCsv.field("scheidingsteken")->text(), QString(";"));
        QVERIFY(fromCsv.field("info")->isEnabled());
        QVERIFY(fromCsv.calculationFields()->isHidden());
        auto* preview = fromCsv.findChild<QPlainTextEdit*>("RichTextBox1");
        QVERIFY(preview);
        // The preview stops at 1000 of the 1500 lines, and the trailing line break adds one more
        // empty block.
        QCOMPARE(preview->document()->blockCount(), 1001); // 1000 lines and the empty last block
        // The label shows the full source path.
        QCOMPARE(fromCsv.findChild<QLabel*>("Label1")->text(), QString::fromStdString((dir / "p.csv").string()));

        tools::ColumnImportFields stations = tools::columnImportPreset(ImportSource::ControlStations);
        CoordinateImportDialog intoStations(stations, dir / "p.csv", ImportSource::ControlStations,
                                            ImportTarget::ControlStations);
        // Into control stations the separator becomes ',' and both info fields are disabled.
        QCOMPARE(intoStations.field("scheidingsteken")->text(), QString(","));
        QVERIFY(!intoStations.field("info")->isEnabled());
        QVERIFY(!intoStations.field("infodecimalen")->isEnabled());

        tools::ColumnImportFields other = tools::columnImportPreset(ImportSource::Other);
        CoordinateImportDialog intoCalculation(other, dir / "p.csv", ImportSource::Other, ImportTarget::Calculation);
        // The Other preset names no point column, and with a calculation target the extra fields
        // are shown with their fixed defaults.
        QVERIFY(intoCalculation.field("puntnummer")->text().isEmpty());
        QVERIFY(!intoCalculation.calculationFields()->isHidden());
        QCOMPARE(intoCalculation.field("vastTC")->text(), QString("90"));
        QCOMPARE(intoCalculation.field("vastLC")->text(), QString("00"));
        QCOMPARE(intoCalculation.field("vastMaat")->text(), QString("1.77"));
    }

    void okNamesTheFirstFieldThatFailsAndStaysOpen()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "p.txt", "1 2 3 4\r\n");
        tools::ColumnImportFields fields = tools::columnImportPreset(ImportSource::Other);
        CoordinateImportDialog dialog(fields, dir / "p.txt", ImportSource::Other, ImportTarget::Coordinates);
        dialog.field("puntnummer")->setText("1");
        dialog.field("x")->setText("2");
        dialog.field("y")->setText("3");
        // With the point, x and y columns set but no z column, z is the first field that fails,
        // and the dialog stays Rejected.
        dialog.tryAccept();
        QCOMPARE(scripted.host.texts().back(), std::string("Invalid column: z"));
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        // A fixed Z of 0 satisfies the check, and accepting copies it into fields.fixedZ.
        dialog.field("vastZ")->setText("0");
        dialog.tryAccept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(fields.fixedZ, std::string("0"));
    }

    void aCsvIsImportedAndOpenedAfterTheSameNameWasRefused()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "p.csv", "12;155000.1234;463000.5;1.25;paal\r\n-3;1;2;3;x\r\n13;1;2;3;\r\n");
        MRD_Editor editor;
        installImportCommands(editor);
        scripted.host.openAnswers = {FileChoice{dir / "p.csv", 3}};
        // The first save answer repeats the source name and is refused, so a second save request
        // follows, and p.coo is then opened.
        scripted.host.saveAnswers = {FileChoice{dir / "p.csv", 1}, FileChoice{dir / "p.coo", 1}};
        // Accepts the column dialog with its preset values once it is up, so the timer must be set
        // before the trigger.
        QTimer::singleShot(0, [] {
            if (auto* dialog = qobject_cast<CoordinateImportDialog*>(QApplication::activeModalWidget()))
                dialog->tryAccept();
        });
        editor.findChild<QAction*>("importerenuitzet")->trigger();

        QCOMPARE(scripted.host.openRequests.at(0).title, std::string("Import coordinates..."));
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(2));
        // The proposed target is the source name without its extension.
        QCOMPARE(scripted.host.saveRequests.at(0).proposed, dir / "p");
        QCOMPARE(scripted.host.texts().front(), std::string("The same filename is not allowed, use another filename"));
        QCOMPARE(editor.getGeopendbestand(), (dir / "p.coo").string());
        QCOMPARE(editor.gridEditor().rowCount(), 2);
        QVERIFY(!scripted.host.reports.empty());
        QCOMPARE(scripted.host.reports.back().title, "Report of coordinates import of " + (dir / "p.coo").string());
        QVERIFY(scripted.host.reports.back().text.find("Incomplete data on line nr. 2: invalid point number.") !=
                std::string::npos);
    }
};

// Creates the application and runs the private slots in the order they are declared.
QTEST_MAIN(CoordinateImportMenuTest)
#include "coordinateimportmenu_test.moc"
