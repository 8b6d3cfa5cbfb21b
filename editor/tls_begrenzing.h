#pragma once
// TLS_Begrenzing: selects the rows of the open coordinate document that lie strictly inside a
// rectangle given by its left down and upper right corner.

#include <QDialog>

#include <array>

class QLineEdit;

namespace meridan::editor {

class MRD_Editor;

class TLS_Begrenzing : public QDialog {
public:
    explicit TLS_Begrenzing(MRD_Editor& editor, QWidget* parent = nullptr);

    // OK: the four values checked (message 1412), the rows inside selected. False when refused.
    bool ok();
    void accept() override
    {
        if (ok())
            QDialog::accept();
    }

    // x and y of the left down corner, then of the upper right corner.
    QLineEdit* field(int index) const { return fields_[static_cast<std::size_t>(index)]; }

private:
    MRD_Editor& editor_;
    std::array<QLineEdit*, 4> fields_{};
};

} // namespace meridan::editor
