#pragma once
// "x,y Transform" of the editor's coordinate document onto a reference file (the pairing
// dialog's startcoo): the reference chosen, the rows that are switched on paired by number,
// every row moved by the fitted rotation and shift, the .translog report beside the
// document. The document is marked changed; the move is one undoable step.

namespace meridan::editor {

class MRD_Editor;

// True when the document was transformed.
bool transformCoordinateDocument(MRD_Editor& editor);

} // namespace meridan::editor
