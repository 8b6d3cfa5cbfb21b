/*
 * Starts the desktop editor. `--help` and `--version` are answered on the terminal before any
 * `QApplication` exists. Otherwise the application gets its icon and desktop name, the arguments
 * are read, and the catalogue is initialised. A stack `QtHost` is installed as the program's host,
 * the startup log is written, and the main window is built with all menus. The host is then tied
 * to that window and the event loop runs only if the window's start-up succeeded. The host is
 * detached again before `main` returns, because it is destroyed with `main`'s scope.
 */
#include "core/host.h"
#include "core/version.h"
#include "editor/allmenus.h"
#include "editor/mrd_editor.h"
#include "editor/qthost.h"
#include "editor/startup.h"

#include <QApplication>
#include <QIcon>

#include <cstring>
#include <iostream>

using namespace meridan;
using namespace meridan::editor;

namespace {

// The window icon, and the desktop entry the desktop matches the windows with (installed as
// share/applications/meridan.desktop).
void setDesktopIdentity(QApplication& app)
{
    QIcon icon;
    // Each size goes into the same `QIcon`, so Qt can pick the closest image for title bars, task
    // bars and launchers.
    for (int size : {16, 32, 48, 64, 128, 256})
        icon.addFile(QStringLiteral(":/icons/meridan-%1.png").arg(size), QSize(size, size));
    app.setWindowIcon(icon);
    QGuiApplication::setDesktopFileName(QStringLiteral("meridan"));
}

// --help and --version are answered on the terminal, before a window or a display is needed.
// Returns true when one of them was given.
bool answerTerminalOptions(int argc, char** argv)
{
    // The first recognised option wins, so `meridan -v --help` prints only the version. Other
    // arguments are ignored here and left for the window.
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--version") == 0 || std::strcmp(argv[i], "-v") == 0) {
            std::cout << kProgramName << " " << programVersion() << "\n";
            return true;
        }
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::cout << "usage: meridan [FILE]\n\n"
                      << "The desktop editor of Meridan: import instrument files, edit measurements and\n"
                      << "calculations, compute the control network and draw the survey.\n"
                      << "FILE (.mes, .cal, .coo or another file of a job) is opened at the start.\n\n"
                      << "  --help     this text\n"
                      << "  --version  the version\n\n"
                      << "The same computations without a window: meridan-cli help. Manual: man meridan.\n";
            return true;
        }
    }
    return false;
}

} // namespace

int main(int argc, char** argv)
{
    // Returning before `QApplication` is constructed keeps these options working without a
    // display.
    if (answerTerminalOptions(argc, argv))
        return 0;
    QApplication app(argc, argv);
    setDesktopIdentity(app);
    // `mid(1)` drops the program name, as `startUp` expects.
    const QStringList arguments = argumentsFromStartFolder(QApplication::arguments().mid(1));
    initialiseCatalogue();
    QtHost qtHost;
    // The host is a local object; it is unset before `main` returns so nothing keeps a pointer to
    // it.
    setHost(&qtHost);

    const std::string caption = programCaption();
    // A failure to write the startup log is reported, but start-up continues.
    try {
        writeStartupLog(caption);
    } catch (const std::exception& failure) {
        reportStartupFailure(failure, caption);
    }
    MRD_Editor window;
    installAllMenus(window);
    qtHost.setParentWidget(&window);
    // A row is shown by making column 0 of that row the current grid cell.
    qtHost.setRowShower([&window](int row) { window.setGridCell(row, 0); });
    // When `startUp` returns false (no project directory), the event loop is never entered and the
    // program ends with 0.
    const int result = window.startUp(arguments) ? app.exec() : 0;
    logProgramEnded();
    setHost(nullptr);
    return result;
}
