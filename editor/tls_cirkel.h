#pragma once
// TLS_Cirkel: the circle through three points of the open coordinate document, in plan ("2d")
// or in space ("3d"). Every choice of a point computes again; with a circle its centre can be
// added to the document.

#include <QDialog>

#include <array>
#include <optional>

#ifndef Q_MOC_RUN
#include "drawing/geometry.h"
#include "tools/pointtable.h"
#endif

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace meridan::editor {

class MRD_Editor;

class TLS_Cirkel : public QDialog {
public:
    // `vensterType` "2d" or "3d".
    TLS_Cirkel(MRD_Editor& editor, const QString& vensterType, QWidget* parent = nullptr);

    QComboBox* pointList(int index) const { return lists_[static_cast<std::size_t>(index)]; }
    // Radius, x, y and z of the centre.
    QLineEdit* result(int index) const { return result_[static_cast<std::size_t>(index)]; }
    QLineEdit* numberField() const { return number_; }
    QGroupBox* addFrame() const { return addFrame_; }
    void add();

private:
    void recompute();
    void showResult(const std::optional<Point3D>& centre, double radius);

    MRD_Editor& editor_;
    bool space_ = false;
    tools::PointTable table_;
    std::array<QComboBox*, 3> lists_{};
    std::array<QLineEdit*, 4> result_{};
    QGroupBox* addFrame_ = nullptr;
    QLineEdit* number_ = nullptr;
    std::optional<Point3D> centre_;
};

} // namespace meridan::editor
