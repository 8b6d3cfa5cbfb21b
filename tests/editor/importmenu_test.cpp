// The import commands of the File menu as a surveyor uses them: the type list, the save
// dialog, the remembered format and the imported file opened in the grid.

#include "editor/gridedit.h"
#include "editor/importmenu.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "import/importformats.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Two CRLF-ended instrument records that serve as the import source; the import test expects them
// as two grid rows, the second with point number 1235. The refusal test appends a third record to
// this same text.
const std::string kGsi = "110001+00001234 21.322+12345678 22.322+09876543 31..00+00012345 \r\n"
                         "110002+00001235 21.322+22345678 22.322+09876543 31..00+00012345 \r\n";

// Finds a command by its object name among the editor's child objects; the result is null when no
// such action was installed, so callers verify it before triggering it.
QAction* findAction(MRD_Editor& editor, const char* name) { return editor.findChild<QAction*>(name); }

} // namespace

class ImportMenuTest : public QObject {
    Q_OBJECT

private slots:
    // English is set because the tests compare literal captions and messages; backups are off so
    // that each save writes only the chosen file inside the temporary directory.
    void initTestCase()
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
    }

    void commandsSitInTheFileMenuWithTheirShortcuts()
    {
        ScriptedHostScope scripted;
        MRD_Editor editor;
        installImportCommands(editor);
        QAction* total = findAction(editor, "importeren");
        QAction* gps = findAction(editor, "importerenGPS");
        QVERIFY(total && gps);
        QCOMPARE(total->text(), QString("Import &Total station file..."));
        QCOMPARE(total->shortcut(), QKeySequence("Ctrl+T"));
        QCOMPARE(gps->text(), QString("Import G&PS file"));
        QCOMPARE(gps->shortcut(), QKeySequence("Ctrl+G"));
        QVERIFY(editor.menu(MRD_Editor::Menu::File)->actions().contains(total));
    }

    void importOpensTheWrittenFileAndRemembersTheFormat()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.gsi", kGsi);
        MRD_Editor editor;
        installImportCommands(editor);
        // "Other formats" (the last type offered) first: the dialog comes back, then GSI.
        int otherFormats = 1;
        // The index starts at 1 and gains one for each total-station format whose reader name is
        // set and known to findInstrumentReader, so it ends one past the last real type. Example:
        // with three readable formats it would be 4, the index of the trailing "Other formats"
        // entry.
        for (const auto& entry : totalStationFormats())
            otherFormats += !entry.reader.empty() && findInstrumentReader(entry.reader);
        // Two open answers are queued because picking "Other formats" brings the open dialog back;
        // the second pick, type 1, is the one imported. The single save answer names the
        // measurement file to write.
        scripted.host.openAnswers = {FileChoice{dir / "job.gsi", otherFormats}, FileChoice{dir / "job.gsi", 1}};
        scripted.host.saveAnswers = {FileChoice{dir / "survey.mes", 1}};
        findAction(editor, "importeren")->trigger();

        QCOMPARE(scripted.host.openRequests.size(), std::size_t(2));
        // The save dialog proposes the source path stripped of its extension, here dir/job.
        QCOMPARE(scripted.host.saveRequests.at(0).proposed, dir / "job");
        QCOMPARE(editor.getGeopendbestand(), (dir / "survey.mes").string());
        QCOMPARE(editor.bestandsformaat(), std::string("mes"));
        QCOMPARE(editor.gridEditor().rowCount(), 2);
        QCOMPARE(editor.gridEditor().text(2, 0), std::string("1235")); // row 0 is the header
        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        // The chosen type index is remembered under "tachyvoorkeur" in the options section, for
        // the next import to start from.
        QCOMPARE(getSetting(kSectionOptions, "tachyvoorkeur"), std::string("1"));
        // A busyDepth of 0 shows that each busy state begun during the import was also ended.
        QCOMPARE(scripted.host.busyDepth, 0);
    }

    void refusedRowsAreSaidOverTheOpenedFile()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // A third record with letters in its point field is appended; the import keeps the two
        // readable rows and reports this one as refused.
        testing::writeBytes(dir / "job.gsi", kGsi + "110003+00STAZ02 21.322+22345678 22.322+09876543 31..00+00012345 \r\n");
        MRD_Editor editor;
        scripted.host.saveAnswers = {FileChoice{dir / "job.mes", 1}};
        // importBestand takes the source path and type index directly, so no open dialog is shown
        // and only the queued save answer is used.
        QVERIFY(importBestand(editor, dir / "job.gsi", 1));
        QCOMPARE(editor.getGeopendbestand(), (dir / "job.mes").string());
        QCOMPARE(editor.gridEditor().rowCount(), 2);
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Import finished: imported rows: 2, refused rows: 1."});

        // A coordinate import afterwards says nothing of the rows of the one before.
        testing::writeBytes(dir / "xyz.gsi", "110001+00000012 81..00+00515836 82..00+00525871 83..00+00003079 \r\n");
        // Save type 2 writes a coordinate file; because nothing is refused this time, no new
        // message joins the earlier one.
        scripted.host.saveAnswers = {FileChoice{dir / "xyz.coo", 2}};
        QVERIFY(importBestand(editor, dir / "xyz.gsi", 1));
        QCOMPARE(scripted.host.texts().size(), std::size_t(1));

        // Points a coordinate import refused are said over its file as well.
        testing::writeBytes(dir / "xyz.gsi", "110001+00000012 81..00+00515836 82..00+00525871 83..00+00003079 \r\n"
                                             "110002+00STAZ02 81..00+00515836 82..00+00525871 83..00+00003079 \r\n");
        scripted.host.saveAnswers = {FileChoice{dir / "xyz.coo", 2}};
        QVERIFY(importBestand(editor, dir / "xyz.gsi", 1));
        QCOMPARE(editor.getGeopendbestand(), (dir / "xyz.coo").string());
        QCOMPARE(scripted.host.texts().size(), std::size_t(2));
        QCOMPARE(scripted.host.texts().back(), std::string("Import finished: imported rows: 1, refused rows: 1."));
    }

    void gpsImportOfTargetCoordinates()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "gps.gsi", "110001+00000012 81..00+00515836 82..00+00525871 83..00+00003079 \r\n");
        MRD_Editor editor;
        installImportCommands(editor);
        scripted.host.openAnswers = {FileChoice{dir / "gps.gsi", 1}};
        scripted.host.saveAnswers = {FileChoice{dir / "gps.mes", 1}};
        findAction(editor, "importerenGPS")->trigger();
        QCOMPARE(editor.getGeopendbestand(), (dir / "gps.mes").string());
        QVERIFY(editor.isGps());
        // The GPS command remembers its type under its own key, "GPSvoorkeur", apart from the
        // total-station preference.
        QCOMPARE(getSetting(kSectionOptions, "GPSvoorkeur"), std::string("1"));
    }

    void aFailedImportKeepsTheDocumentAndSaysWhy()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // A record that breaks off short; importing it fails with the message checked below.
        testing::writeBytes(dir / "bad.gsi", "110001+00000001 21.322+1\r\n");
        MRD_Editor editor;
        // No save answer queued: the save dialog is cancelled, silently.
        QVERIFY(!importBestand(editor, dir / "bad.gsi", 1));
        QVERIFY(scripted.host.texts().empty());

        scripted.host.saveAnswers = {FileChoice{dir / "bad.mes", 1}};
        // With a target chosen, the reading is attempted and fails; the user is told why, and no
        // document is opened, so the format stays empty.
        QVERIFY(!importBestand(editor, dir / "bad.gsi", 1));
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Error at gsi-import."});
        QCOMPARE(editor.bestandsformaat(), std::string());
    }

    void cancellingTheSaveQuestionStopsBeforeTheDialog()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        MRD_Editor editor;
        installImportCommands(editor);
        // A new, dirty document makes the import ask about saving first; answer 3 cancels, and the
        // import then stops before any open dialog.
        editor.newCoordinates();
        editor.setDirty(true);
        scripted.host.answers = {3}; // Cancel
        findAction(editor, "importeren")->trigger();
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"Save changes?"});
        QVERIFY(scripted.host.openRequests.empty());
    }
};

QTEST_MAIN(ImportMenuTest)
#include "importmenu_test.moc"
