/*
 * Small steps of the program's start and end. They build the caption, set the catalogue language
 * and write the opening log block, which starts the log so that later logLine calls add to it.
 * They also make command-line arguments absolute, show the start screen, report a start-up failure
 * in the log and a box, and write the closing line.
 */
#include "editor/startup.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/programlog.h"
#include "core/version.h"
#include "editor/startscreen.h"

#include <filesystem>
#include <system_error>

namespace meridan::editor {

std::string programCaption() { return std::string(kProgramName) + " " + programVersion(); }

void initialiseCatalogue() { setLanguage(kEnglish); }

void writeStartupLog(const std::string& caption)
{
    startLog();
    logLine(caption + kCrLf + numericDateText() + " " + timeText());
    logLine("");
    logSystemInfo();
    logLine("");
    // With ec the call cannot throw: if the working directory cannot be read, current_path returns
    // an empty path and the line ends after the label.
    std::error_code ec;
    logLine("Application path: " + executableFolder().string());
    logLine("Working path: " + std::filesystem::current_path(ec).string());
    logLine("");
}

QStringList argumentsFromStartFolder(const QStringList& arguments)
{
    QStringList result;
    for (const QString& argument : arguments) {
        std::error_code ec;
        const auto absolute = std::filesystem::absolute(argument.toStdString(), ec);
        // Empty arguments and those that absolute() fails on are kept as given; for example
        // "a.coo" started in /data becomes "/data/a.coo".
        result << (argument.isEmpty() || ec ? argument : QString::fromStdString(absolute.string()));
    }
    return result;
}

void showStartScreen(QWidget* parent)
{
    MRD_Start start(parent);
    start.exec();
    // exec blocks until the screen is closed, so this line is logged after it has gone.
    logLine("Startscherm show.");
}

void reportStartupFailure(const std::exception& failure, const std::string& source)
{
    const std::string text = std::string("Error: ") + failure.what() + kCrLf + "Source: " + source;
    logLine(text);
    errorBox(text);
}

void logProgramEnded() { logLine(kCrLf + msgText(570)); }

} // namespace meridan::editor
