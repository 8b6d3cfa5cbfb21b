#pragma once
// A print into a PDF file: the same drawing as on a printer, on a QPdfWriter. The file is
// written beside its target and renamed over it only when the whole print succeeded, so a
// failed or cancelled print leaves an existing file as it was.
//
//   printToPdf("job.pdf", PaperSize::A4, [&](QPagedPaintDevice& pdf) { return printTable(pdf, table); });

#include "printing/qtprinting.h"

#include <QPageSize>

#include <filesystem>
#include <functional>
#include <optional>
#include <string_view>

namespace meridan {

enum class PaperSize { A4, A3, Letter };
// "A4", "A3" or "Letter" (any case); nothing for another name.
std::optional<PaperSize> paperSizeFromName(std::string_view name);

PrintOutcome printToPdf(const std::filesystem::path& path, PaperSize paper,
                        const std::function<PrintOutcome(QPagedPaintDevice&)>& print);
// The same on a paper of any size (the size a printer was set to).
PrintOutcome printToPdf(const std::filesystem::path& path, const QPageSize& paper,
                        const std::function<PrintOutcome(QPagedPaintDevice&)>& print);

} // namespace meridan
