/*
 * Tests the settings dialog and ensureProjectDirectory. They cover margins held as fractions and
 * shown in percent, OK refusing bad fields, editing the block and tree-name lists and their files,
 * and how the project folder is found or created at start. Each test gets a new temporary
 * directory and XDG_CONFIG_HOME, and the settings are reset to their defaults. The store is
 * written with writeStore before the dialog is built, because the dialog shows what it reads when
 * it is constructed. Modal dialogs are driven through whenModal, which must be called before the
 * call that opens them.
 */
#include "core/catalogue.h"
#include "core/paths.h"
#include "core/settings.h"
#include "editor/listeditdialogs.h"
#include "editor/settingsdialog.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTimer>
#include <QtTest>

#include <cstdlib>
#include <functional>
#include <memory>

using namespace meridan;
using namespace meridan::editor;
using namespace meridan::testing;

namespace {

// Runs `act` on the modal dialog that the next call opens.
void whenModal(std::function<void(QWidget*)> act)
{
    // The zero timer fires only once the modal dialog's event loop runs. act is captured by value
    // because whenModal has already returned by then. A failing QVERIFY here only leaves the
    // lambda.
    QTimer::singleShot(0, [act] {
        QWidget* modal = QApplication::activeModalWidget();
        QVERIFY(modal);
        act(modal);
    });
}

std::string shown(const ScriptedHost& host, std::size_t index)
{
    return index < host.messages.size() ? host.messages[index].text : std::string("<none>");
}

} // namespace

class SettingsDialogTest : public QObject {
    Q_OBJECT

private:
    // Created in init() and destroyed in cleanup(), so each test gets an empty folder.
    std::unique_ptr<TempDir> temp;
    std::unique_ptr<ScriptedHostScope> scripted;
    // Restored in cleanup(), because ensureProjectDirectory changes the current path, which may
    // point into temp.
    std::filesystem::path oldWorkingDirectory;

    void writeStore(const std::string& text)
    {
        // The folder of the store may not exist yet inside a fresh temporary config directory.
        std::filesystem::create_directories(settingsFilePath().parent_path());
        writeBytes(settingsFilePath(), text);
    }

    // A store whose block and tree-name files are copies of the shipped ones.
    std::filesystem::path useOwnLists()
    {
        // Copies the files from programFolder(), so they must be shipped beside the program. The
        // copies are edited instead of the originals.
        std::filesystem::copy_file(programFolder() / "Meridan.bli", *temp / "own.bli");
        std::filesystem::copy_file(programFolder() / "treenames.bmn", *temp / "own.bmn");
        // The store also sets projdir to the existing temporary folder, so in
        // okRefusesBadFieldsAndStaysOpen only the typed field can make OK fail.
        writeStore("[Options]\nprojdir=" + temp->path().string() + "\nblockinstellingenfile=" + (*temp / "own.bli").string() +
                   "\nboomnamenfile=" + (*temp / "own.bmn").string() + "\n");
        return *temp / "own.bli";
    }

private slots:
    // XDG_CONFIG_HOME is overwritten (third argument 1) before the settings reset, so the store of
    // each test is separate from the others.
    void init()
    {
        setLanguage(kEnglish);
        temp = std::make_unique<TempDir>();
        scripted = std::make_unique<ScriptedHostScope>();
        ::setenv("XDG_CONFIG_HOME", (*temp / "config").c_str(), 1);
        oldWorkingDirectory = std::filesystem::current_path();
        settings() = Settings{};
    }

    void cleanup()
    {
        // The current path goes back before temp is removed, since a test may have made a folder
        // inside temp current.
        std::filesystem::current_path(oldWorkingDirectory);
        settings() = Settings{};
        scripted.reset();
        temp.reset();
    }

    // Margin 10 is shown in percent and held as a fraction: reset shows "0.25", and OK stores 0.25
    // / 100 = 0.0025. The project directory is set so that OK does not fail on it.
    void marginTenIsShownInPercentAndHeldAsAFraction()
    {
        SettingsDialog dialog;
        QCOMPARE(dialog.marginField(10)->text(), QStringLiteral("25"));
        QCOMPARE(dialog.marginField(3)->text(), QStringLiteral("0.1"));
        dialog.resetMargins();
        QCOMPARE(dialog.marginField(10)->text(), QStringLiteral("0.25"));
        QCOMPARE(dialog.marginField(11)->text(), QStringLiteral("10"));
        dialog.projectDirectoryField()->setText(QString::fromStdString(temp->path().string()));
        dialog.accept();
        QVERIFY(!dialog.cancel);
        QCOMPARE(margin(10), 0.0025);
        QCOMPARE(margin(3), 0.5);
        QVERIFY(scripted->host.messages.empty());
    }

