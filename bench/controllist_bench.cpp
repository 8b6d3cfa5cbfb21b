// "Avg. all" and save of a control-station list of 100 000 points of which 10 000 are
// doubled (every tenth number twice, 5 mm apart, within the margin), and the same list
// filled from its records, for the list dialog and the coordinate averaging that reuse it.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target controllist_bench && build/bench/bin/controllist_bench

#include "core/catalogue.h"
#include "core/settings.h"
#include "reduction/controllist.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace meridan {
namespace {

std::vector<CChp> doubledStations(int points, int doubles)
{
    std::vector<CChp> records;
    records.reserve(static_cast<std::size_t>(points + doubles));
    const int step = points / doubles;
    for (int i = 1; i <= points; ++i) {
        CChp r;
        r.puntnr = i;
        r.x = 155000 + (i % 997) * 1.234;
        r.y = 463000 + (i / 997) * 2.345;
        r.z = (i % 3 == 0) ? kUnknownHeight : 2.5 + (i % 100) * 0.01;
        records.push_back(r);
        if (i % step == 0) {
            r.x += 0.005;
            r.status = 4;
            records.push_back(r);
        }
    }
    return records;
}

void BM_FillList(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto records = doubledStations(100000, 10000);
    for (auto _ : state) {
        ControlList list(ControlListKind::Stations, records);
        benchmark::DoNotOptimize(list.rowCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(records.size()));
}
BENCHMARK(BM_FillList)->Unit(benchmark::kMillisecond);

void BM_AverageAllAndSave(benchmark::State& state)
{
    setLanguage(kEnglish);
    settings().backup = false;
    const auto records = doubledStations(100000, 10000);
    const auto path = std::filesystem::temp_directory_path() / ("meridan-bench-" + std::to_string(::getpid()) + ".cfp");
    for (auto _ : state) {
        state.PauseTiming();
        ControlList list(ControlListKind::Stations, records);
        state.ResumeTiming();
        const int merged = list.averageAll();
        if (merged != 10000 || !list.save(path))
            state.SkipWithError("averaging or saving failed");
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(records.size()));
}
BENCHMARK(BM_AverageAllAndSave)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace meridan

BENCHMARK_MAIN();
