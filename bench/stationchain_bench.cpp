// The chained free-station network over 1 000 and 10 000 set-ups along a zigzag, each with
// two directions (previous and next station) and two tie points shared with the next
// set-up: the open and the closed chain with all their working files. Linear in the number
// of set-ups: every fit is closed-form over one block's few points.
// usage: stationchain_bench [--benchmark_filter=...]

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/settings.h"
#include "drawing/constants.h"
#include "reduction/stationchain.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

using namespace meridan;

namespace {

struct Position {
    double x, y;
};

// Station i (0-based) on a zigzag; in a closed chain the zigzag runs round a circle.
Position stationAt(int i, int n, bool closed)
{
    const double wiggle = (i % 2) ? 20.0 : -20.0;
    if (!closed)
        return {80.0 * i, wiggle};
    const double radius = 80.0 * n / (2 * M_PI);
    const double angle = 2 * M_PI * ((i % n + n) % n) / n;
    return {(radius + wiggle) * std::cos(angle), (radius + wiggle) * std::sin(angle)};
}

CCal sight(int puntnr, int rc, const Position& from, const Position& to, double orientation)
{
    CCal r;
    r.puntnr = puntnr;
    r.rc = rc;
    r.tc = "00";
    r.lc = "00";
    r.verwijsnr = std::to_string(puntnr);
    double bearing = std::atan2(to.x - from.x, to.y - from.y) * kRho - orientation;
    while (bearing < 0)
        bearing += 400.0;
    r.hz = std::round(bearing * 1e4) / 1e4;
    r.V = 100.0;
    r.sd = std::round(std::hypot(to.x - from.x, to.y - from.y) * 1e3) / 1e3;
    r.maat = 1.5;
    return r;
}

std::vector<CCal> chainRecords(int n, bool closed)
{
    const auto tieAt = [&](int i, int j) {
        const Position a = stationAt(i, n, closed), b = stationAt(i + 1, n, closed);
        return Position{(a.x + b.x) / 2 + (j ? 6.0 : -6.0), (a.y + b.y) / 2 + (j ? 15.0 : -15.0)};
    };
    // Stations 1 ... n round a closed chain, 2 ... n + 1 along an open one (1 and n + 2 its
    // end directions); tie points 100 000 + 2i + j between i and i + 1 (0-based).
    const auto stationNumber = [&](int i) { return closed ? (i % n + n) % n + 1 : i + 2; };
    std::vector<CCal> records;
    for (int i = 0; i < n; ++i) {
        const Position at = stationAt(i, n, closed);
        const double orientation = std::fmod(37.1234 * i, 400.0);
        CCal station;
        station.puntnr = stationNumber(i);
        station.rc = 35;
        station.tc = "00";
        station.lc = "00";
        station.verwijsnr = std::to_string(station.puntnr);
        station.maat = 1.5;
        records.push_back(station);
        records.push_back(sight(stationNumber(i - 1), 45, at, stationAt(i - 1, n, closed), orientation));
        records.push_back(sight(stationNumber(i + 1), 45, at, stationAt(i + 1, n, closed), orientation));
        for (const int pair : {i - 1, i}) {
            if (!closed && (pair < 0 || pair >= n - 1))
                continue;
            const int p = (pair % n + n) % n;
            for (int j = 0; j < 2; ++j)
                records.push_back(sight(100000 + 2 * p + j, 48, at, tieAt(pair, j), orientation));
        }
    }
    for (std::size_t k = 0; k < records.size(); ++k)
        records[k].linenr = static_cast<std::int32_t>(k + 1);
    return records;
}

void BM_StationChain(benchmark::State& state)
{
    setLanguage(kEnglish);
    settings().backup = false;
    const int n = static_cast<int>(state.range(0));
    const bool closed = state.range(1) != 0;
    const std::vector<CCal> records = chainRecords(n, closed);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "meridan_chain_bench";
    std::filesystem::create_directories(folder);
    StationChainJob job;
    job.calFile = folder / "chain01.cal";
    job.records = records;
    job.kind = closed ? ChainedNetwork::Loop : ChainedNetwork::Traverse;
    bool written = true;
    for (auto _ : state)
        written = !computeStationChain(job).result.empty() && written;
    if (!written)
        state.SkipWithError("no result written");
    state.SetItemsProcessed(state.iterations() * n);
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_StationChain)
    ->ArgsProduct({{1000, 10000}, {0, 1}})
    ->ArgNames({"setups", "closed"})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
