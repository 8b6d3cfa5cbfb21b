// Measurement > Convert to calculation as a surveyor uses it: the save dialog, the project
// data, the measurement saved first, the report, and the calculation opened after.

#include "editor/gridedit.h"
#include "editor/measurementmenu.h"
#include "editor/mrd_editor.h"
#include "editor/projectdatadialog.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTimer>
#include <QtTest>

#include <functional>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::FileChoice;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Builds a measurement file as text: catalogue text 1388 with the place name Dorpsstraat,
// catalogue text 1550 on its own line, each given row, then the "; eof" terminator, with every
// line ending in CRLF. The conversion test finds Dorpsstraat again as the project description of
// the calculation.
std::string mesFile(const std::vector<std::string>& lines)
{
    std::string text = msgText(1388) + "Dorpsstraat\r\n" + msgText(1550) + "\r\n";
    for (const auto& line : lines)
        text += line + "\r\n";
    return text + "; eof\r\n";
}

// A station set-up row: code 35 sits in its fourth field, one of the codes the invalid-cell
// message requires on the first row of a total-station job.
const std::string kStation = "    1000,      00,      00,      35,   1.550,            1000,  0.0000,  0.0000,    0.000,   0,   0";
// A measured point row; its values 12.3456, 99.1234 and 23.456 reappear in the converted
// calculation row checked in the first test.
const std::string kPoint = "       1,      15,      05,      00,   0.000,               0, 12.3456, 99.1234,   23.456,   0,   0";
const std::string kFace2 = "    2000,      00,      00,      47,   0.000,            2000,150.0010,302.0020,  120.000,   0,   0";

// Runs `answer` on the next modal dialog, once it is open.
void answerNextDialog(std::function<void(QWidget*)> answer)
{
    // A zero-delay single shot runs once control reaches an event loop, which is the modal
    // dialog's own loop, so this must be called before the action that opens the dialog. If no
    // modal widget is up by then, the answer is dropped.
    QTimer::singleShot(0, [answer] {
        if (QWidget* dialog = QApplication::activeModalWidget())
            answer(dialog);
    });
}

void acceptProjectData(const QString& job)
{
    answerNextDialog([job](QWidget* dialog) {
        auto* projectData = qobject_cast<ProjectDataDialog*>(dialog);
        // QVERIFY here returns only from the lambda, so a failure is recorded, but the dialog
        // stays open and the outer test goes on.
        QVERIFY(projectData);
        const auto fields = projectData->findChildren<QLineEdit*>();
        // The job number is the second field of the dialog.
        fields.at(1)->setText(job);
        projectData->accept();
    });
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

} // namespace

class MeasurementMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Messages and captions are compared literally in English; with backups off, saving leaves
        // only the files the tests name.
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
    }

    void convertsSavesAndOpensTheCalculation()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto mes = dir / "job.mes";
        const auto cal = dir / "out.cal";
        testing::writeBytes(mes, mesFile({kStation, kPoint}));
        MRD_Editor editor;
        installMeasurementMenu(editor);
        QVERIFY(editor.openBestand(mes.string()));

        QAction* convert = editor.action("converteer_naar_met");
        QVERIFY(convert);
        QCOMPARE(convert->text(), QString("Convert to &Calculation"));
        QCOMPARE(convert->shortcut(), QKeySequence(Qt::Key_F5));
        // The Measurement menu is enabled once a measurement file is open.
        QVERIFY(editor.menu(MRD_Editor::Menu::Measurement)->menuAction()->isEnabled());

        // The save answer is queued and the project-data answer is scheduled before triggering,
        // because both dialogs open and close inside the trigger call.
        scripted.host.saveAnswers.push_back(FileChoice{cal, 1});
        acceptProjectData("1207");
        convert->trigger();

        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(1));
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Save Calculation..."));
        QCOMPARE(scripted.host.saveRequests[0].filter, std::string("Calculation (*.cal)|*.cal"));
        // The proposed calculation is the measurement path with the cal extension, and a
        // successful conversion shows no message.
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir / "job.cal");
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{});

        // The project data went into the saved measurement and into the calculation.
        QVERIFY(contains(testing::readBytes(mes), msgText(1391) + "1207\r\n"));
        const std::string calText = testing::readBytes(cal);
        // The calculation begins with the source path and the place name that mesFile put in, now
        // as the project description.
        QVERIFY(contains(calText, ";Conversion of " + mes.string() + "\r\n;project description: Dorpsstraat\r\n"));
        QVERIFY(contains(calText, msgText(1391) + "1207\r\n"));
        QVERIFY(contains(calText, "       1,15,00,00,  0.000,               0,   0,    0, 12.3456, 99.1234,   23.456,  0,   0,        \r\n"));

        QCOMPARE(scripted.host.reports.size(), std::size_t(1));
        QCOMPARE(scripted.host.reports[0].title, "Report of conversion of " + mes.string());
        // The log is named after the chosen calculation with "log" appended to its extension:
        // out.cal gives out.callog.
        QVERIFY(std::filesystem::exists(dir / "out.callog"));

        // After the conversion the editor shows the written calculation, in a clean state, in
        // place of the measurement.
        QCOMPARE(editor.bestandsformaat(), std::string("cal"));
        QCOMPARE(editor.getGeopendbestand(), cal.string());
        QCOMPARE(editor.gridEditor().rowCount(), 3);
        QVERIFY(!editor.isDirty());
    }

    void invalidCellsStopBeforeTheSaveDialog()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto mes = dir / "job.mes";
        // A horizontal angle of 450 gon is read from the file and shown as invalid.
        testing::writeBytes(mes, mesFile({"       1,      15,      05,      00,   0.000,               0,450.0000, 99.1234,   23.456,   0,   0"}));
        MRD_Editor editor;
        installMeasurementMenu(editor);
        QVERIFY(editor.openBestand(mes.string()));
        // The conversion is called directly here; the invalid cells are checked before any dialog
        // opens.
        converteer_naar_met(editor);
        QCOMPARE(scripted.host.texts().size(), std::size_t(1));
        // The first cell refused is named: here the row is no station set-up.
        QCOMPARE(QString::fromStdString(scripted.host.texts()[0]),
                 QString("Invalid value found!\r\nRow 1: Position \u201c0\u201d refused: the first row of a "
                         "total-station job is a station set-up: 35 or 39."));
        QVERIFY(scripted.host.saveRequests.empty());
    }

    void cancellingTheDialogsChangesNothing()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto mes = dir / "job.mes";
        const std::string original = mesFile({kStation, kPoint});
        testing::writeBytes(mes, original);
        MRD_Editor editor;
        QVERIFY(editor.openBestand(mes.string()));

        // An empty optional makes the scripted save dialog report Cancel, and the conversion ends
        // there.
        scripted.host.saveAnswers.push_back(std::nullopt);
        converteer_naar_met(editor);

        scripted.host.saveAnswers.push_back(FileChoice{dir / "out.cal", 1});
        // The second attempt gets past the save dialog, and then the project-data dialog is
        // rejected.
        answerNextDialog([](QWidget* dialog) { qobject_cast<QDialog*>(dialog)->reject(); });
        converteer_naar_met(editor);

        // Neither cancelled attempt leaves a message or a calculation file; the measurement bytes
        // are unchanged, and the measurement stays open.
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(2));
        QVERIFY(scripted.host.messages.empty());
        QVERIFY(!std::filesystem::exists(dir / "out.cal"));
        QCOMPARE(testing::readBytes(mes), original);
        QCOMPARE(editor.bestandsformaat(), std::string("mes"));
    }

    // The calculation chosen as the measurement itself (by any name) is refused; the
    // measurement stays as it was and stays open.
    void theMeasurementItselfIsNoCalculationFile()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto mes = dir / "job.mes";
        const std::string original = mesFile({kStation, kPoint});
        testing::writeBytes(mes, original);
        // The sub folder must exist so that dir/sub/../job.mes resolves to the measurement; both
        // spellings are refused alike.
        std::filesystem::create_directory(dir / "sub");
        MRD_Editor editor;
        QVERIFY(editor.openBestand(mes.string()));

        for (const auto& chosen : {mes, dir / "sub" / ".." / "job.mes"}) {
            scripted.host.saveAnswers.push_back(FileChoice{chosen, 1});
            converteer_naar_met(editor);
        }

        QCOMPARE(scripted.host.texts(), (std::vector<std::string>{"The same filename is not allowed, use another filename",
                                                                  "The same filename is not allowed, use another filename"}));
        QCOMPARE(testing::readBytes(mes), original);
        QCOMPARE(editor.bestandsformaat(), std::string("mes"));
        // No conversion log is written for a refused target.
        QVERIFY(!std::filesystem::exists(dir / "job.callog"));
    }

    void aNewMeasurementIsSavedUnderItsOwnNameFirst()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // The project directory is what the save dialog proposes for a measurement that has no
        // file name yet.
        settings().projectDirectory = dir.path();
        MRD_Editor editor;
        editor.newMeasurement();
        // The first answer goes to the calculation dialog, and the extensionless "new" becomes
        // new.cal. The second answer goes to Save as... for the measurement itself, which is
        // written as new.mes.
        scripted.host.saveAnswers.push_back(FileChoice{dir / "new", 1});
        scripted.host.saveAnswers.push_back(FileChoice{dir / "new.mes", 1});
        acceptProjectData("7");
        converteer_naar_met(editor);

        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(2));
        QCOMPARE(scripted.host.saveRequests[0].proposed, dir.path());
        QCOMPARE(scripted.host.saveRequests[1].title, std::string("Save as..."));
        QVERIFY(scripted.host.messages.empty());
        // The GPS layout of a new measurement goes over into the calculation.
        QVERIFY(contains(testing::readBytes(dir / "new.cal"),
                         msgText(1553) + "\r\n       1,99,00,85,  0.000,               0,   0,    0,     0.0000,     0.0000,     0.0000,        \r\n"));
        QCOMPARE(editor.getGeopendbestand(), (dir / "new.cal").string());
    }
};

QTEST_MAIN(MeasurementMenuTest)
#include "measurementmenu_test.moc"
