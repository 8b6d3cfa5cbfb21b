#pragma once
// The Coordinates menu's stake-out command (uitzetexporteren, "&Export total station
// file"): the enabled points of the open coordinate document written as a file that a
// total station or data collector loads for setting out (reduction/stakeout.h).

namespace meridan::editor {

class MRD_Editor;

void installStakeoutCommand(MRD_Editor& editor);

// The command: the invalid-cell check, the save dialog with the formats, the decimals of a
// text file, then the export of the grid's enabled rows. Cancel anywhere ends silently.
void uitzetexporteren(MRD_Editor& editor);

} // namespace meridan::editor
