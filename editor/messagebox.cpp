/*
 * Builds and runs the editor's message boxes from caller-given captions. `buildMessageBox` gives
 * each button a unique Alt key letter, picks the Escape button from the captions and clamps the
 * default button. It returns the box together with its buttons in caption order. `runMessageBox`
 * shows that box modally and maps the clicked button back to its 1-based position, so callers
 * never deal with Qt button objects.
 */
#include "editor/messagebox.h"

#include "core/version.h"
#include "editor/qthost.h"

#include <QApplication>
#include <QPushButton>

#include <algorithm>

namespace meridan::editor {

QStringList captionsWithKeyLetters(const std::vector<std::string>& captions)
{
    QStringList result;
    QString used;
    for (const auto& caption : captions) {
        QString text = QString::fromStdString(caption);
        // A literal '&' is doubled so it shows as text instead of marking a key letter.
        text.replace(QLatin1Char('&'), QStringLiteral("&&"));
        // Example: {"Yes", "No", "Yesterday"} gives "&Yes" (y taken), "&No" (n taken) and
        // "Y&esterday", since y is already used. A caption whose letters and digits are all taken
        // gets no key letter.
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar letter = text[i].toLower();
            if (text[i] == QLatin1Char('&')) {
                // Together with the loop's own increment, this steps over both characters of "&&".
                ++i; // an escaped ampersand is no key letter
                continue;
            }
            if (letter.isLetterOrNumber() && !used.contains(letter)) {
                used += letter;
                text.insert(i, QLatin1Char('&'));
                break;
            }
        }
        result << text;
    }
    return result;
}

int escapeButtonOf(const std::vector<std::string>& captions)
{
    // A single button is pressed by Escape as well, e.g. an OK-only box.
    if (captions.size() == 1)
        return 1;
    // The match is exact and case-sensitive, and "Cancel" is tried first: {"Yes", "No", "Cancel"}
    // gives 3.
    for (const char* word : {"Cancel", "No"}) {
        const auto found = std::find(captions.begin(), captions.end(), word);
        if (found != captions.end())
            return static_cast<int>(found - captions.begin()) + 1;
    }
    return 0;
}

BuiltMessageBox buildMessageBox(QWidget* parent, const std::string& text, const std::string& title, MsgIcon icon,
                                const std::vector<std::string>& captions, int defaultButton)
{
    BuiltMessageBox built;
    built.box = std::make_unique<QMessageBox>(parent);
    QMessageBox& box = *built.box;
    // An empty title shows the program name.
    box.setWindowTitle(title.empty() ? QString::fromUtf8(kProgramName) : displayText(title));
    box.setText(displayText(text));
    // Plain text format keeps markup-like characters in the message from being interpreted as rich
    // text.
    box.setTextFormat(Qt::PlainText);
    switch (icon) {
    case MsgIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MsgIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MsgIcon::Error: box.setIcon(QMessageBox::Critical); break;
    case MsgIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MsgIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    }
    // One role for all keeps the buttons in the callers' order; so the box cannot find its
    // escape button by role and is told which one it is.
    for (const QString& caption : captionsWithKeyLetters(captions))
        built.buttons.push_back(box.addButton(caption, QMessageBox::AcceptRole));
    // Zero means no caption qualifies, and then no escape button is set.
    if (const int escape = escapeButtonOf(captions))
        box.setEscapeButton(built.buttons[static_cast<std::size_t>(escape - 1)]);
    if (!built.buttons.empty()) {
        const int count = static_cast<int>(built.buttons.size());
        // Example: with 3 buttons, a default of 0 becomes 1 and a default of 7 becomes 3.
        QPushButton* chosen = built.buttons[static_cast<std::size_t>(std::clamp(defaultButton, 1, count) - 1)];
        box.setDefaultButton(chosen);
        chosen->setFocus();
    }
    return built;
}

int runMessageBox(BuiltMessageBox& built, MsgIcon icon)
{
    // Questions and boxes without an icon stay silent.
    if (icon == MsgIcon::Warning || icon == MsgIcon::Information || icon == MsgIcon::Error)
        QApplication::beep();
    // A box is answered with the normal pointer, also in the middle of a busy computation.
    QApplication::setOverrideCursor(Qt::ArrowCursor);
    built.box->exec();
    QApplication::restoreOverrideCursor();
    const auto pressed = std::find(built.buttons.begin(), built.buttons.end(), built.box->clickedButton());
    // If the clicked button is none of the caption buttons (e.g. the box was closed with no escape
    // button), the result is 0.
    return pressed == built.buttons.end() ? 0 : static_cast<int>(pressed - built.buttons.begin()) + 1;
}

} // namespace meridan::editor
