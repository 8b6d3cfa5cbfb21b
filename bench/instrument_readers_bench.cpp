// The SDR and Zeiss readers line by line in memory (records, units, point ids, codes and
// the line builder's validation), without the files: lines per second.
#include "core/catalogue.h"
#include "import/sdr.h"
#include "import/zeiss.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

namespace {

using namespace meridan;

// Pads text with spaces on the right up to width, so left("13AT", 24) is "13AT" and then 20
// spaces; width must not be less than the text's length.
std::string left(std::string text, std::size_t width) { return text.append(width - text.size(), ' '); }
// Pads on the left instead, so right("1", 16) is 15 spaces and then "1".
std::string right(const std::string& text, std::size_t width) { return std::string(width - text.size(), ' ') + text; }

// SDR33 observations in degrees, each followed by its five code notes.
std::vector<std::string> sdrLines(long observations)
{
    // The header is padded to 40 columns, so the field after it starts at column 41.
    std::vector<std::string> lines{left("00NMSDR33 V04-04.02     00-000-00 00:00", 40) + "111121"};
    for (long i = 0; i < observations; ++i) {
        // Each observation line is "09F1", then two 16-wide right-aligned fields and three 16-wide
        // left-aligned values; the second field is 1000 + i, so no two observations share it.
        lines.push_back("09F1" + right("1", 16) + right(std::to_string(1000 + i), 16) + left("79.32300000", 16) +
                        left("122.85694444", 16) + left("212.36416667", 16));
        // Five notes follow each observation, so n observations give 1 + 6n lines: 600 001 for the
        // 100 000 below.
        for (const char* code : {"21", "5", "0", "1.5", "ref"})
            lines.push_back(left("13AT", 24) + code);
    }
    return lines;
}

// RecM5 observations in degrees-minutes-seconds, each followed by its coordinate line.
std::vector<std::string> m5Lines(long observations)
{
    std::vector<std::string> lines;
    for (long i = 0; i < observations; ++i) {
        // i % 100000 keeps the address within the 5 columns right() pads to.
        const std::string head = "For M5|Adr " + right(std::to_string(i % 100000), 5) + "|PI1 " +
                                 left(std::to_string(1000 + i) + " 21", 27) + "|";
        // Both lines of an observation share the same head, giving two lines per observation.
        lines.push_back(head + "SD          6.552 m   |Hz       340.0105 DMS |V1        91.1619 DMS | ");
        lines.push_back(head + "Y          -2.239 m   |X           6.156 m   |Z          -0.034 m   | ");
    }
    return lines;
}

void SdrMeasurementLines(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto lines = sdrLines(state.range(0));
    for (auto _ : state) {
        // A new builder and reader each iteration, so the accepted count never carries over from
        // an earlier one.
        LineBuilder builder;
        builder.startImport("bench.mes", false, "bench");
        SdrMeasurementReader reader(builder, false);
        long row = 0;
        // Rows are numbered from 1.
        for (const auto& line : lines)
            reader.readLine(++row, line);
        reader.finish();
        benchmark::DoNotOptimize(builder.acceptedCount());
    }
    // One item per input line, so the rate reads as lines per second.
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK(SdrMeasurementLines)->Arg(100000)->Unit(benchmark::kMillisecond);

void M5MeasurementLines(benchmark::State& state)
{
    setLanguage(kEnglish);
    const auto lines = m5Lines(state.range(0));
    for (auto _ : state) {
        LineBuilder builder;
        builder.startImport("bench.mes", false, "bench");
        ZeissMeasurementReader reader(builder);
        long row = 0;
        for (const auto& line : lines)
            reader.readLine(++row, line);
        reader.finish();
        benchmark::DoNotOptimize(builder.acceptedCount());
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK(M5MeasurementLines)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
