#pragma once
// UTL_GrondslagMsg: the height dialog of the auxiliary control points. With or without
// height (the rc 48 points get heights from the benchmarks, or none), and the box
// "Hoogtes in MOVE" for the MOVE3 files. Its fields are written back only on OK.
//
//     UTL_GrondslagMsg dialog(choice, parent);
//     if (dialog.start()) ... choice holds what the user set ...

#include <QDialog>

class QCheckBox;
class QRadioButton;

namespace meridan {
struct AuxiliaryHeightChoice;
}

namespace meridan::editor {

class UTL_GrondslagMsg final : public QDialog {
    Q_OBJECT

public:
    // `choice` is shown and, after OK, holds what the user set; it must outlive the dialog.
    UTL_GrondslagMsg(AuxiliaryHeightChoice& choice, QWidget* parent = nullptr);

    // Modal; true when left with OK, false after Cancel or closing the window.
    bool start();

    // The controls, for tests.
    QRadioButton* withHeightOption() const { return optGrondslagHoogte_; }
    QRadioButton* withoutHeightOption() const { return optGrondslagGeenHoogte_; }
    QCheckBox* heightsInMoveBox() const { return chkHoogtesInMove_; }

    void accept() override;

private:
    AuxiliaryHeightChoice& choice_;
    QRadioButton* optGrondslagHoogte_ = nullptr;
    QRadioButton* optGrondslagGeenHoogte_ = nullptr;
    QCheckBox* chkHoogtesInMove_ = nullptr;
};

} // namespace meridan::editor
