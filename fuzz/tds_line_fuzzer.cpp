// libFuzzer target: a TDS raw file through the reader (mode record and its note form,
// backsights, side shots and face sets, descriptions, line builder), line by line,
// without touching the disk.
#include "fuzz/fuzzlines.h"
#include "import/tds.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    meridan::LineBuilder builder;
    builder.startImport("fuzz.mes", false, "fuzz");
    meridan::TdsReader reader(builder);
    meridan::fuzz::forEachLine(input, [&](long row, std::string_view line) { reader.readLine(row, line); });
    reader.finish();
    return 0;
}
