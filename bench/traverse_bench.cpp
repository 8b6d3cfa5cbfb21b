// Traverse computation of a large network: a closed loop of 10 000 stations (legs of about
// 100 m) read from the calculation records, then the loop and a two-sided traverse over
// the same stations. The computation is linear in the number of stations.
// usage: traverse_bench [--benchmark_filter=...]

#include "core/catalogue.h"
#include "core/host.h"
#include "reduction/traversecomputation.h"
#include "reduction/traverseobservations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace meridan;

namespace {

constexpr int kStations = 10000;

struct Position {
    double x, y;
};

Position stationAt(int i)
{
    const double radius = 100.0 * kStations / (2 * std::numbers::pi);
    const double angle = 2 * std::numbers::pi * ((i % kStations + kStations) % kStations) / kStations;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

CCal direction(const Position& from, int target)
{
    const Position to = stationAt(target);
    CCal r;
    r.rc = kRcDirectionFaceOne;
    r.tc = "00";
    r.verwijsnr = std::to_string(target % kStations + 1);
    double hz = std::atan2(to.x - from.x, to.y - from.y) * 200.0 / std::numbers::pi;
    r.hz = hz < 0 ? hz + 400.0 : hz;
    r.V = 100.0;
    r.sd = std::hypot(to.x - from.x, to.y - from.y);
    return r;
}

// Station i (numbered i + 1) aims back at station i - 1 and on at station i + 1.
std::vector<CCal> loopRecords()
{
    std::vector<CCal> records;
    records.reserve(3 * kStations);
    for (int i = 0; i < kStations; ++i) {
        CCal station;
        station.rc = kRcStation;
        station.tc = "00";
        station.verwijsnr = std::to_string(i + 1);
        records.push_back(station);
        const Position here = stationAt(i);
        records.push_back(direction(here, (i - 1 + kStations) % kStations));
        records.push_back(direction(here, i + 1));
    }
    return records;
}

void BM_ExtractTraverse(benchmark::State& state)
{
    setLanguage(kEnglish);
    const std::vector<CCal> records = loopRecords();
    for (auto _ : state) {
        ExtractedTraverse extracted = extractTraverse(records, kRcStation, kRcDirectionFaceOne);
        benchmark::DoNotOptimize(extracted.observations.data());
    }
    state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_ExtractTraverse)->Unit(benchmark::kMillisecond);

void BM_LoopTraverse(benchmark::State& state)
{
    setLanguage(kEnglish);
    const ExtractedTraverse extracted = extractTraverse(loopRecords(), kRcStation, kRcDirectionFaceOne);
    LoopTraverseInput input;
    input.lineScale = 1.00002;
    for (auto _ : state) {
        TraverseResult result = computeLoopTraverse(extracted.observations, input);
        benchmark::DoNotOptimize(result.stations.data());
    }
    state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_LoopTraverse)->Unit(benchmark::kMillisecond);

void BM_TwoSidedTraverse(benchmark::State& state)
{
    setLanguage(kEnglish);
    const ExtractedTraverse extracted = extractTraverse(loopRecords(), kRcStation, kRcDirectionFaceOne);
    PolygonTraverseInput input;
    input.twoSided = true;
    const auto point = [](int i) {
        const Position p = stationAt(i);
        return TraversePoint{i % kStations + 1, {p.x, p.y}, true};
    };
    input.first = point(0);
    input.beginDirection = point(kStations - 1);
    input.last = point(kStations - 1);
    input.endDirection = point(0);
    for (auto _ : state) {
        TraverseResult result = computePolygonTraverse(extracted.observations, input);
        benchmark::DoNotOptimize(result.stations.data());
    }
    state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_TwoSidedTraverse)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
