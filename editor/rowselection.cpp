/*
 * Clears the grid's selection and then marks the given rows selected, grouping neighbouring
 * indices so that each run costs one model change. With no rows it selects the current row instead
 * and shows the no-points warning.
 */
#include "editor/rowselection.h"

#include "editor/gridedit.h"
#include "editor/gridmodel.h"
#include "editor/mrd_editor.h"

#ifndef Q_MOC_RUN
#include "core/host.h"
#include "tools/pointselection.h"
#endif

namespace meridan::editor {

bool selectFoundRows(MRD_Editor& editor, const std::vector<std::size_t>& rows)
{
    clsGridEdit& grid = editor.gridEditor();
    GridModel& model = grid.model();
    grid.DeselectAll();
    // Each run of neighbouring rows is one change of the grid.
    for (std::size_t first = 0; first < rows.size();) {
        std::size_t last = first;
        // Example: rows {2, 3, 4, 7} give the runs 2–4 and 7, so changeStates is called twice.
        while (last + 1 < rows.size() && rows[last + 1] == rows[last] + 1)
            ++last;
        model.changeStates(static_cast<int>(rows[first]), static_cast<int>(rows[last]), kRowSelected, 0);
        first = last + 1;
    }
    if (!rows.empty())
        return true;
    grid.setselection(grid.row());
    warning(tools::noPointsFoundText());
    return false;
}

} // namespace meridan::editor
