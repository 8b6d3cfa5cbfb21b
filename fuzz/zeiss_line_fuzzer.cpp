// libFuzzer target: a Rec500 or RecM5 file through the measurement reader (value blocks,
// units, point identification, line builder), the coordinate reader and the recogniser of
// either layout, line by line, without touching the disk.
#include "fuzz/fuzzlines.h"
#include "import/zeiss.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    meridan::LineBuilder builder;
    builder.startImport("fuzz.mes", false, "fuzz");
    meridan::ZeissMeasurementReader reader(builder);
    std::string report;
    // Ids with letters wait for their numbers, which are given after the last line.
    meridan::CoordinatePoints points([&report](const std::string& line) { report += line; }, true, {true, 1});
    meridan::ZeissCoordinateReader coordinates(points);
    meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) {
        meridan::ZeissParser::isZeissLine(line);
        reader.readLine(row, line);
        coordinates.readLine(row, line);
    });
    reader.finish();
    coordinates.finish();
    return 0;
}
