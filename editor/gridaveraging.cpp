/*
 * Lets the shared coordinate averaging work on an editor grid while leaving the grid untouched
 * until the end. GridCoordinateRows keeps edited rows as copies and removals as a list, and the
 * averaging reads through those copies. commit turns the changes into replace and remove commands
 * inside one undo macro. middelCoordinaten runs the averaging, commits, and then puts the current
 * cell back in range.
 */
#include "editor/gridaveraging.h"

#include "core/catalogue.h"
#include "core/settings.h"
#include "editor/cataloguetext.h"
#include "editor/gridcommands.h"
#include "editor/gridedit.h"
#include "editor/gridmodel.h"

#include <QUndoStack>

namespace meridan::editor {

int GridCoordinateRows::rowCount() const { return grid_.rowCount(); }

// Rows here are one above model rows, so row r is model row r - 1. A row already written is read
// from its copy, so the averaging sees its own earlier writes.
std::string GridCoordinateRows::cellText(int row, int column) const
{
    const auto it = changed_.find(row);
    if (it != changed_.end())
        return column < static_cast<int>(it->second.cells.size()) ? it->second.cells[static_cast<std::size_t>(column)]
                                                                  : std::string();
    return grid_.text(row, column);
}

void GridCoordinateRows::setCellText(int row, int column, const std::string& text)
{
    auto it = changed_.find(row);
    if (it == changed_.end())
        it = changed_.emplace(row, ChangedRow{grid_.model().row(row - 1).cellList(grid_.colCount()), 0}).first;
    // Columns past the row's cells, or from GridModel::kMaxColumns on, are neither written nor
    // marked.
    if (column < static_cast<int>(it->second.cells.size()) && column < GridModel::kMaxColumns) {
        it->second.cells[static_cast<std::size_t>(column)] = text;
        it->second.columns |= 1U << column;
    }
}

void GridCoordinateRows::removeRows(const std::vector<int>& rows)
{
    removed_.insert(removed_.end(), rows.begin(), rows.end());
}

bool GridCoordinateRows::commit(const QString& text)
{
    if (changed_.empty() && removed_.empty())
        return false;
    GridModel& model = grid_.model();
    std::vector<int> rows;
    std::vector<GridRow> after;
    for (const auto& [row, change] : changed_) {
        GridRow replaced = GridRow::fromCells(change.cells);
        replaced.state = model.rowState(row - 1);
        // Written cells lose their invalid mark, other cells keep theirs, and the row state
        // carries over.
        replaced.invalid = model.row(row - 1).invalid & ~change.columns;
        rows.push_back(row - 1);
        after.push_back(std::move(replaced));
    }
    std::vector<int> removed;
    for (const int row : removed_)
        removed.push_back(row - 1);
    QUndoStack* stack = grid_.undoStack();
    if (stack)
        stack->beginMacro(text);
    // Replacing comes before removing because the replaced positions count rows as they stood
    // before any removal.
    if (!rows.empty())
        grid_.apply(new ReplaceRowsCommand(model, std::move(rows), std::move(after), text));
    if (!removed.empty())
        grid_.apply(new RemoveRowsCommand(model, std::move(removed), text));
    if (stack)
        stack->endMacro();
    changed_.clear();
    removed_.clear();
    return true;
}

bool middelCoordinaten(clsGridEdit& grid, std::int64_t puntnr, int numberColumn, int marginNumber, int columnOffset)
{
    GridCoordinateRows rows(grid);
    const bool merged = meridan::middelCoordinaten(rows, puntnr, {numberColumn, columnOffset}, {margin(marginNumber), {}});
    rows.commit(catalogueText(129)); // "Average"
    // Rows may have been removed, so the row is clamped to the new row count.
    grid.setGridCell(std::min(grid.row(), grid.rowCount()), grid.col());
    return merged;
}

} // namespace meridan::editor
