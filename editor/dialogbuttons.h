#pragma once
// OK and Cancel of the editor's small dialogs, captioned from the catalogue.

class QDialog;
class QDialogButtonBox;

namespace meridan::editor {

// The buttons, wired to accept and reject `dialog`.
QDialogButtonBox* okCancelButtons(QDialog* dialog);

} // namespace meridan::editor
