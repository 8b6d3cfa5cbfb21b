// The menus as a keyboard user meets them: every top-level menu answers a key letter (Alt+letter)
// of its own, and no two entries of one menu answer the same letter.

#include "editor/allmenus.h"
#include "editor/keyletters.h"
#include "editor/mrd_editor.h"
#include "tests/support/fixtures.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <filesystem>
#include <map>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#endif

using namespace meridan;
using namespace meridan::editor;

namespace {

QString plain(QString text) { return text.remove(QLatin1Char('&')); }

// Walks one menu level and the menus below it; each clash is one line of `clashes`.
void walk(const QList<QAction*>& actions, const QString& where, QStringList& clashes, QStringList& without)
{
    std::map<QChar, QString> taken;
    for (QAction* action : actions) {
        if (action->isSeparator() || !action->isVisible() || action->text().isEmpty())
            continue;
        const QChar letter = keyLetter(action->text());
        if (letter.isNull())
            without << where + " > " + plain(action->text());
        else if (const auto [other, added] = taken.try_emplace(letter, plain(action->text())); !added)
            clashes << where + ": \"" + other->second + "\" and \"" + plain(action->text()) + "\" both take Alt+" +
                           QString(letter).toUpper();
        if (action->menu())
            walk(action->menu()->actions(), where + " > " + plain(action->text()), clashes, without);
    }
}

} // namespace

class MenuAcceleratorsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setLanguage(kEnglish); }

    void everyMenuAndItemHasAKeyLetterOfItsOwn()
    {
        testing::ScriptedHostScope scripted;
        testing::TempDir home;
        testing::ScopedEnv homeVariable("HOME", home.path().string());
        testing::ScopedEnv configVariable("XDG_CONFIG_HOME", (home / ".config").string());
        const auto startFolder = std::filesystem::current_path();
        MRD_Editor editor;
        installAllMenus(editor);
        editor.startUp({}, false); // sets the captions of the language read at start
        std::filesystem::current_path(startFolder);
        for (const int state : {0, 2, 3}) { // as started, no document, and a document shown
            if (state != 0)
                editor.SetMenuToolbarEnabled(state);
            QStringList clashes, without;
            walk(editor.menuBar()->actions(), QStringLiteral("menu bar"), clashes, without);
            QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
            QVERIFY2(without.isEmpty(), qPrintable(without.join(QLatin1Char('\n'))));
        }
    }

    // Letters that stand stay; a second "&Open" gets a free one, a word's first letter before
    // others, none when every letter is taken; so does an entry without one, in the bar and
    // in a menu; "&&" stays a plain "&".
    void aClashingLetterGivesWayToAFreeOne()
    {
        QMenuBar bar;
        QMenu* file = bar.addMenu(QStringLiteral("&File"));
        bar.addMenu(QStringLiteral("&Format"));
        bar.addMenu(QStringLiteral("Print"));
        file->addAction(QStringLiteral("&Open..."));
        file->addAction(QStringLiteral("&Open coordinates..."));
        file->addSeparator();
        file->addAction(QStringLiteral("&Print && copy"));
        file->addAction(QStringLiteral("&Pa"));
        file->addAction(QStringLiteral("&O"));
        file->addAction(QStringLiteral("Exit"));
        giveKeyLetters(&bar);
        QStringList texts;
        for (QAction* action : bar.actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({"&File", "F&ormat", "&Print"}));
        texts.clear();
        for (QAction* action : file->actions())
            texts << action->text();
        QCOMPARE(texts, QStringList({"&Open...", "Open &coordinates...", "", "&Print && copy", "P&a", "O", "&Exit"}));
        giveKeyLetters(&bar); // a second pass moves nothing
        QCOMPARE(file->actions().at(1)->text(), QStringLiteral("Open &coordinates..."));
    }
};

QTEST_MAIN(MenuAcceleratorsTest)
#include "menuaccelerators_test.moc"
