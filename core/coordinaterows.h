#pragma once
// The rows of a coordinate table, whatever holds them: the editor's grid, a control list,
// or a table a tool builds in memory. Rows are numbered from 1 as the grids show them;
// columns from 0 (the point number).

#include <string>
#include <vector>

namespace meridan {

// The cell texts of a grid, whatever holds them.
class CoordinateCells {
public:
    virtual ~CoordinateCells() = default;
    virtual int rowCount() const = 0;
    virtual std::string cellText(int row, int column) const = 0;
};

// Rows that a computation may change (average, transform, renumber, sort).
class CoordinateRows : public CoordinateCells {
public:
    virtual void setCellText(int row, int column, const std::string& text) = 0;
    // Removes the given rows, ascending and each once, in one pass.
    virtual void removeRows(const std::vector<int>& rows) = 0;
};

} // namespace meridan
