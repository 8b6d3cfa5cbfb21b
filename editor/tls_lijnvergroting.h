#pragma once
// TLS_Lijnvergroting: the line enlargement of the Dutch national grid at an approximate
// position (x and y in km), written into the line-enlargement field of the settings.

#include <QDialog>

class QLineEdit;

namespace meridan::editor {

class TLS_Lijnvergroting : public QDialog {
public:
    // `target`: the field that receives the value.
    TLS_Lijnvergroting(QLineEdit* target, QWidget* parent = nullptr);

    // OK: both values checked (message 301), the value written into the target; the dialog
    // hides and keeps what was typed.
    void accept() override;

    QLineEdit* xField() const { return x_; }
    QLineEdit* yField() const { return y_; }

private:
    QLineEdit* target_;
    QLineEdit* x_ = nullptr;
    QLineEdit* y_ = nullptr;
};

} // namespace meridan::editor
