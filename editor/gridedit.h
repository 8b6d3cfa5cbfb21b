#pragma once
// clsGridEdit: the controller that turns a table into an editable record grid. It keeps
// the row states, validates and normalises every typed value by the kind of grid (its
// tag), runs the in-place edit and the mouse and keyboard row selection.
//
// The controller holds no widget: it works on a GridModel and tells a view through its
// signals where the current cell is, when the edit box opens and closes and where to
// scroll. A test drives it with the same calls the view forwards (gridKeyPress,
// cellKeyDown, mousedown, ...), without any window.
//
// Rows are grid rows: row 0 is the header, data rows are 1 .. rowCount(). Columns count
// from 0.

#include "editor/gridmodel.h"

#include <QObject>

#include <string>
#include <vector>

class QUndoCommand;
class QUndoStack;

namespace meridan::editor {

// Character codes that gridKeyPress and cellKeyPress take besides typed characters.
inline constexpr int kCharNone = 0; // a double click: start editing without typing
inline constexpr int kCharTab = 9;
inline constexpr int kCharEnter = 13;
inline constexpr int kCharEscape = 27;

class clsGridEdit final : public QObject {
    Q_OBJECT

public:
    explicit clsGridEdit(QObject* parent = nullptr);

    // Set-up: the grid this controller drives. Hides the edit box, invalid values not
    // allowed, cell colouring on, nothing selected.
    void initialize(GridModel* model);
    GridModel& model() const { return *model_; }
    // With a stack, every change the user makes (cell edits, added and removed rows, row
    // states and the row commands of the owner) becomes an undo command on it.
    void setUndoStack(QUndoStack* stack) { undoStack_ = stack; }
    QUndoStack* undoStack() const { return undoStack_; }
    // Runs a change: pushed on the undo stack when there is one, else applied at once.
    void apply(QUndoCommand* command);

    // The kind of grid: "mes", "cal", "coo", "cvp", "hmk", "pro", "kruistabel",
    // "microscribe", or empty.
    void setTag(const std::string& tag) { tag_ = tag; }
    const std::string& tag() const { return tag_; }
    // "mes", "cal" and "coo" are the editor's document grids.
    bool isDocumentGrid() const;
    // The GPS layout of a measurement or calculation grid (x, y, z instead of angles).
    void setGpsLayout(bool gps) { gps_ = gps; }
    bool gpsLayout() const { return gps_; }
    // Columns left of this one are fixed (never current, never edited).
    void setFixedCols(int count) { fixedCols_ = count; }
    int fixedCols() const { return fixedCols_; }

    bool standaardControle = true;          // standard checks of the measurement grid
    bool ongeldigeWaardenToestaan = false;  // invalid values may be stored (while filling)
    void setColorcells(bool on);
    bool colorcells() const { return colorcells_; }
    // Number of cells currently marked invalid.
    int errorcells() const { return model_->invalidCount(); }

    // Rows. `n` counts data rows; positions are grid rows.
    int rowCount() const { return model_->rows(); }
    int colCount() const { return model_->columns(); }
    void resetrows(int n);
    void setrows(int n);
    void addrow(const std::string& text, int position); // cells separated by tabs
    void addemptyrow(int position);
    void removerow(int position);
    void setHeader(const std::string& text); // header texts separated by commas
    std::string text(int row, int col) const { return model_->cellText(row - 1, col); }
    // The cells of a row joined by tabs.
    std::string rowText(int row) const;

    // Stores a value through the validation of this grid; see the source.
    bool insert(int row, int col, const std::string& text);
    // Validates a typed value for a cell and normalises it in place.
    bool validateNewValue(int row, int col, std::string& text) const;
    // A row for grid row `row` made of the given cell texts as filling a document does:
    // each value validated (against the cells before it) and normalised, or kept as given
    // and marked invalid. Not yet in the grid: the caller inserts it.
    GridRow buildRow(int row, const std::vector<std::string>& texts) const;
    // Selects a cell alone and brings it into view.
    void setGridCell(int row, int col);
    // Maximum length of a value in a column (0: no limit). The edit box takes more; a longer
    // value is refused with its reason when the edit ends.
    int maxLength(int col) const;
    // Why the latest refused value was refused (empty when none was): the reason a
    // validator gave, e.g. "an angle in gon is expected, 0 or more and below 400.".
    const std::string& refusalReason() const { return refusal_; }

