#pragma once
// COO_Renumber: the start number of a renumbering (at most 8 characters, kept by the caller
// between uses) and whether it applies to the selected rows or to all. "Selection" is
// offered only with two or more rows selected, and chosen then. OK checks the start
// (renumberStartProblem): 1463 in a plain box, 1464 as a warning, the focus back in the field.
//
//     COO_Renumber dialog(newFrom, gridRows, selectedRows, parent);
//     if (dialog.start()) ... newFrom holds the start, dialog.selection() the scope ...

#include <QDialog>

#include <string>

class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class COO_Renumber final : public QDialog {
    Q_OBJECT

public:
    // `gridRows` counts the header row too, as the limit of the numbering always has.
    COO_Renumber(std::string& newFrom, int gridRows, int selectedRows, QWidget* parent = nullptr);

    // Modal; true when left with OK (Escape and Cancel cancel).
    bool start();
    bool Annuleren = true;
    bool selection() const;

    // The controls, for tests.
    QLineEdit* startField() const { return Text1_; }
    QRadioButton* selectionOption() const { return Selectie_; }
    QRadioButton* allOption() const { return Alles_; }

    void accept() override;

private:
    std::string& newFrom_;
    int gridRows_;
    int selectedRows_;
    QLineEdit* Text1_ = nullptr;
    QRadioButton* Selectie_ = nullptr;
    QRadioButton* Alles_ = nullptr;
};

} // namespace meridan::editor
