// A continuous levelling run of 100 000 set-ups (one track of 200 000 staff sights, its
// report written to a file, without and with the coo export), and the embedded validation of the same
// records as the detail computation runs it.
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target benchmarks_bench && build/bench/bin/benchmarks_bench

#include "core/catalogue.h"
#include "core/host.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "reduction/benchmarks.h"
#include "reduction/knownheights.h"
#include "reduction/leveltracks.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace meridan {
namespace {

constexpr int kSetUps = 100000;

// Every set-up on station 1, oriented on 2 and 3, levels 30 m back and 30 m fore along
// a line of turning points 1000, 1001, ...; staff readings vary a little.
std::vector<CCal> levellingRun(int setUps)
{
    std::vector<CCal> records;
    records.reserve(static_cast<std::size_t>(setUps) * 5);
    const auto add = [&records](int puntnr, int rc, const std::string& ref, double hz, double sd, double maat) {
        CCal& r = records.emplace_back();
        r.linenr = static_cast<std::int32_t>(records.size());
        r.puntnr = puntnr;
        r.tc = "00";
        r.lc = "00";
        r.rc = rc;
        r.verwijsnr = ref;
        r.hz = hz;
        r.V = 100.0;
        r.sd = sd;
        r.maat = maat;
    };
    for (int k = 0; k < setUps; ++k) {
        add(1, 35, "1", 0, 0, 1.5);
        add(2, 45, "2", 100.0, 100.0, 0);
        add(3, 45, "3", 0.0, 100.0, 0);
        add(10 * k + 1, k == 0 ? 81 : 88, std::to_string(1000 + k), 300.0, 30.0, 1.4 + (k % 7) * 0.01);
        add(10 * k + 2, k == setUps - 1 ? 89 : 84, std::to_string(1001 + k), 100.0, 30.0, 1.45 + (k % 5) * 0.01);
    }
    return records;
}

std::vector<CChp> stations()
{
    std::vector<CChp> list(3);
    list[0].puntnr = 1, list[0].x = 1000, list[0].y = 1000;
    list[1].puntnr = 2, list[1].x = 1100, list[1].y = 1000;
    list[2].puntnr = 3, list[2].x = 1000, list[2].y = 1100;
    return list;
}

// The surveyor types both ends of the track (and ticks the coo export when asked).
class BenchHost final : public Host {
public:
    bool cooExport = false;
    int messageBox(const std::string&, const std::string&, MsgIcon, const std::vector<std::string>&,
                   int defaultButton) override
    {
        return defaultButton;
    }
    std::optional<FileChoice> chooseOpenFile(const FileDialogRequest&) override { return std::nullopt; }
    std::optional<FileChoice> chooseSaveFile(const FileDialogRequest&) override { return std::nullopt; }
    void showReport(const std::string&, const std::string&, bool) override {}
    void openWithDefaultApp(const std::filesystem::path&) override {}
    void setBusy(bool) override {}
    bool editKnownHeights(KnownHeightsEntry& fields) override
    {
        for (KnownHeightsRow& row : fields.chosenRows()) {
            row.startZ = "10.000";
            row.endZ = "12.345";
        }
        fields.cooExport = cooExport;
        return true;
    }
};

void BM_LevellingRun(benchmark::State& state)
{
    setLanguage(kEnglish);
    settings().backup = false;
    BenchHost bench;
    bench.cooExport = state.range(0) != 0;
    ScopedHost scope(bench);
    const auto folder = std::filesystem::temp_directory_path() / ("meridan-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    BenchmarkRun run;
    run.calFile = folder / "run.cal";
    run.controlStationFile = folder / "run.cfp";
    run.benchmarkFile = folder / "run.chp";
    run.levelling = true;
    writeChpRecords(run.controlStationFile, stations());
    const auto records = levellingRun(kSetUps);
    for (auto _ : state) {
        std::vector<CChp> benchmarks;
        if (!computeBenchmarks(records, benchmarks, run))
            state.SkipWithError("the levelling run failed");
        benchmark::DoNotOptimize(benchmarks.data());
    }
    state.SetItemsProcessed(state.iterations() * kSetUps);
    std::filesystem::remove_all(folder);
}
// Argument 0: the report as .chprun; 1: with the coo export (.chprun.coo).
BENCHMARK(BM_LevellingRun)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_EmbeddedValidation(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto records = levellingRun(kSetUps);
    const auto known = stations();
    for (auto _ : state)
        benchmark::DoNotOptimize(validateLevelTracks(records, known, {}, 1.0));
    state.SetItemsProcessed(state.iterations() * kSetUps);
}
BENCHMARK(BM_EmbeddedValidation)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace meridan

BENCHMARK_MAIN();
