#include "editor/keyletters.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include <set>

namespace meridan::editor {
namespace {

// The position of the "&" that marks the key letter, or -1.
qsizetype markPosition(const QString& text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return i;
    }
    return -1;
}

// The position in `text` (with no mark) of the first free letter: a word's first letter
// first, then any other.
qsizetype freeLetter(const QString& text, const std::set<QChar>& taken)
{
    const auto isFree = [&](qsizetype i) { return text[i].isLetterOrNumber() && !taken.count(text[i].toLower()); };
    for (qsizetype i = 0; i < text.size(); ++i)
        if ((i == 0 || !text[i - 1].isLetterOrNumber()) && isFree(i))
            return i;
    for (qsizetype i = 0; i < text.size(); ++i)
        if (isFree(i))
            return i;
    return -1;
}

// An entry of two menus (Sort in Coordinates and Tools) keeps its letter in both: the other
// entries of each menu make way.
bool inSeveralMenus(const QAction* action)
{
    int menus = 0;
    for (const QObject* object : action->associatedObjects())
        menus += qobject_cast<const QMenu*>(object) ? 1 : 0;
    return menus > 1;
}

void giveKeyLetters(const QList<QAction*>& actions)
{
    std::set<QChar> taken;
    std::vector<QAction*> entries;
    for (QAction* action : actions) {
        if (action->isSeparator() || action->text().isEmpty())
            continue;
        const QChar letter = keyLetter(action->text());
        if (!letter.isNull() && inSeveralMenus(action))
            taken.insert(letter);
        else
            entries.push_back(action);
    }
    std::vector<QAction*> needing;
    for (QAction* action : entries) {
        const QChar letter = keyLetter(action->text());
        if (letter.isNull() || !taken.insert(letter).second)
            needing.push_back(action);
    }
    for (QAction* action : needing) {
        QString text = action->text();
        if (const qsizetype mark = markPosition(text); mark >= 0)
            text.remove(mark, 1);
        if (const qsizetype at = freeLetter(text, taken); at >= 0) {
            taken.insert(text[at].toLower());
            text.insert(at, QLatin1Char('&'));
        }
        if (text != action->text())
            action->setText(text);
    }
    for (QAction* action : actions)
        if (QMenu* menu = action->menu())
            giveKeyLetters(menu->actions());
}

} // namespace

QChar keyLetter(const QString& text)
{
    const qsizetype mark = markPosition(text);
    return mark < 0 ? QChar() : text[mark + 1].toLower();
}

void giveKeyLetters(QMenuBar* bar) { giveKeyLetters(bar->actions()); }

} // namespace meridan::editor
