#pragma once
// The result dialogs of the circle fits: the circle dialog of the regression circles
// (TLS_Regressiecirkel3D.showLog: the log text, the centre and radius, and "Toevoegen" of
// the centre as a new point) and the dialog of the smallest enclosing circle
// (TLS_Kleinstecirkel). "Add" appends the centre as the last row of the coordinate
// document, one undoable step, after the number check of the coordinate tools.

#include <QDialog>

#include <string>

#ifndef Q_MOC_RUN
#include "drawing/geometry.h"
#endif

class QLineEdit;
class QPlainTextEdit;

namespace meridan::editor {

class MRD_Editor;

// The circle fits' result dialog; fixed Dutch captions, as it always had.
class CircleResultDialog final : public QDialog {
public:
    CircleResultDialog(MRD_Editor& editor, QWidget* parent = nullptr);
    // Fills the fields (4 decimals) and the log text; z is "9999.9999" for a circle in plan.
    void showLog(double x, double y, double z, double radius, const std::string& log);

    QLineEdit* numberField() const { return number_; }
    void add(); // the "Toevoegen" button

private:
    MRD_Editor& editor_;
    Point3D centre_;
    QLineEdit* radius_ = nullptr;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* z_ = nullptr;
    QLineEdit* number_ = nullptr;
    QPlainTextEdit* text_ = nullptr;
};

// The smallest enclosing circle dialog (caption 1892).
class SmallestCircleDialog final : public QDialog {
public:
    explicit SmallestCircleDialog(MRD_Editor& editor, QWidget* parent = nullptr);
    // berekenFromGrid: the circle of every enabled row; false (nothing shown) without rows.
    bool berekenFromGrid();

    QLineEdit* numberField() const { return number_; }
    void add(); // the "Add" button

private:
    MRD_Editor& editor_;
    Point3D centre_;
    QLineEdit* radius_ = nullptr;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
    QLineEdit* number_ = nullptr;
};

} // namespace meridan::editor
