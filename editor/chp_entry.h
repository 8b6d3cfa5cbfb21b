#pragma once
// CHP_Entry: the known-heights dialog of the benchmark computation ("Hoogtemerk
// invulscherm"). One row per level track of the chosen face with its start and end
// benchmark; only the two z cells are edited (a height, or "?" for unknown). The face
// choice refills the grid with that face's tracks; the coo-export tick is shown in
// continuous levelling only. OK runs acceptKnownHeights and keeps the dialog open on a
// refusal.

#include "reduction/knownheights.h"

#include <QDialog>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QRadioButton;
class QTableWidget;

namespace meridan::editor {

class CHP_Entry : public QDialog {
    Q_OBJECT
public:
    // Grid columns: track, start number, x, y, z, end number, x, y, z.
    static constexpr int kStartZColumn = 4;
    static constexpr int kEndZColumn = 8;

    // `entry` as the computation filled it (setChp); it must outlive the dialog.
    CHP_Entry(KnownHeightsEntry& entry, QWidget* parent = nullptr);

    // Modal; true when OK was accepted, the entry then holds the fields.
    bool start();
    bool Annuleren = true;

    QTableWidget* grid() const { return grid_; }
    QRadioButton* faceOption(int face) const;
    QCheckBox* cooExportBox() const { return cooExport_; }
    QGroupBox* cooExportFrame() const { return cooFrame_; }

    void accept() override;

private:
    void fillGrid();
    void readGrid();

    KnownHeightsEntry& entry_;
    QTableWidget* grid_ = nullptr;
    QButtonGroup* faces_ = nullptr;
    QGroupBox* cooFrame_ = nullptr;
    QCheckBox* cooExport_ = nullptr;
};

} // namespace meridan::editor
