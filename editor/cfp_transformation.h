#pragma once
// CFP_Transformation: the pairing dialog of a transformation onto a reference file. One row
// per point of the list: its number, the reference point paired with it (a drop-down of the
// reference numbers in file order, the first entry empty) and a weight. Choosing a reference
// in a row of weight 0 makes the weight 1.0. OK hands the rows to `onAccept`, which
// transforms the list; it keeps the dialog open by returning false (a refusal it has shown).

#include "reduction/mat_trans.h"

#include <QDialog>

#include <functional>
#include <vector>

class QTableWidget;

namespace meridan::editor {

class clsTransgrid;

class CFP_Transformation : public QDialog {
    Q_OBJECT
public:
    explicit CFP_Transformation(QWidget* parent = nullptr);

    // Fills the grid.
    void setPairing(const std::vector<PairingRow>& rows, const ReferenceData& reference);
    // The grid's rows as they stand.
    std::vector<PairingRow> pairing() const;

    std::function<bool(const std::vector<PairingRow>&)> onAccept;
    bool Annuleren = true; // true until OK closes the dialog

    QTableWidget* table() const { return table_; }
    clsTransgrid* controller() const { return controller_; }

    void accept() override;

private:
    QTableWidget* table_;
    clsTransgrid* controller_;
};

} // namespace meridan::editor
