#pragma once
// "x,y Transform" of the editor's coordinate document onto a reference file (the pairing
// dialog's startcoo): the reference chosen, the rows that are switched on paired by number,
// every row moved by the fitted rotation and shift, the .translog report beside the
// document. The document is marked changed; the move is one undoable step.

#include "core/host.h"

namespace meridan::editor {

class MRD_Editor;

// True when the document was transformed.
bool transformCoordinateDocument(MRD_Editor& editor);

// The same with the reference already chosen (the homogeneous transformation's "x, y"), on
// a coordinate document or a GPS project's calculation (its x and y in columns 8 and 9).
bool transformDocumentInPlan(MRD_Editor& editor, const FileChoice& reference);

} // namespace meridan::editor
