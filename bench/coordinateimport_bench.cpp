// The coordinate import of 1 000 000 CSV lines: read with their checks, then written as a
// coordinate file and as a calculation file (GPS layout).
//
//   cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DMERIDAN_BENCH=ON
//   cmake --build build/bench -j2 --target coordinateimport_bench && build/bench/bin/coordinateimport_bench

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/textfile.h"
#include "tools/coordinateimport.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <unistd.h>

namespace meridan {
namespace {

constexpr int kLines = 1000000;

std::filesystem::path scratchFile(const char* name)
{
    return std::filesystem::temp_directory_path() / ("meridan-bench-" + std::to_string(::getpid()) + name);
}

// A CSV as the coordinate export writes it: number;x;y;z;info.
std::filesystem::path csvSource()
{
    const auto path = scratchFile(".csv");
    std::string text;
    text.reserve(static_cast<std::size_t>(kLines) * 56);
    for (int i = 1; i <= kLines; ++i) {
        text += std::to_string(i);
        text += ';';
        text += fixedText(155000 + (i % 997) * 1.234, 4);
        text += ';';
        text += fixedText(463000 + (i / 997) * 2.345, 4);
        text += ';';
        text += fixedText(2.5 + (i % 100) * 0.01, 4);
        text += i % 10 == 0 ? ";paal\r\n" : ";\r\n";
    }
    auto writer = TextFileWriter::open(path);
    if (!writer || !writer->writeText(text) || !writer->commit())
        return {};
    return path;
}

void importInto(benchmark::State& state, tools::ImportTarget target, const char* extension)
{
    setLanguage(kEnglish);
    const auto source = csvSource();
    const auto output = scratchFile(extension);
    const tools::ColumnImportFields fields = tools::columnImportPreset(tools::ImportSource::Csv);
    for (auto _ : state) {
        const tools::CoordinateImport import = tools::importColumns(source, output, target, fields);
        if (import.count() != kLines || !tools::writeImportTarget(import, output, target))
            state.SkipWithError("import failed");
    }
    std::filesystem::remove(source);
    std::filesystem::remove(output);
    state.SetItemsProcessed(state.iterations() * kLines);
}

void BM_CsvIntoCoordinates(benchmark::State& state) { importInto(state, tools::ImportTarget::Coordinates, ".coo"); }
BENCHMARK(BM_CsvIntoCoordinates)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CsvIntoCalculation(benchmark::State& state) { importInto(state, tools::ImportTarget::Calculation, ".cal"); }
BENCHMARK(BM_CsvIntoCalculation)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace meridan

BENCHMARK_MAIN();
