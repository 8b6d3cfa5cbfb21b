#pragma once
// TLS_Afstand: bearing, horizontal and slope distance between two points of the open
// coordinate document, or the stake-out table from one point to all or the selected rows.

#include <QDialog>

#include <array>

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class MRD_Editor;

class TLS_Afstand : public QDialog {
public:
    explicit TLS_Afstand(MRD_Editor& editor, QWidget* parent = nullptr);

    // OK: with the to-point option the dialog closes; with Selection or All the table is
    // written first. False when refused or cancelled.
    bool ok();
    void accept() override
    {
        if (ok())
            QDialog::accept();
    }

private:
    void showSight();
    void enableOptions();
    const tools::TablePoint* fromPoint();

    MRD_Editor& editor_;
    tools::PointTable table_;
    QComboBox* from_ = nullptr;
    QComboBox* to_ = nullptr;
    QRadioButton* toOption_ = nullptr;
    QRadioButton* selection_ = nullptr;
    QRadioButton* all_ = nullptr;
    std::array<QLineEdit*, 3> fields_{}; // bearing, horizontal, slope distance
};

} // namespace meridan::editor
