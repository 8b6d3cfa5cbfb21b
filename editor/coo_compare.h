#pragma once
// COO_Compare: the options of the coordinate comparison. The axes x, y, z (x and y ticked),
// the margin, Export DXF with the drawing's scale and vector scale and the decimals of the
// dz texts (in dm, cm or mm; "in dmm" is never offered). The drawing and height frames are
// enabled only while Export DXF is ticked. OK runs compareOptionsProblem: a refusal keeps
// the dialog open with its message.
//
//     COO_Compare dialog(options, parent);
//     if (dialog.start()) ... options hold what the user set ...

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace meridan::tools {
struct CompareOptions;
}

namespace meridan::editor {

class COO_Compare final : public QDialog {
    Q_OBJECT

public:
    // `options` are shown and, after OK, hold what the user set; they must outlive the dialog.
    COO_Compare(tools::CompareOptions& options, QWidget* parent = nullptr);

    // Modal; true when left with OK.
    bool start();
    bool Annuleren = true;

    // The controls, for tests.
    QCheckBox* axisBox(char axis) const;
    QLineEdit* marginField() const { return grenswaarde_; }
    QCheckBox* exportDxfBox() const { return DXFexporteren_; }
    QLineEdit* scaleField() const { return Schaal_; }
    QLineEdit* vectorScaleField() const { return VectorSchaal_; }
    QGroupBox* drawingFrame() const { return drawing_; }
    QGroupBox* heightFrame() const { return heights_; }
    // 1 dm, 2 cm, 3 mm, 4 dmm.
    QRadioButton* heightOption(int decimals) const;

    void accept() override;

private:
    tools::CompareOptions& options_;
    QCheckBox* x_ = nullptr;
    QCheckBox* y_ = nullptr;
    QCheckBox* z_ = nullptr;
    QLineEdit* grenswaarde_ = nullptr;
    QCheckBox* DXFexporteren_ = nullptr;
    QGroupBox* drawing_ = nullptr;
    QLineEdit* Schaal_ = nullptr;
    QLineEdit* VectorSchaal_ = nullptr;
    QGroupBox* heights_ = nullptr;
    std::array<QRadioButton*, 4> heightOptions_{}; // dm, cm, mm, dmm
};

} // namespace meridan::editor
