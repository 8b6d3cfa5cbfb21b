#pragma once
// The number-of-decimals dialog (UTL_Decimalen): a choice of 1 to 4 decimals.

#include <QDialog>

class QComboBox;

namespace meridan::editor {

class UTL_Decimalen : public QDialog {
    Q_OBJECT
public:
    explicit UTL_Decimalen(QWidget* parent = nullptr, int initial = 4);

    // The chosen number of decimals.
    int decimalen() const;
    QComboBox* choices() const { return choices_; }

    // True until OK closes the dialog.
    bool Annuleren = true;

private:
    QComboBox* choices_;
};

} // namespace meridan::editor
