/*
 * Keeps one process-wide QPrinter that every print command shares. choosePrinter or choosePdfFile
 * must run first: they show the print dialog (or the function tests set) or a save dialog, and
 * write the choice into that printer through takeChoice. printOnChosenPrinter then paints through
 * the caller's function, onto the printer or into the PDF file, and previewOnCurrentPrinter paints
 * the same pages into Qt's preview. Both pass their outcome through reported, which logs and shows
 * each failure.
 */
#include "editor/utl_printer.h"

#include "core/catalogue.h"
#include "core/host.h"
#include "core/programlog.h"
#include "editor/cataloguetext.h"
#include "printing/pdfoutput.h"

#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProgressDialog>

#include <memory>

namespace meridan::editor {
namespace {

constexpr int kMsgCancel = 2;
constexpr int kMsgErrorInPrinting = 25;
constexpr int kMsgPrintToPdf = 6001;
constexpr int kMsgPdfFilter = 6002;
constexpr int kMsgPrinting = 6004;

// A print of this many pages shows its progress.
constexpr std::size_t kProgressPages = 20;

PrinterDialog& scriptedDialog()
{
    // Empty until setPrinterDialog stores a function; while it is empty, choosePrinter runs the
    // real dialog.
    static PrinterDialog dialog;
    return dialog;
}

std::optional<PrinterChoice> runPrintDialog(QWidget* owner, QPrinter& printer)
{
    QPrintDialog dialog(&printer, owner);
    // The whole document is always printed.
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    // A PDF choice leaves printerName empty and a printer choice leaves pdfFile empty; takeChoice
    // tells them apart by pdfFile alone.
    PrinterChoice choice;
    choice.copies = printer.copyCount();
    if (printer.outputFormat() == QPrinter::PdfFormat)
        choice.pdfFile = printer.outputFileName();
    else
        choice.printerName = printer.printerName();
    return choice;
}

void takeChoice(const PrinterChoice& choice)
{
    QPrinter& printer = currentPrinter();
    if (!choice.pdfFile.isEmpty()) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(choice.pdfFile);
        printer.setPageLayout(pdfPageLayout(printer.pageLayout().pageSize()));
        logLine("Printer: " + choice.pdfFile.toStdString());
    } else {
        const QString name = choice.printerName.toUpper();
        // Names are compared upper-cased, so "hp laser" matches an installed "HP Laser"; the
        // search is skipped when the native printer already has that name.
        if (printer.outputFormat() != QPrinter::NativeFormat || name != printer.printerName().toUpper()) {
            // Of several installed printers with this name, the last one.
            QString found;
            for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
                if (info.printerName().toUpper() == name)
                    found = info.printerName();
            // When no installed printer matches, the printer stays as it was, but the name is
            // still logged and the copies are still set.
            if (!found.isEmpty()) {
                printer.setOutputFormat(QPrinter::NativeFormat);
                printer.setPrinterName(found);
            }
        }
        logLine("Printer: " + name.toStdString());
    }
    // A choice from choosePdfFile carries the default of one copy, so it resets the count to 1.
    printer.setCopyCount(choice.copies);
}

bool printsToPdf(const QPrinter& printer)
{
    // PDF format with an empty file name counts as a printer print, and the output goes through
    // the QPrinter itself.
    return printer.outputFormat() == QPrinter::PdfFormat && !printer.outputFileName().isEmpty();
}

// "Printer: " and the PDF file, or the printer's name upper-cased.
void logPrinter(const QPrinter& printer)
{
    logLine("Printer: " + (printsToPdf(printer) ? printer.outputFileName() : printer.printerName().toUpper()).toStdString());
}

// A printer's failure to take the document shows as a failed print; a failure is logged and
// shown with its reason.
PrintOutcome reported(const QPrinter& printer, PrintOutcome outcome)
{
    // A print function can report success while the printer is in its error state; that counts as
    // a failure.
    if (outcome.status == PrintOutcome::Printed && printer.printerState() == QPrinter::Error)
        outcome = {PrintOutcome::Failed, "the printer reported an error"};
    if (outcome.status == PrintOutcome::Failed) {
        logLine(msgText(kMsgErrorInPrinting));
        warning(msgText(kMsgErrorInPrinting) + ": " + outcome.reason);
    }
    return outcome;
}

} // namespace

