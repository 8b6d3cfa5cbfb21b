/*
 * Inserts an empty row at the current grid row, or deletes the selected rows unless that would
 * leave no row.
 */
#include "editor/gridrowbuttons.h"

#include "editor/gridedit.h"

#include <algorithm>

namespace meridan::editor {

void insertRowAtCurrent(clsGridEdit& grid)
{
    // On an empty grid, or when the current row is 0, the new row goes in at row 1.
    const int row = grid.rowCount() > 0 ? std::max(grid.row(), 1) : 1;
    grid.addemptyrow(row);
    grid.setGridCell(row, 0);
}

void deleteRowsKeepingOne(clsGridEdit& grid)
{
    // If the selection already covers every row, nothing is removed.
    if (grid.rowCount() == 0 || grid.getAantalGeselecteerd() >= grid.rowCount())
        return;
    grid.removeselection(grid.row());
}

} // namespace meridan::editor
