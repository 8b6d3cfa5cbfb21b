#pragma once
// The Measurement menu of the editor: "Convert to calculation" (converteer_naar_met, F5)
// turns the open measurement into a calculation file and opens that.

#include <string>

namespace meridan::editor {

class MRD_Editor;

// Adds the menu's commands to the editor's Measurement menu.
void installMeasurementMenu(MRD_Editor& editor);

// The command: the invalid-value check, the save dialog for the calculation, the project
// data, saving the measurement, the conversion and opening the new calculation.
void converteer_naar_met(MRD_Editor& editor);

// Converts the measurement records of the editor's grid into `calfile`, with the project
// data of the open document, and shows the report. False after the message of the failure.
bool MesCalConversie(MRD_Editor& editor, const std::string& mesfile, const std::string& calfile);

} // namespace meridan::editor
