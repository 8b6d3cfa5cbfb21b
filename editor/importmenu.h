#pragma once
// The import commands of the File menu: "Import Total station file..." (importeren, Ctrl+T)
// and "Import GPS file" (importerenGPS, Ctrl+G). Each asks to save a changed document,
// asks for the instrument file and its format (remembered in the settings), for the output
// file and type, runs the format's reader and opens the file that was written.

#include <filesystem>

namespace meridan::editor {

class MRD_Editor;

// Adds both commands to the editor's File menu, and Import Coordinates... after them.
void installImportCommands(MRD_Editor& editor);

void importeren(MRD_Editor& editor);
void importerenGPS(MRD_Editor& editor);

// Imports `file` with the 1-based entry `formaat` of the total-station (GPS) type list and
// opens the written file in the editor. False after a cancel or a failure that was shown.
bool importBestand(MRD_Editor& editor, const std::filesystem::path& file, int formaat);
bool importGPSBestand(MRD_Editor& editor, const std::filesystem::path& file, int formaat);

} // namespace meridan::editor
