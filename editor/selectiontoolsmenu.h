#pragma once
// The selection and small tools on an open coordinate document: limits, neighbouring points,
// sort and round in the Tools menu (sort in the Coordinates menu too), and File › New ›
// MicroScribe.

namespace meridan::editor {

class MRD_Editor;

// Adds mnuBegrenzing, mnuselecteernaburig, mnuSorteren and mnuAfronden (their object names),
// enabled for coordinate documents, and mnuNewMicroMes. The sort entry of the Coordinates
// menu follows "Find doubled numbers" when that is there.
void installSelectionToolsMenu(MRD_Editor& editor);

} // namespace meridan::editor
