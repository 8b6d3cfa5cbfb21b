// Help > Open worked example: the folder chosen, the example written into it and its
// measurement opened; a copy the user already has there is replaced only on Yes.

#include "editor/directorydialog.h"
#include "editor/gridmodel.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTimer>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/examplejob.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::readBytes;
using meridan::testing::TempDir;
using meridan::testing::writeBytes;

namespace {

// Chooses `folder` in the folder dialog that the next command opens.
void chooseFolder(const std::filesystem::path& folder)
{
    // The dialog is modal, so trigger does not return until the dialog closes. The zero-delay
    // timer fires inside the dialog's own event loop, fills in the folder and accepts. The timer
    // must be armed before each trigger. A failing QVERIFY here only returns from the lambda.
    QTimer::singleShot(0, [folder] {
        auto* dialog = qobject_cast<DirectoryDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        dialog->pathField()->setText(QString::fromStdString(folder.string()));
        dialog->accept();
    });
}

// Looks the command up by object name. The result is null when no such action exists, which the
// first test checks for.
QAction* openExample(const MRD_Editor& editor) { return editor.findChild<QAction*>("openExample"); }

} // namespace

class WorkedExampleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        // Turns backups off for every test in this class.
        settings().backup = false;
    }

    void theExampleIsWrittenIntoTheChosenFolderAndItsMeasurementOpened()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        MRD_Editor editor;
        QAction* action = openExample(editor);
        QVERIFY(action);
        QCOMPARE(action->text().remove(QLatin1Char('&')), QString("Open worked example"));

        chooseFolder(dir.path());
        action->trigger();
        const auto measurement = dir / kExampleMeasurement;
        // The opened document is the measurement file written into the chosen folder. The grid
        // must show exactly as many rows as that file holds records.
        QCOMPARE(editor.getGeopendbestand(), measurement.string());
        CProjectSettings project;
        const auto rows = readMesRecords(measurement, project);
        QVERIFY(rows.ok);
        QCOMPARE(editor.findChild<GridModel*>()->rows(), static_cast<int>(rows.records.size()));
        for (const char* name : {"example.gsi", "example.cal", "example.cfp", "example.chp", "example.attr"})
            QVERIFY2(std::filesystem::exists(dir / name), name);
        // Writing into a fresh folder asks no question, so no message may have been shown.
        QVERIFY(scripted.host.messages.empty());
    }

    void aCopyAlreadyInTheFolderIsReplacedOnlyOnYes()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto measurement = dir / kExampleMeasurement;
        // A file already at the measurement path is what makes the command ask before writing.
        writeBytes(measurement, "changed by the user\r\n");
        MRD_Editor editor;

        // Scripted answers are consumed in order by the next question; here that question is
        // whether to replace the existing copy.
        scripted.host.answers.push_back(2); // No
        chooseFolder(dir.path());
        openExample(editor)->trigger();
        QCOMPARE(scripted.host.messages.size(), std::size_t{1});
        QCOMPARE(scripted.host.messages[0].text,
                 "This folder already holds a worked example. Replace it?\n" + dir.path().string());
        QCOMPARE(readBytes(measurement), std::string("changed by the user\r\n"));
        // After No, the user's file is byte-for-byte unchanged and no document has been opened.
        QVERIFY(editor.getGeopendbestand().empty());

        scripted.host.answers.push_back(1); // Yes
        chooseFolder(dir.path());
        openExample(editor)->trigger();
        QCOMPARE(editor.getGeopendbestand(), measurement.string());
        // After Yes, the measurement file is rewritten and opened. The question's text is only
        // checked on the first trigger.
        QVERIFY(readBytes(measurement) != "changed by the user\r\n");
    }
};

QTEST_MAIN(WorkedExampleTest)
#include "workedexample_test.moc"
