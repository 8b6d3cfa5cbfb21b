// The code checks over a large calculation and the geometry routines the drawing
// passes call per point.

#include "core/records.h"
#include "drawing/codes.h"
#include "drawing/geometry.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace meridan;

// A station, then line objects of lines 1-9 in turn (start, vertices, an arc, a close),
// blocks and points: `count` records that pass both checks.
std::vector<CCal> largeCalculation(int count)
{
    // The result can fall short of count. With count 10000, the station and 136 full rounds of 73
    // records reach 9929. Eight more lines bring it to 9993, the closing record makes 9994, and
    // 9994 + 10 no longer fits.
    std::vector<CCal> records;
    records.reserve(static_cast<std::size_t>(count));
    // Numbers each record by its position, so puntnr and linenr both run 1, 2, 3 … without gaps.
    auto add = [&](const std::string& tc, int rc) {
        CCal record;
        record.puntnr = static_cast<int>(records.size()) + 1;
        record.linenr = record.puntnr;
        record.tc = tc;
        record.rc = rc;
        records.push_back(record);
    };
    add("0", 35);
    const char* shape[] = {".", "0", "0", "1", "2", "0", "-"};
    while (static_cast<int>(records.size()) + 10 <= count) {
        // The guard of 8 stops before a line object of seven shape records and its "77" record
        // would pass count, so no line is cut off halfway.
        for (int line = 1; line <= 9 && static_cast<int>(records.size()) + 8 <= count; ++line) {
            for (const char* action : shape)
                add(std::string(action) + std::to_string(line), 51);
            add("77", 75);
        }
        add("0", 45);
    }
    return records;
}

void BM_CheckLineCodes(benchmark::State& state)
{
    const auto records = largeCalculation(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(checkLineCodes(records));
    // The items rate is records checked per second, so the two sizes can be compared directly.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(records.size()));
}
BENCHMARK(BM_CheckLineCodes)->Arg(10000)->Arg(100000);

void BM_CheckCodeCombinations(benchmark::State& state)
{
    const auto records = largeCalculation(static_cast<int>(state.range(0)));
    for (auto _ : state)
        benchmark::DoNotOptimize(checkCodeCombinations(records));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(records.size()));
}
BENCHMARK(BM_CheckCodeCombinations)->Arg(10000)->Arg(100000);

void BM_BearingDistance(benchmark::State& state)
{
    // Moving x by 0.37 each iteration gives every call a different second point.
    double x = 0.1;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bearingDistanceGon({100.0, 200.0}, {x, 150.0}));
        x += 0.37;
    }
}
BENCHMARK(BM_BearingDistance);

void BM_ArcPolyline3D(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(arcPolyline3D({10, 0, 1}, {7.07, 7.07, 1.5}, {0, 10, 2}, false));
}
BENCHMARK(BM_ArcPolyline3D);

void BM_TangentShift(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tangentShift({-30, 0}, {0.05, 0}, {4.54, 0.99}, {8.1, 4.1}, {28, 20}, 0.5, 10));
}
BENCHMARK(BM_TangentShift);

void BM_SquareRectangle(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(squareRectangle2D({0.3, 10}, {0, 0}, {20, 0}));
}
BENCHMARK(BM_SquareRectangle);

} // namespace

// Supplies main, which runs every benchmark registered in this file.
BENCHMARK_MAIN();
