#pragma once
// TLS_Vlak: the equation of the plane through three points of the open coordinate document,
// shown in the log window.

#include <QDialog>

#include <array>

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

class QComboBox;

namespace meridan::editor {

class MRD_Editor;

class TLS_Vlak : public QDialog {
public:
    explicit TLS_Vlak(MRD_Editor& editor, QWidget* parent = nullptr);

    QComboBox* pointList(int index) const { return lists_[static_cast<std::size_t>(index)]; }
    void ok();

private:
    tools::PointTable table_;
    std::array<QComboBox*, 3> lists_{};
};

} // namespace meridan::editor
