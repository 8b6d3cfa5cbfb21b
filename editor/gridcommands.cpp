/*
 * Provides undoable edits of a GridModel: a cell edit, row inserts, row removals and row
 * replacements, each restoring what it captured on undo. Commands hold a reference to the model,
 * so the model must outlive the undo stack. replaceAllRows combines them into one macro that turns
 * the grid into a given list of rows.
 */
#include "editor/gridcommands.h"

#include "editor/gridedit.h"

#include <QCoreApplication>
#include <QUndoStack>

#include <algorithm>

namespace meridan::editor {

// The before state is read here, so the command must be built before the model's cell changes.
CellEditCommand::CellEditCommand(GridModel& model, int row, int column, std::string after, bool afterInvalid)
    : model_(model), row_(row), column_(column), before_(model.cellText(row, column)),
      beforeInvalid_(model.isInvalid(row, column)), after_(std::move(after)), afterInvalid_(afterInvalid)
{
    setText(QCoreApplication::translate("GridCommands", "Edit cell"));
}

void CellEditCommand::undo() { model_.setCell(row_, column_, before_, beforeInvalid_); }

void CellEditCommand::redo() { model_.setCell(row_, column_, after_, afterInvalid_); }

InsertRowsCommand::InsertRowsCommand(GridModel& model, int position, std::vector<GridRow> rows, const QString& text)
    : model_(model), position_(position), rows_(std::move(rows))
{
    setText(text);
}

void InsertRowsCommand::undo() { model_.removeRowsAt(position_, static_cast<int>(rows_.size())); }

void InsertRowsCommand::redo() { model_.insertRows(position_, rows_); }

RemoveRowsCommand::RemoveRowsCommand(GridModel& model, std::vector<int> rows, const QString& text)
    : model_(model), positions_(std::move(rows))
{
    // Positions are sorted and made unique, so undo and redo can walk them as runs.
    std::sort(positions_.begin(), positions_.end());
    positions_.erase(std::unique(positions_.begin(), positions_.end()), positions_.end());
    setText(text);
}

void RemoveRowsCommand::undo()
{
    // Ascending, run by run, so that every row goes back to its old position.
    std::size_t start = 0;
    // With positions {2, 3, 4, 7}, the run 2..4 goes back first and then row 7, whose position is
    // right only once the earlier run is in.
    while (start < positions_.size()) {
        std::size_t end = start + 1;
        while (end < positions_.size() && positions_[end] == positions_[end - 1] + 1)
            ++end;
        std::vector<GridRow> run(std::make_move_iterator(removed_.begin() + static_cast<std::ptrdiff_t>(start)),
                                 std::make_move_iterator(removed_.begin() + static_cast<std::ptrdiff_t>(end)));
        model_.insertRows(positions_[start], std::move(run));
        start = end;
    }
    removed_.clear();
}

void RemoveRowsCommand::redo()
{
    // removed_[i] holds the row that was at positions_[i], and undo relies on that pairing.
    removed_.assign(positions_.size(), GridRow{});
    // Runs of adjacent rows go in one call: removing many rows stays fast.
    std::size_t end = positions_.size();
    // Runs are removed from the back, so a removal never shifts the positions of earlier runs;
    // with {2, 3, 4, 7}, row 7 goes first and then three rows at 2.
    while (end > 0) {
        std::size_t start = end - 1;
        while (start > 0 && positions_[start - 1] + 1 == positions_[start])
            --start;
        auto rows = model_.removeRowsAt(positions_[start], static_cast<int>(end - start));
        for (std::size_t i = 0; i < rows.size(); ++i)
            removed_[start + i] = std::move(rows[i]);
        end = start;
    }
}

ReplaceRowsCommand::ReplaceRowsCommand(GridModel& model, std::vector<int> rows, std::vector<GridRow> after,
                                       const QString& text)
    : model_(model), rows_(std::move(rows)), after_(std::move(after))
{
    before_.reserve(rows_.size());
    // The old rows are captured at construction, so undo restores the rows as they were then.
    for (int r : rows_)
        before_.push_back(model_.row(r));
    setText(text);
}

void ReplaceRowsCommand::undo() { model_.replaceRows(rows_, before_); }

void ReplaceRowsCommand::redo() { model_.replaceRows(rows_, after_); }

void replaceAllRows(clsGridEdit& grid, std::vector<GridRow> rows, const QString& text)
{
    GridModel& model = grid.model();
    const int old = model.rows();
    const int count = static_cast<int>(rows.size());
    // With 5 old rows and 3 new ones, rows 0 to 2 are replaced and rows 3 and 4 removed; with 2
    // old and 4 new, rows 0 and 1 are replaced and two rows are inserted at 2.
    const int kept = std::min(old, count);
    std::vector<int> positions;
    positions.reserve(static_cast<std::size_t>(kept));
    for (int row = 0; row < kept; ++row)
        positions.push_back(row);
    std::vector<GridRow> added(std::make_move_iterator(rows.begin() + kept), std::make_move_iterator(rows.end()));
    // The tail has already been moved into added, so rows keeps only what replaces the kept
    // positions.
    rows.resize(static_cast<std::size_t>(kept));
    std::vector<int> removed;
    for (int row = kept; row < old; ++row)
        removed.push_back(row);
    QUndoStack* stack = grid.undoStack();
    if (stack)
        stack->beginMacro(text);
    // The grid is replaced, then trimmed, then extended at kept, and the macro makes this one
    // undoable step when the grid has a stack.
    grid.apply(new ReplaceRowsCommand(model, std::move(positions), std::move(rows), text));
    if (!removed.empty())
        grid.apply(new RemoveRowsCommand(model, std::move(removed), text));
    if (!added.empty())
        grid.apply(new InsertRowsCommand(model, kept, std::move(added), text));
    if (stack)
        stack->endMacro();
}

} // namespace meridan::editor
