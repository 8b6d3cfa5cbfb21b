#pragma once
// Prints through Qt: the layouts of core/printlayout measured with the printer's own font
// metrics and painted page by page (a long table is never held whole) on any paged device:
// a QPrinter of the editor or a QPdfWriter (pdfoutput.h). Needs a QGuiApplication.
//
//   const PrintOutcome outcome = printTable(printer, table, progress);
//   if (outcome.status == PrintOutcome::Failed) ... outcome.reason

#include "core/printlayout.h"

#include <QFont>
#include <QFontMetricsF>

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class QPagedPaintDevice;

namespace meridan {

struct PrintOutcome {
    enum Status { Printed, Cancelled, Failed };
    Status status = Printed;
    std::string reason; // what failed, for the user; empty otherwise
};

// Called after every page with the pages done and the total; false cancels the print (a
// printer's caller aborts its job there, before the pages go out).
using PrintProgress = std::function<bool(std::size_t done, std::size_t total)>;

// Measures with a font as the device prints it.
class QtTextMeasure final : public TextMeasure {
public:
    QtTextMeasure(const QFont& font, QPagedPaintDevice& device);
    double width(std::string_view text) const override;
    double lineHeight() const override;

private:
    QFontMetricsF metrics_;
};

// The grid table in 9 points; coordinates and lists portrait, observations landscape.
PrintOutcome printTable(QPagedPaintDevice& device, const PrintTable& table, const PrintProgress& progress = {});
// The report window's text in "Courier New" 10 points, or the system's fixed-pitch font
// where that is missing.
PrintOutcome printReport(QPagedPaintDevice& device, std::string_view text);
// Lines at their numbered positions in 12 points (the project data).
PrintOutcome printNumberedLines(QPagedPaintDevice& device, const std::vector<NumberedLine>& lines);

// The fonts of the prints.
QFont tableFont();
QFont reportFont();

} // namespace meridan
