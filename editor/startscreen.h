#pragma once
// The start screen (MRD_Start): the program's name and version. At start-up it closes
// itself after 5 seconds, on any key or on a click; as the about box it has an OK button
// and no timer.

#include <QDialog>

class QPushButton;
class QTimer;

namespace meridan::editor {

class MRD_Start : public QDialog {
    Q_OBJECT
public:
    enum class Mode { StartUp, About };
    explicit MRD_Start(QWidget* parent = nullptr, Mode mode = Mode::StartUp);

    static constexpr int kCloseAfterMs = 5000;
    QTimer* closeTimer() const { return timer_; } // null in the about box
    QPushButton* okButton() const { return ok_; } // null at start-up

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    Mode mode_;
    QTimer* timer_ = nullptr;
    QPushButton* ok_ = nullptr;
};

} // namespace meridan::editor