    // The store names a folder that does not exist, so the dialog is shown. Escape cancels it,
    // ensureProjectDirectory returns false, and exactly one message was given.
    void cancelAtStartWithoutProjectDirectoryQuits()
    {
        writeStore("[Options]\nprojdir=" + (*temp / "missing").string() + "\n");
        SettingsDialog dialog;
        whenModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        QVERIFY(!ensureProjectDirectory(dialog));
        QCOMPARE(QString::fromStdString(shown(scripted->host, 0)), QStringLiteral("Error: invalid project directory"));
        QCOMPARE(scripted->host.messages.size(), std::size_t(1));

        // With a folder that exists the dialog is not shown at all.
        std::filesystem::create_directories(*temp / "missing");
        QVERIFY(ensureProjectDirectory(dialog));
        // Once the folder exists, ensureProjectDirectory makes it current without asking.
        QCOMPARE(std::filesystem::current_path(), *temp / "missing");
    }

    void okRefusesBadFieldsAndStaysOpen_data()
    {
        QTest::addColumn<int>("field"); // margin number, 0 for the line enlargement, -1 for the directory
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        // Each row makes exactly one field bad. The margin rows refuse 100 and 0 for margin 10 and
        // a negative value for margin 3.
        QTest::newRow("directory") << -1 << "/no/such/folder" << "Error: invalid project directory";
        QTest::newRow("margin 10 at 100") << 10 << "100" << "Error: give in right margins.";
        QTest::newRow("margin 10 at 0") << 10 << "0" << "Error: give in right margins.";
        QTest::newRow("margin 3 negative") << 3 << "-1" << "Error: give in right margins.";
        QTest::newRow("line enlargement 2.5") << 0 << "2.5" << "Error: invalid line enlargement.";
    }

    void okRefusesBadFieldsAndStaysOpen()
    {
        QFETCH(int, field);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        useOwnLists();
        SettingsDialog dialog;
        dialog.show();
        // Picks the edit from the field code of the data row.
        QLineEdit* edit = field < 0 ? dialog.projectDirectoryField()
                                    : field == 0 ? dialog.lineEnlargementField() : dialog.marginField(field);
        edit->setText(typed);
        dialog.accept();
        QVERIFY(dialog.isVisible());
        QVERIFY(dialog.cancel);
        // The refused field is shown, on its tab, with the cursor in it.
        QVERIFY(dialog.tabs()->currentWidget()->isAncestorOf(edit));
        QCOMPARE(dialog.focusWidget(), edit);
        QCOMPARE(edit->selectedText(), typed);
        QCOMPARE(scripted->host.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(shown(scripted->host, 0)), message);
        QVERIFY(scripted->host.messages[0].icon == MsgIcon::Warning);
        // A refused OK writes nothing to the store, so no "marge" entry appears.
        QVERIFY(readBytes(settingsFilePath()).find("marge") == std::string::npos);

        // Once corrected, OK saves and closes.
        dialog.projectDirectoryField()->setText(QString::fromStdString(temp->path().string()));
        dialog.marginField(10)->setText(QStringLiteral("30"));
        dialog.marginField(3)->setText(QStringLiteral("0.4"));
        dialog.lineEnlargementField()->setText(QStringLiteral("3"));
        dialog.accept();
        QVERIFY(!dialog.isVisible());
        QVERIFY(!dialog.cancel);
        // "30" typed in percent becomes 0.3, as in the first test.
        QCOMPARE(margin(10), 0.3);
        QCOMPARE(settings().projectDefaults.lijnvergroting, std::string("3"));
    }

    void shortBlockFileLeavesTheListDisabled()
    {
        // The block file holds a single entry, so loading it fails. The block table is disabled
        // while the tree-name table still loads on its own.
        writeBytes(*temp / "short.bli", "\"Lamp post\"\r\n\"\"\r\n\"\"\r\n\"\"\r\n#TRUE#\r\n");
        writeStore("[Options]\nblockinstellingenfile=" + (*temp / "short.bli").string() + "\n");
        SettingsDialog dialog;
        QVERIFY(!dialog.blockTable()->isEnabled());
        QCOMPARE(dialog.blockFileLabel()->text(), QStringLiteral("No settings loaded!"));
        QCOMPARE(QString::fromStdString(shown(scripted->host, 0)), QStringLiteral("Error in loading block settings"));
        QVERIFY(dialog.treeNameTable()->isEnabled());
    }

