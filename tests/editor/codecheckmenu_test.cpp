// Calculation > Check codes as a surveyor uses it: a failure with its message and the cursor
// on the offending row, or the word that the codes are correct.

#include "editor/codecheckmenu.h"
#include "editor/gridedit.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QMenu>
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

// Builds calculation text: two heading lines from catalogue texts 1394 (followed by 0) and 1551,
// then the given records, then the "; eof" end line, each ending in CRLF.
std::string calFile(const std::vector<std::string>& lines)
{
    std::string text = msgText(1394) + "0\r\n" + msgText(1551) + "\r\n";
    for (const auto& line : lines)
        text += line + "\r\n";
    return text + "; eof\r\n";
}

// Fixed-width records; the station record passes the check, while the record for 1001 fails it, as
// the expected message below shows.
const std::string kStation = "    1000,00,00,35,  1.500,               0,   0,    0,  0.0000,  0.0000,    0.000,  0,   0,        ";
const std::string kVertexWithoutStart =
    "    1001,01,05,45,  0.000,            1000,   0,    0,123.4567, 99.8765,   45.678,  0,   0,        ";

} // namespace

class CodeCheckMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // English messages, millimetre output and no backup copies for every test of this class.
        setLanguage(kEnglish);
        setDecimillimetre(false);
        settings().backup = false;
    }

    void failureNamesThePointAndShowsItsRow()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.cal", calFile({kStation, kVertexWithoutStart}));
        MRD_Editor editor;
        installCodeCheckCommand(editor);
        QAction* check = editor.action(QStringLiteral("checkCodes"));
        QVERIFY(check);
        QVERIFY(editor.menu(MRD_Editor::Menu::Calculation)->actions().contains(check));
        QCOMPARE(check->text(), QStringLiteral("Check &codes"));
        // The command exists once installed but stays disabled until a calculation is open.
        QVERIFY(!check->isEnabled()); // no calculation open

        QVERIFY(editor.openBestand((dir / "job.cal").string()));
        QVERIFY(check->isEnabled());
        check->trigger();
        // The point number and the reason come in one message, split by CRLF.
        QCOMPARE(scripted.host.texts(),
                 std::vector<std::string>{"Invalid object code at number 1001.\r\nMissing start of line."});
        // The editor is sent to row 2, where 1001 stands below the station in row 1.
        QCOMPARE(scripted.host.shownRows, std::vector<int>{2});
    }

    void passingChecksSayTheCodesAreCorrect()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        // The same failing record, with ";*" in front.
        testing::writeBytes(dir / "job.cal", calFile({kStation, ";*" + kVertexWithoutStart}));
        MRD_Editor editor;
        installCodeCheckCommand(editor);
        QVERIFY(editor.openBestand((dir / "job.cal").string()));
        const bool passed = checkCodes(editor); // the switched-off row takes no part
        QVERIFY(passed);
        QCOMPARE(scripted.host.texts(), std::vector<std::string>{"The codes are correct."});
        // A pass shows its message but moves the cursor to no row.
        QVERIFY(scripted.host.shownRows.empty());
    }
};

QTEST_MAIN(CodeCheckMenuTest)
#include "codecheckmenu_test.moc"
