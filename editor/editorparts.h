#pragma once
// The start-up steps, start screen, report window and settings dialog that the main window
// opens. TEMPORARY: stand-ins while those parts are on their way into main.

#if __has_include("editor/startup.h")
#include "editor/reportwindow.h"
#include "editor/startscreen.h"
#include "editor/startup.h"
#else
#include "core/host.h"
#include "core/version.h"
#include <QDialog>
#include <exception>
#include <filesystem>
#include <string>
namespace meridan::editor {
inline std::string programCaption() { return std::string(kProgramName) + " " + programVersion(); }
inline void showStartScreen(QWidget*) {}
inline void reportStartupFailure(const std::exception& failure, const std::string&) { errorBox(failure.what()); }
inline bool openBestand(QWidget*, const std::string&, const std::filesystem::path&, bool) { return false; }
class MRD_Start : public QDialog {
public:
    enum class Mode { StartUp, About };
    MRD_Start(QWidget* parent, Mode) : QDialog(parent) {}
};
} // namespace meridan::editor
#endif

#if __has_include("editor/settingsdialog.h")
#include "editor/settingsdialog.h"
#else
#include "core/settings.h"
#include <QDialog>
namespace meridan::editor {
class SettingsDialog : public QDialog {
public:
    explicit SettingsDialog(QWidget* parent) : QDialog(parent) { loadSettings(); }
    bool start() { return false; }
};
inline void ensureProjectDirectory(SettingsDialog&) {}
} // namespace meridan::editor
#endif
