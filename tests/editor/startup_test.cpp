/*
 * Tests the editor's start-up path: the window caption, the lines the program log gets at start
 * and at end, the start screen and the about box, the decimals dialog reached through the Qt host,
 * and what a first start on a new account does. Every test logs to meridan.log in the temporary
 * folder `dir_`, set in init and pointed back at the user state folder in cleanup. The first-start
 * tests point HOME and XDG_CONFIG_HOME at a temporary folder and reset the global settings before
 * and after. They also put the working directory back themselves, because startUp moves it.
 */
#include "core/catalogue.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/version.h"
#include "editor/decimalsdialog.h"
#include "editor/mrd_editor.h"
#include "editor/qthost.h"
#include "editor/startscreen.h"
#include "editor/startup.h"
#include "core/settings.h"
#include "reduction/examplejob.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <QtTest>

using namespace meridan;
using namespace meridan::editor;

class StartupTest : public QObject {
    Q_OBJECT
private slots:
    // The catalogue is loaded once, before any test, so that msgText and the translated captions
    // checked below have texts to return.
    void initTestCase() { initialiseCatalogue(); }
    // Runs before each test: log writes go to the test's temporary folder instead of the user's
    // own log, and cleanup points the log back afterwards.
    void init() { setLogFile(dir_.path() / "meridan.log"); }
    void cleanup() { setLogFile(userStateFolder() / "meridan.log"); }

    void captionIsNameAndVersion()
    {
        // The caption is exactly "Meridan " followed by the version string, with nothing around
        // it.
        QCOMPARE(QString::fromStdString(programCaption()), QStringLiteral("Meridan ") + QString::fromUtf8(programVersion()));
    }

    void startupLogEntries()
    {
        // The log is seeded with a line from an earlier run. The pattern below is anchored and
        // begins with the header, so it only matches if writeStartupLog replaces that content
        // rather than appending to it.
        testing::writeBytes(logFile(), "the previous run\r\n");
        writeStartupLog("Meridan 0.1.0");
        const QString log = QString::fromStdString(testing::readBytes(logFile()));
        // The whole file must be: the header; a date as two one- or two-digit fields without a
        // leading zero and a four-digit year, then a two-digit time; a blank line; a system line
        // with "(Build ...)"; a CPU line; exactly four "... Memory: nK" lines; a blank line; the
        // two path lines; and a closing blank line.
        const QRegularExpression layout(QRegularExpression::anchoredPattern(
            "Meridan 0\\.1\\.0\r\n[1-9][0-9]?-[1-9][0-9]?-[0-9]{4} [0-9]{2}:[0-9]{2}:[0-9]{2}\r\n"
            "\r\n"
            "[^\r\n]+ \\(Build [^\r\n]*\\)\r\nCPU: [^\r\n]+\r\n(([A-Za-z ]+ Memory: [0-9,]+K)\r\n){4}"
            "\r\n"
            "Application path: /[^\r\n]*\r\n"
            "Working path: /[^\r\n]*\r\n"
            "\r\n"));
        // On failure the whole log is printed, so the line that broke the layout can be seen.
        QVERIFY2(layout.match(log).hasMatch(), qPrintable(log));
        // The pattern only asks for some absolute path, so these two lines pin the executable
        // folder and the current working folder exactly.
        QVERIFY(log.contains(QString::fromStdString("Application path: " + executableFolder().string() + "\r\n")));
        QVERIFY(log.contains(QString::fromStdString("Working path: " + std::filesystem::current_path().string() + "\r\n")));

        // If catalogue entry 570 is empty, the test fails by name here, before the closing line is
        // compared.
        QVERIFY2(!msgText(570).empty(), "message 570 is missing from the catalogue");
        logProgramEnded();
        // The closing line is appended after a blank line, following the start-up block.
        QVERIFY(QString::fromStdString(testing::readBytes(logFile())).endsWith("\r\n\r\nProgram ended.\r\n"));
    }

