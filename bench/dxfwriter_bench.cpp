// The DXF writer on the largest drawings a job gives: symbols with two attributes and a
// point-number symbol per point, as the topographic drawing writes them. Reports the time per
// drawing and the file size (counter "MB").

#include "drawing/dxfwriter.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

using namespace meridan;

void BM_SymbolsWithAttributesAndPointNumbers(benchmark::State& state)
{
    const int points = static_cast<int>(state.range(0));
    const auto path = std::filesystem::temp_directory_path() / ("meridan-dxf-bench-" + std::to_string(::getpid()) + ".dxf");
    const double s = 0.4;
    DxfDrawingSetup setup;
    setup.blockScale = s;
    setup.ltScale = s / 2;
    // The templates of the program folder: the build tree's data/ beside bin/.
    for (auto _ : state) {
        auto dxf = DxfWriter::open(path, setup, {{"TRUNK", 3}});
        if (!dxf) {
            state.SkipWithError("templates or output not available");
            return;
        }
        for (int i = 0; i < points; ++i) {
            const Point3D at{155000.0 + (i % 1000) * 1.234, 463000.0 + (i / 1000) * 1.567, 0};
            dxf->setLayer("SEWER");
            dxf->writeInsert("52", at, true);
            dxf->writeAttrib("ATT1", "Cover level", {at.x + 0.6 * s, at.y - 1.1 * s, 0});
            dxf->writeAttrib("ATT2", "Invert level", {at.x + 0.6 * s, at.y - 2.3 * s, 0});
            dxf->writeSeqend();
        }
        dxf->setLayer("POINTNUMBER");
        for (int i = 0; i < points; ++i) {
            const Point3D at{155000.0 + (i % 1000) * 1.234, 463000.0 + (i / 1000) * 1.567, 0};
            dxf->writeInsert("90", at, true);
            dxf->writeAttrib("POINTNUMBER", std::to_string(100000 + i), {at.x + 0.6 * s, at.y - 1.1 * s, 0});
            dxf->writeSeqend();
        }
        if (!dxf->finish()) {
            state.SkipWithError("drawing not written");
            return;
        }
    }
    std::error_code ec;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path, ec)) / 1e6;
    state.SetItemsProcessed(state.iterations() * points);
    std::filesystem::remove(path, ec);
}
BENCHMARK(BM_SymbolsWithAttributesAndPointNumbers)->Arg(1000)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
