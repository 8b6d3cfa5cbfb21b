// The point tools on 1 000 000 points: the stake-out table and the chain-and-offset table,
// each with writing its file, and the 3D offset of every row.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target pointtools_bench && build/bench/bin/pointtools_bench

#include "core/catalogue.h"
#include "core/textfile.h"
#include "tools/chainoffset.h"
#include "tools/newpoint.h"
#include "tools/offset3d.h"
#include "tools/stakeouttable.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace meridan {
namespace {

// One million points; the grid below has 997 points a row, so these make 1 004 rows, the last of
// them partial.
constexpr int kPoints = 1000000;

std::vector<tools::TablePoint> surveyPoints()
{
    std::vector<tools::TablePoint> points;
    points.reserve(kPoints);
    // Point i lies in column i % 997 and row i / 997; every seventh point has kUnknownHeight, so
    // the tools also meet points without a height.
    for (int i = 1; i <= kPoints; ++i)
        points.push_back({std::to_string(i), 155000 + (i % 997) * 1.234, 463000 + (i / 997) * 2.345,
                          i % 7 == 0 ? kUnknownHeight : 2.5 + (i % 100) * 0.01, {}, true, i});
    return points;
}

std::filesystem::path scratchFile(const char* name)
{
    // The process id in the name keeps runs started at the same time from writing the same file.
    return std::filesystem::temp_directory_path() / ("meridan-bench-" + std::to_string(::getpid()) + name);
}

bool writeText(const std::filesystem::path& path, const std::string& text)
{
    auto writer = TextFileWriter::open(path);
    // Gives false when the file cannot be opened or written, and commits only after the text was
    // written in full.
    return writer && writer->writeText(text) && writer->commit();
}

void BM_StakeoutTableWithFile(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto points = surveyPoints();
    const auto path = scratchFile(".txt");
    for (auto _ : state)
        if (!writeText(path, tools::stakeoutTable(points[0], points, "/data/job.coo")))
            state.SkipWithError("writing failed");
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_StakeoutTableWithFile)->Unit(benchmark::kMillisecond);

void BM_ChainOffsetTableWithFile(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto points = surveyPoints();
    // points[0] and points[500] are i = 1 and i = 501, both in row 0, so the baseline runs along x
    // only, about 617 m long.
    const auto baseline = tools::baselineOf(points[0], points[500], false);
    const auto path = scratchFile(".chain.txt");
    for (auto _ : state) {
        // The table is built inside the timed loop, so the time covers building and writing it.
        const auto table = tools::chainOffsetTable(*baseline, points);
        if (!table || !writeText(path, *table))
            state.SkipWithError("the table failed");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_ChainOffsetTableWithFile)->Unit(benchmark::kMillisecond);

void BM_Offset3D(benchmark::State& state)
{
    const auto points = surveyPoints();
    // points[0], points[1] (row 0) and points[997] (i = 998, row 1) have heights 2.51, 2.52 and
    // 3.48, none unknown, and do not lie on one line, so they span a plane to offset 0.02 along.
    const auto shift = tools::offsetAlongNormal(points[0], points[1], points[997], 0.02);
    for (auto _ : state) {
        // Copying a million points is left out of the timing, so the time counts only the shift of
        // every row.
        state.PauseTiming();
        std::vector<tools::TablePoint> moved = points;
        state.ResumeTiming();
        for (tools::TablePoint& point : moved)
            point = tools::shifted(point, shift->x, shift->y, shift->z);
        // Keeps the shifted points in use, so the loop that makes them cannot be dropped.
        benchmark::DoNotOptimize(moved.data());
    }
    state.SetItemsProcessed(state.iterations() * kPoints);
}
BENCHMARK(BM_Offset3D)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace meridan

BENCHMARK_MAIN();
