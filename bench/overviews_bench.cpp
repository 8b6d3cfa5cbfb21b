// The overview drawings at their largest: a coordinate drawing of a scanned field (with
// labels, height texts and the connection line), a control overview of a national network,
// and the block table of a project that used every block. Reports the time per drawing and
// the file size (counter "MB").

#include "core/host.h"
#include "drawing/overviews.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace meridan;

std::filesystem::path scratch(const char* name)
{
    return std::filesystem::temp_directory_path() / ("meridan-" + std::string(name) + "-" + std::to_string(::getpid()) + ".dxf");
}

void finishRun(benchmark::State& state, const std::filesystem::path& path, std::int64_t items)
{
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    state.SetItemsProcessed(state.iterations() * items);
    std::filesystem::remove(path, ec);
}

void BM_CoordinateDrawing(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    std::vector<CCoo> records(static_cast<std::size_t>(points));
    for (int i = 0; i < points; ++i) {
        CCoo& record = records[static_cast<std::size_t>(i)];
        record.puntnr = 100000 + i;
        record.x = 155000.0 + (i % 1000) * 1.234;
        record.y = 463000.0 + (i / 1000) * 1.567;
        record.z = 2.0 + (i % 97) * 0.013;
        record.info = "kerb";
    }
    CoordinateDrawingSettings settings;
    settings.opt3d = state.range(1) != 0;
    const auto path = scratch("coordinate-drawing");
    for (auto _ : state)
        if (!writeCoordinateDrawing(path, records, settings)) {
            state.SkipWithError("drawing not written (templates missing?)");
            return;
        }
    finishRun(state, path, points);
}
// About six handles a point: 300 000 points is near the most one DXF drawing holds with the
// writer's handle numbering (a million is refused with message 3500, nothing written).
BENCHMARK(BM_CoordinateDrawing)
    ->Args({10000, 0})
    ->Args({300000, 0})
    ->Args({300000, 1})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

void BM_ControlOverview(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    std::vector<CChp> stations(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        stations[static_cast<std::size_t>(i)].puntnr = 1000 + i;
        stations[static_cast<std::size_t>(i)].x = 155000.0 + (i % 400) * 25.0;
        stations[static_cast<std::size_t>(i)].y = 463000.0 + (i / 400) * 25.0;
    }
    std::vector<CChp> benchmarks(stations.begin(), stations.begin() + count / 10);
    ControlOverview overview;
    overview.stations = stations;
    overview.benchmarks = benchmarks;
    const auto path = scratch("control-overview");
    for (auto _ : state)
        if (!writeControlOverviewDxf(path, overview)) {
            state.SkipWithError("drawing not written (templates missing?)");
            return;
        }
    finishRun(state, path, count);
}
BENCHMARK(BM_ControlOverview)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BlockOverviewOfEveryBlock(benchmark::State& state)
{
    BlockUsage usage;
    for (int block = 50; block <= 99; ++block)
        usage.markBlockUsed(block);
    BlockList blocks;
    const auto path = scratch("block-overview");
    for (auto _ : state)
        if (!writeBlockOverviewDxf(path, usage, blocks, "survey", 500)) {
            state.SkipWithError("drawing not written (templates missing?)");
            return;
        }
    finishRun(state, path, 43);
}
BENCHMARK(BM_BlockOverviewOfEveryBlock)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
