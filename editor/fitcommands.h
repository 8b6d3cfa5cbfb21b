#pragma once
// The regression fits of the Tools menu (mnuRegressielijn, mnuRegressielijn3D,
// mnuRegressievlak, mnuRegressieCirkel2D, mnuRegressieCirkel3D, mnuRegressiebol,
// mnuKleinsteCirkel) on the open coordinate document. Each asks the range (all rows or the
// selection), fits the enabled rows of it, and saves its report beside the document
// (document.log) or shows it; the circles end in their result dialog.

namespace meridan::editor {

class MRD_Editor;

void installFitCommands(MRD_Editor& editor);

enum class FitFigure { Line, Line3D, Plane, Circle, Circle3D, Sphere };

// The command of one figure; true when it gave a result. `range` 0 asks the range dialog;
// 2 (All) or 1 (Selection) answers it beforehand.
bool runFitCommand(MRD_Editor& editor, FitFigure figure, int range = 0);

// mnuKleinsteCirkel: the smallest circle around every enabled row, in its dialog.
bool showSmallestCircle(MRD_Editor& editor);

} // namespace meridan::editor
