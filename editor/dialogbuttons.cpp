/*
 * Builds the OK and Cancel row shared by the editor's small dialogs, with both captions taken from
 * the catalogue rather than from the platform's own texts.
 */
#include "editor/dialogbuttons.h"

#include "core/catalogue.h"
#include "editor/cataloguetext.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>

namespace meridan::editor {

QDialogButtonBox* okCancelButtons(QDialog* dialog)
{
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    buttons->button(QDialogButtonBox::Ok)->setText(catalogueText(2354));
    buttons->button(QDialogButtonBox::Cancel)->setText(catalogueText(2));
    // The connection goes through QDialog::accept, which is virtual, so a CheckedDialog's override
    // runs and its ok() decides whether OK closes.
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

} // namespace meridan::editor