QPrinter& currentPrinter()
{
    static QPrinter printer(QPrinter::HighResolution);
    return printer;
}

void setPrinterDialog(PrinterDialog dialog) { scriptedDialog() = std::move(dialog); }

bool choosePrinter(QWidget* owner)
{
    QPrinter& printer = currentPrinter();
    const std::optional<PrinterChoice> choice =
        scriptedDialog() ? scriptedDialog()(owner, printer) : runPrintDialog(owner, printer);
    if (!choice)
        return false;
    takeChoice(*choice);
    return true;
}

bool choosePdfFile(QWidget* owner, const std::filesystem::path& proposed)
{
    (void)owner; // the host's save dialog has the main window as its owner
    const auto choice = host().chooseSaveFile({msgText(kMsgPrintToPdf), msgText(kMsgPdfFilter), proposed, 1});
    if (!choice)
        return false;
    PrinterChoice pdf;
    pdf.pdfFile = QString::fromStdString(choice->path.string());
    takeChoice(pdf);
    return true;
}

PrintOutcome printOnChosenPrinter(QWidget* owner, const DevicePrint& print)
{
    QPrinter& printer = currentPrinter();
    const bool toPdf = printsToPdf(printer);
    std::unique_ptr<QProgressDialog> progressDialog;
    const PrintProgress progress = [&](std::size_t done, std::size_t total) {
        // Prints of fewer than 20 pages, or with no visible owner to attach to, get no dialog:
        // with a total of 15 the callback always returns true.
        if (total < kProgressPages || !owner || !owner->isVisible())
            return true;
        if (!progressDialog) {
            progressDialog = std::make_unique<QProgressDialog>(catalogueText(kMsgPrinting), catalogueText(kMsgCancel), 0,
                                                               static_cast<int>(total), owner);
            progressDialog->setWindowModality(Qt::WindowModal);
            // Qt shows the dialog only when the print looks to take longer than 500 ms, so a fast
            // long print shows nothing.
            progressDialog->setMinimumDuration(500);
        }
        progressDialog->setValue(static_cast<int>(done));
        if (!progressDialog->wasCanceled())
            return true;
        // Cancel aborts a native print job; a PDF print is painted on printToPdf's own device, so
        // returning false is what stops it.
        if (!toPdf)
            printer.abort();
        return false;
    };

    if (toPdf)
        return reported(printer, printToPdf(printer.outputFileName().toStdString(), printer.pageLayout(),
                                            [&](QPagedPaintDevice& pdf) { return print(pdf, progress); }));
    return reported(printer, print(printer, progress));
}

PrintOutcome previewOnCurrentPrinter(QWidget* owner, const DevicePrint& print)
{
    QPrinter& printer = currentPrinter();
    QPrintPreviewDialog preview(&printer, owner);
    // The preview asks for its pages whenever its view changes, and once more when it prints:
    // the dialog is accepted only after a print from it.
    PrintOutcome painted{PrintOutcome::Cancelled, {}};
    // painted is captured by reference and overwritten on each paint, so after exec it holds the
    // last paint, the print from the preview; the progress passed is empty.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested,
                     [&](QPrinter* device) { painted = print(*device, {}); });
    // Closing without printing gives Cancelled, even though pages were painted for the view.
    if (preview.exec() != QDialog::Accepted)
        return {PrintOutcome::Cancelled, {}};
    logPrinter(printer);
    return reported(printer, painted);
}

} // namespace meridan::editor
