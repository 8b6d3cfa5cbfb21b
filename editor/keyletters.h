#pragma once
// The key letters of the menus ("&File": Alt+F, then F within an open menu). The catalogue
// texts carry letters of their own, but menus put together by several commands, and texts in
// several languages, can give two entries of one menu the same letter. These functions keep
// the letters of each menu distinct.

#include <QChar>
#include <QList>
#include <QString>

class QAction;
class QMenuBar;

namespace meridan::editor {

// The key letter of a menu text: the character after a single "&", in lower case; a null
// QChar when it has none ("&&" is a plain "&").
QChar keyLetter(const QString& text);

// Within each menu of the bar, and the bar itself: an entry whose letter an earlier entry took
// already gets the first free letter of its text, preferring the first letter of a word; so
// does an entry that has none. Letters that stand are never moved, so the order of a menu
// decides. An entry whose text holds no free letter keeps none.
void giveKeyLetters(QMenuBar* bar);

} // namespace meridan::editor
