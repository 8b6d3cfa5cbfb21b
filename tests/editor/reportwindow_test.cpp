/*
 * Checks the modal report window reached through showLog and openBestand: its title, its read-only
 * text, and which of the Open DXF, Print and OK buttons it shows. Because the window is modal,
 * inspectNextReport puts a zero timer in place before the call; the timer records what it finds in
 * a SeenReport and presses a button so the call can return. The Open DXF tests set the last
 * drawing file and a PATH with a scripted xdg-mime that answers for the desktop's default program.
 * They then read which files or folders the scripted host was asked to open.
 */
#include "core/catalogue.h"
#include "core/programlog.h"
#include "editor/reportwindow.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include <optional>

using namespace meridan;
using namespace meridan::editor;

namespace {

// Filled in only by the timer in inspectNextReport. Until then the fields keep the values set
// here.
struct SeenReport {
    QString title;
    QString text;
    bool openDxfVisible = true;
    bool printVisible = true;
    bool okVisible = false;
};

// Looks at the modal report window once it is up, then presses `press` on it.
void inspectNextReport(SeenReport& seen, const std::function<QPushButton*(UTL_Log&)>& press)
{
    // press is copied into the lambda because the reference passed in ends when this function
    // returns. seen is captured by reference and must live until the window has been inspected.
    QTimer::singleShot(0, [&seen, press] {
        auto* window = qobject_cast<UTL_Log*>(QApplication::activeModalWidget());
        QVERIFY(window);
        seen.title = window->windowTitle();
        seen.text = window->textArea()->toPlainText();
        seen.openDxfVisible = window->openDxfButton()->isVisible();
        seen.printVisible = window->printButton()->isVisible();
        seen.okVisible = window->okButton()->isVisible();
        QVERIFY(window->textArea()->isReadOnly());
        // If the pressed button leaves the window open, OK closes it so the modal call returns and
        // the test cannot hang.
        press(*window)->click();
        if (window->isVisible())
            window->okButton()->click();
    });
}

// The default button to press: just OK.
QPushButton* ok(UTL_Log& window) { return window.okButton(); }

} // namespace

namespace {

// A desktop whose default program for drawings is `program` (empty: none): an xdg-mime
// in `bin`, first on the PATH while the returned object lives, that answers the query of a
// default application. Without a program at all, a desktop without xdg-utils: `bin` alone
// on the PATH, empty.
std::unique_ptr<testing::ScopedEnv> useDesktopDefault(const testing::TempDir& bin,
                                                      const std::optional<std::string>& program)
{
    // With PATH set to the empty bin folder alone, no xdg-mime can be found.
    if (!program)
        return std::make_unique<testing::ScopedEnv>("PATH", bin.path().string());
    // The script prints the program only for "query default" and exits 0 either way. With an empty
    // program it prints an empty line.
    testing::writeBytes(bin / "xdg-mime", "#!/bin/sh\n[ \"$1 $2\" = \"query default\" ] && echo \"" + *program + "\"\nexit 0\n");
    // The script must be executable to be found and run through PATH.
    std::filesystem::permissions(bin / "xdg-mime", std::filesystem::perms::owner_all);
    // bin comes first, so this xdg-mime is found before any installed one. The old PATH is
    // restored when the returned object goes.
    return std::make_unique<testing::ScopedEnv>("PATH", bin.path().string() + ":" + qgetenv("PATH").toStdString());
}

} // namespace

class ReportWindowTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { setLanguage(kEnglish); }

    void showsTheTextWithPrintAndOk()
    {
        SeenReport seen;
        inspectNextReport(seen, ok);
        showLog(nullptr, "Report of conversion\r\nDate: 7 march 2025\r\n", "Conversion");
        QCOMPARE(seen.title, QStringLiteral("Conversion"));
        // The CRLF line ends of the report are shown as plain newlines.
        QCOMPARE(seen.text, QStringLiteral("Report of conversion\nDate: 7 march 2025\n"));
        QVERIFY(!seen.openDxfVisible);
        QVERIFY(seen.printVisible);
        QVERIFY(seen.okVisible);
    }

    void titleDefaultsToReport()
    {
        SeenReport seen;
        inspectNextReport(seen, ok);
        // An empty title gives "Report".
        showLog(nullptr, "x", "");
        QCOMPARE(seen.title, QStringLiteral("Report"));
    }

    void openDxfOpensTheLastDrawingAndOkHidesIt()
    {
        testing::ScriptedHostScope scripted;
        testing::TempDir bin;
        const auto desktop = useDesktopDefault(bin, "librecad.desktop");
        // The last drawing file is global, so it is cleared again at the end of the test.
        setLastDrawingFile("/jobs/site.dxf");
        SeenReport seen;
        inspectNextReport(seen, [](UTL_Log& window) {
            window.openDxfButton()->click();
            return window.okButton();
        });
        showLog(nullptr, "Drawing written.", "Topography", true);
        QVERIFY(seen.openDxfVisible);
        QCOMPARE(scripted.host.opened, std::vector<std::filesystem::path>{"/jobs/site.dxf"});

        // Pressing OK on a window shown on its own hides both the window and its Open DXF button.
        UTL_Log window;
        window.setOpenDxfVisible(true);
        window.show();
        QVERIFY(window.openDxfButton()->isVisible());
        window.okButton()->click();
        QVERIFY(!window.isVisible());
        QVERIFY(window.openDxfButton()->isHidden());
        setLastDrawingFile({});
    }

    // Both a desktop that names no program for drawings and one without xdg-utils.
    void withoutAProgramForDrawingsOpenDxfSaysSoAndOffersTheFolder_data()
    {
        QTest::addColumn<bool>("xdgUtils");
        QTest::newRow("no default program") << true;
        QTest::newRow("no xdg-utils") << false;
    }

    void withoutAProgramForDrawingsOpenDxfSaysSoAndOffersTheFolder()
    {
        QFETCH(bool, xdgUtils);
        testing::ScriptedHostScope scripted;
        testing::TempDir bin;
        // An empty program stands for a desktop with xdg-utils but no default for drawings, and
        // nullopt for a desktop without xdg-utils.
        const auto desktop = useDesktopDefault(bin, xdgUtils ? std::optional<std::string>("") : std::nullopt);
        setLastDrawingFile("/jobs/site.dxf");
        // Two rounds with one queued answer each. Each round shows one message with the captions
        // Open folder and Close, and across both rounds only the folder /jobs is opened.
        for (const int answer : {2, 1}) {
            scripted.host.answers.push_back(answer);
            SeenReport seen;
            inspectNextReport(seen, [](UTL_Log& window) {
                window.openDxfButton()->click();
                return window.okButton();
            });
            showLog(nullptr, "Drawing written.", "Topography", true);
        }
        QCOMPARE(scripted.host.messages.size(), std::size_t(2));
        QCOMPARE(scripted.host.messages[0].text, std::string("No program is set to open DXF files.\r\n/jobs/site.dxf"));
        QCOMPARE(scripted.host.messages[0].captions, (std::vector<std::string>{"Open folder", "Close"}));
        QCOMPARE(scripted.host.opened, std::vector<std::filesystem::path>{"/jobs"});
        setLastDrawingFile({});
    }

    void openBestandShowsAFile()
    {
        testing::TempDir dir;
        // The file's CRLF line ends show as newlines, and the window is titled with the name
        // passed in.
        testing::writeBytes(dir / "job.callog", "line 1\r\nline 2\r\n");
        SeenReport seen;
        inspectNextReport(seen, ok);
        QVERIFY(openBestand(nullptr, "job.callog", dir / "job.callog", true));
        QCOMPARE(seen.title, QStringLiteral("job.callog"));
        QCOMPARE(seen.text, QStringLiteral("line 1\nline 2\n"));
    }

    void openBestandOfAMissingFileShowsTheReadFailureOnly()
    {
        testing::ScriptedHostScope scripted;
        testing::TempDir dir;
        // A missing file gives false and one read error message, with no report window left
        // visible.
        QVERIFY(!openBestand(nullptr, "gone.log", dir / "gone.log", false));
        QCOMPARE(scripted.host.messages.size(), std::size_t(1));
        QCOMPARE(QString::fromStdString(scripted.host.messages[0].text),
                 QString::fromStdString("Error in reading of " + (dir / "gone.log").string() + "\r\nFile not found."));
        // Passes when there are no top-level widgets or when none of them is a visible UTL_Log.
        QVERIFY(QApplication::topLevelWidgets().isEmpty() ||
                std::none_of(QApplication::topLevelWidgets().begin(), QApplication::topLevelWidgets().end(),
                             [](QWidget* w) { return qobject_cast<UTL_Log*>(w) && w->isVisible(); }));
    }
};

QTEST_MAIN(ReportWindowTest)
#include "reportwindow_test.moc"