    void startScreenClosesOnAKeyAClickOrAfterFiveSeconds()
    {
        // The start-up variant has a five-second close timer, already running once the window is
        // shown, and no OK button.
        MRD_Start byKey;
        byKey.show();
        QVERIFY(byKey.closeTimer());
        QCOMPARE(byKey.closeTimer()->interval(), 5000);
        QVERIFY(byKey.closeTimer()->isActive());
        QVERIFY(!byKey.okButton());
        // Any key closes it; the next two windows check a mouse click and the timer.
        QTest::keyClick(&byKey, Qt::Key_A);
        QVERIFY(!byKey.isVisible());

        MRD_Start byClick;
        byClick.show();
        QTest::mouseClick(&byClick, Qt::LeftButton);
        QVERIFY(!byClick.isVisible());

        MRD_Start byTimer;
        byTimer.show();
        QVERIFY(byTimer.isVisible());
        // Emitting timeout directly stands in for the five seconds passing. The `{}` builds the
        // private-signal argument that QTimer::timeout takes.
        emit byTimer.closeTimer()->timeout({});
        QVERIFY(!byTimer.isVisible());
    }

    void startScreenShowsTheVersion()
    {
        // As with entry 570, a missing catalogue entry fails by name before the label is checked.
        QVERIFY2(!msgText(221).empty(), "message 221 is missing from the catalogue");
        MRD_Start start;
        auto* version = start.findChild<QLabel*>(QStringLiteral("versionLabel"));
        QVERIFY(version);
        // The build's project version, in its dotted form.
        QVERIFY(QRegularExpression(QStringLiteral("^[0-9]+(\\.[0-9]+)+$")).match(QStringLiteral(MERIDAN_PROJECT_VERSION)).hasMatch());
        // The label text is "Version: " joined to the project version macro by literal
        // concatenation.
        QCOMPARE(version->text(), QStringLiteral("Version: " MERIDAN_PROJECT_VERSION));
    }

    void aboutBoxHasOkAndNoTimer()
    {
        // In About mode there is no timer and there is an OK button, and a key press leaves the
        // window open.
        MRD_Start about(nullptr, MRD_Start::Mode::About);
        about.show();
        QVERIFY(!about.closeTimer());
        QVERIFY(about.okButton());
        QTest::keyClick(&about, Qt::Key_A);
        QVERIFY(about.isVisible());
        about.okButton()->click();
        QVERIFY(!about.isVisible());
    }

    void decimalsDialogOffersOneToFourFromFour()
    {
        // Before any choice, the dialog offers 1 to 4, reports 4, and already has Annuleren set.
        UTL_Decimalen dialog;
        QCOMPARE(dialog.choices()->count(), 4);
        QCOMPARE(dialog.choices()->itemText(0), QStringLiteral("1"));
        QCOMPARE(dialog.choices()->itemText(3), QStringLiteral("4"));
        QCOMPARE(dialog.decimalen(), 4);
        QVERIFY(dialog.Annuleren);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Settings"));

        // With the real QtHost installed, chooseDecimals blocks in the modal dialog. Each
        // zero-delay lambda therefore runs inside that dialog's event loop: it picks index 1 ("2")
        // and presses OK, giving 2.
        QtHost qtHost;
        setHost(&qtHost);
        QTimer::singleShot(0, [] {
            auto* shown = qobject_cast<UTL_Decimalen*>(QApplication::activeModalWidget());
            QVERIFY(shown);
            shown->choices()->setCurrentIndex(1);
            shown->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click();
        });
        QCOMPARE(host().chooseDecimals(4), std::optional<int>(2));
        // Closing the dialog without OK makes chooseDecimals return no value.
        QTimer::singleShot(0, [] { QApplication::activeModalWidget()->close(); });
        QCOMPARE(host().chooseDecimals(3), std::nullopt);
        // The host is cleared so that later code cannot reach the local QtHost after it is
        // destroyed.
        setHost(nullptr);
    }

