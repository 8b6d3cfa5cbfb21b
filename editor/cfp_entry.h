#pragma once
// CFP_Entry: the dialog "Data for the control network computation". The computation kind
// (its group of fields shown, the others hidden), the face, and the known points of the
// chosen kind, each with its "known" tick that takes it from the control stations. OK runs
// the checks of acceptTraverseEntry and keeps the dialog open on a failure.

#include "reduction/traverseentry.h"

#include <QDialog>

#include <array>

class QButtonGroup;
class QCheckBox;
class QLineEdit;
class QRadioButton;
class QStackedWidget;

namespace meridan::editor {

class CFP_Entry : public QDialog {
    Q_OBJECT
public:
    // `entry` as the computation prepared it; it must outlive the dialog.
    CFP_Entry(TraverseEntry& entry, QWidget* parent = nullptr);

    // Modal; true when OK was accepted, the entry then holds the fields.
    bool start();
    bool Annuleren = true;

    QRadioButton* kindOption(TraverseKind kind) const;
    QRadioButton* faceOption(int face) const;
    QLineEdit* xFixField() const { return xFix_; }
    QLineEdit* yFixField() const { return yFix_; }

    // The widgets of one known point.
    struct PointRow {
        TraverseEntryPoint* point = nullptr;
        QLineEdit* number = nullptr;
        QCheckBox* known = nullptr;
        QLineEdit* x = nullptr;
        QLineEdit* y = nullptr;
    };
    // The rows of the group of `kind`, in the order of the dialog.
    std::vector<PointRow*> rows(TraverseKind kind);

    void accept() override;

private:
    QWidget* pointGroup(const QString& title, std::initializer_list<std::pair<int, TraverseEntryPoint*>> points,
                        std::vector<PointRow*>& rows);
    void showKind(TraverseKind kind);
    void onKnownToggled(PointRow& row, bool ticked);
    void readFields();

    TraverseEntry& entry_;
    QButtonGroup* kinds_ = nullptr;
    QButtonGroup* faces_ = nullptr;
    QStackedWidget* groups_ = nullptr;
    QLineEdit* xFix_ = nullptr;
    QLineEdit* yFix_ = nullptr;
    QRadioButton* chainedTraverse_ = nullptr;
    std::vector<std::unique_ptr<PointRow>> ownedRows_;
    std::array<std::vector<PointRow*>, 6> rowsByKind_;
};

} // namespace meridan::editor
