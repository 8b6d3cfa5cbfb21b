#pragma once
// CFP_Average: the averaging dialog of the control lists. Two row numbers (prefilled when
// exactly two rows are selected) and the weight of the first in percent, typed or set with
// the slider. OK checks the fields (the list shows why it refuses one, and that field gets
// the focus); Cancel closes without effect.

#include "reduction/controllist.h"

#include <QDialog>

class QLineEdit;
class QSlider;

namespace meridan::editor {

class clsGridEdit;

class CFP_Average : public QDialog {
    Q_OBJECT
public:
    explicit CFP_Average(QWidget* parent = nullptr);

    // Caption "Control stations averaging" or "Average" (benchmarks), the selected rows.
    void init(const ControlList& list, const clsGridEdit& grid);
    // The accepted values.
    const ControlList::AverageInput& input() const { return input_; }

    bool Annuleren = true; // true until OK accepts

    QLineEdit* firstRowField() const { return first_; }
    QLineEdit* secondRowField() const { return second_; }
    QLineEdit* weightField() const { return weight_; }
    QSlider* slider() const { return slider_; }

    void accept() override;

private:
    const ControlList* list_ = nullptr;
    ControlList::AverageInput input_;
    QLineEdit* first_;
    QLineEdit* second_;
    QLineEdit* weight_;
    QSlider* slider_;
};

} // namespace meridan::editor
