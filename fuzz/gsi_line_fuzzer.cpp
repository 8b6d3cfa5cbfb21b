// libFuzzer target: a GSI file through the measurement reader (both modes) and the
// coordinate reader's block parsing, line by line, without touching the disk.
#include "fuzz/fuzzlines.h"
#include "import/gsi.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const bool gps : {false, true}) {
        meridan::LineBuilder builder;
        builder.startImport("fuzz.mes", gps, "fuzz");
        meridan::GsiMeasurementReader reader(builder, gps);
        meridan::fuzz::forEachLine(input, [&](long, std::string_view line) { reader.readLine(line); });
        reader.finish();
    }
    std::string report;
    // Ids with letters wait for their numbers, which are given after the last line.
    meridan::CoordinatePoints points([&report](const std::string& line) { report += line; }, false, {true, 1});
    meridan::GsiCoordinateReader coordinates(points);
    meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) { coordinates.readLine(row, line); });
    return 0;
}
