#pragma once
// The Control network menu of the editor ("&Grondslag"), before the Coordinates menu, for
// an open calculation: compute the network (berekengrondslag, F6), edit the control
// stations in their list (bewerkgrondslag, Ctrl+F6), compute the auxiliary control points
// (berekenhulpgrondslag, F9) and delete the project's control-station file
// (verwijderGrondslag).

#include "core/records.h"
#include "reduction/controlnetwork.h"

#include <vector>

namespace meridan::editor {

class MRD_Editor;

// The open calculation as a control-network job over `records` (its enabled rows, which
// must outlive the job).
ControlNetworkJob controlNetworkJobOf(MRD_Editor& editor, const std::vector<CCal>& records);

void installControlNetworkMenu(MRD_Editor& editor);

// calcGrondslag on the enabled rows of the open calculation, after the invalid-cell check.
bool berekengrondslag(MRD_Editor& editor);
// After the invalid-cell check, the height dialog; on OK calcHulpGrondslag on the enabled
// rows of the open calculation. The dialog's choice is kept for the session: the MOVE3 files
// of the control network read its box "Hoogtes in MOVE".
bool berekenhulpgrondslag(MRD_Editor& editor);
// The project's control stations (offering to compute them when there are none) in the
// control-station list.
void bewerkgrondslag(MRD_Editor& editor);
// Message 693; on Yes the project's control-station file is deleted (a failure is ignored).
void verwijderGrondslag(MRD_Editor& editor);

} // namespace meridan::editor
