#pragma once
// TLS_Sorteren: sorts the open coordinate document by one column, ascending or descending
// (sorteercoonieuw of editor/coordinatetools.h).

#include <QDialog>

#include <array>

class QRadioButton;

namespace meridan::editor {

class MRD_Editor;

class TLS_Sorteren : public QDialog {
public:
    explicit TLS_Sorteren(MRD_Editor& editor, QWidget* parent = nullptr);

    void accept() override;

    // Point numbers, x, y, z, info: the columns 0 ... 4.
    QRadioButton* columnOption(int column) const { return columns_[static_cast<std::size_t>(column)]; }
    QRadioButton* descendingOption() const { return descending_; }

private:
    MRD_Editor& editor_;
    std::array<QRadioButton*, 5> columns_{};
    QRadioButton* descending_ = nullptr;
};

} // namespace meridan::editor
