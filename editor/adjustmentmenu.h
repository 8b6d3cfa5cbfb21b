#pragma once
// "Adjust network (least squares)" in the Control network menu: the options dialog, then the
// least-squares adjustment of the open calculation (reduction/networkadjustment.h), its
// report in the report window and the adjusted points in the control-station list.

class QMenu;

namespace meridan::editor {

class MRD_Editor;

void addNetworkAdjustmentItem(MRD_Editor& editor, QMenu& menu);

// The command itself, after the invalid-cell check; true when the list was saved.
bool adjustControlNetwork(MRD_Editor& editor);

} // namespace meridan::editor
