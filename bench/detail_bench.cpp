// The detail computation over a large job: 100 set-ups on a grid of control stations, each
// oriented on two neighbours and levelled between two benchmarks, with 1000 detail points
// each (polar points with and without height, offsets, eccentric points, constructions on
// the previous points with their dummies, copies, lines with closes). Reports the time of
// one run and the peak memory of the process.

#include "bench/surveyreadings.h"
#include "core/records.h"
#include "drawing/detailpoints.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace meridan;
using bench::sight;

// Bundles the records of the whole job with the control stations and benchmarks copied from the
// grid, which BM_ComputeDetailPoints passes on as options.
struct Job {
    std::vector<CCal> records;
    std::vector<CChp> stations;
    std::vector<CChp> benchmarks;
};

Job largeJob(int stationCount, int pointsPerStation)
{
    Job job;
    const bench::SurveyGrid grid(stationCount);
    job.stations = grid.stations;
    job.benchmarks = grid.benchmarks;
    job.records.reserve(static_cast<std::size_t>(stationCount) * (pointsPerStation + 40));
    // Each detail point takes the next number through ++puntnr, so the records of one station
    // refer to one another by consecutive numbers.
    int puntnr = 1'000'000;
    for (int s = 0; s < stationCount; ++s) {
        const CChp& station = grid.appendSetUp(s, job.records, puntnr);
        const double sx = station.x, sy = station.y;

        for (int i = 0; i < pointsPerStation; ++i) {
            // The angle grows by 0.37 rad per point, and i % 97 keeps the distance between 5 and
            // 101. Sine goes to x and cosine to y. For example, i = 10 gives angle 3.7 and
            // distance 15, so the point lies about 7.96 west and 12.72 south of the station.
            const double angle = 0.37 * i;
            const double distance = 5.0 + (i % 97);
            const double x = sx + distance * std::sin(angle), y = sy + distance * std::cos(angle);
            const int number = ++puntnr;
            // Within each run of ten points, cases 0 to 7 each occur once and i % 10 of 8 or 9
            // falls to the default sight.
            switch (i % 10) {
            case 0: job.records.push_back(sight(number, ".1", 85, 1.3, "0", sx, sy, x, y)); break;
            case 1: job.records.push_back(sight(number, "01", 85, 1.3, "0", sx, sy, x, y)); break;
            case 2: job.records.push_back(sight(number, "-1", 85, 1.3, "0", sx, sy, x, y)); break;
            case 3: job.records.push_back(sight(number, "00", 55, 0, "0", sx, sy, x, y)); break;
            case 4: job.records.push_back(sight(number, "00", 54, 1.2, "0", sx, sy, x, y)); break;
            case 5: job.records.push_back(sight(number, "00", 51, 0.3, "0", sx, sy, x, y)); break;
            // At i % 10 == 6, number - 2 and number - 1 are the points of cases 4 and 5 just
            // written. Both dummy records carry the construction's own number and point back to
            // one of them, and the construction record follows after them.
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
                // At i % 10 == 7, number - 4 is the point of case 3 in the same run of ten. Case 3
                // always exists first because i is at least 7 here.
                copy.verwijsnr = std::to_string(number - 4);
                job.records.push_back(copy);
                break;
            }
            default: job.records.push_back(sight(number, "00", 85, 1.5, "0", sx, sy, x, y)); break;
            }
        }
    }
    // Line numbers are given only after every record is in place, so they run 1, 2, 3 … over
    // set-up and detail records alike.
    for (std::size_t i = 0; i < job.records.size(); ++i)
        job.records[i].linenr = static_cast<int>(i) + 1;
    return job;
}

double peakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    // The figure is the process's peak since it started, so it includes building the job as well
    // as the timed runs.
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // ru_maxrss is in kilobytes
}

void BM_ComputeDetailPoints(benchmark::State& state)
{
    // Building the job happens once per benchmark run, outside the timed loop.
    const Job job = largeJob(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    DetailPointOptions options;
    options.controlStations = job.stations;
    options.benchmarks = job.benchmarks;
    options.lineEnlargement = 20;
    std::size_t computed = 0;
    for (auto _ : state) {
        const DetailPointResult result = computeDetailPoints(job.records, options);
        // The count from the last iteration decides the skip below. A result with no points at all
        // is treated as a failed computation.
        computed = result.points.size();
        benchmark::DoNotOptimize(result.points.data());
    }
    if (computed == 0)
        state.SkipWithError("the computation failed");
    state.counters["records"] = static_cast<double>(job.records.size());
    state.counters["peak_MB"] = peakMegabytes();
    // The items rate counts input records, including set-up records and dummies, not computed
    // points.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.records.size()));
}
// 100 set-ups of 1000 detail points each give 100 000 detail points, plus the set-up and extra
// construction records.
BENCHMARK(BM_ComputeDetailPoints)->Args({100, 1000})->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