    void reservedRowsAreNotEdited()
    {
        useOwnLists();
        SettingsDialog dialog;
        // Row 10 is block 60, since row 5 opens "Edit Block 55". The edit is refused as reserved,
        // and the row still reads "Tree".
        dialog.editBlockRow(60 - 50);
        QCOMPARE(QString::fromStdString(shown(scripted->host, 0)), QStringLiteral("Block has been reserved."));
        QCOMPARE(dialog.blockTable()->item(10, 1)->text(), QStringLiteral("Tree"));
    }

    // Edits made through the block dialog change only the table until OK. reject() reloads the
    // table from the file and writes nothing.
    void editedBlockRowIsSavedAndCancelGoesBackToTheFile()
    {
        const auto blocks = useOwnLists();
        SettingsDialog dialog;
        whenModal([](QWidget* modal) {
            auto* edit = qobject_cast<BlockEditDialog*>(modal);
            QVERIFY(edit);
            QCOMPARE(edit->windowTitle(), QStringLiteral("Edit Block 55"));
            QCOMPARE(edit->field(0)->text(), QStringLiteral("Water valve"));
            edit->field(0)->setText(QStringLiteral("Valve"));
            edit->field(3)->setText(QStringLiteral("VALVES"));
            edit->okButton()->click();
        });
        dialog.editBlockRow(5);
        QCOMPARE(dialog.blockTable()->item(5, 1)->text(), QStringLiteral("Valve"));
        QCOMPARE(dialog.blockTable()->item(5, 4)->text(), QStringLiteral("VALVES"));
        dialog.reject();
        QCOMPARE(dialog.blockTable()->item(5, 1)->text(), QStringLiteral("Water valve"));
        QVERIFY(readBytes(blocks).find("\"Valve\"") == std::string::npos);

        // The second edit changes only the description, so field 3 keeps "WATER", which was
        // restored by the reject. OK then writes it to the settings and as a five-line record in
        // the file.
        whenModal([](QWidget* modal) {
            auto* edit = qobject_cast<BlockEditDialog*>(modal);
            QVERIFY(edit);
            edit->field(0)->setText(QStringLiteral("Valve"));
            edit->okButton()->click();
        });
        dialog.editBlockRow(5);
        dialog.accept();
        QVERIFY(!dialog.cancel);
        QCOMPARE(settings().blocks.entry(55).omschrijving, std::string("Valve"));
        QVERIFY(readBytes(blocks).find("\"Valve\"\r\n\"Number\"\r\n\"Diameter\"\r\n\"WATER\"\r\n#FALSE#\r\n") != std::string::npos);
    }

    void aDuplicateTreeNameAsksAgain()
    {
        useOwnLists();
        SettingsDialog dialog;
        // Code 3 (Alnus) typed as Quercus, which code 12 has: refused, and the dialog opens again.
        whenModal([](QWidget* modal) {
            auto* edit = qobject_cast<TreeNameEditDialog*>(modal);
            QVERIFY(edit);
            QCOMPARE(edit->windowTitle(), QStringLiteral("Edit tree name 3"));
            QCOMPARE(edit->field()->text(), QStringLiteral("Alnus"));
            edit->field()->setText(QStringLiteral("Quercus"));
            // Queued before edit->accept(), because that accept shows the message and at once
            // opens the edit dialog again in a new modal loop.
            QTimer::singleShot(0, [] {
                auto* again = qobject_cast<TreeNameEditDialog*>(QApplication::activeModalWidget());
                QVERIFY(again);
                QCOMPARE(again->field()->text(), QStringLiteral("Quercus"));
                again->field()->setText(QStringLiteral("Alnus glutinosa"));
                again->accept();
            });
            edit->accept();
        });
        // Row 2 holds code 3.
        dialog.editTreeNameRow(2);
        QCOMPARE(QString::fromStdString(shown(scripted->host, 0)), QStringLiteral("Tree name already exist"));
        QCOMPARE(dialog.treeNameTable()->item(2, 1)->text(), QStringLiteral("Alnus glutinosa"));

        // A character outside the allowed set is refused in the dialog itself.
        whenModal([](QWidget* modal) {
            auto* edit = qobject_cast<TreeNameEditDialog*>(modal);
            QVERIFY(edit);
            edit->field()->setText(QStringLiteral("Oak/Eik"));
            edit->accept();
            QVERIFY(edit->isVisible());
            edit->field()->setText(QString());
            edit->accept();
        });
        dialog.editTreeNameRow(11);
        QCOMPARE(QString::fromStdString(shown(scripted->host, 1)), QStringLiteral("Invalid tree name"));
        QCOMPARE(dialog.treeNameTable()->item(11, 1)->text(), QString());
    }

