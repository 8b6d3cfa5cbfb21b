// The curve tools on large tables: intervals over 1 000 000 segments (about 4 000 000 new
// points), the number check of the arc and the clothoid over 1 000 000 rows, and the circle,
// plane and cone of a few points.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target curves_bench && build/bench/bin/curves_bench

#include "core/catalogue.h"
#include "tools/arcbetweenlines.h"
#include "tools/clothoid.h"
#include "tools/cone.h"
#include "tools/intervals.h"
#include "tools/planeequation.h"
#include "tools/threepointcircle.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace meridan {
namespace {

// With 1 000 001 rows there are 1 000 000 gaps between consecutive rows, the segment count the
// benchmarks work on.
constexpr int kRows = 1000001;

// Row i is numbered i as text and sits 4.5 further along x than row i-1, while y swaps between two
// values 0.7 apart. Every fifth row has kUnknownHeight; the other rows get a height from 2.50 to
// 3.49. For example, i = 7 gives x 155031.5, y 463000.7 and z 2.57, and i = 10 gives an unknown
// height.
std::vector<tools::TablePoint> rowsAlongARoad()
{
    std::vector<tools::TablePoint> points;
    // Reserving the full size up front keeps a million push_back calls from reallocating the
    // vector.
    points.reserve(kRows);
    for (int i = 1; i <= kRows; ++i)
        points.push_back({std::to_string(i), 155000 + i * 4.5, 463000 + (i % 2) * 0.7,
                          i % 5 == 0 ? kUnknownHeight : 2.5 + (i % 100) * 0.01, {}, true, i});
    return points;
}

// Builds a single table point with the same fixed trailing fields as the road rows, but with 0
// where a road row carries its loop index.
tools::TablePoint point(const char* number, double x, double y, double z)
{
    return {number, x, y, z, {}, true, 0};
}

// Each segment is about sqrt(4.5² + 0.7²) ≈ 4.55 long, so a fixed length of 1.0 leaves room for
// four new points per segment over the million segments. Every row is marked as chosen.
void BM_IntervalsEveryMetre(benchmark::State& state)
{
    // The rows are built once, outside the timed loop, so only withIntervalPoints is measured.
    const auto rows = rowsAlongARoad();
    const std::vector<bool> chosen(rows.size(), true);
    std::size_t added = 0;
    for (auto _ : state) {
        const auto list = tools::withIntervalPoints(rows, chosen, {tools::IntervalRule::FixedLength, 1.0});
        // Only the last iteration's count survives into the counter, which is the same in every
        // iteration because the input never changes.
        added = list->size() - rows.size();
        benchmark::DoNotOptimize(list->data());
    }
    state.counters["new points"] = static_cast<double>(added);
}
BENCHMARK(BM_IntervalsEveryMetre)->Unit(benchmark::kMillisecond);

void BM_ArcNumberCheck(benchmark::State& state)
{
    setLanguage(kEnglish);
    // The million-row table is built before the loop, so each iteration times only the arc
    // computation and its number check against the table.
    const tools::PointTable table(rowsAlongARoad());
    // The first two points lie on the x axis and the last two on the y axis, so the two lines meet
    // at right angles at the origin.
    const std::array<tools::TablePoint, 4> lines{point("1", 50, 0, 0), point("2", 20, 0, 0), point("3", 0, -50, 0),
                                                 point("4", 0, -20, 0)};
    for (auto _ : state)
        benchmark::DoNotOptimize(tools::arcBetweenLines(table, lines, {10, 8, 5000000}));
}
BENCHMARK(BM_ArcNumberCheck)->Unit(benchmark::kMillisecond);

void BM_ClothoidNumberCheck(benchmark::State& state)
{
    const tools::PointTable table(rowsAlongARoad());
    const tools::TablePoint start = point("1", 0, 0, 0), end = point("2", 1.9684, 41.5353, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(
            tools::clothoidBetween(table, start, end, {60, 40, 10, 5000000, tools::ClothoidSide::Right}));
}
BENCHMARK(BM_ClothoidNumberCheck)->Unit(benchmark::kMillisecond);

// All six points lie 5 from (155100, 463100) in plan. For example, (155103, 463104) is off by 3
// and 4. The base points sit near height 10 and the top points near height 15.
void BM_CirclePlaneAndCone(benchmark::State& state)
{
    const tools::TablePoint a = point("1", 155105, 463100, 10), b = point("2", 155100, 463105, 10.5),
                            c = point("3", 155095, 463100, 9.7);
    const std::array<tools::TablePoint, 3> top{point("4", 155100, 463095, 15), point("5", 155103, 463104, 15.4),
                                               point("6", 155096, 463097, 14.8)};
    for (auto _ : state) {
        benchmark::DoNotOptimize(tools::circleThroughThreePoints(a, b, c, true));
        benchmark::DoNotOptimize(tools::planeEquationThrough(a, b, c));
        benchmark::DoNotOptimize(tools::coneThrough({a, b, c}, top));
    }
}
// Microseconds, because these inputs are only a handful of points, not the million-row table.
BENCHMARK(BM_CirclePlaneAndCone)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace meridan

BENCHMARK_MAIN();
