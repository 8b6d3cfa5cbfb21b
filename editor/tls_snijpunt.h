#pragma once
// TLS_Snijpunt: the intersection of two straight lines ("lijn") or of a straight line and a
// plane ("vlak") through points of the open coordinate document. Every choice of a point
// computes again; with a result the point can be added to the document.

#include <QDialog>

#include <array>

#ifndef Q_MOC_RUN
#include "drawing/geometry.h"
#include "tools/pointtable.h"
#endif

class QComboBox;
class QGroupBox;
class QLineEdit;

namespace meridan::editor {

class MRD_Editor;

class TLS_Snijpunt : public QDialog {
public:
    // `vensterType` "lijn" or "vlak".
    TLS_Snijpunt(MRD_Editor& editor, const QString& vensterType, QWidget* parent = nullptr);

    QComboBox* pointList(int index) const { return lists_[static_cast<std::size_t>(index)]; }
    QLineEdit* result(int axis) const { return result_[static_cast<std::size_t>(axis)]; }
    QLineEdit* numberField() const { return number_; }
    QGroupBox* addFrame() const { return addFrame_; }
    void add();

private:
    void recompute();
    void showResult(const std::optional<Point3D>& point);

    MRD_Editor& editor_;
    bool plane_ = false;
    tools::PointTable table_;
    // Line 1 first and second point, then line 2 (or the three plane points).
    std::array<QComboBox*, 5> lists_{};
    std::array<QLineEdit*, 3> result_{};
    QGroupBox* addFrame_ = nullptr;
    QLineEdit* number_ = nullptr;
    std::optional<Point3D> point_;
};

} // namespace meridan::editor
