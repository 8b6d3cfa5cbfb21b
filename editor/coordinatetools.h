#pragma once
// The Coordinates menu's commands on the document as a whole: find doubled numbers (F4),
// average all doubled numbers (with its .avglog report) and the sort that the sort dialog
// calls. Each change of the grid is one undoable step and marks the document changed.

namespace meridan::editor {

class MRD_Editor;

void installCoordinateToolsCommands(MRD_Editor& editor);

// The first row below the current one whose number text another row holds, else the first
// such row from the top, becomes the current cell; message 657 when there is none.
void dubbelenzoeken(MRD_Editor& editor);

// Every doubled number averaged into one row (tools/averagedoubles.h); the report saved as
// the document's .avglog and shown. False when nothing changed.
bool allecoordinatenmiddelen(MRD_Editor& editor);

// The rows sorted by column 0 (number), 1-3 (x, y, z: the number a cell starts with) or 4
// (info, by character codes); rows with equal keys keep their order and their state.
void sorteercoonieuw(MRD_Editor& editor, int column, bool ascending);

} // namespace meridan::editor
