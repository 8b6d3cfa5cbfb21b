/*
 * Paints laid-out print pages on a Qt paged device. printTable, printReport and printNumberedLines
 * each set the orientation, pick a font, and pass paint a factory for their layout. paint opens
 * the painter, measures text on the device through QtTextMeasure, builds the layout, and then
 * draws each placed text page by page, calling progress after every page. The orientation has to
 * be set before paint is called, because the factories read the device's area only when paint runs
 * them.
 */
#include "printing/qtprinting.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <memory>

namespace meridan {
namespace {

// The explicit length means the view does not need a terminator.
QString qt(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

PrintOutcome failed(std::string reason) { return {PrintOutcome::Failed, std::move(reason)}; }

PrintArea areaOf(const QPagedPaintDevice& device)
{
    return {static_cast<double>(device.width()), static_cast<double>(device.height())};
}

// Paints every page of `layout`; the layout is made once the painter is open, as only then
// does the device measure as it prints.
PrintOutcome paint(QPagedPaintDevice& device, QFont font,
                   const std::function<std::unique_ptr<PageLayout>(const TextMeasure&)>& makeLayout,
                   const PrintProgress& progress)
{
    QPainter painter;
    if (!painter.begin(&device))
        return failed("the printer or the output file could not be opened");
    const QtTextMeasure measure(font, device);
    const std::unique_ptr<PageLayout> layout = makeLayout(measure);
    QFont bold = font;
    bold.setBold(true);
    // Placed texts give the top of their line, while drawText expects the baseline, so the ascent
    // is added: a text at y 100 with an ascent of 12 is drawn on baseline 112. Bold text uses its
    // own ascent.
    const double ascent = QFontMetricsF(font, &device).ascent();
    const double boldAscent = QFontMetricsF(bold, &device).ascent();
    const std::size_t pages = layout->pageCount();
    for (std::size_t p = 0; p < pages; ++p) {
        // A new page is requested only between pages, never before the first one.
        if (p > 0 && !device.newPage()) {
            painter.end();
            return failed("the printer did not take a new page");
        }
        for (const PlacedText& text : layout->page(p).texts) {
            painter.setFont(text.bold ? bold : font);
            painter.drawText(QPointF(text.x, text.y + (text.bold ? boldAscent : ascent)), qt(text.text));
        }
        // progress receives the number of pages painted so far and the total, so (1, 3) comes
        // after the first of three pages. Returning false ends the painter and gives Cancelled
        // with no reason.
        if (progress && !progress(p + 1, pages)) {
            painter.end();
            return {PrintOutcome::Cancelled, {}};
        }
    }
    // A painter that fails to end means the device did not finish, which is reported as a failure.
    if (!painter.end())
        return failed("the printer did not finish the document");
    return {};
}

void setOrientation(QPagedPaintDevice& device, bool landscape)
{
    device.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
}

} // namespace

// The metrics are taken on the device, so widths and heights match the resolution the text is
// painted at.
QtTextMeasure::QtTextMeasure(const QFont& font, QPagedPaintDevice& device) : metrics_(font, &device) {}

double QtTextMeasure::width(std::string_view text) const { return metrics_.horizontalAdvance(qt(text)); }

double QtTextMeasure::lineHeight() const { return metrics_.height(); }

QFont tableFont()
{
    // The SansSerif hint guides Qt's choice of a replacement font when DejaVu Sans is not
    // installed.
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(9);
    // The font's own widths, the same on every device, rather than widths fitted to pixels.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

QFont reportFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setStyleHint(QFont::TypeWriter);
    font.setPointSizeF(10);
    font.setHintingPreference(QFont::PreferNoHinting);
    // Courier New is used only when the font Qt matched is really that family and has a fixed
    // pitch. Otherwise the system's fixed font is used at the same size and hinting, so the
    // report's columns stay aligned.
    const QFontInfo found(font);
    if (found.family() == font.family() && found.fixedPitch())
        return font;
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSizeF(10);
    fixed.setHintingPreference(QFont::PreferNoHinting);
    return fixed;
}

PrintOutcome printTable(QPagedPaintDevice& device, const PrintTable& table, const PrintProgress& progress)
{
    // The table kind's format decides between landscape and portrait.
    setOrientation(device, tableFormat(table.kind).landscape);
    QFont font = tableFont();
    // Only table prints take progress; reports and numbered lines pass none, so they cannot be
    // cancelled while printing.
    return paint(
        device, font,
        [&](const TextMeasure& measure) { return std::make_unique<GridPrintLayout>(table, measure, areaOf(device)); },
        progress);
}

PrintOutcome printReport(QPagedPaintDevice& device, std::string_view text)
{
    setOrientation(device, false);
    return paint(
        device, reportFont(),
        [&](const TextMeasure& measure) { return std::make_unique<PageList>(layoutReport(text, measure, areaOf(device))); },
        {});
}

PrintOutcome printNumberedLines(QPagedPaintDevice& device, const std::vector<NumberedLine>& lines)
{
    setOrientation(device, false);
    QFont font = tableFont();
    // Numbered lines use the table font at 12 points instead of 9.
    font.setPointSizeF(12);
    return paint(
        device, font,
        [&](const TextMeasure& measure) {
            return std::make_unique<PageList>(layoutNumberedLines(lines, measure, areaOf(device)));
        },
        {});
}

} // namespace meridan
