/*
 * Writes a print into a PDF through QSaveFile, so the target is replaced only when the file is
 * committed. The PaperSize overload turns the paper into a portrait layout with 8 mm margins and
 * passes it to the layout overload. That overload opens the save file, runs the caller's print on
 * a QPdfWriter, and commits the file only for a Printed outcome.
 */
#include "printing/pdfoutput.h"

#include "core/version.h"

#include <QPageSize>
#include <QPdfWriter>
#include <QSaveFile>

#include <utility>

namespace meridan {
namespace {

constexpr double kMarginMillimetres = 8;

// The switch covers each enumerator; the A4 return after it handles any value outside them.
QPageSize pageSize(PaperSize paper)
{
    switch (paper) {
    case PaperSize::A4: return QPageSize(QPageSize::A4);
    case PaperSize::A3: return QPageSize(QPageSize::A3);
    case PaperSize::Letter: return QPageSize(QPageSize::Letter);
    }
    return QPageSize(QPageSize::A4);
}

} // namespace

// The comparison ignores case, so "a4" and "LETTER" match, while "A5" gives nothing.
std::optional<PaperSize> paperSizeFromName(std::string_view name)
{
    const QString given = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    for (const auto& [size, text] : {std::pair{PaperSize::A4, "A4"}, std::pair{PaperSize::A3, "A3"},
                                     std::pair{PaperSize::Letter, "Letter"}})
        if (given.compare(QLatin1String(text), Qt::CaseInsensitive) == 0)
            return size;
    return std::nullopt;
}

QPageLayout pdfPageLayout(const QPageSize& paper)
{
    // Equal 8 mm margins on all four sides, and always portrait; a landscape print turns the page
    // on the device itself.
    const QMarginsF margins(kMarginMillimetres, kMarginMillimetres, kMarginMillimetres, kMarginMillimetres);
    return QPageLayout(paper, QPageLayout::Portrait, margins, QPageLayout::Millimeter);
}

PrintOutcome printToPdf(const std::filesystem::path& path, PaperSize paper,
                        const std::function<PrintOutcome(QPagedPaintDevice&)>& print)
{
    return printToPdf(path, pdfPageLayout(pageSize(paper)), print);
}

PrintOutcome printToPdf(const std::filesystem::path& path, const QPageLayout& layout,
                        const std::function<PrintOutcome(QPagedPaintDevice&)>& print)
{
    QSaveFile file(QString::fromStdString(path.string()));
    if (!file.open(QIODevice::WriteOnly))
        return {PrintOutcome::Failed, path.string() + ": " + file.errorString().toStdString()};
    PrintOutcome outcome;
    {
        // The writer lives only inside this block, so it is destroyed before the file is committed
        // or cancelled.
        QPdfWriter pdf(&file);
        pdf.setCreator(QStringLiteral("%1 %2").arg(kProgramName, programVersion()));
        pdf.setTitle(QString::fromStdString(path.filename().string()));
        pdf.setPageLayout(layout);
        outcome = print(pdf);
    }
    // A cancelled or failed print discards the temporary file, so an existing target is left
    // untouched; the print's own outcome is returned unchanged.
    if (outcome.status != PrintOutcome::Printed) {
        file.cancelWriting();
        return outcome;
    }
    // A failed commit is reported with the path and Qt's error text.
    if (!file.commit())
        return {PrintOutcome::Failed, path.string() + ": " + file.errorString().toStdString()};
    return outcome;
}

} // namespace meridan
