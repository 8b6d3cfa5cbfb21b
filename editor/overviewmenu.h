#pragma once
// The overview drawings in the editor's menus (drawing/overviews.h). For an open
// calculation, in the Calculation menu: the control overview (maakgrondslagoverzicht: the
// project's control stations and benchmarks, each offered to compute when missing) and the
// block overview (maakblockoverzicht: the blocks the project's calculations used). For an
// open coordinate document, in the Coordinates menu: the coordinate drawing (exporttekening)
// of its enabled rows with the settings of UTL_Scale2. Each asks where to save, then the
// scale, and ends with the completion box that offers to open the drawing.

#include <filesystem>
#include <string>

namespace meridan::editor {

class MRD_Editor;

void installOverviewCommands(MRD_Editor& editor);

// The whole commands; true when a drawing was written.
bool maakgrondslagoverzicht(MRD_Editor& editor);
bool maakblockoverzicht(MRD_Editor& editor);
bool exporttekening(MRD_Editor& editor);

// The completion box: titled "Meridan", `success` followed by the path, with the buttons
// "Open DXF" (the default; opens the drawing with the desktop's application) and "Ok".
// `note`, when given, follows the path.
void offerToOpenDrawing(const std::string& success, const std::filesystem::path& dxf, const std::string& note = {});

} // namespace meridan::editor
