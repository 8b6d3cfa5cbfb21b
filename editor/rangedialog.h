#pragma once
// The range dialog (TLS_Selectie): "Apply to" all rows or the selection.

#include <QDialog>

#include <string>

class QRadioButton;

namespace meridan::editor {

class TLS_Selectie final : public QDialog {
    Q_OBJECT

public:
    TLS_Selectie(const std::string& title, QWidget* parent = nullptr);
    // 2 for All, 1 for Selection.
    int range() const;
    QRadioButton* allButton() const { return all_; }
    QRadioButton* selectionButton() const { return selection_; }

private:
    QRadioButton* all_;
    QRadioButton* selection_;
};

// Asks for the range: 2 All, 1 Selection, 0 Cancel (the command then does nothing).
int getRange(QWidget* parent, const std::string& title);

} // namespace meridan::editor