    // Row states and selection.
    void setactiverow(int row);
    void setselection(int row);
    void SelectAll();
    void DeselectAll();
    void SelectAfgezet();
    void SelectieOmdraaien();
    void setselectiondisabled();
    void setrowdisabled(int row, bool disabled);
    void setrowstpl(int row, bool station);
    bool Isrowselected(int row) const;
    bool Isrowdisabled(int row) const;
    bool Isrowstation(int row) const;
    int getAantalGeselecteerd() const { return model_->selectedCount(); }
    int getGeselecteerdeRij(int n) const;
    std::vector<int> selectedRows() const;
    void removeselection(int position);
    void colorrow(int row);
    int anchorRow() const { return anchor_; }

    // The current cell and the visible rows.
    int row() const { return row_; }
    int col() const { return col_; }
    void setCurrentCell(int row, int col);
    int topRow() const { return topRow_; }
    // The view reports which rows it shows.
    void setViewport(int topRow, int visibleRows);

    // In-place editing.
    bool isEditing() const { return editing_; }
    int editRow() const { return editRow_; }
    int editCol() const { return editCol_; }
    const std::string& editText() const { return editText_; }
    // The view reports every change of the edit box's text.
    void setEditText(const std::string& text);

    // Events forwarded by the owner of the grid.
    void gridKeyPress(int character);
    // A key in the edit box; `caretAtStart` / `caretAtEnd` tell where the caret is.
    // Returns the key, or 0 when the controller used it.
    int cellKeyDown(int key, bool caretAtStart = false, bool caretAtEnd = false);
    int cellKeyPress(int character);
    bool cellLostFocus();
    void tabPressed();
    void mousedown(int row, int col, bool shift, bool ctrl);
    void mousemove(int row);
    void mouseup(int row, int col, bool shift, bool ctrl);
    // Keyboard selection: Shift with a cursor key selects from the anchor to `row`;
    // Ctrl+Space switches the selection of the current row.
    void extendSelectionTo(int row, int col);
    // Plain cursor movement: the current row becomes the only selected row.
    void selectOnlyCurrentRow();
    void toggleRowSelection(int row);

    // Why the text that (row, col) holds is refused, as a refused edit says it: the column,
    // the text and the reason. Empty when the cell is valid.
    std::string cellRefusal(int row, int col) const;

signals:
    void currentCellChanged(int row, int col);
    // The edit box opens over (row, col) with the given text; `typed` when the text is a
    // typed character that starts the edit (the caret then goes behind it).
    void editStarted(int row, int col, const QString& text, bool typed);
    void editEnded();
    // The edit box stays open because its value was refused; `reason` says why, as the
    // user reads it: "Hz (grad) “450” refused: an angle in gon is expected, ...".
    void editRefused(int row, int col, const QString& reason);
    void scrollRequested(int topRow);
    // A cell of a document grid was changed by an edit, or a row was added by Tab.
    void documentChanged();
    void cellEdited(int row, int col);

private:
    int m(int row) const { return row - 1; } // model row of a grid row
    bool isDataRow(int row) const { return row >= 1 && row <= rowCount(); }
    bool validateInRow(int row, int col, std::string& text, const GridRow& context) const;
    bool validateMes(int row, int col, std::string& text, const GridRow& context) const;
    bool validateCal(int row, int col, std::string& text, const GridRow& context) const;
    bool validatePositioningCode(int row, std::string& text, const GridRow& context) const;
    bool validateReference(std::string& text, bool dottedAllowed, const GridRow& context) const;
    bool validateAngleOrCoordinate(std::string& text) const;
    bool validateDistanceOrCoordinate(std::string& text) const;
    // A validator's way to refuse: keeps the reason (a catalogue message or a text) and
    // gives false.
    bool refuse(int message) const;
    bool refuse(std::string reason) const;
    bool refuseCoordinate(int width) const;
    void explainDecimalComma() const;
    QString refusalText() const;
    QString refusalText(int col, const std::string& text) const;
    void endEditWithoutStoring();
    void moveCurrent(int row, int col);
    void updateDragHighlight(int row);
    void clearDragHighlight();
    void selectRange(int from, int to);

    GridModel* model_ = nullptr;
    QUndoStack* undoStack_ = nullptr;
    std::string tag_;
    bool gps_ = false;
    int fixedCols_ = 0;
    bool colorcells_ = true;

    int row_ = 1;
    int col_ = 0;
    int topRow_ = 1;
    int visibleRows_ = 20;
    int anchor_ = 1;

    bool editing_ = false;
    int editRow_ = 0;
    int editCol_ = 0;
    std::string editText_;
    int lastKey_ = 0;
    mutable std::string refusal_; // set by the validators when they refuse

    bool pressing_ = false;
    int pressRow_ = 0;
    int dragLow_ = 0;  // rows carrying the drag highlight
    int dragHigh_ = -1;
};

// Grid rows (1-based, ascending) as the user reads them: "3, 5-7, 12".
std::string rowRangesText(const std::vector<int>& rows);

} // namespace meridan::editor
