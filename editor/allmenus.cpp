/*
 * Installs every editor command into the main window in one fixed order. Key letters are assigned
 * across the whole menu bar last, when every menu and item is present.
 */
#include "editor/allmenus.h"

#include "editor/benchmarksmenu.h"
#include "editor/codecheckmenu.h"
#include "editor/controlnetworkmenu.h"
#include "editor/coordinatetools.h"
#include "editor/fitcommands.h"
#include "editor/importmenu.h"
#include "editor/keyletters.h"
#include "editor/measurementmenu.h"
#include "editor/mrd_editor.h"
#include "editor/overviewmenu.h"
#include "editor/pointtoolsmenu.h"
#include "editor/profiledrawingmenu.h"
#include "editor/selectiontoolsmenu.h"
#include "editor/stakeoutmenu.h"
#include "editor/topographymenu.h"
#include "editor/transformationmenu.h"

#include <QMenuBar>

namespace meridan::editor {

void installAllMenus(MRD_Editor& window)
{
    // Some installers place their menu relative to an existing one (the benchmarks menu goes
    // before the Coordinates menu), so menus put at the same spot appear in this call order.
    installImportCommands(window);
    installMeasurementMenu(window);
    installCodeCheckCommand(window);
    installFitCommands(window);
    installControlNetworkMenu(window);
    installBenchmarksMenu(window);
    installTopographyMenu(window);
    installProfileDrawingMenu(window);
    installOverviewCommands(window);
    installStakeoutCommand(window);
    installPointToolsMenu(window);
    installTransformationMenu(window);
    installCoordinateToolsCommands(window);
    installSelectionToolsMenu(window);
    // Must stay last: an item or menu added after this call would get no key letter.
    giveKeyLetters(window.menuBar());
}

} // namespace meridan::editor
