// One job open in two editor windows: the second window is warned at opening, and a save
// over a file that the other window wrote since asks before anything is lost.

#include "core/documentguard.h"
#include "editor/gridedit.h"
#include "editor/gridview.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QLineEdit>
#include <QtTest>

#include <sys/wait.h>
#include <unistd.h>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#include "core/settings.h"
#endif

using namespace meridan;
using namespace meridan::editor;
using meridan::testing::ScriptedHostScope;
using meridan::testing::TempDir;

namespace {

const std::string kCooLines = "    1001, 155000.1234, 463000.5678,      2.3456,                    \r\n"
                              "    1002, 155010.0000, 463010.0000,      2.5000,kerb                \r\n";

std::string cooWithInfo(const std::string& info)
{
    std::string padded = info;
    padded.insert(0, 20 - info.size(), ' ');
    return "    1001, 155000.1234, 463000.5678,      2.3456," + padded + "\r\n" +
           "    1002, 155010.0000, 463010.0000,      2.5000,                kerb\r\n; eof\r\n";
}

void typeInfo(MRD_Editor& editor, const char* info)
{
    editor.setGridCell(1, 4);
    QTest::keyClicks(editor.grid(), QString(info).left(1));
    QTest::keyClicks(editor.grid()->editBox(), QString(info).mid(1));
    QTest::keyClick(editor.grid()->editBox(), Qt::Key_Return);
}

// A process number that no process has: a child that has ended and been waited for.
long endedProcess()
{
    const pid_t child = ::fork();
    if (child == 0)
        ::_exit(0);
    ::waitpid(child, nullptr, 0);
    return child;
}

const std::vector<std::string> kChangedCaptions = {"Reload", "Save as...", "Overwrite", "Cancel"};

} // namespace

class SharedJobTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        setLanguage(kEnglish);
        settings().backup = false;
    }

    void theSecondWindowIsWarnedAndTheLockGoesWithTheFirst()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto path = dir / "job.coo";
        testing::writeBytes(path, kCooLines);
        auto first = std::make_unique<MRD_Editor>();
        QVERIFY(first->openBestand(path.string()));
        QVERIFY(scripted.host.messages.empty());
        QVERIFY(std::filesystem::exists(dir / ".job.coo.lock"));

        MRD_Editor second;
        scripted.host.answers.push_back(2); // No
        QVERIFY(!second.openBestand(path.string()));
        QCOMPARE(scripted.host.messages.size(), std::size_t(1));
        const auto& warned = scripted.host.messages[0];
        const std::string opening = path.string() + "\r\nis already open in another Meridan: ";
        QCOMPARE(warned.text.substr(0, opening.size()), opening);
        QVERIFY2(warned.text.find(" (process " + std::to_string(::getpid()) + ") since ") != std::string::npos,
                 warned.text.c_str());
        QVERIFY(warned.text.ends_with(
            ".\r\n\r\nOpen it here as well? What one window saves, the other's next save overwrites."));
        QCOMPARE(warned.captions, (std::vector<std::string>{"Yes", "No"}));
        QCOMPARE(warned.defaultButton, 2);
        QCOMPARE(second.kind(), DocumentKind::None);

        // Opened all the same, the second window does not take the first one's lock.
        scripted.host.answers.push_back(1);
        QVERIFY(second.openBestand(path.string()));
        second.reset();
        QVERIFY(std::filesystem::exists(dir / ".job.coo.lock"));
        // The first window reopening its own file is not warned; closing it lets go.
        QVERIFY(first->openBestand(path.string()));
        QCOMPARE(scripted.host.messages.size(), std::size_t(2));
        first.reset();
        QVERIFY(!std::filesystem::exists(dir / ".job.coo.lock"));
        QVERIFY(second.openBestand(path.string()));
        QCOMPARE(scripted.host.messages.size(), std::size_t(2));
    }

    void aLockLeftByAnEndedProgramIsTakenOver()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto path = dir / "job.coo";
        testing::writeBytes(path, kCooLines);
        char host[256] = {};
        ::gethostname(host, sizeof host - 1);
        testing::writeBytes(dir / ".job.coo.lock", "Meridan document lock\nanna\n" + std::string(host) + "\n" +
                                                       std::to_string(endedProcess()) + "\n1-1\n1-12-2026 08:00:00\n");
        MRD_Editor editor;
        QVERIFY(editor.openBestand(path.string()));
        QVERIFY(scripted.host.messages.empty());
        const auto holder = lockHolder(path);
        QVERIFY(holder);
        QCOMPARE(holder->pid, static_cast<long>(::getpid()));

        // Another machine's lock cannot be checked: it stands, and warns.
        editor.reset();
        testing::writeBytes(dir / ".job.coo.lock",
                            "Meridan document lock\nanna\nsurvey-van\n4711\n4711-1\n1-12-2026 08:00:00\n");
        scripted.host.answers.push_back(2);
        QVERIFY(!editor.openBestand(path.string()));
        QVERIFY(scripted.host.messages.at(0).text.find("anna on survey-van (process 4711) since 1-12-2026 08:00:00.") !=
                std::string::npos);
    }

    void aSaveOverAChangedFileAsks()
    {
        ScriptedHostScope scripted;
        TempDir dir;
        const auto path = dir / "job.coo";
        testing::writeBytes(path, kCooLines);
        MRD_Editor first, second;
        first.show();
        second.show();
        QVERIFY(first.openBestand(path.string()));
        scripted.host.answers.push_back(1); // open it here as well
        QVERIFY(second.openBestand(path.string()));

        typeInfo(second, "second");
        QVERIFY(second.save());
        QCOMPARE(testing::readBytes(path), cooWithInfo("second"));
        QCOMPARE(scripted.host.messages.size(), std::size_t(1)); // nobody else wrote it

        // Cancel: nothing written, the change stays in the window.
        typeInfo(first, "first");
        scripted.host.answers.push_back(4);
        QVERIFY(!first.save());
        const auto& asked = scripted.host.messages.back();
        QCOMPARE(asked.text, path.string() +
                                 "\r\nhas changed on disk since it was opened or saved here (by another window or program)."
                                 "\r\n\r\nReload it (the changes made here are lost), save this version under another name, "
                                 "or overwrite what is on disk?");
        QCOMPARE(asked.title, std::string("File changed on disk"));
        QCOMPARE(asked.captions, kChangedCaptions);
        QCOMPARE(asked.defaultButton, 4);
        QCOMPARE(testing::readBytes(path), cooWithInfo("second"));
        QVERIFY(first.isDirty());

        // Save as: the first window's version goes to a new name, the job stays the second's.
        scripted.host.answers.push_back(2);
        scripted.host.saveAnswers.push_back(FileChoice{dir / "job-first.coo", 1});
        QVERIFY(first.save());
        QCOMPARE(testing::readBytes(dir / "job-first.coo"), cooWithInfo("first"));
        QCOMPARE(testing::readBytes(path), cooWithInfo("second"));
        QCOMPARE(first.getGeopendbestand(), (dir / "job-first.coo").string());

        // Overwrite; then the second window's next save is the one that asks, and reloads.
        QVERIFY(first.openBestand(path.string()));
        const std::size_t shown = scripted.host.messages.size();
        typeInfo(second, "second 2");
        QVERIFY(second.save());
        typeInfo(first, "overwrite");
        scripted.host.answers.push_back(3);
        QVERIFY(first.save());
        QCOMPARE(scripted.host.messages.size(), shown + 1);
        QCOMPARE(testing::readBytes(path), cooWithInfo("overwrite"));
        typeInfo(second, "lost");
        scripted.host.answers.push_back(1);
        QVERIFY(!second.save());
        QCOMPARE(testing::readBytes(path), cooWithInfo("overwrite"));
        QCOMPARE(second.gridEditor().text(1, 4), std::string("overwrite"));
        QVERIFY(!second.isDirty());
        QCOMPARE(second.menuState(), 3); // the reloaded document can be edited and saved
        QVERIFY(second.action("save")->isEnabled());
        // Read again, the file is the second window's to save without a question.
        typeInfo(second, "again");
        QVERIFY(second.save());
        QCOMPARE(scripted.host.messages.size(), shown + 2);
    }
};

QTEST_MAIN(SharedJobTest)
#include "sharedjob_test.moc"
