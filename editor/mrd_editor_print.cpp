// Printing the open document's grid as a table.

#include "editor/mrd_editor.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/programlog.h"
#include "editor/gridmodel.h"
#include "editor/utl_printer.h"
#include "printing/printtables.h"

#include <filesystem>
#include <memory>

namespace meridan::editor {
namespace {

// The message numbers index the catalogue through msgText; no lines of their own.
constexpr int kMsgEndPrint = 26;
constexpr int kMsgPrintingAborted = 28;
constexpr int kMsgStartingToPrint = 31;

// The grid's rows in grid order, each cell as its text stands.
class GridPrintRows final : public PrintRows {
public:
    explicit GridPrintRows(const GridModel& model) : model_(model) {}
    std::size_t size() const override { return static_cast<std::size_t>(model_.rows()); }
    std::vector<std::string> cells(std::size_t row) const override
    {
        return model_.row(static_cast<int>(row)).cellList(model_.columns());
    }
    bool switchedOff(std::size_t row) const override
    {
        // A row prints as switched off when the kRowDisabled bit of its state is set, whatever its
        // other state bits.
        return (model_.rowState(static_cast<int>(row)) & kRowDisabled) != 0;
    }

private:
    // A reference, not a copy: the model must outlive every DevicePrint built from it, since the
    // rows are read only while the pages are painted.
    const GridModel& model_;
};

PrintTableKind tableKind(DocumentKind kind, bool gps)
{
    // A Coo document prints the coordinate table; every other kind prints an observation table
    // chosen by whether it is a Cal document and whether it is GPS. For example, a GPS Mes
    // document gives observationTableKind(false, true).
    return kind == DocumentKind::Coo ? PrintTableKind::Coordinates : observationTableKind(kind == DocumentKind::Cal, gps);
}

// The print of the grid as it stands now: its rows are read while the pages are painted.
DevicePrint gridPrint(const GridModel& model, PrintTableKind kind, const std::string& path)
{
    // The table keeps only the raw pointer rows.get(); the lambda's copy of the shared pointer
    // keeps the rows alive as long as the returned print.
    auto rows = std::make_shared<const GridPrintRows>(model);
    std::vector<std::string> headers;
    for (const QString& header : model.headers())
        headers.push_back(header.toStdString());
    // Title and subtitle, with today's date and time, are fixed when the print is built, not when
    // the pages are painted.
    const PrintTable table{kind, documentPrintTitle(path), printSubtitle(todayText(), timeText()), std::move(headers),
                           rows.get()};
    return [rows, table](QPagedPaintDevice& device, const PrintProgress& progress) {
        return printTable(device, table, progress);
    };
}

void logEnd(const PrintOutcome& outcome)
{
    // Any status other than Printed or Cancelled logs no end line.
    if (outcome.status == PrintOutcome::Printed)
        logLine(msgText(kMsgEndPrint));
    else if (outcome.status == PrintOutcome::Cancelled)
        logLine(msgText(kMsgPrintingAborted));
}

} // namespace

void MRD_Editor::afdrukken()
{
    logLine(msgText(kMsgStartingToPrint) + fileName_);
    // Leaving the printer choice logs the abort, and printGrid is not reached.
    if (!choosePrinter(this)) {
        logLine(msgText(kMsgPrintingAborted));
        return;
    }
    printGrid();
}

void MRD_Editor::printToPdf()
{
    logLine(msgText(kMsgStartingToPrint) + fileName_);
    std::filesystem::path proposed(fileName_);
    // For example, "survey.mes" is proposed as "survey.pdf"; a name without an extension gets
    // ".pdf" appended.
    proposed.replace_extension(".pdf");
    if (!choosePdfFile(this, proposed)) {
        logLine(msgText(kMsgPrintingAborted));
        return;
    }
    printGrid();
}

void MRD_Editor::printGrid()
{
    // Both afdrukken and printToPdf end here, on whatever printer or PDF file their dialogs chose.
    logEnd(printOnChosenPrinter(this, gridPrint(*model_, tableKind(kind_, isGps()), fileName_)));
}

void MRD_Editor::printPreview()
{
    // The start line is written only after the preview, and only when it was not cancelled, so
    // both lines appear together.
    const PrintOutcome outcome = previewOnCurrentPrinter(this, gridPrint(*model_, tableKind(kind_, isGps()), fileName_));
    // Only a print from the preview is a print; a look at the pages logs nothing.
    if (outcome.status != PrintOutcome::Cancelled) {
        logLine(msgText(kMsgStartingToPrint) + fileName_);
        logEnd(outcome);
    }
}

} // namespace meridan::editor
