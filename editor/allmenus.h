#pragma once
// Every command of the other parts of the editor, installed into the main window's menus:
// the editor program and the tests that walk its menus install the same.

namespace meridan::editor {

class MRD_Editor;

void installAllMenus(MRD_Editor& window);

} // namespace meridan::editor
