#pragma once
// TLS_Interval: intermediate points between consecutive rows of the open coordinate document,
// each segment in equal parts or in parts of at most a length, or at a fixed length from its
// first row. The new rows (number 0) go in after the first row of their segment, as one undo
// step.

#include "editor/dialogbuttons.h"

class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class MRD_Editor;

enum class IntervalMode { EqualParts, FixedLength };

class TLS_Interval : public CheckedDialog {
public:
    TLS_Interval(MRD_Editor& editor, IntervalMode mode, QWidget* parent = nullptr);

    // Equal parts: the options "Number of parts:" and "Maximum length" with their fields.
    QRadioButton* partsOption() const { return partsOption_; }
    QRadioButton* maximumOption() const { return maximumOption_; }
    QLineEdit* partsField() const { return parts_; }
    QLineEdit* maximumField() const { return maximum_; }
    // Fixed length.
    QLineEdit* lengthField() const { return length_; }

    // Checks the field, asks the range (`range` 2 all rows, 1 the selection, 0 ask) and puts
    // the new rows in; false (the message shown) when refused or cancelled.
    bool apply(int range);
    bool ok() override { return apply(0); }

private:
    MRD_Editor& editor_;
    IntervalMode mode_;
    QRadioButton* partsOption_ = nullptr;
    QRadioButton* maximumOption_ = nullptr;
    QLineEdit* parts_ = nullptr;
    QLineEdit* maximum_ = nullptr;
    QLineEdit* length_ = nullptr;
};

} // namespace meridan::editor
