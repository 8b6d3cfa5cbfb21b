#include "core/host.h"
#include "editor/benchmarksmenu.h"
#include "editor/codecheckmenu.h"
#include "editor/controlnetworkmenu.h"
#include "editor/importmenu.h"
#include "editor/measurementmenu.h"
#include "editor/mrd_editor.h"
#include "editor/profiledrawingmenu.h"
#include "editor/qthost.h"
#include "editor/startup.h"

#include <QApplication>

using namespace meridan;
using namespace meridan::editor;

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList arguments = argumentsFromStartFolder(QApplication::arguments().mid(1));
    initialiseCatalogue();
    QtHost qtHost;
    setHost(&qtHost);

    const std::string caption = programCaption();
    try {
        writeStartupLog(caption);
    } catch (const std::exception& failure) {
        reportStartupFailure(failure, caption);
    }
    MRD_Editor window;
    installImportCommands(window);
    installMeasurementMenu(window);
    installCodeCheckCommand(window);
    installControlNetworkMenu(window);
    installBenchmarksMenu(window);
    installProfileDrawingMenu(window);
    qtHost.setParentWidget(&window);
    qtHost.setRowShower([&window](int row) { window.setGridCell(row, 0); });
    const int result = window.startUp(arguments) ? app.exec() : 0;
    logProgramEnded();
    setHost(nullptr);
    return result;
}
