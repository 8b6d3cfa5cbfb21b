// The auxiliary control points of a large calculation: 10 000 set-ups on a grid of control
// stations, each oriented on two neighbours and levelled between two benchmarks, with five
// rc 48 sights each (50 000 new points): the run from the files to the saved .caplog and the
// list handed over (which no one saves here). A second size shows whether it stays linear.

#include "bench/surveyreadings.h"
#include "core/recordfiles.h"
#include "reduction/auxiliarypoints.h"

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace meridan;
using bench::sight;

constexpr int kSightsPerSetUp = 5;

struct Job {
    std::vector<CCal> records;
    std::vector<CChp> stations;
    std::vector<CChp> benchmarks;
};

Job auxiliaryJob(int setUps)
{
    Job job;
    const bench::SurveyGrid grid(setUps);
    job.stations = grid.stations;
    job.benchmarks = grid.benchmarks;
    int puntnr = 1'000'000;
    int auxiliaryNumber = 2'000'000;
    for (int s = 0; s < setUps; ++s) {
        const CChp& station = grid.appendSetUp(s, job.records, puntnr);
        const double sx = station.x, sy = station.y;
        for (int i = 0; i < kSightsPerSetUp; ++i) {
            const double angle = 1.1 * i + 0.3;
            const double distance = 20.0 + 7.0 * i;
            job.records.push_back(sight(++puntnr, "00", 48, 1.3, std::to_string(++auxiliaryNumber), sx, sy,
                                        sx + distance * std::sin(angle), sy + distance * std::cos(angle)));
        }
    }
    for (std::size_t i = 0; i < job.records.size(); ++i)
        job.records[i].linenr = static_cast<int>(i) + 1;
    return job;
}

void BM_AuxiliaryPoints(benchmark::State& state)
{
    const int setUps = static_cast<int>(state.range(0));
    const Job job = auxiliaryJob(setUps);
    const auto folder =
        std::filesystem::temp_directory_path() / ("meridan-auxiliary-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    if (!writeChpRecords(folder / "job.cfp", job.stations) || !writeChpRecords(folder / "job.chp", job.benchmarks)) {
        state.SkipWithError("the control files could not be written");
        return;
    }
    AuxiliaryPointsJob run;
    run.calFile = folder / "job01.cal";
    run.records = job.records;
    run.cfpFile = folder / "job.cfp";
    run.chpFile = folder / "job.chp";
    run.askForBenchmarks = false;
    for (auto _ : state) {
        // No one saves the list handed over, so the run answers false after all its work.
        benchmark::DoNotOptimize(computeAuxiliaryPoints(run));
    }
    if (!std::filesystem::exists(auxiliaryReportPath(run.calFile)))
        state.SkipWithError("the computation stopped before its report");
    std::filesystem::remove_all(folder);
    state.counters["setups"] = setUps;
    state.counters["rc48"] = setUps * kSightsPerSetUp;
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.records.size()));
}
BENCHMARK(BM_AuxiliaryPoints)->Arg(2'000)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
