// The menus as a keyboard user meets them: every top-level menu and every item within one
// menu answers a key letter (Alt+letter, then the letter) of its own.

#include "editor/allmenus.h"
#include "editor/mrd_editor.h"
#include "tests/support/scripted_host.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QtTest>

#include <map>

#ifndef Q_MOC_RUN
#include "core/catalogue.h"
#endif

using namespace meridan;
using namespace meridan::editor;

namespace {

// The key letter of a menu text: the character after a single "&", in lower case.
QChar keyLetter(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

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
        MRD_Editor editor;
        installAllMenus(editor);
        for (const int state : {2, 3}) { // no document, and a document shown
            editor.SetMenuToolbarEnabled(state);
            QStringList clashes, without;
            walk(editor.menuBar()->actions(), QStringLiteral("menu bar"), clashes, without);
            QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
            QVERIFY2(without.isEmpty(), qPrintable(without.join(QLatin1Char('\n'))));
        }
    }
};

QTEST_MAIN(MenuAcceleratorsTest)
#include "menuaccelerators_test.moc"
