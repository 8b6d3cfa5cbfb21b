// The question an import asks at the first point id that is no point number: the dialog
// as the user sees it, and an import in the editor that the user answers through it.

#include "editor/gridedit.h"
#include "editor/importmenu.h"
#include "editor/mrd_editor.h"
#include "editor/pointidnumberingdialog.h"
#include "editor/qthost.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimer>
#include <QtTest>

#include <functional>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "import/linebuilder.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Runs `answer` on the point-id dialog once it is open.
void answerQuestion(std::function<void(PointIdNumberingDialog*)> answer)
{
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<PointIdNumberingDialog*>(QApplication::activeModalWidget());
        QVERIFY(dialog);
        answer(dialog);
    });
}

void press(QDialog* dialog, QDialogButtonBox::StandardButton which)
{
    dialog->findChild<QDialogButtonBox*>()->button(which)->click();
}

QStringList labelTexts(QWidget* dialog)
{
    QStringList texts;
    for (const QLabel* label : dialog->findChildren<QLabel*>())
        texts << label->text();
    return texts;
}

// A GSI8 measurement block with the given id (8 characters of data).
std::string block(int row, const std::string& id)
{
    std::string rowText = std::to_string(row);
    rowText.insert(0, 4 - rowText.size(), '0');
    return "11" + rowText + "+" + id + " 21.322+10000000 22.322+10000000 31..00+00012345 \r\n";
}

} // namespace

class PointIdNumberingTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
    }

    void theDialogNamesTheIdAndKeepsTheChoiceUntilOk()
    {
        PointIdNumbering fields{false, 1000, "STAZ02", 17};
        PointIdNumberingDialog dialog(fields);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Point ids"));
        QCOMPARE(labelTexts(&dialog),
                 QStringList({"Point id that is not a point number of at most 8 digits: STAZ02 at row nr. 17",
                              "Without a number their rows are refused."}));
        QCOMPARE(dialog.numberIds()->text(),
                 QStringLiteral("Give such ids a free point number (the table goes beside the imported file), from:"));
        QVERIFY(!dialog.numberIds()->isChecked());
        QVERIFY(!dialog.firstNumber()->isEnabled());
        QCOMPARE(dialog.firstNumber()->value(), 1000);
        QCOMPARE(dialog.firstNumber()->minimum(), 1);
        QCOMPARE(dialog.firstNumber()->maximum(), 99999999);

        // Cancel leaves the fields as they came, whatever was changed on screen.
        answerQuestion([](PointIdNumberingDialog* shown) {
            shown->numberIds()->setChecked(true);
            shown->firstNumber()->setValue(5);
            press(shown, QDialogButtonBox::Cancel);
        });
        QVERIFY(!dialog.start());
        QVERIFY(!fields.enabled);
        QCOMPARE(fields.firstNumber, std::int64_t(1000));

        // Ticking the box enables the number; OK hands both back.
        answerQuestion([](PointIdNumberingDialog* shown) {
            shown->numberIds()->setChecked(true);
            QVERIFY(shown->firstNumber()->isEnabled());
            shown->firstNumber()->clear();
            QTest::keyClicks(shown->firstNumber(), QStringLiteral("2500"));
            press(shown, QDialogButtonBox::Ok);
        });
        QVERIFY(dialog.start());
        QVERIFY(fields.enabled);
        QCOMPARE(fields.firstNumber, std::int64_t(2500));
    }

    void aRememberedFirstNumberOutsideTheRangeIsShownAtItsLimit()
    {
        PointIdNumbering fields{true, 0, "A", 1};
        PointIdNumberingDialog dialog(fields);
        QVERIFY(dialog.firstNumber()->isEnabled());
        QCOMPARE(dialog.firstNumber()->value(), 1);
    }

    // The editor's import asks through the Qt host at the first id with letters, once;
    // the answer numbers the ids, opens the file with them, and is remembered.
    void theImportAsksOnceAndOpensTheNumberedJob()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // The remembered choice in a settings file of this test's own: tests run side by side.
        testing::ScopedEnv config("XDG_CONFIG_HOME", (dir / "config").string());
        QtHost qtHost;
        int asked = 0;
        scripted.host.pointIdNumberingAnswers.push_back([&qtHost, &asked](PointIdNumbering& fields) {
            ++asked;
            answerQuestion([](PointIdNumberingDialog* shown) {
                QVERIFY(labelTexts(shown).at(0).endsWith(QStringLiteral(": STAZ02 at row nr. 2")));
                shown->numberIds()->setChecked(true);
                shown->firstNumber()->setValue(70);
                press(shown, QDialogButtonBox::Ok);
            });
            return qtHost.editPointIdNumbering(fields);
        });
        storePointIdNumbering({false, 1000});
        testing::writeBytes(dir / "job.gsi", block(1, "00000001") + block(2, "00STAZ02") + block(3, "0000STAZ") +
                                                 block(4, "00STAZ02"));
        MRD_Editor editor;
        scripted.host.saveAnswers = {FileChoice{dir / "job.mes", 1}};
        QVERIFY(importBestand(editor, dir / "job.gsi", 1));

        QCOMPARE(asked, 1);
        QCOMPARE(scripted.host.pointIdNumberingRequests.size(), std::size_t(1));
        QCOMPARE(editor.getGeopendbestand(), (dir / "job.mes").string());
        QCOMPARE(editor.gridEditor().rowCount(), 4);
        QCOMPARE(editor.gridEditor().text(2, 0), std::string("70"));
        QCOMPARE(editor.gridEditor().text(3, 0), std::string("71"));
        QCOMPARE(editor.gridEditor().text(4, 0), std::string("70"));
        QVERIFY(scripted.host.texts().empty()); // nothing refused, nothing to say
        QCOMPARE(testing::fileLines(dir / "job.ids"),
                 (std::vector<std::string>{"; pointnr,id", "      70,STAZ02", "      71,STAZ", "; eof"}));
        const PointIdNumbering remembered = storedPointIdNumbering();
        QVERIFY(remembered.enabled);
        QCOMPARE(remembered.firstNumber, std::int64_t(70));
    }
};

QTEST_MAIN(PointIdNumberingTest)
#include "pointidnumbering_test.moc"
