#pragma once
// The editor's ways into the control lists: opening a .cfp or .chp file shows its list
// instead of a document, and "Save as" control stations turns the open coordinates into
// a control-station list that the user saves from its dialog.

#include <filesystem>
#include <string>

namespace meridan::editor {

class MRD_Editor;

// After the save prompt the file's records go to the list dialog (a file without records:
// message 610); the caption names the file while the list is open, and afterwards no
// document is open. True when the file could be read.
bool openControlListFile(MRD_Editor& editor, const std::string& fileName);

// The coordinates of the open document as control stations (status old), saved from the
// list to `path`. True when the list was saved.
bool saveCoordinatesAsControlStations(MRD_Editor& editor, const std::filesystem::path& path);

} // namespace meridan::editor
