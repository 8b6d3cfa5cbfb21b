#pragma once
// The steps of the editor's start and end that need no document: the catalogue, the
// program log's opening entries, the start screen and the last log line.

#include <exception>
#include <string>

#include <QStringList>

class QWidget;

namespace meridan::editor {

// "Meridan" and the version (major.minor.revision): the caption of the main window.
std::string programCaption();

// Fills the message catalogue and sets the language to English.
void initialiseCatalogue();

// Empties the program log and writes the caption with today's date and time, the system
// facts, the application and working paths, each block followed by an empty line.
void writeStartupLog(const std::string& caption);

// The files named on the command line, relative ones taken from the folder the program
// was started in: called before anything changes the working directory.
QStringList argumentsFromStartFolder(const QStringList& arguments);

// Shows the start screen modally and logs it.
void showStartScreen(QWidget* parent);

// Logs an unexpected failure of the start-up and shows it with the error icon; the
// window stays open.
void reportStartupFailure(const std::exception& failure, const std::string& source);

// The last entry of a run: a line end and message 570 "Program ended.".
void logProgramEnded();

} // namespace meridan::editor
