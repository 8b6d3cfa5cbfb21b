#pragma once
// UTL_Printer: the editor's own printer and the printer choice that every print command runs
// first, and the print itself on that choice (a printer, or a PDF file) with its progress,
// its log lines and its failure message.
//
//   if (!choosePrinter(this)) return;                    // Cancel: nothing changed
//   printOnChosenPrinter(this, [&](QPagedPaintDevice& device, const PrintProgress& progress) {
//       return printTable(device, table, progress);
//   });

#include "printing/qtprinting.h"

#include <QString>

#include <filesystem>
#include <functional>
#include <optional>

class QPagedPaintDevice;
class QPrinter;
class QWidget;

namespace meridan::editor {

// What the print dialog gave: an installed printer by its device name, or a PDF file, and
// the number of copies.
struct PrinterChoice {
    QString printerName;
    QString pdfFile; // not empty: print into this PDF file
    int copies = 1;
};

// The editor's printer. It keeps its own choice and does not follow the system's default
// printer once chosen.
QPrinter& currentPrinter();

// The print dialog without selection and page ranges, owned by `owner`. On OK the chosen
// device (its name upper-cased, searched among the installed printers when it differs from
// the current one) becomes the current printer with its copies, and "Printer: " and the name
// are logged: true. Cancel: false, nothing changed.
bool choosePrinter(QWidget* owner);
// The same with the PDF file asked for in a save dialog ("Print to PDF...").
bool choosePdfFile(QWidget* owner, const std::filesystem::path& proposed);

// Tests play the print dialog: `dialog` answers in its place (nothing is a Cancel). An empty
// function restores the real dialog.
using PrinterDialog = std::function<std::optional<PrinterChoice>(QWidget* owner, const QPrinter& current)>;
void setPrinterDialog(PrinterDialog dialog);

using DevicePrint = std::function<PrintOutcome(QPagedPaintDevice& device, const PrintProgress& progress)>;
// Prints on the current printer (into the PDF file when that was chosen). A long print shows
// its progress with a cancel button. A failure logs message 25 "Error in printing" and shows
// it with the reason. The outcome.
PrintOutcome printOnChosenPrinter(QWidget* owner, const DevicePrint& print);

// The print preview on the current printer, its pages painted by `print` as a print paints
// them. Closing it prints nothing: Cancelled. Printing from it (on the printer chosen in its
// own print dialog, which becomes the current one) goes out through `print` as well; the
// printer is logged and a failure shown as printOnChosenPrinter does: Printed or Failed.
PrintOutcome previewOnCurrentPrinter(QWidget* owner, const DevicePrint& print);

} // namespace meridan::editor
