#pragma once
// UTL_Scale: the wire-model settings of the 3D export. The scale 1 : n, point numbers,
// height values (none, 2 or 3 decimals), arcs and circles as 3D arcs or as polylines,
// square rectangles and the conversion list. OK runs wireModelSettingsRefusal: a refused
// scale keeps the dialog open with one message and the cursor in the field. The export
// opens the conversion-list editor after OK when "Use conversion list" is ticked.
//
//     UTL_Scale dialog(fields, parent);
//     if (dialog.start()) ... fields hold the settings ...

#include "drawing/topographysettings.h"

#include <QDialog>

#include <vector>


class QCheckBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class UTL_Scale final : public QDialog {
    Q_OBJECT

public:
    // `fields` are shown and, after OK, hold what the user set; they must outlive the dialog.
    UTL_Scale(WireModelSettings& fields, QWidget* parent = nullptr);

    // Modal; true when the user left with OK.
    bool start();
    // Only the scale: every option hidden, the window titled `title` (the overview drawings).
    void showScaleOnly(const QString& title);
    bool Annuleren = true;

    // The controls, for tests.
    QLineEdit* scaleField() const { return schaal_; }
    QCheckBox* pointNumbersBox() const { return chkPuntnummers_; }
    // 0 none, 2 or 3 decimals.
    QRadioButton* heightDecimalsOption(int decimals) const;
    QRadioButton* arcsOption(WireModelArcs arcs) const;
    QCheckBox* rectangularBox() const { return chkHaaks_; }
    QCheckBox* conversionListBox() const { return chkkruistabel_; }

    void accept() override;

private:
    WireModelSettings typed() const;

    WireModelSettings& fields_;
    QLineEdit* schaal_ = nullptr;
    QCheckBox* chkPuntnummers_ = nullptr;
    QRadioButton* optGeenHoogtecijfers_ = nullptr;
    QRadioButton* optTweeDecimalen_ = nullptr;
    QRadioButton* optDrieDecimalen_ = nullptr;
    QRadioButton* curve3d_ = nullptr;
    QRadioButton* curvepolyline_ = nullptr;
    QCheckBox* chkHaaks_ = nullptr;
    QCheckBox* chkkruistabel_ = nullptr;
    std::vector<QWidget*> options_;
};

} // namespace meridan::editor
