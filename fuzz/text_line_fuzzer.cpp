// libFuzzer target: a comma-separated text file through the text reader, line by line,
// in both layouts, without touching the disk.
#include "import/text.h"

#include "core/textcodec.h"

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
        std::string_view rest = input;
        long row = 0;
        while (!rest.empty()) {
            const std::size_t end = rest.find('\n');
            std::string_view line = rest.substr(0, end);
            if (!line.empty() && line.back() == '\r')
                line.remove_suffix(1);
            reader.readLine(++row, meridan::fromWindows1252(line));
            if (end == std::string_view::npos)
                break;
            rest.remove_prefix(end + 1);
        }
    }
    return 0;
}
