#pragma once
// The question an import asks at the first point id that is no point number of at most 8
// digits: give such ids free point numbers (from which number on), or refuse their rows.

#include <QDialog>

class QCheckBox;
class QSpinBox;

namespace meridan {
struct PointIdNumbering;
}

namespace meridan::editor {

class PointIdNumberingDialog : public QDialog {
    Q_OBJECT
public:
    // `fields` as the import prepared them (the remembered choice and the id met).
    PointIdNumberingDialog(PointIdNumbering& fields, QWidget* parent = nullptr);

    // Shows the dialog modally; true (and the fields filled) when left with OK.
    bool start();

    QCheckBox* numberIds() const { return numberIds_; }
    QSpinBox* firstNumber() const { return firstNumber_; }

private:
    PointIdNumbering& fields_;
    QCheckBox* numberIds_;
    QSpinBox* firstNumber_;
};

} // namespace meridan::editor
