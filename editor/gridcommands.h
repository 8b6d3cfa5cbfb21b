#pragma once
// Undo commands of the record grid. Each calls the grid model's change methods in one
// direction on redo and in the other on undo; rows are model rows (from 0).

#include "editor/gridmodel.h"

#include <QUndoCommand>

#include <memory>
#include <vector>

namespace meridan::editor {

class clsGridEdit;

class CellEditCommand final : public QUndoCommand {
public:
    CellEditCommand(GridModel& model, int row, int column, std::string after, bool afterInvalid);
    void undo() override;
    void redo() override;

private:
    GridModel& model_;
    int row_;
    int column_;
    std::string before_;
    bool beforeInvalid_;
    std::string after_;
    bool afterInvalid_;
};

class InsertRowsCommand final : public QUndoCommand {
public:
    InsertRowsCommand(GridModel& model, int position, std::vector<GridRow> rows, const QString& text);
    void undo() override;
    void redo() override;

private:
    GridModel& model_;
    int position_;
    std::vector<GridRow> rows_;
};

// Removes the given rows (any order); undo puts them back where they were.
class RemoveRowsCommand final : public QUndoCommand {
public:
    RemoveRowsCommand(GridModel& model, std::vector<int> rows, const QString& text);
    void undo() override;
    void redo() override;

private:
    GridModel& model_;
    std::vector<int> positions_;    // ascending
    std::vector<GridRow> removed_;  // in the order of positions_
};

// Replaces whole rows (texts, invalid marks and states) by new ones.
class ReplaceRowsCommand final : public QUndoCommand {
public:
    ReplaceRowsCommand(GridModel& model, std::vector<int> rows, std::vector<GridRow> after, const QString& text);
    void undo() override;
    void redo() override;

private:
    GridModel& model_;
    std::vector<int> rows_;
    std::vector<GridRow> before_;
    std::vector<GridRow> after_;
};

// Every row of the grid replaced by `rows` (fewer, as many or more), as one undoable step.
void replaceAllRows(clsGridEdit& grid, std::vector<GridRow> rows, const QString& text);

} // namespace meridan::editor
