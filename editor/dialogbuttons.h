#pragma once
// OK and Cancel of the editor's small dialogs, captioned from the catalogue.

#include <QDialog>

class QDialogButtonBox;

namespace meridan::editor {

// The buttons, wired to accept and reject `dialog`.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

// A dialog whose OK runs ok() and closes only when it gives true (a refusal keeps it open).
class CheckedDialog : public QDialog {
public:
    using QDialog::QDialog;
    // What OK does; false (the message shown) when refused or cancelled.
    virtual bool ok() = 0;
    void accept() override
    {
        if (ok())
            QDialog::accept();
    }
};

} // namespace meridan::editor
