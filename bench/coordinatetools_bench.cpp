// The Coordinates menu's tools over a million rows: the comparison with a reference of a
// million points (in memory, from the files to the report, and with the drawing), averaging
// all doubles with 100 000 doubled numbers, renumbering a selection with its clash check,
// the stable sort by x, finding doubled numbers, and the helpers' sorts.

#include "core/recordfiles.h"
#include "core/programlog.h"
#include "tools/averagedoubles.h"
#include "tools/coordinatecomparison.h"
#include "tools/pointsort.h"
#include "tools/renumber.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace meridan;

constexpr int kRows = 1'000'000;

// Points 1 ... n on a lattice; the reference the same points shifted by up to 5 mm, listed
// backwards so that no lookup can ride on the order.
std::vector<CCoo> documentPoints(int count)
{
    std::vector<CCoo> points(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CCoo& p = points[static_cast<std::size_t>(i)];
        p.puntnr = i + 1;
        p.x = 155000.0 + (i % 1000) * 0.5;
        p.y = 463000.0 + (i / 1000) * 0.5;
        p.z = i % 7 == 0 ? kUnknownHeight : 1.0 + (i % 100) * 0.01;
    }
    return points;
}

std::vector<CCoo> referencePoints(const std::vector<CCoo>& document)
{
    std::vector<CCoo> reference(document.rbegin(), document.rend());
    for (std::size_t i = 0; i < reference.size(); ++i) {
        reference[i].x += static_cast<double>(i % 6) * 0.001;
        reference[i].y -= static_cast<double>(i % 4) * 0.001;
    }
    return reference;
}

std::filesystem::path benchFolder()
{
    const auto folder = std::filesystem::temp_directory_path() / ("meridan-coords-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    return folder;
}

tools::CompareOptions threeAxes(bool drawing)
{
    tools::CompareOptions options;
    options.z = true;
    options.exportDxf = drawing;
    return options;
}

void BM_CompareInMemory(benchmark::State& state)
{
    const std::vector<CCoo> document = documentPoints(kRows);
    const std::vector<CCoo> reference = referencePoints(document);
    const tools::CompareOptions options = threeAxes(false);
    for (auto _ : state) {
        const tools::Comparison comparison = tools::compareCoordinates(document, reference, options);
        benchmark::DoNotOptimize(comparison.points.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_CompareInMemory)->Unit(benchmark::kMillisecond);

// From the two files to the saved report (argument 1: with the drawing). With the drawing
// 200 000 rows: at about nine handles a point, near the most one DXF drawing holds.
void BM_CompareFiles(benchmark::State& state)
{
    const bool drawing = state.range(0) != 0;
    const int rows = drawing ? 200'000 : kRows;
    const auto folder = benchFolder();
    const std::vector<CCoo> document = documentPoints(rows);
    if (!writeCooRecords(folder / "doc.coo", document) ||
        !writeCooRecords(folder / "ref.coo", referencePoints(document))) {
        state.SkipWithError("the files could not be written");
        return;
    }
    const tools::CompareOptions options = threeAxes(drawing);
    const tools::ComparisonFiles files{folder / "doc.coo", folder / "ref.coo",
                                       drawing ? folder / "doc_div.dxf" : std::filesystem::path()};
    for (auto _ : state) {
        const RecordFile<CCoo> read = readCooRecords(files.document);
        const auto reference = tools::readReferenceRecords(files.reference);
        if (!read.ok || !reference) {
            state.SkipWithError("the files could not be read");
            break;
        }
        const tools::Comparison comparison = tools::compareCoordinates(read.records, *reference, options);
        // The drawing's templates are those of the build tree's data/ beside bin/.
        if (drawing && !tools::writeComparisonDrawing(comparison, options, files.drawing)) {
            state.SkipWithError("the drawing could not be written");
            break;
        }
        benchmark::DoNotOptimize(saveLog(tools::comparisonReport(comparison, options, files), folder / "doc.div"));
    }
    std::filesystem::remove_all(folder);
    state.SetItemsProcessed(state.iterations() * rows);
}
BENCHMARK(BM_CompareFiles)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

// A million rows of which 100 000 numbers occur twice, 1 mm apart.
void BM_AverageAllDoubles(benchmark::State& state)
{
    std::vector<CCoo> records = documentPoints(kRows);
    for (int i = 0; i < 100'000; ++i) {
        CCoo& doubled = records[static_cast<std::size_t>(kRows - 1 - i)];
        doubled = records[static_cast<std::size_t>(i * 9)];
        doubled.x += 0.001;
    }
    for (auto _ : state) {
        const auto averaged = tools::averageAllDoubles(records, "bench.coo", 0.05);
        if (!averaged || averaged->merged != 100'000) {
            state.SkipWithError("the doubles were not all merged");
            break;
        }
        benchmark::DoNotOptimize(averaged->records.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_AverageAllDoubles)->Unit(benchmark::kMillisecond);

tools::PointTable millionRowTable()
{
    const std::vector<CCoo> records = documentPoints(kRows);
    return tools::PointTable::fromRecords(records);
}

// Every other row renumbered from 2 000 001: the untouched numbers checked through a hash set.
void BM_RenumberSelection(benchmark::State& state)
{
    const tools::PointTable table = millionRowTable();
    std::vector<bool> selected(table.size());
    for (std::size_t i = 0; i < selected.size(); i += 2)
        selected[i] = true;
    for (auto _ : state) {
        const tools::Renumbering renumbered = tools::renumberRows(table, 2'000'001, selected);
        if (!renumbered) {
            state.SkipWithError("refused");
            break;
        }
        benchmark::DoNotOptimize(renumbered.points.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RenumberSelection)->Unit(benchmark::kMillisecond);

void BM_SortByX(benchmark::State& state)
{
    std::vector<tools::TablePoint> points = millionRowTable().points();
    std::mt19937 random(45);
    std::shuffle(points.begin(), points.end(), random);
    for (auto _ : state) {
        const auto sorted = tools::sortedPoints(points, tools::SortColumn::X, true);
        benchmark::DoNotOptimize(sorted.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByX)->Unit(benchmark::kMillisecond);

// The only doubled number sits in the last two rows.
void BM_FindDoubles(benchmark::State& state)
{
    std::vector<tools::TablePoint> points = millionRowTable().points();
    points.back().number = points[points.size() - 2].number;
    const tools::PointTable table(std::move(points));
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::nextDoubledRow(table, 0));
    state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FindDoubles)->Unit(benchmark::kMillisecond);

void BM_HelperSorts(benchmark::State& state)
{
    std::mt19937 random(4531);
    std::uniform_int_distribution<int> number(1, 99'999'999);
    std::vector<std::string> items(kRows);
    std::vector<double> a(kRows), b(kRows), c(kRows), d(kRows);
    std::vector<CCooCal> points(kRows);
    for (std::size_t i = 0; i < items.size(); ++i) {
        items[i] = std::to_string(number(random));
        a[i] = number(random);
        CCoo coo;
        coo.puntnr = number(random);
        points[i].setCoo(coo);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(tools::sortPointList(items).data());
        auto ka = a, kb = b, kc = c, kd = d;
        tools::sortParallelByFirst(ka, kb, kc, kd);
        auto kp = points;
        tools::sortCooCalByNumber(kp);
        benchmark::DoNotOptimize(kp.data());
    }
    state.SetItemsProcessed(state.iterations() * kRows * 3);
}
BENCHMARK(BM_HelperSorts)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
