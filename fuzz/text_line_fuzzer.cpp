// libFuzzer target: a comma-separated text file through the text reader, line by line,
// in both layouts, without touching the disk.
#include "fuzz/fuzzlines.h"
#include "import/text.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const bool gps : {false, true}) {
        meridan::LineBuilder builder;
        builder.startImport("fuzz.mes", gps, "fuzz");
        meridan::TextMeasurementReader reader(builder);
        meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) { reader.readLine(row, line); });
    }
    return 0;
}
