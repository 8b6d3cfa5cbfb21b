#pragma once
// The message boxes of the editor: one box for the four icons and for the custom box with
// caller-given captions (MsgCstm, msg).

#include "core/host.h"

#include <QMessageBox>

#include <memory>
#include <string>
#include <vector>

class QPushButton;
class QWidget;

namespace meridan::editor {

struct BuiltMessageBox {
    std::unique_ptr<QMessageBox> box;
    std::vector<QPushButton*> buttons; // in the order of the captions
};

// The captions as button texts, each with a key letter (Alt+letter presses it): the first
// letter or digit not taken by an earlier button.
QStringList captionsWithKeyLetters(const std::vector<std::string>& captions);

// The 1-based button that Escape presses: "Cancel", else "No", else the only button; 0 for
// none (a custom box whose captions say nothing of cancelling).
int escapeButtonOf(const std::vector<std::string>& captions);

// A box with one button per caption, left to right in the given order. `defaultButton` is
// clamped to 1..captions; that button is the default and has the focus. An empty title
// shows the program's title.
BuiltMessageBox buildMessageBox(QWidget* parent, const std::string& text, const std::string& title, MsgIcon icon,
                                const std::vector<std::string>& captions, int defaultButton);

// Shows the box modally (warning, information and error sound the system beep) and
// returns the 1-based number of the button pressed, or 0 when it was closed otherwise.
int runMessageBox(BuiltMessageBox& built, MsgIcon icon);

} // namespace meridan::editor
