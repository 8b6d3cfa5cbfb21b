#pragma once
// The command "Export profile drawing..." (maakprofieltekening) in the Calculation menu, for
// an open calculation: the layer-code test on the grid, the save dialog, the profile
// checks, the 3D detail computation and the profile drawing (profiles/profiledrawing.h),
// whose settings dialog PRO_Draw the Qt host shows.

namespace meridan::editor {

class MRD_Editor;

void installProfileDrawingMenu(MRD_Editor& editor);

// The whole command; false when it ended early or the drawing failed.
bool exportProfileDrawing(MRD_Editor& editor);

} // namespace meridan::editor
