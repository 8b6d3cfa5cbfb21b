// Printing a long coordinate document into a PDF: the whole road (measuring every cell with
// the printer's font, the pages painted and written one at a time), and the layout alone.
// Counters: pages, the PDF's size, the process's peak memory and the part of it the print
// added, and measurements per cell.

#include "core/documentcells.h"
#include "printing/pdfoutput.h"
#include "printing/printtables.h"

#include <benchmark/benchmark.h>

#include <QGuiApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <span>
#include <vector>

using namespace meridan;

namespace {

std::vector<CCoo> coordinates(std::int64_t count)
{
    std::vector<CCoo> records(static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < records.size(); ++i) {
        records[i].puntnr = static_cast<std::int32_t>(i + 1);
        records[i].x = 155000 + static_cast<double>(i) * 0.0731;
        records[i].y = 463000 + static_cast<double>(i % 977) * 1.137;
        records[i].z = 2 + static_cast<double>(i % 113) * 0.0173;
        records[i].info = i % 10 == 0 ? "kerb" : "";
        records[i].enabled = i % 50 != 0;
    }
    return records;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

double residentMegabytes()
{
    std::ifstream statm("/proc/self/statm");
    double pages = 0;
    double resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<double>(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Counts what the layout asks of the real font.
class CountingMeasure final : public TextMeasure {
public:
    double width(std::string_view text) const override
    {
        ++widths;
        return static_cast<double>(text.size()) * 50.0;
    }
    double lineHeight() const override { return 150; }
    mutable std::size_t widths = 0;
};

void BM_CoordinatesToPdf(benchmark::State& state)
{
    const std::vector<CCoo> records = coordinates(state.range(0));
    const RecordPrintRows rows(std::span<const CCoo>(records), [](const CCoo& r) { return cooCells(r); });
    const PrintTable table{PrintTableKind::Coordinates, "Print of bench.coo", printSubtitle("1 january 2026", "00:00:00"),
                           cooHeaders(), &rows};
    const auto path = std::filesystem::temp_directory_path() / "meridan-print-bench.pdf";
    const double before = residentMegabytes();
    std::size_t pages = 0;
    for (auto _ : state) {
        const PrintOutcome outcome = printToPdf(path, PaperSize::A4, [&](QPagedPaintDevice& pdf) {
            return printTable(pdf, table, [&pages](std::size_t, std::size_t total) {
                pages = total;
                return true;
            });
        });
        if (outcome.status != PrintOutcome::Printed)
            state.SkipWithError(outcome.reason.c_str());
    }
    state.counters["pages"] = static_cast<double>(pages);
    state.counters["pdf_MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    state.counters["peak_MB"] = peakMegabytes();
    // What the print itself added to the records at its peak: it should not grow with the
    // pages (run one size per process: the peak is the process's).
    state.counters["print_MB"] = peakMegabytes() - before;
    std::filesystem::remove(path);
}
BENCHMARK(BM_CoordinatesToPdf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_GridLayoutAlone(benchmark::State& state)
{
    const std::vector<CCoo> records = coordinates(state.range(0));
    const RecordPrintRows rows(std::span<const CCoo>(records), [](const CCoo& r) { return cooCells(r); });
    const PrintTable table{PrintTableKind::Coordinates, "Print of bench.coo", "", cooHeaders(), &rows};
    CountingMeasure measure;
    std::size_t texts = 0;
    for (auto _ : state) {
        measure.widths = 0;
        const GridPrintLayout layout(table, measure, {9000, 13000});
        for (std::size_t p = 0; p < layout.pageCount(); ++p)
            texts += layout.page(p).texts.size();
    }
    benchmark::DoNotOptimize(texts);
    state.counters["widths_per_cell"] = static_cast<double>(measure.widths) / static_cast<double>(records.size() * 5);
}
BENCHMARK(BM_GridLayoutAlone)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
