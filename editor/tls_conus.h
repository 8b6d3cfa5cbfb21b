#pragma once
// TLS_Conus: the cylinder or cone through two circles of three points each of the open
// coordinate document; OK shows the report of its two circles in the log window.

#include "editor/dialogbuttons.h"

#include <array>

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

class QComboBox;

namespace meridan::editor {

class MRD_Editor;

class TLS_Conus : public CheckedDialog {
public:
    explicit TLS_Conus(MRD_Editor& editor, QWidget* parent = nullptr);

    // Point `point` (0-2) of perimeter `perimeter` (0 or 1); object names perimeter1point1 ...
    QComboBox* pointList(int perimeter, int point) const
    {
        return lists_[static_cast<std::size_t>(3 * perimeter + point)];
    }

    // Computes and shows the report; false (the message shown) when refused.
    bool ok() override;

private:
    MRD_Editor& editor_;
    tools::PointTable table_;
    std::array<QComboBox*, 6> lists_{};
};

// Before the dialog opens: the document must hold six rows at least, else message 1753 and false.
bool enoughRowsForCone(MRD_Editor& editor);

} // namespace meridan::editor
