#pragma once
// File > Import Coordinates... (importerenuitzet, Ctrl+I): points of another coordinate
// file (control stations, MOVE3, CSV, GSI, coordinates, any text in columns) into a
// coordinate, control-station, calculation or CSV file, with the import report beside it.

namespace meridan::editor {

class MRD_Editor;

// Adds the command to the editor's File menu.
void installCoordinateImportCommand(MRD_Editor& editor);
void importerenuitzet(MRD_Editor& editor);

} // namespace meridan::editor
