// The regression fits of the Tools menu as a surveyor uses them: the report shown or saved
// beside the document, the switched-off row left out, the refusal of a point without height,
// and "Add" of the circle dialogs appending the centre as one undoable row.

#include "editor/circleresultdialogs.h"
#include "editor/fitcommands.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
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

// Points on the circle of radius 10 about (155000, 463000), one without height, and a
// switched-off row far off.
const char* const kCircle = "       1,  155010.0000,  463000.0000,     10.0000,\r\n"
                            "       2,  155000.0000,  463010.0000,     11.0000,\r\n"
                            ";*     3,  155500.0000,  463500.0000,     12.0000,   off\r\n"
                            "       4,  154990.0000,  463000.0000,   9999.9999,\r\n"
                            "       5,  155000.0000,  462990.0000,     13.0000,\r\n"
                            "; eof\r\n";

// Closes the next modal dialog once it shows, after `inspect` has looked at it.
template <typename Dialog>
void whenShown(std::function<void(Dialog&)> inspect)
{
    // A zero-delay single shot only runs once an event loop spins, so when the command opens a
    // modal dialog its local loop runs this while the dialog is up. If no visible dialog of that
    // type exists at that moment, nothing is inspected or closed.
    QTimer::singleShot(0, [inspect] {
        // The first visible top-level widget of the requested type is taken. Hidden dialogs of
        // that type left over from earlier are skipped by the isVisible check.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = dynamic_cast<Dialog*>(widget); dialog && dialog->isVisible()) {
                inspect(*dialog);
                // Rejecting ends the modal loop, so the call that opened the dialog can return to
                // the test.
                dialog->reject();
                return;
            }
    });
}

} // namespace

class FitCommandsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English is set so every expected title and message below compares as written, for
        // example "Regression sphere".
        setLanguage(kEnglish);
        settings().backup = false;
    }

    void theMenuHoldsTheSevenFits()
    {
        MRD_Editor editor;
        installFitCommands(editor);
        // The seven actions are found by object name; QVERIFY2 prints the name that is missing.
        for (const char* name : {"mnuRegressielijn", "mnuRegressielijn3D", "mnuRegressievlak", "mnuRegressieCirkel2D",
                                 "mnuRegressieCirkel3D", "mnuRegressiebol", "mnuKleinsteCirkel"})
            QVERIFY2(editor.findChild<QAction*>(QString::fromLatin1(name)), name);
        QCOMPARE(editor.findChild<QAction*>(QStringLiteral("mnuRegressiebol"))->text(), QStringLiteral("Regression sphere"));
    }

    void theLineIsShownAndSavedBesideTheDocument()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCircle);
        // An existing export beside the document must come through the run byte for byte, since
        // the report goes to the .log file.
        testing::writeBytes(dir / "job.txt", "an export\r\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        // The second argument is 2 in every run that succeeds; the plane test passes 1 and marks
        // that as nothing selected.
        QVERIFY(runFitCommand(editor, FitFigure::Line, 2));
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title, std::string("Regression line in x,y-plane"));
        const std::string& report = scripted.host.reports[0].text;
        // Point 3 is a ";*" line marked off, so no report line has its number, padded to nine
        // characters and followed by " ,".
        QVERIFY(report.find("        3 ,") == std::string::npos); // switched off
        // Point 4 carries 9999.9999, the fixture's point without height, yet a fit in the plane
        // still lists it.
        QVERIFY(report.find("        4 ,") != std::string::npos); // no height: the plan ignores it
        // The log holds the report text plus one CRLF. Writing it leaves the grid unchanged, so
        // the document stays clean.
        QCOMPARE(testing::readBytes(dir / "job.log"), report + "\r\n");
        QCOMPARE(testing::readBytes(dir / "job.txt"), std::string("an export\r\n"));
        QVERIFY(!editor.isDirty());
    }

    void aPointWithoutHeightStopsTheSphere()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCircle);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        // A sphere needs heights, so point 4 stops the command before any report. The message
        // names that point and is the only text shown.
        QVERIFY(!runFitCommand(editor, FitFigure::Sphere, 2));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"No height known at point 4."});
        QVERIFY(scripted.host.reports.empty());
    }

    void tooFewSelectedPointsAreRefused()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCircle);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        QVERIFY(!runFitCommand(editor, FitFigure::Plane, 1)); // nothing selected
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Not enough points selected."});
    }

    void theCircleDialogAddsTheCentreAsOneStep()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCircle);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        // The row count is taken before the dialog adds anything, so the single new row can be
        // checked and undone.
        const int rows = editor.gridEditor().rowCount();
        bool shown = false;
        // This is registered before runFitCommand because that call blocks while the modal result
        // dialog is open.
        whenShown<CircleResultDialog>([&](CircleResultDialog& dialog) {
            shown = true;
            dialog.numberField()->setText(QStringLiteral("2"));
            // Point 2 exists in the fixture, so this add is refused with "Existing point number.".
            dialog.add(); // an existing number
            dialog.numberField()->setText(QStringLiteral("-5"));
            dialog.add();
            // "0100" is accepted and stored as "100", the leading zero dropped. No message
            // follows, so the text list holds only two entries.
            dialog.numberField()->setText(QStringLiteral("0100"));
            dialog.add();
        });
        QVERIFY(runFitCommand(editor, FitFigure::Circle, 2));
        QVERIFY(shown);
        QCOMPARE(scripted.host.texts(), (std::vector<std::string>{"Existing point number.", "Invalid input value(s)."}));
        clsGridEdit& grid = editor.gridEditor();
        QCOMPARE(grid.rowCount(), rows + 1);
        // Grid rows are numbered from 1, so the last row's number equals rowCount.
        const int added = grid.rowCount();
        QCOMPARE(grid.text(added, 0), std::string("100"));
        QCOMPARE(grid.text(added, 1), std::string("155000.0000"));
        QCOMPARE(grid.text(added, 2), std::string("463000.0000"));
        // The centre gets 9999.9999, the same value point 4 carries for no height.
        QCOMPARE(grid.text(added, 3), std::string("9999.9999"));
        QCOMPARE(grid.text(added, 4), std::string("center"));
        QVERIFY(editor.isDirty());
        // A single undo removes the whole added row, so the add was pushed as one step.
        editor.findChild<QUndoStack*>()->undo();
        QCOMPARE(grid.rowCount(), rows);
        // The circle through the fixture points has radius 10, and that figure reaches the log.
        QVERIFY(testing::readBytes(dir / "job.log").find("Radius is: 10.0000 m") != std::string::npos);
    }

    void theSmallestCircleOfTheEnabledRows()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCircle);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        SmallestCircleDialog dialog(editor);
        // The fields are read straight from the grid. The expected radius 10 about (155000,
        // 463000) holds only because the switched-off point 3, 500 m off in each axis, is left
        // out.
        QVERIFY(dialog.berekenFromGrid());
        // All line edits are collected, so the check does not depend on which field shows which
        // value.
        const auto fields = dialog.findChildren<QLineEdit*>();
        QStringList texts;
        for (QLineEdit* field : fields)
            texts << field->text();
        QVERIFY2(texts.contains(QStringLiteral("10.0000")), qPrintable(texts.join(',')));
        QVERIFY(texts.contains(QStringLiteral("155000.0000")));
        QVERIFY(texts.contains(QStringLiteral("463000.0000")));
        QCOMPARE(dialog.numberField()->maxLength(), 8);
    }
};

QTEST_MAIN(FitCommandsTest)
#include "fitcommands_test.moc"
