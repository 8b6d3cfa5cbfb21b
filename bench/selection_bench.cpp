// The selection tools on 1 000 000 points: all pairs closer than 0.1 m (the hash grid), the
// rows inside a rectangle, the neighbours of one point and the rounding of every row.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target selection_bench && build/bench/bin/selection_bench

#include "tools/coordinaterounding.h"
#include "tools/pointselection.h"

#include <benchmark/benchmark.h>

#include <random>

namespace meridan {
namespace {

constexpr int kPoints = 1000000;

// A survey of 1 000 000 points over 1 km², on the 0.1 mm lattice; every 50th point is measured
// twice, a few centimetres apart, so the pairs search has doubles to find.
std::vector<tools::TablePoint> surveyPoints()
{
    std::mt19937 random(6);
    std::uniform_int_distribution<int> metres(0, 9999999);
    std::uniform_int_distribution<int> nearby(-400, 400);
    std::vector<tools::TablePoint> points;
    points.reserve(kPoints);
    for (int i = 1; i <= kPoints; ++i) {
        double x = 155000 + metres(random) / 1e4, y = 463000 + metres(random) / 1e4;
        if (i % 50 == 0) {
            x = points.back().x + nearby(random) / 1e4;
            y = points.back().y + nearby(random) / 1e4;
        }
        points.push_back({std::to_string(i), x, y, i % 7 == 0 ? kUnknownHeight : 2.5 + (i % 100) * 0.01234, {}, true, i});
    }
    return points;
}

void BM_NeighbourPairsBelowADecimetre(benchmark::State& state)
{
    const auto points = surveyPoints();
    std::size_t pairs = 0;
    for (auto _ : state) {
        const auto found = tools::neighbourPairs(points, 0, 0.1);
        pairs = found.size();
        benchmark::DoNotOptimize(found.data());
    }
    state.counters["pairs"] = static_cast<double>(pairs);
}
BENCHMARK(BM_NeighbourPairsBelowADecimetre)->Unit(benchmark::kMillisecond);

void BM_RowsInsideLimits(benchmark::State& state)
{
    const auto points = surveyPoints();
    for (auto _ : state) {
        const auto inside = tools::rowsInsideLimits(points, {155100, 463100}, {155900, 463900});
        benchmark::DoNotOptimize(inside.data());
    }
}
BENCHMARK(BM_RowsInsideLimits)->Unit(benchmark::kMillisecond);

void BM_NeighboursOfOnePoint(benchmark::State& state)
{
    const auto points = surveyPoints();
    for (auto _ : state) {
        const auto near = tools::neighboursOf(points, points[500000], 25);
        benchmark::DoNotOptimize(near.data());
    }
}
BENCHMARK(BM_NeighboursOfOnePoint)->Unit(benchmark::kMillisecond);

void BM_RoundEveryRowToHalfCentimetres(benchmark::State& state)
{
    const auto points = surveyPoints();
    const tools::RoundingStep step{tools::RoundingUnit::Centimetre, true};
    for (auto _ : state) {
        std::vector<tools::TablePoint> rounded;
        rounded.reserve(points.size());
        for (const tools::TablePoint& point : points)
            rounded.push_back(tools::roundedPoint(point, {true, true, true}, step));
        benchmark::DoNotOptimize(rounded.data());
    }
}
BENCHMARK(BM_RoundEveryRowToHalfCentimetres)->Unit(benchmark::kMillisecond);

void BM_RoundCoordinateTexts(benchmark::State& state)
{
    const auto points = surveyPoints();
    const tools::RoundingStep step{tools::RoundingUnit::Millimetre, false};
    for (auto _ : state)
        for (const tools::TablePoint& point : points)
            benchmark::DoNotOptimize(tools::roundCoordinate(point.x, step));
}
BENCHMARK(BM_RoundCoordinateTexts)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace meridan

BENCHMARK_MAIN();
