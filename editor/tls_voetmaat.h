#pragma once
// TLS_Voetmaat: chain and offset on a baseline in plan ("2dlijn") or in space ("3dlijn") —
// of one point, as a table of all or the selected rows, or a new point at a chain (and
// offset) — and the projection of a point onto the plane through three points ("3dvlak").

#include <QDialog>

#include <array>

#ifndef Q_MOC_RUN
#include "drawing/geometry.h"
#include "tools/pointtable.h"
#endif

class QComboBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class MRD_Editor;

class TLS_Voetmaat : public QDialog {
public:
    // `vensterType` "2dlijn", "3dlijn" or "3dvlak".
    TLS_Voetmaat(MRD_Editor& editor, const QString& vensterType, QWidget* parent = nullptr);

    // OK of the baseline forms: the chosen action; false when refused (the message shown).
    bool ok();
    void accept() override { ok(); } // the dialog stays open
    // "Add" of the projection.
    void add();

private:
    void buildBaselineForm();
    void buildProjectionForm();
    void enableOptions();
    bool measureExisting(const tools::TablePoint& a, const tools::TablePoint& b);
    bool addAtChain(const tools::TablePoint& a, const tools::TablePoint& b);
    void project();

    MRD_Editor& editor_;
    QString type_;
    tools::PointTable table_;
    // Baseline forms.
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QRadioButton* existing_ = nullptr;
    QRadioButton* all_ = nullptr;
    QRadioButton* selection_ = nullptr;
    QRadioButton* single_ = nullptr;
    QComboBox* point_ = nullptr;
    QRadioButton* newPoint_ = nullptr;
    QLineEdit* chain_ = nullptr;
    QLineEdit* offset_ = nullptr;
    QGroupBox* resultFrame_ = nullptr;
    QLineEdit* chainResult_ = nullptr;
    QLineEdit* offsetResult_ = nullptr;
    // Projection form: the point, then the three plane points.
    std::array<QComboBox*, 4> planeLists_{};
    std::array<QLineEdit*, 4> projection_{}; // x, y, z, distance
    QGroupBox* addFrame_ = nullptr;
    std::optional<Point3D> foot_;
    // Both forms: the number of a new point.
    QLineEdit* number_ = nullptr;
};

} // namespace meridan::editor
