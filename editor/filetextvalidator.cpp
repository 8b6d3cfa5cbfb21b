/*
 * Refuses typed text that Windows-1252 cannot encode and names the refused character under the
 * field. validate records what the conversion refused; the field's inputRejected signal then takes
 * that record and shows it in the label. The next accepted edit hides the label again.
 */
#include "editor/filetextvalidator.h"

#include "core/catalogue.h"
#include "core/textcodec.h"
#include "editor/cataloguetext.h"

#include <QLabel>
#include <QLineEdit>

namespace meridan::editor {
namespace {

constexpr int kMsgCharacterRefused = 3905; // "cannot be stored in the file: "

} // namespace

QValidator::State FileTextValidator::validate(QString& input, int&) const
{
    const Windows1252Text encoded = toWindows1252(input.toStdString());
    if (encoded.ok())
        return Acceptable;
    // The refused text is kept in a mutable member because validate is const; the connection in
    // refuseCharactersFilesCannotHold takes it right after the rejection, so it is never shown
    // twice.
    lastRefused_ = QString::fromStdString(encoded.refused);
    return Invalid;
}

void refuseCharactersFilesCannotHold(QLineEdit* field, QLabel* reason)
{
    auto* validator = new FileTextValidator(field);
    field->setValidator(validator);
    reason->hide();
    // An Invalid result makes the field drop the edit and emit inputRejected, which is what
    // triggers this lambda.
    QObject::connect(field, &QLineEdit::inputRejected, reason, [validator, reason] {
        const QString refused = validator->takeLastRefused();
        if (refused.isEmpty())
            return; // refused by the field's length, which speaks for itself
        reason->setText(QStringLiteral("\u201c%1\u201d ").arg(refused) + catalogueText(kMsgCharacterRefused));
        reason->show();
    });
    QObject::connect(field, &QLineEdit::textEdited, reason, &QLabel::hide);
}

} // namespace meridan::editor
