// Printing from the editor with the print dialog played by the test (no printer: every print
// goes into a PDF, read back with poppler's pdftotext): the grid, the report window, the
// project data and the control lists, a cancelled choice and a print that fails.

#include "editor/controllistdialog.h"
#include "editor/mrd_editor.h"
#include "editor/projectdatadialog.h"
#include "editor/reportwindow.h"
#include "editor/utl_printer.h"
#include "tests/support/fixtures.h"
#include "tests/support/pdfreaders.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <algorithm>
#include <optional>
#include <sstream>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/programlog.h"
#include "core/settings.h"
#include "core/version.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Three rows; the second starts with ";*" and carries the info text kerb, and the print keeps both
// on its line.
const std::string kCooLines = "    1001, 155000.1234, 463000.5678,      2.3456,                    \r\n"
                              ";*  1002, 155010.0000, 463010.0000,      2.5000,kerb                \r\n"
                              "    1003, 155020.0000, 463020.0000,      2.7500,                    \r\n";

// The dialog answers with a PDF file (or a cancel) and counts how often it was asked.
struct PlayedDialog {
    // Handed back on every call; std::nullopt plays a cancelled dialog.
    std::optional<PrinterChoice> answer;
    // How many times the editor asked for the print dialog.
    int asked = 0;
    // Installs the played dialog for as long as this object lives. The installed function holds
    // this pointer, so the object must stay where it was built and must not be copied.
    explicit PlayedDialog(std::optional<PrinterChoice> choice) : answer(std::move(choice))
    {
        setPrinterDialog([this](QWidget*, const QPrinter&) {
            ++asked;
            return answer;
        });
    }
    // Installs an empty function again so later slots are not answered through a destroyed object.
    ~PlayedDialog() { setPrinterDialog({}); }
};

// Only the PDF file and the copy count are set; every other field keeps its default.
PrinterChoice pdfChoice(const std::filesystem::path& path, int copies = 1)
{
    PrinterChoice choice;
    choice.pdfFile = QString::fromStdString(path.string());
    choice.copies = copies;
    return choice;
}

std::vector<std::string> logLines(const std::filesystem::path& log) { return testing::fileLines(log); }

// True only when one log line equals `line` exactly.
bool contains(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

using Words = std::vector<std::string>;

// True when one printed line has exactly these words in this order.
bool hasLine(const std::vector<Words>& lines, const Words& words)
{
    return std::find(lines.begin(), lines.end(), words) != lines.end();
}

} // namespace

