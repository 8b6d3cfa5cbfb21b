#include "core/catalogue.h"
#include "editor/importmenu.h"
#include "editor/measurementmenu.h"
#include "editor/mrd_editor.h"
#include "editor/qthost.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    meridan::setLanguage(meridan::kEnglish);
    meridan::editor::QtHost qtHost;
    meridan::setHost(&qtHost);

    meridan::editor::MRD_Editor window;
    meridan::editor::installImportCommands(window);
    meridan::editor::installMeasurementMenu(window);
    qtHost.setParentWidget(&window);
    window.startUp(QApplication::arguments().mid(1));
    const int result = app.exec();
    meridan::setHost(nullptr);
    return result;
}
