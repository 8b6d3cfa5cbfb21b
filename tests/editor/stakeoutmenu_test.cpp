// Coordinates > Export total station file as a surveyor uses it: the formats offered, the
// switched-off rows left out, the decimals of a text file, and Cancel ending quietly.

#include "editor/mrd_editor.h"
#include "editor/stakeoutmenu.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QMenu>
#include <QtTest>

#ifndef Q_MOC_RUN // moc cannot parse the C++20 concepts of these headers
#include "core/catalogue.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

// Point 13 is switched off.
const std::string kCoordinates = ";pointnr,           x,           y,           z,            info\r\n"
                                 "      12,   1234.5670,    -10.0000,   9999.9999,\r\n"
                                 ";*    13,      1.0000,      2.0000,      3.0000,\r\n"
                                 "      14, 155000.1230, 463000.4560,      2.5000,kerb\r\n";

} // namespace

class StakeoutMenuTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings().backup = false;
    }

    void writesTheEnabledPointsInTheChosenFormat()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        testing::writeBytes(dir / "job.coo", kCoordinates);
        MRD_Editor editor;
        installStakeoutCommand(editor);
        QAction* command = editor.action(QStringLiteral("uitzetexporteren"));
        QVERIFY(command);
        QVERIFY(editor.menu(MRD_Editor::Menu::Coordinates)->actions().contains(command));
        QCOMPARE(command->text(), QStringLiteral("&Export total station file"));

        QVERIFY(editor.openBestand((dir / "job.coo").string()));
        QVERIFY(command->isEnabled());
        // "<Other formats at request>" shows the dialog again; then GSI16.
        scripted.host.saveAnswers = {FileChoice{dir / "other", 7}, FileChoice{dir / "out.gsi", 2}};
        command->trigger();
        QCOMPARE(scripted.host.saveRequests.size(), std::size_t(2));
        QCOMPARE(scripted.host.saveRequests[0].title, std::string("Export setting out data..."));
        QCOMPARE(scripted.host.saveRequests[0].selectedType, 2);
        QCOMPARE(testing::readBytes(dir / "out.gsi"),
                 std::string("*110001+0000000000000012 81..10+0000000001234567 82..10-0000000000010000 \r\n"
                             "*110002+0000000000000014 81..10+0000000155000123 82..10+0000000463000456 "
                             "83..10+0000000000002500 \r\n"));
        QCOMPARE(scripted.host.texts(),
                 std::vector<std::string>{(dir / "out.gsi").string() + "\r\nExport setting out data successful:"});
        QCOMPARE(scripted.host.messages[0].icon, MsgIcon::Information);

        // A text file asks its decimals; Cancel there writes nothing and says nothing.
        scripted.host.saveAnswers = {FileChoice{dir / "out.txt", 6}, FileChoice{dir / "out.txt", 6}};
        scripted.host.decimalsAnswers = {std::nullopt, 1};
        command->trigger();
        QVERIFY(!std::filesystem::exists(dir / "out.txt"));
        command->trigger();
        QCOMPARE(testing::readBytes(dir / "out.txt"), std::string("12,1234.6,-10.0,\r\n14,155000.1,463000.5,2.5\r\n"));
        QCOMPARE(scripted.host.decimalsRequests, (std::vector<int>{3, 3}));

        scripted.host.saveAnswers = {std::nullopt};
        command->trigger();
        QCOMPARE(scripted.host.messages.size(), std::size_t(2));
    }
};

QTEST_MAIN(StakeoutMenuTest)
#include "stakeoutmenu_test.moc"
