#pragma once
// Check boxes and option buttons of the editor's settings dialogs, each named after the
// control it stands for (the name the tests find it by).

class QCheckBox;
class QLineEdit;
class QRadioButton;
class QString;
class QWidget;

namespace meridan::editor {

QCheckBox* namedCheckBox(const QString& caption, bool checked, const char* name, QWidget* parent);
QRadioButton* namedOption(const QString& caption, bool checked, const char* name, QWidget* parent);

// OK's check of a settings dialog: true for `refusal` 0; otherwise the message numbered
// `refusal` is shown and `field` gets the cursor with its text selected.
bool passesCheck(int refusal, QLineEdit* field);

} // namespace meridan::editor
