#pragma once
// TLS_Cooraf: the point at a bearing, zenith angle and slope distance from a point of the
// open coordinate document; every change computes again, and the point can be added.

#include <QDialog>

#include <array>

#ifndef Q_MOC_RUN
#include "drawing/geometry.h"
#include "tools/pointtable.h"
#endif

class QComboBox;
class QLineEdit;

namespace meridan::editor {

class MRD_Editor;

class TLS_Cooraf : public QDialog {
public:
    explicit TLS_Cooraf(MRD_Editor& editor, QWidget* parent = nullptr);

    void add();

private:
    void recompute();

    MRD_Editor& editor_;
    tools::PointTable table_;
    QComboBox* base_ = nullptr;
    std::array<QLineEdit*, 3> inputs_{}; // Hz, V, distance
    std::array<QLineEdit*, 3> result_{};
    QLineEdit* number_ = nullptr;
    std::optional<Point3D> point_;
};

} // namespace meridan::editor
