// The stake-out export of 100 000 points in each format, written to a scratch folder: one
// pass over the points, one buffered write. The points lie in the Dutch RD grid (GSI8, which
// cannot hold them, gets points of a local grid), every tenth without a height and every
// hundredth switched off. The messages of the export go to a silent host.

#include "core/records.h"
#include "reduction/stakeout.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <vector>

namespace {

using namespace meridan;

std::vector<CCoo> points(int count, bool rdGrid)
{
    std::vector<CCoo> result(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        CCoo& p = result[static_cast<std::size_t>(i)];
        p.puntnr = i + 1;
        p.x = (rdGrid ? 155000.0 : 5000.0) + i * 0.0137;
        p.y = (rdGrid ? 463000.0 : 6000.0) - i * 0.0211;
        p.z = i % 10 == 0 ? kUnknownHeight : 2.0 + (i % 997) * 0.001;
        p.enabled = i % 100 != 0;
    }
    return result;
}

void BM_StakeoutExport(benchmark::State& state)
{
    const auto format = static_cast<StakeoutFormat>(state.range(0));
    const std::vector<CCoo> input = points(100000, format != StakeoutFormat::Gsi8);
    const std::filesystem::path out = std::filesystem::temp_directory_path() / "meridan_stakeout_bench.out";
    for (auto _ : state) {
        if (!exportSettingOut(input, out, format, 3))
            state.SkipWithError("export failed");
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(input.size()));
    std::filesystem::remove(out);
}
BENCHMARK(BM_StakeoutExport)->DenseRange(1, 6)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