    void openAndSaveAsChangeTheCurrentListFile()
    {
        useOwnLists();
        SettingsDialog dialog;
        // Save As copies the file byte for byte and makes the copy the current block settings
        // file.
        scripted->host.saveAnswers.push_back(FileChoice{*temp / "copy.bli", 1});
        dialog.saveBlockFileAs();
        QCOMPARE(scripted->host.saveRequests.at(0).title, std::string("Save Block settings as..."));
        QCOMPARE(scripted->host.saveRequests.at(0).filter, std::string("Blocksetting (*.bli)|*.bli"));
        QCOMPARE(readBytes(*temp / "copy.bli"), readBytes(*temp / "own.bli"));
        QCOMPARE(settings().blockSettingsFile, *temp / "copy.bli");

        std::string changed = readBytes(*temp / "own.bli");
        // 9 is the length of "Lamp post".
        changed.replace(changed.find("Lamp post"), 9, "Lantern");
        writeBytes(*temp / "other.bli", changed);
        scripted->host.openAnswers.push_back(FileChoice{*temp / "other.bli", 1});
        dialog.openBlockFile();
        QCOMPARE(scripted->host.openRequests.at(0).title, std::string("Open Block settings..."));
        QCOMPARE(dialog.blockTable()->item(0, 1)->text(), QStringLiteral("Lantern"));
        QCOMPARE(dialog.blockFileLabel()->text(), QString::fromStdString((*temp / "other.bli").string()));

        // list.txt is never written, yet the chosen path is stored in the form as it is.
        scripted->host.openAnswers.push_back(FileChoice{*temp / "list.txt", 1});
        dialog.chooseConversionList();
        QCOMPARE(scripted->host.openRequests.at(1).title, std::string("Selecteren conversielijst"));
        QCOMPARE(scripted->host.openRequests.at(1).filter, std::string("*.txt|*.txt"));
        QCOMPARE(dialog.form().conversionList, (*temp / "list.txt").string());
    }

    // HOME points at temp and contains Documents, so the default project folder is
    // Documents/Meridan. The first call creates that folder with the three example files, with no
    // message and no dialog, and makes it current.
    void aFirstStartCreatesTheProjectFolderWithTheExample()
    {
        ScopedEnv home("HOME", temp->path().string());
        std::filesystem::create_directories(*temp / "Documents");
        SettingsDialog dialog;
        const auto folder = *temp / "Documents" / "Meridan";
        QCOMPARE(settings().projectDirectory, folder);
        ensureProjectDirectory(dialog);

        QVERIFY2(scripted->host.messages.empty(), shown(scripted->host, 0).c_str());
        QVERIFY(!dialog.isVisible());
        QCOMPARE(std::filesystem::current_path(), folder);
        for (const char* name : {"example.mes", "example.cal", "example.callog"})
            QVERIFY2(std::filesystem::is_regular_file(folder / name), name);
        QVERIFY(scripted->host.reports.empty());

        // The next start finds the folder as the user left it: nothing is written again.
        std::filesystem::remove(folder / "example.cal");
        ensureProjectDirectory(dialog);
        QVERIFY(!std::filesystem::exists(folder / "example.cal"));
    }

    // A folder named in the store is not created, even under this HOME. The dialog is shown with
    // the error, the user types an existing folder, and that folder becomes current. Neither the
    // typed folder nor a default Meridan folder appears.
    void aTypedFolderThatIsMissingIsStillRefused()
    {
        ScopedEnv home("HOME", temp->path().string());
        writeStore("[Options]\nprojdir=" + (*temp / "typed" / "jobs").string() + "\n");
        SettingsDialog dialog;
        whenModal([this](QWidget* modal) {
            auto* settingsDialog = qobject_cast<SettingsDialog*>(modal);
            QVERIFY(settingsDialog);
            settingsDialog->projectDirectoryField()->setText(QString::fromStdString(temp->path().string()));
            settingsDialog->accept();
        });
        ensureProjectDirectory(dialog);

        QCOMPARE(QString::fromStdString(shown(scripted->host, 0)), QStringLiteral("Error: invalid project directory"));
        QVERIFY(!std::filesystem::exists(*temp / "typed"));
        QVERIFY(!std::filesystem::exists(*temp / "Meridan"));
        QCOMPARE(std::filesystem::current_path(), temp->path());
    }
};

// Generates the main() that runs every private slot as a test, with init() and cleanup() around
// each.
QTEST_MAIN(SettingsDialogTest)
#include "settingsdialog_test.moc"
