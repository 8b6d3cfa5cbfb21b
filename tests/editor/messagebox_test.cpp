/*
 * Shows real Qt message boxes through a QtHost and checks what the user sees and what each call
 * returns. Every test arms inspectNextBox, or its own zero-delay timer, before it calls the box
 * function. The box runs its own modal loop and the timer fires inside it. The timer records the
 * title, text, icon, button captions and the default and focused buttons into a SeenBox, then
 * presses a key to close the box. init installs the host before each test and cleanup removes it
 * again.
 */
#include "core/host.h"
#include "editor/messagebox.h"
#include "editor/qthost.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace meridan;
using namespace meridan::editor;

namespace {

// Everything the user could see of one box, filled in by inspectNextBox; captions drop the
// key-letter ampersands, while keyed keeps them.
struct SeenBox {
    QString title;
    QString text;
    QStringList captions;  // as the user reads them
    QStringList keyed;     // with their key letters ("&Yes")
    QString defaultCaption;
    QString focusCaption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Looks at the modal box once it is up, then presses Return (the default button) or Escape.
void inspectNextBox(SeenBox& seen, int key)
{
    // seen is captured by reference and is written while the box call is still blocked in its
    // modal loop, so the test's local variable is alive when it is filled.
    QTimer::singleShot(0, [&seen, key] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        seen.title = box->windowTitle();
        seen.text = box->text();
        seen.icon = box->icon();
        for (QAbstractButton* button : box->buttons()) {
            seen.keyed << button->text();
            seen.captions << QString(button->text()).remove(QLatin1Char('&'));
        }
        // A box without a default button gives an empty caption instead of dereferencing a null
        // button.
        seen.defaultCaption = box->defaultButton() ? box->defaultButton()->text().remove(QLatin1Char('&')) : QString();
        auto* focused = qobject_cast<QPushButton*>(box->focusWidget());
        seen.focusCaption = focused ? focused->text().remove(QLatin1Char('&')) : QString();
        QTest::keyClick(box, static_cast<Qt::Key>(key));
    });
}

} // namespace

class MessageBoxTest : public QObject {
    Q_OBJECT
private slots:
    void init() { setHost(&qtHost_); }
    void cleanup() { setHost(nullptr); }

    void defaultButtonBeyondTheCaptionsFocusesTheLast()
    {
        SeenBox seen;
        inspectNextBox(seen, Qt::Key_Return);
        // The default 7 lies past the three captions, so the last one, Keep, is the default;
        // Return presses it, and the call gives its 1-based position, 3.
        const int pressed = MsgCstm("Save the changes?", "", MsgIcon::Question, 7, {"Save", "Discard", "Keep"});
        QCOMPARE(seen.captions, (QStringList{"Save", "Discard", "Keep"}));
        QCOMPARE(seen.defaultCaption, QStringLiteral("Keep"));
        QCOMPARE(seen.focusCaption, QStringLiteral("Keep"));
        QCOMPARE(seen.title, QStringLiteral("Meridan"));
        QCOMPARE(seen.icon, QMessageBox::Question);
        QCOMPARE(pressed, 3);
    }

    void defaultButtonBelowOneFocusesTheFirst()
    {
        SeenBox seen;
        inspectNextBox(seen, Qt::Key_Return);
        // The default 0 is below one, so Yes, the first button, is the default and has focus;
        // pressing it gives 1.
        const int pressed = msg("Stop?", MsgButtons::YesNoCancel, "Import", MsgIcon::Warning, 0);
        QCOMPARE(seen.captions, (QStringList{"Yes", "No", "Cancel"}));
        QCOMPARE(seen.defaultCaption, QStringLiteral("Yes"));
        QCOMPARE(seen.focusCaption, QStringLiteral("Yes"));
        QCOMPARE(seen.title, QStringLiteral("Import"));
        QCOMPARE(seen.icon, QMessageBox::Warning);
        QCOMPARE(pressed, 1);
    }

    void theFourIconsAndAMultiLineText()
    {
        const std::vector<std::pair<void (*)(const std::string&, const std::string&), QMessageBox::Icon>> boxes = {
            {warning, QMessageBox::Warning},
            {information, QMessageBox::Information},
            {errorBox, QMessageBox::Critical},
            {plainBox, QMessageBox::NoIcon},
        };
        for (const auto& [show, icon] : boxes) {
            SeenBox seen;
            inspectNextBox(seen, Qt::Key_Return);
            // The CRLF in the text reaches the box as a single line feed, and each of the four
            // kinds shows only an OK button.
            show("Error in reading of /data/a.mes\r\nFile not found.", "");
            QCOMPARE(seen.icon, icon);
            QCOMPARE(seen.text, QStringLiteral("Error in reading of /data/a.mes\nFile not found."));
            QCOMPARE(seen.captions, QStringList{"OK"});
        }
    }

    void escapeIsCancelOrNoAndEveryButtonHasAKeyLetter()
    {
        struct Case {
            MsgButtons buttons;
            int escapeAnswer;
            QStringList keyed;
        };
        const std::vector<Case> cases = {
            {MsgButtons::YesNoCancel, 3, {"&Yes", "&No", "&Cancel"}},
            {MsgButtons::YesNo, 2, {"&Yes", "&No"}},
            {MsgButtons::OkCancel, 2, {"&Ok", "&Cancel"}},
            {MsgButtons::Ok, 1, {"&Ok"}},
            {MsgButtons::RetryCancel, 2, {"&Retry", "&Cancel"}},
        };
        for (const auto& c : cases) {
            SeenBox seen;
            inspectNextBox(seen, Qt::Key_Escape);
            QCOMPARE(msg("Save changes?", c.buttons, "", MsgIcon::Question, 1), c.escapeAnswer);
            QCOMPARE(seen.keyed, c.keyed);
        }
        // Letters already taken move on to the next one; an ampersand stays an ampersand.
        QCOMPARE(captionsWithKeyLetters({"Save", "Stop", "R&D", "Ss"}),
                 (QStringList{"&Save", "S&top", "&R&&D", "Ss"}));
        // A custom box whose captions say nothing of cancelling keeps Escape without effect.
        QCOMPARE(escapeButtonOf({"Save", "Discard", "Keep"}), 0);
    }

    void closedOtherwiseIsZero()
    {
        QTimer::singleShot(0, [] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            box->reject();
        });
        // Rejecting the box without any button or key makes msg return 0.
        QCOMPARE(msg("Go on?", MsgButtons::YesNo, "", MsgIcon::Question, 2), 0);
    }

private:
    // The Qt host that init installs for each test; cleanup clears the global pointer before the
    // next test starts.
    QtHost qtHost_;
};

QTEST_MAIN(MessageBoxTest)
#include "messagebox_test.moc"
