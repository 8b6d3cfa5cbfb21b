#pragma once
// The Coordinates menu's commands on the document as a whole: find doubled numbers (F4),
// compare with a reference file, renumber, average one number, average all doubled numbers
// (with its .avglog report) and the sort that the sort dialog calls. Each change of the
// grid is one undoable step and marks the document changed.

namespace meridan::editor {

class MRD_Editor;

void installCoordinateToolsCommands(MRD_Editor& editor);

// The first row below the current one whose number text another row holds, else the first
// such row from the top, becomes the current cell; message 657 when there is none.
void dubbelenzoeken(MRD_Editor& editor);

// Every doubled number averaged into one row (tools/averagedoubles.h); the report saved as
// the document's .avglog and shown. False when nothing changed.
bool allecoordinatenmiddelen(MRD_Editor& editor);

// After the invalid-value check, the reference file and the report's name asked, then the
// comparison (tools::runComparison): report .div, optional drawing, nothing in the grid.
void vergelijken(MRD_Editor& editor);

// COO_Renumber, question 688 when numbers are doubled, then every row or the selected ones
// numbered down the grid from the start (switched-off rows too). Refused, naming the first
// clash, when a new number is held by a row left alone.
void omnummeren(MRD_Editor& editor);

// COO_Average on the current row's number, then middelCoordinaten of that number's rows
// (margin 11).
void coordinatenmiddelen(MRD_Editor& editor);

// The rows sorted by column 0 (number), 1-3 (x, y, z: the number a cell starts with) or 4
// (info, by character codes); rows with equal keys keep their order and their state.
void sorteercoonieuw(MRD_Editor& editor, int column, bool ascending);

} // namespace meridan::editor
