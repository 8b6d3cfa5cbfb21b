// The construction pass over a large detail list: lines of every identifier with bends,
// arcs, rectangles and circles, symbols in between, and (for the wire model) one point in
// seven without a height.

#include "core/records.h"
#include "drawing/constructions.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace meridan;

// Builds the points in groups of 15, one group per line identifier 1 to 9 in turn. It stops once
// fewer than 16 slots remain, so the list can fall short of count: 10000 gives 666 groups, which
// is 9990 points.
std::vector<CCpt> largeDetailList(int count)
{
    std::vector<CCpt> points;
    points.reserve(static_cast<std::size_t>(count));
    double originX = 1000, originY = 2000;
    auto add = [&](const std::string& tc, double dx, double dy) {
        CCpt point;
        // Point numbers run from 1 in the order the points are added.
        point.puntnr = static_cast<int>(points.size()) + 1;
        point.tc = tc;
        point.lc = "12";
        // Every seventh point number gets rc 55; all the others get rc 85.
        point.rc = point.puntnr % 7 == 0 ? 55 : 85;
        point.x = originX + dx;
        point.y = originY + dy;
        // Heights stay between 10.00 and 10.99.
        point.z = 10 + 0.01 * (point.puntnr % 100);
        points.push_back(point);
    };
    // A road edge with a bend (tangent shift), a building (rectangle), a manhole (circle).
    const double r = 10, m = r * std::sqrt(0.5);
    while (static_cast<int>(points.size()) + 16 <= count) {
        for (int line = 1; line <= 9 && static_cast<int>(points.size()) + 16 <= count; ++line) {
            const std::string id = std::to_string(line);
            add("." + id, -60, 0);
            add("0" + id, -50, 0);
            add("0" + id, -10.03, 0);
            // This point lies 10 m from (-10, 10), halfway along that circle between its
            // neighbours at (-10.03, 0) and (0, 10.02).
            add("1" + id, -10 + m, 10 - m);
            add("2" + id, 0, 10.02);
            add("0" + id, 0, 50);
            add("." + id, 20, 20);
            add("0" + id, 20, 10);
            add("4" + id, 32.5, 10);
            add("-" + id, 0, 0);
            add("." + id, 40, 0);
            add("1" + id, 41, 1);
            add("3" + id, 42, 0);
            add("60", 5, 5);
            add("90", 6, 6);
            // Each group is shifted 7 m east and 3 m north of the one before it.
            originX += 7;
            originY += 3;
        }
    }
    return points;
}

void BM_BuildDrawingList2D(benchmark::State& state)
{
    const auto points = largeDetailList(static_cast<int>(state.range(0)));
    const ConstructionOptions options;
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDrawingList2D(points, options));
    // Counts the points actually built, which can be fewer than range(0).
    state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}
BENCHMARK(BM_BuildDrawingList2D)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_BuildDrawingList3D(benchmark::State& state)
{
    const auto points = largeDetailList(static_cast<int>(state.range(0)));
    ConstructionOptions options;
    // The second argument chooses arcs as polylines (1) or not (0).
    options.arcsAsPolylines = state.range(1) != 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(buildDrawingList3D(points, options));
    state.SetItemsProcessed(state.iterations() * static_cast<long>(points.size()));
}
// Both runs use 100000 requested points, which builds 99990.
BENCHMARK(BM_BuildDrawingList3D)->Args({100000, 0})->Args({100000, 1})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
