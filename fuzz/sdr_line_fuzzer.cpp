// libFuzzer target: an SDR file through the measurement reader (both modes: records,
// header units, code notes, line builder) and the coordinate reader, line by line,
// without touching the disk.
#include "fuzz/fuzzlines.h"
#include "import/sdr.h"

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
        meridan::SdrMeasurementReader reader(builder, gps);
        bool reading = true;
        meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) {
            if (reading)
                reading = reader.readLine(row, line);
        });
        reader.finish();
    }
    std::string report;
    // Ids with letters wait for their numbers, which are given after the last line.
    meridan::CoordinatePoints points([&report](const std::string& line) { report += line; }, false, {true, 1});
    meridan::SdrCoordinateReader coordinates(points);
    bool reading = true;
    meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) {
        if (reading)
            reading = coordinates.readLine(row, line);
    });
    return 0;
}
