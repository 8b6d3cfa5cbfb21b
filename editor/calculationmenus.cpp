/*
 * Links a menu's visibility and enabled state to the editor's document format and menu state, and
 * copies the enabled calculation rows out of the grid.
 */
#include "editor/calculationmenus.h"

#include "editor/mrd_editor.h"

#include <QAction>
#include <QMenu>

#ifndef Q_MOC_RUN
#include "core/recordfiles.h"
#endif

namespace meridan::editor {

bool isCalculation(const MRD_Editor& editor) { return editor.bestandsformaat() == "cal"; }

void showForCalculations(MRD_Editor& editor, QMenu* menu)
{
    const auto update = [&editor, menu] {
        // Items are enabled only for a calculation whose menu state is 3; the menu itself is
        // visible whenever a calculation is open.
        const bool usable = isCalculation(editor) && editor.menuState() == 3;
        menu->menuAction()->setVisible(isCalculation(editor));
        for (QAction* action : menu->actions())
            action->setEnabled(usable);
    };
    QObject::connect(&editor, &MRD_Editor::documentStateChanged, menu, update);
    QObject::connect(&editor, &MRD_Editor::menuStateChanged, menu, update);
    // One call at once makes the menu match the current document before any signal arrives.
    update();
}

std::vector<CCal> enabledCalculationRows(MRD_Editor& editor)
{
    std::vector<CCal> all = editor.readCalFromGrid();
    std::vector<CCal> enabled;
    enabled.reserve(all.size());
    // Each record is copied, so the result does not depend on the local vector `all`.
    for (const CCal* record : enabledCalRecords(all))
        enabled.push_back(*record);
    return enabled;
}

} // namespace meridan::editor
