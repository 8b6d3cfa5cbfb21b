// The topographic drawing of a large drawing list: linking the attributes, the 2D drawing
// with point numbers, the wire model and the attribute table. Each writes a real file into
// the temporary folder with the templates of the program folder.

#include "core/blocklist.h"
#include "core/records.h"
#include "drawing/attributes.h"
#include "drawing/topography.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

using namespace meridan;

// The drawing list, its attribute records and its block list as largeJob leaves them. The DXF
// benchmarks pass the block list by address, so the Job must outlive their TopographyInput.
struct Job {
    std::vector<CCpt> points;
    std::vector<CAttr> attributes;
    BlockList blocks;
};

// `count` points: line objects of lines 1-9 (start, vertices, an arc, a close), then
// symbols, trees, number symbols and linked pairs with their attributes.
Job largeJob(int count)
{
    Job job;
    job.points.reserve(static_cast<std::size_t>(count));
    // Blocks 50 to 99 that have no description yet get a symbol entry on one of seven layers
    // chosen by block % 7, so block 57 lands on LAYER0 and block 58 on LAYER1. Entries that
    // already have a description are left as they are.
    for (int block = 50; block <= 99; ++block)
        if (job.blocks.entry(block).omschrijving.empty())
            job.blocks.entry(block) = {block, "symbol", "one", "two", std::string("LAYER").append(std::to_string(block % 7)), false, ""};
    // Numbers each point by its place in the list, from 1. The layer code is the number modulo 40
    // and the height is 10 m plus (number % 100) cm, so point 123 gets lc "3" and z 10.23. The
    // returned reference is used only before the next add, and since exactly `count` points are
    // added, the reserve keeps it from being moved.
    auto add = [&](const std::string& tc, double x, double y) -> CCpt& {
        CCpt point;
        point.puntnr = static_cast<int>(job.points.size()) + 1;
        point.tc = tc;
        point.lc = std::to_string(point.puntnr % 40);
        point.verwijsnr = std::string(1, '0');
        point.x = x;
        point.y = y;
        point.z = 10 + (point.puntnr % 100) * 0.01;
        job.points.push_back(point);
        return job.points.back();
    };
    // Half the points go to line objects, in whole groups of seven. For count 10 000 that is 714
    // groups, or 4 998 points, and the remaining 5 002 go to the loop below.
    const int lines = count / 2;
    const char* shape[] = {".", "0", "0", "1", "2", "0", "-"};
    double x = 1000;
    // Each pass lays a column of up to nine lines, 20 m apart in y, then moves 40 m in x. The
    // lines are 25 m long, so columns never touch. Both loops recheck the budget, so a column can
    // stop part-way.
    while (static_cast<int>(job.points.size()) + 7 <= lines) {
        for (int line = 1; line <= 9 && static_cast<int>(job.points.size()) + 7 <= lines; ++line) {
            const double y = 2000 + line * 20;
            const double dx[] = {0, 5, 10, 15, 20, 25, 25};
            const double dy[] = {0, 0, 0, 3, 0, 0, 0};
            for (int k = 0; k < 7; ++k)
                add(std::string(shape[k]) + std::to_string(line), x + dx[k], y + dy[k]);
        }
        x += 40;
    }
    // Fills the rest on a grid 300 points wide with 3 m spacing. k % 5 picks the kind, and two in
    // every five are pair points.
    int k = 0;
    while (static_cast<int>(job.points.size()) < count) {
        const double px = 1000 + (k % 300) * 3.0, py = 1000 + (k / 300) * 3.0;
        switch (k % 5) {
        case 0: add("55", px, py); break;
        case 1: {
            CCpt& tree = add("60", px, py);
            tree.stam = 30;
            tree.kroon = 400;
            break;
        }
        case 2: add("90", px, py); break;
        default: {
            CCpt& pair = add("89", px, py);
            CAttr record;
            record.puntnr = pair.puntnr;
            // The points made at k % 5 == 3 and 4 follow each other, so each names the other. For
            // points 5 004 and 5 005, both records first hold (5004, 5005).
            const int partner = k % 5 == 3 ? pair.puntnr + 1 : pair.puntnr - 1;
            record.setVal(1, std::to_string(std::min(pair.puntnr, partner)));
            record.setVal(2, std::to_string(std::max(pair.puntnr, partner)));
            job.attributes.push_back(record);
            break;
        }
        }
        ++k;
    }
    // Pairs: the first of two holds (A, B), the second (B, A).
    for (std::size_t i = 1; i < job.attributes.size(); i += 2) {
        // Attributes are pushed alternately by the k % 5 == 3 and k % 5 == 4 points, so the odd
        // indices hold the second of each pair. A trailing unpaired record sits at an even index
        // and keeps its order.
        CAttr& second = job.attributes[i];
        const std::string a = second.getVal(1), b = second.getVal(2);
        second.setVal(1, b);
        second.setVal(2, a);
    }
    std::string report;
    // The job is linked once here, so each benchmark starts from a list that has been through one
    // linkAttributes pass. The report is dropped.
    linkAttributes(job.points, job.attributes, report);
    return job;
}

std::filesystem::path scratch(const char* name) { return std::filesystem::temp_directory_path() / name; }

void BM_LinkAttributes(benchmark::State& state)
{
    Job job = largeJob(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        std::string report;
        linkAttributes(job.points, job.attributes, report);
        benchmark::DoNotOptimize(report);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.points.size()));
}
BENCHMARK(BM_LinkAttributes)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteTopographyDxf(benchmark::State& state)
{
    const Job job = largeJob(static_cast<int>(state.range(0)));
    TopographyInput input;
    input.drawingList = job.points;
    input.blocks = &job.blocks;
    TopographyOptions options;
    options.puntnummers = true;
    const auto path = scratch("meridan_topography_bench.dxf");
    for (auto _ : state) {
        std::string report;
        benchmark::DoNotOptimize(writeTopographyDxf(path, input, options, report));
    }
    // The size is that of the file the last iteration wrote, read before the file is removed.
    state.counters["file MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.points.size()));
}
BENCHMARK(BM_WriteTopographyDxf)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteWireModelDxf(benchmark::State& state)
{
    const Job job = largeJob(static_cast<int>(state.range(0)));
    TopographyInput input;
    input.drawingList = job.points;
    input.blocks = &job.blocks;
    WireModelOptions options;
    options.heightDecimals = 3;
    const auto path = scratch("meridan_wiremodel_bench.dxf");
    for (auto _ : state) {
        std::string report;
        benchmark::DoNotOptimize(writeWireModelDxf(path, input, options, report));
    }
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.points.size()));
}
BENCHMARK(BM_WriteWireModelDxf)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_WriteAttributeCsv(benchmark::State& state)
{
    const Job job = largeJob(static_cast<int>(state.range(0)));
    const auto path = scratch("meridan_attr_bench.csv");
    for (auto _ : state)
        benchmark::DoNotOptimize(writeAttributeCsv(path, job.points, job.attributes));
    std::filesystem::remove(path);
    state.SetItemsProcessed(state.iterations() * static_cast<long>(job.points.size()));
}
BENCHMARK(BM_WriteAttributeCsv)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
