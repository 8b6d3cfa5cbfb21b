#include "core/catalogue.h"
#include "core/version.h"
#include "editor/qthost.h"

#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    meridan::setLanguage(meridan::kEnglish);
    meridan::editor::QtHost qtHost;
    meridan::setHost(&qtHost);

    QMainWindow window;
    window.setWindowTitle(QStringLiteral("%1 %2").arg(QString::fromUtf8(meridan::kProgramName),
                                                      QString::fromUtf8(meridan::programVersion())));
    qtHost.setParentWidget(&window);
    window.resize(1000, 700);
    window.show();
    const int result = app.exec();
    meridan::setHost(nullptr);
    return result;
}
