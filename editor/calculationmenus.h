#pragma once
// What the menus of the computations on a calculation (control network, benchmarks) take
// from the open document.

#include "core/records.h"

#include <vector>

class QMenu;

namespace meridan::editor {

class MRD_Editor;

// Keeps `menu` visible while a calculation is open and its items enabled while no cell is
// being edited.
void showForCalculations(MRD_Editor& editor, QMenu* menu);

// The open document is a calculation.
bool isCalculation(const MRD_Editor& editor);
// The enabled rows of the open calculation, read back from the grid, in document order.
std::vector<CCal> enabledCalculationRows(MRD_Editor& editor);

} // namespace meridan::editor
