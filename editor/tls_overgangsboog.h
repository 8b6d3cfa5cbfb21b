#pragma once
// TLS_Overgangsboog: the clothoid transition curve from a start point to an end point of the
// open coordinate document. OK writes the text file of its points and then adds them to the
// document, as one undo step.

#include "editor/dialogbuttons.h"

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class MRD_Editor;

class TLS_Overgangsboog : public CheckedDialog {
public:
    explicit TLS_Overgangsboog(MRD_Editor& editor, QWidget* parent = nullptr);

    QComboBox* startList() const { return start_; }
    QComboBox* endList() const { return end_; }
    QLineEdit* radiusField() const { return radius_; }
    QLineEdit* aField() const { return a_; }
    QLineEdit* partsField() const { return parts_; }
    QLineEdit* numberField() const { return number_; }
    QRadioButton* rightOption() const { return right_; }
    QRadioButton* leftOption() const { return left_; }

    // Checks the fields, computes the curve, asks for the text file, writes it and adds the
    // points; false (the message shown) when refused or when the save dialog was cancelled.
    bool ok() override;

private:
    MRD_Editor& editor_;
    tools::PointTable table_;
    QComboBox* start_ = nullptr;
    QComboBox* end_ = nullptr;
    QLineEdit* radius_ = nullptr;
    QLineEdit* a_ = nullptr;
    QLineEdit* parts_ = nullptr;
    QLineEdit* number_ = nullptr;
    QRadioButton* right_ = nullptr;
    QRadioButton* left_ = nullptr;
};

} // namespace meridan::editor
