#pragma once
// TLS_Afronden: rounds the chosen coordinates of every row of the open coordinate document
// to whole or half metres, decimetres, centimetres or millimetres; afrondenCoo is the grid
// operation behind it.

#include <QDialog>

#include <array>

#ifndef Q_MOC_RUN
#include "tools/coordinaterounding.h"
#endif

class QCheckBox;
class QComboBox;

namespace meridan::editor {

class MRD_Editor;

// Every data row's chosen coordinates rounded to the step (tools/coordinaterounding.h) as
// one undo step, the document marked changed; a height of 9999.9999 (none) stays. A value of
// 12 characters (a million metres or more) is written as the file holds it and marked
// invalid in the grid. False when nothing changed.
bool afrondenCoo(MRD_Editor& editor, tools::RoundingAxes axes, tools::RoundingStep step);

class TLS_Afronden : public QDialog {
public:
    explicit TLS_Afronden(MRD_Editor& editor, QWidget* parent = nullptr);

    void accept() override;

    QCheckBox* axisBox(int axis) const { return axes_[static_cast<std::size_t>(axis)]; }
    QComboBox* wholeOrHalf() const { return half_; }
    QComboBox* unitList() const { return unit_; }

private:
    MRD_Editor& editor_;
    std::array<QCheckBox*, 3> axes_{};
    QComboBox* half_ = nullptr;
    QComboBox* unit_ = nullptr;
};

} // namespace meridan::editor
