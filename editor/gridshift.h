#pragma once
// Coordinates written into the rows of an editor grid: 4 decimals, never "-0.0000", each
// checked against its cell before anything is written. `Verschuif` is the editor operation
// that shifts one row; the coordinate tools write their moved rows the same way. Changes are
// collected in a GridCoordinateRows and committed by the caller as one undo step.

#include <string>

namespace meridan::editor {

class clsGridEdit;
class GridCoordinateRows;

// A coordinate as the grid holds it.
std::string coordinateText(double value);

// Writes x and y (and z when it is a height) of grid row `row`, from column `xColumn` on.
// False (message 3005 with the row's point number, nothing written) when a value does not
// fit its cell.
bool writeCoordinates(const clsGridEdit& grid, GridCoordinateRows& rows, int row, int xColumn, double x, double y,
                      double z);

// Adds (dx, dy, dz) metres to the coordinates of grid row `row` (x in `xColumn`: 1 for a
// coordinate document); an unknown height stays unknown. False, with nothing written, when
// the row holds no coordinates or a shifted value does not fit its cell (message shown).
bool Verschuif(const clsGridEdit& grid, GridCoordinateRows& rows, int row, double dx, double dy, double dz,
               int xColumn = 1);

} // namespace meridan::editor
