#pragma once
// TLS_Cirkelboog: the circular arc of a radius between two straight lines of the open
// coordinate document. OK adds its tangent points, its centre and the points that divide it
// into equal arcs to the document, as one undo step, and closes.

#include "editor/dialogbuttons.h"

#include <array>

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

class QComboBox;
class QLineEdit;

namespace meridan::editor {

class MRD_Editor;

class TLS_Cirkelboog : public CheckedDialog {
public:
    explicit TLS_Cirkelboog(MRD_Editor& editor, QWidget* parent = nullptr);

    // The first (0) or second (1) point of line 0 or 1 (object names line1first ... line2second).
    QComboBox* pointList(int line, int point) const { return lists_[static_cast<std::size_t>(2 * line + point)]; }
    QLineEdit* radiusField() const { return radius_; }
    QLineEdit* arcsField() const { return arcs_; }
    QLineEdit* numberField() const { return number_; }

    // Checks the fields, computes the arc and adds its rows; false (the message shown) when
    // refused or when the user does not go on.
    bool ok() override;

private:
    MRD_Editor& editor_;
    tools::PointTable table_;
    std::array<QComboBox*, 4> lists_{};
    QLineEdit* radius_ = nullptr;
    QLineEdit* arcs_ = nullptr;
    QLineEdit* number_ = nullptr;
};

} // namespace meridan::editor
