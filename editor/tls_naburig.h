#pragma once
// TLS_Naburig: selects the rows near one point of the open coordinate document, or writes
// the file of every pair of points lying within a distance band.

#include <QDialog>

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class MRD_Editor;

class TLS_Naburig : public QDialog {
public:
    explicit TLS_Naburig(MRD_Editor& editor, QWidget* parent = nullptr);

    // Search: the rows near the point selected, or the pairs file written. False (the dialog
    // stays) when a value is refused or the save dialog cancelled.
    bool search();
    void accept() override
    {
        if (search())
            QDialog::accept();
    }

    QComboBox* pointList() const { return point_; }
    QLineEdit* radiusField() const { return radius_; }
    QRadioButton* allPointsOption() const { return allPoints_; }
    QLineEdit* maximumField() const { return maximum_; }
    QLineEdit* minimumField() const { return minimum_; }

private:
    void enableOptions();
    bool searchNearOnePoint();
    bool writeAllPairs();

    MRD_Editor& editor_;
    tools::PointTable table_;
    QRadioButton* onePoint_ = nullptr;
    QRadioButton* allPoints_ = nullptr;
    QComboBox* point_ = nullptr;
    QLineEdit* radius_ = nullptr;
    QLineEdit* maximum_ = nullptr;
    QLineEdit* minimum_ = nullptr;
};

} // namespace meridan::editor
