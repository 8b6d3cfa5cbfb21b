#pragma once
// TLS_3dOffset: moves all or the selected rows of the open coordinate document a measure in
// millimetres along the normal of the plane through three of its points.

#include <QDialog>

#include <array>

class QComboBox;
class QLineEdit;
class QRadioButton;

namespace meridan::editor {

class MRD_Editor;

class TLS_3dOffset : public QDialog {
public:
    // The first up to three selected rows preset the three point lists.
    explicit TLS_3dOffset(MRD_Editor& editor, QWidget* parent = nullptr);

    // OK: the rows moved as one undo step; the dialog stays open. False when refused.
    bool ok();
    void accept() override { ok(); } // the dialog stays open

private:
    MRD_Editor& editor_;
    std::array<QComboBox*, 3> lists_{};
    QLineEdit* measure_ = nullptr;
    QRadioButton* all_ = nullptr;
};

} // namespace meridan::editor
