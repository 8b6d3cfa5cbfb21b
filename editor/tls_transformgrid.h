#pragma once
// TLS_Transformgrid: the pairing grid of the homogeneous transformation tool. Columns
// "Revisie" (the point of the open document), "Nulmeting" (the reference point, typed) and
// "Weight" (0, 1, 2 or 3 from a drop-down list).

#include <QDialog>

#include <filesystem>

class QTableWidget;

namespace meridan::editor {

class clsGridEdit;
class clsTransgrid;

class TLS_Transformgrid : public QDialog {
    Q_OBJECT
public:
    explicit TLS_Transformgrid(QWidget* parent = nullptr);

    // Reads the reference .coo file and pairs every row of `grid` that is not switched off
    // (point number in column 0): a row the reference holds gets its number in both columns
    // and weight "1", any other an empty reference and weight. With `show` the dialog runs
    // modally. False when the reference cannot be read (its message shown).
    bool start(const std::filesystem::path& reference, const clsGridEdit& grid, bool show);

    bool cancel = false; // set by Cancel
    QTableWidget* table() const { return table_; }
    clsTransgrid* controller() const { return controller_; }

    void reject() override; // OK only hides the dialog; the caller reads the grid after

private:
    QTableWidget* table_;
    clsTransgrid* controller_;
};

} // namespace meridan::editor
