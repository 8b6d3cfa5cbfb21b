// libFuzzer target: a Topcon file through the reader in both modes (FC-6 / GTS-7 records
// with their units, point records and backsights, project data; GPS point lines), line by
// line, without touching the disk.
#include "fuzz/fuzzlines.h"
#include "import/topcon.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const bool gps : {false, true}) {
        meridan::LineBuilder builder;
        builder.startImport("fuzz.mes", gps, "fuzz");
        meridan::TopconReader reader(builder, gps);
        meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) { reader.readLine(row, line); });
        reader.finish();
    }
    return 0;
}
