/*
 * Reads the number cell (column 0) of a grid's data rows, either into a point table that records
 * each entry's grid row, or to look up the row of one number.
 */
#include "editor/gridnumbers.h"

#include "editor/gridedit.h"

namespace meridan::editor {

tools::PointTable gridNumbers(const clsGridEdit& grid)
{
    std::vector<tools::TablePoint> points;
    for (int row = 1; row <= grid.rowCount(); ++row) {
        tools::TablePoint point;
        point.number = grid.text(row, 0);
        point.row = row;
        points.push_back(std::move(point));
    }
    return tools::PointTable(std::move(points));
}

int findPointRow(const clsGridEdit& grid, std::string_view text)
{
    // Exact byte comparison, top to bottom, so the lowest of duplicate rows wins.
    for (int row = 1; row <= grid.rowCount(); ++row)
        if (grid.text(row, 0) == text)
            return row;
    return -1;
}

} // namespace meridan::editor
