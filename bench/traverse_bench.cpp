// Traverse computation of a large network: a closed loop of 10 000 stations (legs of about
// 100 m) read from the calculation records, then the loop and a two-sided traverse over
// the same stations, 10 000 eccentric stations beside them, and the network's MOVE3 files
// (20 000 directions, 10 000 stations).
// Each is linear in the number of stations.
// usage: traverse_bench [--benchmark_filter=...]

#include "core/catalogue.h"
#include "core/host.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/controlnetwork.h"
#include "reduction/eccentricstations.h"
#include "reduction/networkexport.h"
#include "reduction/traversecomputation.h"
#include "reduction/traverseobservations.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <numbers>
#include <string>
#include <vector>

using namespace meridan;

namespace {

// The number of loop stations. It is also the offset that keeps the eccentric stations' numbers
// (10 001 to 20 000) clear of the loop's (1 to 10 000).
constexpr int kStations = 10000;

struct Position {
    double x, y;
};

// Spaces the stations evenly on a circle whose circumference is 100 m times kStations, so each leg
// is a chord of about 100 m (radius about 159 155 m). The index is wrapped into 0 .. kStations - 1
// first, so -1 gives the last station and kStations gives the first.
Position stationAt(int i)
{
    const double radius = 100.0 * kStations / (2 * std::numbers::pi);
    const double angle = 2 * std::numbers::pi * ((i % kStations + kStations) % kStations) / kStations;
    return {radius * std::cos(angle), radius * std::sin(angle)};
}

// A face-one sight from `from` to loop station `target`. hz is the bearing from the +y axis turned
// towards +x, in gon (200/π per radian), moved into 0 .. 400, so a target in the +x direction
// reads 100. V 100 keeps the sight level, and sd is the plane distance. The target number wraps,
// so target kStations names station 1.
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
    // One station record and two directions per station.
    records.reserve(3 * kStations);
    for (int i = 0; i < kStations; ++i) {
        CCal station;
        station.rc = kRcStation;
        station.tc = "00";
        station.verwijsnr = std::to_string(i + 1);
        records.push_back(station);
        const Position here = stationAt(i);
        // Wrapped here so station 0 aims back at station kStations - 1 (numbered 10 000). The
        // forward target kStations is wrapped inside direction.
        records.push_back(direction(here, (i - 1 + kStations) % kStations));
        records.push_back(direction(here, i + 1));
    }
    return records;
}

void BM_ExtractTraverse(benchmark::State& state)
{
    setLanguage(kEnglish);
    // The records are built once, outside the timed loop, so only the extraction is measured.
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
    // Extraction runs once here, so only the loop computation is timed.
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
    // A fixed loop point numbered i % kStations + 1, at its position on the circle.
    const auto point = [](int i) {
        const Position p = stationAt(i);
        return TraversePoint{i % kStations + 1, {p.x, p.y}, true};
    };
    // The traverse starts at station 1, oriented on station 10 000, and ends at station 10 000,
    // oriented on station 1. It therefore runs once round the loop, with each end sighting the
    // other.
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

// 10 000 eccentric stations, each beside a station of the loop with directions and
// distances to it and to the next one, placed in one run (targets found by hash).
void BM_EccentricStations(benchmark::State& state)
{
    setLanguage(kEnglish);
    std::vector<CChp> known(kStations);
    std::vector<TraverseObservation> observations;
    observations.reserve(3 * kStations);
    for (int i = 0; i < kStations; ++i) {
        const Position p = stationAt(i);
        known[static_cast<std::size_t>(i)].puntnr = i + 1;
        known[static_cast<std::size_t>(i)].x = p.x;
        known[static_cast<std::size_t>(i)].y = p.y;
        // Each eccentric station stands 5 m (3 m in x, 4 m in y) from loop station i. It sights
        // station i and the next station, wrapping to station 1 after the last.
        const Position at{p.x + 3.0, p.y + 4.0};
        observations.push_back({kStations + i + 1, kRcEccentricStation});
        for (const int target : {i, (i + 1) % kStations}) {
            const Position t = stationAt(target);
            TraverseObservation o;
            o.number = target + 1;
            o.rc = kRcDirectionFaceOne;
            const double hz = std::atan2(t.x - at.x, t.y - at.y) * 200.0 / std::numbers::pi;
            o.hz = hz < 0 ? hz + 400.0 : hz;
            o.V = 100.0;
            // The sights are level, so the horizontal and slope distances are equal.
            o.hd = o.sd = std::hypot(t.x - at.x, t.y - at.y);
            observations.push_back(o);
        }
    }
    ControlNetworkJob job;
    const TraverseEntry entry;
    for (auto _ : state) {
        // A fresh copy of the known stations is made in each iteration, so every run places the
        // eccentric stations from the same start. The copy is inside the timed loop.
        std::vector<CChp> stations = known;
        std::string report;
        benchmark::DoNotOptimize(computeEccentricStations(job, entry, observations, stations, report));
        benchmark::DoNotOptimize(stations.data());
    }
    state.SetItemsProcessed(state.iterations() * kStations);
}
BENCHMARK(BM_EccentricStations)->Unit(benchmark::kMillisecond);

// The observation file of the loop (10 000 set-ups, 20 000 direction lines) and the
// coordinate and project files of its stations, written into a scratch folder.
void BM_NetworkExport(benchmark::State& state)
{
    setLanguage(kEnglish);
    settings().movefiles = true;
    const std::vector<CCal> records = loopRecords();
    std::vector<CChp> stations(kStations);
    for (int i = 0; i < kStations; ++i) {
        const Position p = stationAt(i);
        stations[static_cast<std::size_t>(i)].puntnr = i + 1;
        // The stations are shifted by (155 000, 463 000) from the circle's centre at the origin.
        // The loop records hold only directions and distances, so the shift does not change them.
        stations[static_cast<std::size_t>(i)].x = p.x + 155000.0;
        stations[static_cast<std::size_t>(i)].y = p.y + 463000.0;
        stations[static_cast<std::size_t>(i)].z = 1.5;
    }
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "meridan_network_bench";
    std::filesystem::create_directories(folder);
    // The coordinate file is written once, before the timed loop, and writeMOVE is given its path
    // along with the records.
    writeChpRecords(folder / "loop.cfp", stations);
    for (auto _ : state) {
        const auto observations = writeMOVE(folder / "loop.cal", records, folder / "loop.cfp", {});
        const auto written = writeMoveStationFiles(folder / "loop.cal", stations, true);
        // The flag combines two checks: that writeMOVE produced its observation result, and that
        // two station files came back.
        benchmark::DoNotOptimize(observations.has_value() && written.size() == 2);
    }
    state.SetItemsProcessed(state.iterations() * kStations);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_NetworkExport)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