// Each slot points the log at a file in its own temporary folder, so the log lines it checks come
// from that slot alone.
class PrintingTest : public QObject {
    Q_OBJECT

private slots:
    // Without pdftotext no PDF can be read back, so the whole case is skipped rather than failed.
    void initTestCase()
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
        if (!testing::pdfReadersAvailable())
            QSKIP("poppler-utils (pdftotext) is not installed");
    }

    void printsTheGridAfterTheChoice()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        setLogFile(dir / "meridan.log");
        const auto coo = dir / "points.coo";
        testing::writeBytes(coo, kCooLines);
        MRD_Editor editor;
        QVERIFY(!editor.action("print")->isEnabled()); // no document yet
        QVERIFY(editor.openBestand(coo.string()));
        QAction* print = editor.action("print");
        QVERIFY(print->isEnabled());
        QCOMPARE(print->text().remove(QLatin1Char('&')), QString("Print..."));
        QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        // The third tool button, after open and save.
        const auto* bar = editor.findChild<QToolBar*>("toolbar");
        QCOMPARE(bar->actions().at(2), print);

        const auto pdf = dir / "grid.pdf";
        PlayedDialog dialog(pdfChoice(pdf, 2));
        print->trigger();
        QCOMPARE(dialog.asked, 1);
        // The copy count from the played answer is applied to the printer the editor keeps.
        QCOMPARE(currentPrinter().copyCount(), 2);
        QVERIFY(scripted.host.messages.empty());
        const auto lines = testing::pdfTextWords(pdf);
        QVERIFY(lines.size() > 6);
        QCOMPARE(lines[0], (Words{"Print", "of", coo.string()}));
        QCOMPARE(lines[1].back(), std::string(programVersion()));
        QCOMPARE(lines[3], (Words{"Point", "nr.", "x", "y", "z", "info"}));
        QCOMPARE(lines[4], (Words{"1001", "155000.1234", "463000.5678", "2.3456"}));
        QCOMPARE(lines[5], (Words{";*", "1002", "155010.0000", "463010.0000", "2.5000", "kerb"}));
        // The log records the start, the printer, here the PDF path, and the end of the print.
        const auto log = logLines(dir / "meridan.log");
        QVERIFY(contains(log, "Starting to print " + coo.string()));
        QVERIFY(contains(log, "Printer: " + pdf.string()));
        QVERIFY(contains(log, "End print"));
    }

    // The preview paints the pages a print of the same printer gives, and closing it prints
    // nothing and logs nothing.
    void thePreviewShowsThePagesOfThePrint()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        setLogFile(dir / "meridan.log");
        std::string lines;
        // 150 rows make the grid run over several pages, and at least three are checked.
        for (int i = 1; i <= 150; ++i)
            lines += "    " + std::to_string(1000 + i) + ", 155000.0000, 463000.0000,      2.0000,                    \r\n";
        const auto coo = dir / "points.coo";
        testing::writeBytes(coo, lines);
        MRD_Editor editor;
        QVERIFY(!editor.action("printPreview")->isEnabled());
        QVERIFY(editor.openBestand(coo.string()));
        QAction* preview = editor.action("printPreview");
        QVERIFY(preview->isEnabled());
        QCOMPARE(preview->text(), QString("Print Pre&view..."));
        const auto file = editor.menu(MRD_Editor::Menu::File)->actions();
        QCOMPARE(file.at(file.indexOf(editor.action("print")) + 1), preview);

        const auto pdf = dir / "grid.pdf";
        PlayedDialog dialog(pdfChoice(pdf));
        editor.action("print")->trigger();
        // The page count of the real print is what the preview is compared with.
        const int printed = testing::pdfInfo(pdf).pages;
        QVERIFY(printed >= 3);

        // Stays -1 if no visible preview dialog is found, which makes the comparison fail.
        int previewed = -1;
        // The timer fires inside the preview's modal loop; it reads the page count from the
        // preview widget and rejects the dialog so that trigger returns.
        QTimer::singleShot(0, [&previewed] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* shown = qobject_cast<QPrintPreviewDialog*>(window); shown && shown->isVisible()) {
                    previewed = shown->findChild<QPrintPreviewWidget*>()->pageCount();
                    shown->reject();
                }
        });
        preview->trigger();
        QCOMPARE(previewed, printed);
        // The preview did not ask for a printer, and the log holds the one real print only.
        QCOMPARE(dialog.asked, 1);
        QVERIFY(scripted.host.messages.empty());
        const auto log = logLines(dir / "meridan.log");
        QCOMPARE(std::count(log.begin(), log.end(), "Starting to print " + coo.string()), std::ptrdiff_t(1));
        QCOMPARE(std::count(log.begin(), log.end(), std::string("End print")), std::ptrdiff_t(1));
        QVERIFY(!contains(log, "Printing aborted"));
    }

    void aCancelledChoiceChangesNothing()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        setLogFile(dir / "meridan.log");
        testing::writeBytes(dir / "points.coo", kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "points.coo").string()));
        const QString before = currentPrinter().outputFileName();
        const int copies = currentPrinter().copyCount();
        // A cancel leaves the printer's output file and copy count as they were and logs the abort
        // without any message.
        PlayedDialog dialog(std::nullopt);
        editor.action("print")->trigger();
        QCOMPARE(dialog.asked, 1);
        QCOMPARE(currentPrinter().outputFileName(), before);
        QCOMPARE(currentPrinter().copyCount(), copies);
        const auto log = logLines(dir / "meridan.log");
        QVERIFY(contains(log, "Printing aborted"));
        QVERIFY(!contains(log, "End print"));
        QVERIFY(scripted.host.messages.empty());
    }

    // A PDF that cannot be written: the user sees message 25 with the reason, the log has it.
    void aFailedPrintIsShown()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        setLogFile(dir / "meridan.log");
        testing::writeBytes(dir / "points.coo", kCooLines);
        // A file named plain stands where the PDF's folder would have to be, so the PDF cannot be
        // created.
        testing::writeBytes(dir / "plain", "a file, not a folder");
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "points.coo").string()));
        const auto pdf = dir / "plain" / "grid.pdf";
        PlayedDialog dialog(pdfChoice(pdf));
        editor.action("print")->trigger();
        QCOMPARE(scripted.host.messages.size(), std::size_t(1));
        // The message starts with the text and the path; whatever follows it is the reason.
        QVERIFY2(scripted.host.messages[0].text.starts_with("Error in printing: " + pdf.string()),
                 scripted.host.messages[0].text.c_str());
        QCOMPARE(scripted.host.messages[0].icon, MsgIcon::Warning);
        const auto log = logLines(dir / "meridan.log");
        QVERIFY(contains(log, "Error in printing"));
        QVERIFY(!contains(log, "End print"));
        // A failed print does not mark the document changed.
        QVERIFY(!editor.isDirty());
    }

    void printToPdfAsksForTheFile()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "points.coo", kCooLines);
        MRD_Editor editor;
        QVERIFY(editor.openBestand((dir / "points.coo").string()));
        const auto pdf = dir / "chosen.pdf";
        scripted.host.saveAnswers.push_back(FileChoice{pdf, 1});
        editor.action("printToPdf")->trigger();
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Print to PDF..."));
        // Print to PDF asks through the host's save dialog and offers the document's name with
        // .pdf in the same folder.
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "points.pdf");
        QCOMPARE(testing::pdfTextWords(pdf).at(0), (Words{"Print", "of", (dir / "points.coo").string()}));
    }

    void theReportWindowPrintsItsText()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        UTL_Log window;
        QVERIFY(!window.printButton()->isHidden());
        window.setReport("Report of the job\r\n\r\nSecond line\r\n", "Report");
        const auto pdf = dir / "report.pdf";
        PlayedDialog dialog(pdfChoice(pdf));
        window.printButton()->click();
        const auto lines = testing::pdfTextWords(pdf);
        QVERIFY(lines.size() >= 3);
        QCOMPARE(lines[0], (Words{"Report", "of", "the", "job"}));
        // The report's empty middle line survives as an empty word list at index 1.
        QVERIFY(lines[1].empty());
        QCOMPARE(lines[2], (Words{"Second", "line"}));
    }

    void theProjectDataPrintTheirFields()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        ProjectDataDialog projectData;
        CProjectSettings data;
        data.projectomschrijving = "Dorpsstraat";
        data.ordernummer = "99";
        data.namen = "JB / KL";
        data.instrument = "TCR 705";
        // The date is printed with dashes and without leading zeros.
        data.opnamedatum = "03/07/2024";
        data.commentaar = std::string(90, 'm');
        projectData.setSettings(data);
        QVERIFY(!projectData.printButton()->isHidden());
        const auto pdf = dir / "project.pdf";
        PlayedDialog dialog(pdfChoice(pdf));
        projectData.printButton()->click();
        const auto lines = testing::pdfTextWords(pdf);
        for (const Words& line : {Words{"Project", "data", "of", "Dorpsstraat"}, Words{"Job", "number:", "99"},
                                  Words{"Surveyors:", "JB", "/", "KL"}, Words{"Instrument:", "TCR", "705"},
                                  Words{"Date:", "3-7-2024"}})
            QVERIFY2(hasLine(lines, line), line.front().c_str());
        // The remarks are broken rather than run past the page: 90 letters on more than one line.
        auto remarks = std::find_if(lines.begin(), lines.end(), [](const Words& w) { return !w.empty() && w[0] == "Remarks:"; });
        // The Remarks line must hold only the label and the first piece; the following lines made
        // only of m are the rest.
        QVERIFY(remarks != lines.end() && remarks->size() == 2);
        std::string letters = (*remarks)[1];
        int pieces = 1;
        // Collects continuation lines until a line has more than one word or another letter;
        // pieces counts the Remarks line plus each continuation.
        for (++remarks; remarks != lines.end() && remarks->size() == 1 && (*remarks)[0].find_first_not_of('m') == std::string::npos;
             ++remarks, ++pieces)
            letters += (*remarks)[0];
        QCOMPARE(letters, std::string(90, 'm'));
        QVERIFY(pieces >= 2);
        const Words processed{"processed", "by", ":", "Meridan", programVersion()};
        // processed has five words, so line.end() - 5 lines it up with the last five words of a
        // line, and the longer line means something comes before it.
        QVERIFY(std::any_of(lines.begin(), lines.end(), [&processed](const Words& line) {
            return line.size() > processed.size() && std::equal(processed.begin(), processed.end(), line.end() - 5);
        }));
    }

    void theControlListPrintsItsRows()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        ControlListRequest request;
        request.target = dir / "job.cfp";
        // Point 2 is given before point 1, and point 1 has only its number set.
        CChp a;
        a.puntnr = 2;
        a.x = 100;
        a.y = 200;
        a.z = 10;
        CChp b;
        b.puntnr = 1;
        request.records = {a, b};
        ControlListDialog list(request);
        QVERIFY(!list.button("print")->isHidden());
        const auto pdf = dir / "list.pdf";
        PlayedDialog dialog(pdfChoice(pdf));
        list.button("print")->click();
        const auto lines = testing::pdfTextWords(pdf);
        QVERIFY(lines.size() >= 6);
        QCOMPARE(lines[0], (Words{"Control", "stations", "list", "of", request.target.string()}));
        QCOMPARE(lines[3], (Words{"Point", "nr.", "x", "y", "z"}));
        // The print lists point 1 before point 2; only the number of point 1 is checked, since its
        // other fields keep their defaults.
        QCOMPARE(lines[4].at(0), std::string("1"));
        QCOMPARE(lines[5], (Words{"2", "100.0000", "200.0000", "10.0000"}));
    }
};

QTEST_MAIN(PrintingTest)
#include "printing_test.moc"
