#pragma once
// COO_Average: the point number whose rows are to be averaged, with the count of the rows
// holding it, recounted on every change. A text that is no whole point number counts no
// rows. OK with fewer than two rows says 659 and stays.
//
//     COO_Average dialog(gridNumbers(grid), currentNumberText, parent);
//     if (dialog.start()) ... middelCoordinaten(grid, *dialog.number(), ...) ...

#include <QDialog>

#include <cstdint>
#include <optional>

#ifndef Q_MOC_RUN
#include "tools/pointtable.h"
#endif

class QLabel;
class QLineEdit;

namespace meridan::editor {

class COO_Average final : public QDialog {
    Q_OBJECT

public:
    // `numbers`: the grid's number cells, one per data row. `current`: the number cell of
    // the current row, shown when it is a whole number.
    COO_Average(tools::PointTable numbers, const QString& current, QWidget* parent = nullptr);

    // Modal; true when left with OK.
    bool start();
    // The number typed, when it is a point number.
    std::optional<std::int64_t> number() const;
    // The rows holding the number typed.
    int count() const;

    // The controls, for tests.
    QLineEdit* numberField() const { return Text1_; }
    QLabel* countLabel() const { return Label2_; }

    void accept() override;

private:
    void recount();

    tools::PointTable numbers_;
    QLineEdit* Text1_ = nullptr;
    QLabel* Label2_ = nullptr;
};

} // namespace meridan::editor
