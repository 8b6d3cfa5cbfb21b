#pragma once
// UTL_Scale2: the settings of a coordinate drawing (drawing/overviews.h). The scale 1 : n,
// the two symbol labels (number, info), the height texts (dm, cm, mm, dmm or none), a plane
// or a 3D drawing and the connection line. It opens with the defaults every time; OK runs
// coordinateDrawingSettingsRefusal: a refused scale keeps the dialog open with message 283
// and the cursor in the field.
//
//     CoordinateDrawingSettings fields;
//     UTL_Scale2 dialog(fields, parent);
//     if (dialog.start()) ... fields hold the settings ...

#include "drawing/overviews.h"

#include <QDialog>

#include <string>
#include <utility>
#include <vector>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class UTL_Scale2 final : public QDialog {
    Q_OBJECT

public:
    // `fields` are shown and, after OK, hold what the user set; they must outlive the dialog.
    UTL_Scale2(CoordinateDrawingSettings& fields, QWidget* parent = nullptr);

    // Modal; true when the user left with OK.
    bool start();
    bool Annuleren = true;

    // The controls, for tests.
    QLineEdit* scaleField() const { return schaal_; }
    QCheckBox* numberBox() const { return chkNummer_; }
    QCheckBox* infoBox() const { return chkInfo_; }
    // "dm", "cm", "mm", "dmm" or "" (none).
    QRadioButton* heightUnitOption(const std::string& unit) const;
    QRadioButton* threeDOption() const { return opt3d_; }
    QCheckBox* connectionLineBox() const { return chkVerbinding_; }

    void accept() override;

private:
    CoordinateDrawingSettings typed() const;

    CoordinateDrawingSettings& fields_;
    QLineEdit* schaal_ = nullptr;
    QCheckBox* chkNummer_ = nullptr;
    QCheckBox* chkInfo_ = nullptr;
    std::vector<std::pair<std::string, QRadioButton*>> heightUnits_;
    QRadioButton* opt2d_ = nullptr;
    QRadioButton* opt3d_ = nullptr;
    QCheckBox* chkVerbinding_ = nullptr;
};

} // namespace meridan::editor
