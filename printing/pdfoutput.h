#pragma once
// A print into a PDF file: the same drawing as on a printer, on a QPdfWriter. The file is
// written beside its target and renamed over it only when the whole print succeeded, so a
// failed or cancelled print leaves an existing file as it was.
//
//   printToPdf("job.pdf", PaperSize::A4, [&](QPagedPaintDevice& pdf) { return printTable(pdf, table); });

#include "printing/qtprinting.h"

#include <QPageLayout>
#include <QPageSize>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace meridan {

enum class PaperSize { A4, A3, Letter };
// "A4", "A3" or "Letter" (any case); nothing for another name.
std::optional<PaperSize> paperSizeFromName(std::string_view name);

// A PDF's pages: `paper` with margins a printer could print within, so that the PDF and the
// paper look alike.
QPageLayout pdfPageLayout(const QPageSize& paper);

// Into pdfPageLayout of the paper.
PrintOutcome printToPdf(const std::filesystem::path& path, PaperSize paper,
                        const std::function<PrintOutcome(QPagedPaintDevice&)>& print);
// The same on pages of any layout (the editor's printer's, which its preview shows).
PrintOutcome printToPdf(const std::filesystem::path& path, const QPageLayout& layout,
                        const std::function<PrintOutcome(QPagedPaintDevice&)>& print);

} // namespace meridan