    // `meridan proj/example.cal` typed in a shell on a fresh account: the file is found
    // although the start moves the working directory to the new project folder, and the
    // settings are read once.
    void aFirstStartOpensARelativeFileFromTheStartFolder()
    {
        testing::ScriptedHostScope scripted;
        testing::TempDir home;
        // ScopedEnv puts HOME and XDG_CONFIG_HOME back when the test ends.
        testing::ScopedEnv homeVariable("HOME", home.path().string());
        testing::ScopedEnv configVariable("XDG_CONFIG_HOME", (home / ".config").string());
        std::filesystem::create_directories(home / "start" / "proj");
        QVERIFY(writeExampleJob(home / "start" / "proj"));
        const auto startFolder = std::filesystem::current_path();
        // As if the shell were started in home/start, where the relative argument resolves.
        std::filesystem::current_path(home / "start");
        // Fresh default settings make this a first start. They are reset again at the end so later
        // tests do not inherit what startUp loaded.
        settings() = Settings{};

        // The relative name is made absolute against home/start now, before startUp moves the
        // working directory. "proj/example.cal" becomes home/start/proj/example.cal.
        const QStringList arguments = argumentsFromStartFolder({QStringLiteral("proj/example.cal")});
        MRD_Editor editor;
        editor.startUp(arguments, false);
        // The working folder startUp chose is read before the original folder is restored.
        const auto workingFolder = std::filesystem::current_path();
        std::filesystem::current_path(startFolder);

        QCOMPARE(workingFolder, home / "Meridan");
        QVERIFY(std::filesystem::is_regular_file(home / "Meridan" / kExampleCalculation));
        QCOMPARE(editor.getGeopendbestand(), (home / "start" / "proj" / kExampleCalculation).string());
        QVERIFY2(scripted.host.messages.empty(), scripted.host.messages.empty() ? "" : scripted.host.messages[0].text.c_str());
        const QString log = QString::fromStdString(testing::readBytes(logFile()));
        // Each catalogue text must occur exactly once in the whole log file.
        for (int number : {917, 920, 2200, 904, 905})
            QCOMPARE(log.count(QString::fromStdString(msgText(number))), 1);
        settings() = Settings{};
    }

    // A home folder whose name Windows-1252 cannot hold: the example is written whole (its
    // headers name the folder with "?") and only then does the log say so.
    void aFirstStartInAGreekHomeWritesTheExample()
    {
        testing::ScriptedHostScope scripted;
        testing::TempDir base;
        const std::filesystem::path home = base.path() / "\xCE\x95\xCE\xBB\xCE\xAD\xCE\xBD\xCE\xB7"; // Ελένη
        std::filesystem::create_directories(home);
        testing::ScopedEnv homeVariable("HOME", home.string());
        testing::ScopedEnv configVariable("XDG_CONFIG_HOME", (home / ".config").string());
        const auto startFolder = std::filesystem::current_path();
        settings() = Settings{};

        MRD_Editor editor;
        editor.startUp({}, false);
        std::filesystem::current_path(startFolder);

        const auto calculation = home / "Meridan" / kExampleCalculation;
        // The example is complete: it ends with its "; eof" line, and no .tmp file is left in the
        // folder.
        QVERIFY(std::filesystem::is_regular_file(calculation));
        const std::string text = testing::readBytes(calculation);
        QVERIFY(text.ends_with("; eof\r\n"));
        // The header holds the base path and then five '?', one for each character of the folder
        // name that the header encoding cannot hold.
        QVERIFY(text.starts_with(";File: " + base.path().string() + "/" + std::string(5, '?') + "/Meridan/"));
        for (const auto& entry : std::filesystem::directory_iterator(home / "Meridan"))
            QVERIFY2(entry.path().extension() != ".tmp", entry.path().c_str());
        const std::string log = testing::readBytes(logFile());
        // The log line is catalogue text 4401 followed directly by the project folder path.
        QVERIFY(log.find(msgText(4401) + (home / "Meridan").string()) != std::string::npos);
        // The first start says it on screen too, once.
        QCOMPARE(editor.statusPanel(1)->text().toStdString(),
                 "Project folder created with an example: " + (home / "Meridan").string());
        // The second start finds the project folder already there, so the status panel stays
        // empty: the message is shown only when the folder is created.
        MRD_Editor again;
        again.startUp({}, false);
        std::filesystem::current_path(startFolder);
        QCOMPARE(again.statusPanel(1)->text(), QString());
        settings() = Settings{};
    }

    void commandLineFilesFromTheStartFolder()
    {
        const QString start = QString::fromStdString(std::filesystem::current_path().string());
        const QStringList given{QStringLiteral("job.cal"), QStringLiteral("../up/job.mes"), QStringLiteral("/abs/job.coo"),
                                QString()};
        // Relative names get the start folder and "/" put in front, with "../" kept as it is.
        // Absolute names and the empty string pass through unchanged.
        const QStringList expected{start + "/job.cal", start + "/../up/job.mes", QStringLiteral("/abs/job.coo"), QString()};
        QCOMPARE(argumentsFromStartFolder(given), expected);
    }

private:
    // One temporary folder for the whole test object, holding the log that init points every test
    // at.
    testing::TempDir dir_;
};

QTEST_MAIN(StartupTest)
#include "startup_test.moc"
