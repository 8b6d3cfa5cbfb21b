// The detail computation over a large job: 100 set-ups on a grid of control stations, each
// oriented on two neighbours and levelled between two benchmarks, with 1000 detail points
// each (polar points with and without height, offsets, eccentric points, constructions on
// the previous points with their dummies, copies, lines with closes). Reports the time of
// one run and the peak memory of the process.

#include "core/records.h"
#include "drawing/constants.h"
#include "drawing/detailpoints.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace meridan;

constexpr double kSpacing = 200.0; // m between neighbouring control stations

struct Job {
    std::vector<CCal> records;
    std::vector<CChp> stations;
    std::vector<CChp> benchmarks;
};

CChp controlPoint(int number, double x, double y, double z)
{
    CChp point;
    point.puntnr = number;
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

// The readings of a noise-free sight from (sx, sy) with orientation 0 (the circle reads
// bearings) to (x, y), level.
CCal sight(int puntnr, const std::string& tc, int rc, double maat, const std::string& verwijsnr, double sx, double sy,
           double x, double y)
{
    CCal record;
    record.puntnr = puntnr;
    record.tc = tc;
    record.lc = "12";
    record.rc = rc;
    record.maat = maat;
    record.verwijsnr = verwijsnr;
    double hz = std::atan2(x - sx, y - sy) * kRho;
    if (hz < 0)
        hz += 400.0;
    record.hz = hz;
    record.V = 99.5;
    record.sd = std::hypot(x - sx, y - sy) / std::sin(99.5 / kRho);
    return record;
}

Job largeJob(int stationCount, int pointsPerStation)
{
    Job job;
    const int side = static_cast<int>(std::ceil(std::sqrt(stationCount))) + 1;
    for (int row = 0; row <= side; ++row)
        for (int column = 0; column <= side; ++column) {
            const int number = 1 + row * (side + 1) + column;
            job.stations.push_back(controlPoint(number, 100000 + column * kSpacing, 400000 + row * kSpacing,
                                                kUnknownHeight));
            job.benchmarks.push_back(controlPoint(100000 + number, 100000 + column * kSpacing + 30,
                                                  400000 + row * kSpacing, 5.0 + 0.001 * number));
        }
    job.records.reserve(static_cast<std::size_t>(stationCount) * (pointsPerStation + 40));
    int puntnr = 1'000'000;
    for (int s = 0; s < stationCount; ++s) {
        const int row = s / side, column = s % side;
        const CChp& station = job.stations[static_cast<std::size_t>(row * (side + 1) + column)];
        const CChp& east = job.stations[static_cast<std::size_t>(row * (side + 1) + column + 1)];
        const CChp& north = job.stations[static_cast<std::size_t>((row + 1) * (side + 1) + column)];
        const double sx = station.x, sy = station.y;
        CCal setup;
        setup.puntnr = station.puntnr;
        setup.tc = "00";
        setup.rc = 35;
        setup.maat = 1.55;
        setup.verwijsnr = std::to_string(station.puntnr);
        job.records.push_back(setup);
        job.records.push_back(sight(east.puntnr, "00", 45, 0, std::to_string(east.puntnr), sx, sy, east.x, east.y));
        job.records.push_back(sight(north.puntnr, "00", 45, 0, std::to_string(north.puntnr), sx, sy, north.x, north.y));
        const CChp& back = job.benchmarks[static_cast<std::size_t>(row * (side + 1) + column)];
        const CChp& fore = job.benchmarks[static_cast<std::size_t>(row * (side + 1) + column + 1)];
        job.records.push_back(sight(++puntnr, "00", 81, 1.5, std::to_string(back.puntnr), sx, sy, back.x, back.y));
        job.records.push_back(sight(++puntnr, "00", 89, 1.5, std::to_string(fore.puntnr), sx, sy, fore.x, fore.y));

        for (int i = 0; i < pointsPerStation; ++i) {
            const double angle = 0.37 * i;
            const double distance = 5.0 + (i % 97);
            const double x = sx + distance * std::sin(angle), y = sy + distance * std::cos(angle);
            const int number = ++puntnr;
            switch (i % 10) {
            case 0: job.records.push_back(sight(number, ".1", 85, 1.3, "0", sx, sy, x, y)); break;
            case 1: job.records.push_back(sight(number, "01", 85, 1.3, "0", sx, sy, x, y)); break;
            case 2: job.records.push_back(sight(number, "-1", 85, 1.3, "0", sx, sy, x, y)); break;
            case 3: job.records.push_back(sight(number, "00", 55, 0, "0", sx, sy, x, y)); break;
            case 4: job.records.push_back(sight(number, "00", 54, 1.2, "0", sx, sy, x, y)); break;
            case 5: job.records.push_back(sight(number, "00", 51, 0.3, "0", sx, sy, x, y)); break;
            case 6: {
                // A construction on the two points before, with the conversion's dummies.
                for (int back : {number - 2, number - 1}) {
                    CCal dummy;
                    dummy.puntnr = number;
                    dummy.tc = "77";
                    dummy.rc = 75;
                    dummy.verwijsnr = std::to_string(back);
                    dummy.info = "dum";
                    job.records.push_back(dummy);
                }
                CCal construction;
                construction.puntnr = number;
                construction.tc = "00";
                construction.rc = 74;
                construction.maat = 2.0;
                job.records.push_back(construction);
                break;
            }
            case 7: {
                CCal copy;
                copy.puntnr = number;
                copy.tc = "90";
                copy.rc = 75;
                copy.verwijsnr = std::to_string(number - 4);
                job.records.push_back(copy);
                break;
            }
            default: job.records.push_back(sight(number, "00", 85, 1.5, "0", sx, sy, x, y)); break;
            }
        }
    }
    for (std::size_t i = 0; i < job.records.size(); ++i)
        job.records[i].linenr = static_cast<int>(i) + 1;
    return job;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

void BM_ComputeDetailPoints(benchmark::State& state)
{
    const Job job = largeJob(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DetailPointOptions options;
    options.controlStations = job.stations;
    options.benchmarks = job.benchmarks;
    options.lineEnlargement = 20;
    std::size_t computed = 0;
    for (auto _ : state) {
        const DetailPointResult result = computeDetailPoints(job.records, options);
        computed = result.points.size();
        benchmark::DoNotOptimize(result.points.data());
    }
    if (computed == 0)
        state.SkipWithError("the computation failed");
    state.counters["records"] = static_cast<double>(job.records.size());
    state.counters["peak_MB"] = peakMegabytes();
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.records.size()));
}
BENCHMARK(BM_ComputeDetailPoints)->Args({100, 1000})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
