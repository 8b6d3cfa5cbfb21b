#pragma once
// "Check codes" of the Calculation menu: both code checks (line codes, then the
// combinations of object and positioning codes) on the switched-on rows of the open
// calculation. A failure is shown with its message and the cursor on the offending row;
// otherwise the user is told that the codes are correct.

namespace meridan::editor {

class MRD_Editor;

void installCodeCheckCommand(MRD_Editor& editor);

// The command; true when both checks passed.
bool checkCodes(MRD_Editor& editor);

} // namespace meridan::editor
