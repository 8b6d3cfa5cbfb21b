#pragma once
// CAL_Draw: the drawing settings of the topography export (the 2D drawing). Height display
// in dm, cm or mm, the tangent shift in metres and in percent, the scale 1 : n, tree names,
// point numbers, the conversion list, square rectangles and height texts in 3D. OK runs
// topographySettingsRefusal: a refused value keeps the dialog open with one message and the
// cursor in that field. The export opens the conversion-list editor after OK when "Use
// conversion list" is ticked.
//
//     CAL_Draw dialog(fields, parent);
//     if (dialog.start()) ... fields hold the settings ...

#include "drawing/topographysettings.h"

#include <QDialog>

#include <string_view>

class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class CAL_Draw final : public QDialog {
    Q_OBJECT

public:
    // `fields` are shown and, after OK, hold what the user set; they must outlive the dialog.
    CAL_Draw(TopographySettings& fields, QWidget* parent = nullptr);

    // Modal; true when the user left with OK.
    bool start();
    bool Annuleren = true;

    // The controls, for tests.
    QRadioButton* heightOption(std::string_view unit) const;
    QLineEdit* tangentShiftField() const { return tangentverschuiving_; }
    QLineEdit* tangentPercentField() const { return procentTang_; }
    QLineEdit* scaleField() const { return schaal_; }
    QCheckBox* treeNamesBox() const { return boomsoorten_; }
    QCheckBox* pointNumbersBox() const { return puntnummers_; }
    QCheckBox* conversionListBox() const { return chkkruistabel_; }
    QCheckBox* rectangularBox() const { return chkHaaks_; }
    QCheckBox* heightTexts3dBox() const { return chkHoogtecijfers3d_; }

    void accept() override;

private:
    TopographySettings typed() const;
    QLineEdit* refusedField(const TopographySettings& typed) const;

    TopographySettings& fields_;
    QRadioButton* units_[3] = {}; // dm, cm, mm
    QLineEdit* tangentverschuiving_ = nullptr;
    QLineEdit* procentTang_ = nullptr;
    QLineEdit* schaal_ = nullptr;
    QCheckBox* boomsoorten_ = nullptr;
    QCheckBox* puntnummers_ = nullptr;
    QCheckBox* chkkruistabel_ = nullptr;
    QCheckBox* chkHaaks_ = nullptr;
    QCheckBox* chkHoogtecijfers3d_ = nullptr;
};

} // namespace meridan::editor
