#pragma once
// What the "Insert row" and "Delete row" buttons of the list dialogs do to their grid.

namespace meridan::editor {

class clsGridEdit;

// An empty row at the current row (row 1 when there is none), made current.
void insertRowAtCurrent(clsGridEdit& grid);
// Removes the selected rows (or the current one), unless that would leave no row.
void deleteRowsKeepingOne(clsGridEdit& grid);

} // namespace meridan::editor
