// libFuzzer target: a Geodimeter job file through the measurement reader (labels, units,
// both faces, sticky ppm and prism constant, codes, line builder) and the coordinate
// reader, line by line, without touching the disk.
#include "fuzz/fuzzlines.h"
#include "import/geodimeter.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    meridan::LineBuilder builder;
    builder.startImport("fuzz.mes", false, "fuzz");
    meridan::GeodiMeasurementReader reader(builder);
    std::string report;
    // Ids with letters wait for their numbers, which are given after the last line.
    meridan::CoordinatePoints points([&report](const std::string& line) { report += line; }, false, {true, 1});
    meridan::GeodiCoordinateReader coordinates(points);
    meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) {
        reader.readLine(row, line);
        coordinates.readLine(row, line);
    });
    reader.finish();
    coordinates.finish();
    return 0;
}
