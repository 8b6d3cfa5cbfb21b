// libFuzzer target: a GSI file through the measurement reader (both modes) and the
// coordinate reader's block parsing, line by line, without touching the disk.
#include "core/host.h"
#include "import/gsi.h"

#include "core/textcodec.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

template <typename Each>
void forEachLine(std::string_view all, Each each)
{
    while (!all.empty()) {
        const std::size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        // As the file layer hands lines to the readers: decoded from Windows-1252.
        each(std::string_view(meridan::fromWindows1252(line)));
        if (end == std::string_view::npos)
            break;
        all.remove_prefix(end + 1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    for (const bool gps : {false, true}) {
        meridan::LineBuilder builder;
        builder.startImport("fuzz.mes", gps, "fuzz");
        meridan::GsiMeasurementReader reader(builder, gps);
        forEachLine(input, [&](std::string_view line) { reader.readLine(line); });
        reader.finish();
    }
    std::string report;
    meridan::GsiCoordinateReader coordinates([&report](const std::string& line) { report += line; });
    std::string text;
    forEachLine(input, [&](std::string_view line) { coordinates.readLine(line, text); });
    return 0;
}
