#pragma once
// middelCoordinaten on a grid of the editor: the rows of one point number merged into the
// first of them, as the control lists do (reduction/coordinateaveraging.h). The coordinate
// document calls it with number column 0, margin 11 and column offset 0. The change is one
// step on the grid's undo stack.

#include "reduction/coordinateaveraging.h"

#include <QString>

#include <cstdint>
#include <map>

namespace meridan::editor {

class clsGridEdit;
struct GridRow;

// The cells of an editor grid as the averaging sees them. Changes are collected and
// applied by `commit`, so that one averaging is one undoable step.
class GridCoordinateRows final : public CoordinateRows {
public:
    explicit GridCoordinateRows(clsGridEdit& grid) : grid_(grid) {}
    int rowCount() const override;
    std::string cellText(int row, int column) const override;
    void setCellText(int row, int column, const std::string& text) override;
    void removeRows(const std::vector<int>& rows) override;
    // Applies the collected changes as one step named `text`; false when there were none.
    bool commit(const QString& text);

private:
    clsGridEdit& grid_;
    struct ChangedRow {
        std::vector<std::string> cells;
        std::uint32_t columns = 0; // bit c: cell c was written (and is valid now)
    };
    std::map<int, ChangedRow> changed_; // by grid row
    std::vector<int> removed_;                        // grid rows, ascending
};

// Merges the rows of `puntnr` (number in `numberColumn`, x y z from numberColumn +
// columnOffset + 1) with settings margin `marginNumber`, then selects the current cell again.
// True when rows were merged: the caller marks its document changed.
bool middelCoordinaten(clsGridEdit& grid, std::int64_t puntnr, int numberColumn, int marginNumber, int columnOffset);

} // namespace meridan::editor
