#pragma once
// The lines of files that the import writes, for assertions on exact lines.

#include "tests/support/fixtures.h"

#include <filesystem>
#include <string>
#include <vector>

namespace meridan::testing {

// The data lines of a .mes file: the lines after the format line, without "; eof".
inline std::vector<std::string> mesDataLines(const std::filesystem::path& path)
{
    std::vector<std::string> data;
    bool inData = false;
    for (const auto& line : fileLines(path)) {
        if (inData && line != "; eof")
            data.push_back(line);
        if (line.rfind(";pointnr,", 0) == 0)
            inData = true;
    }
    return data;
}

// The lines of a report after its header (title, date, product line, empty line).
inline std::vector<std::string> reportBody(const std::filesystem::path& path)
{
    const auto lines = fileLines(path);
    return lines.size() > 4 ? std::vector<std::string>(lines.begin() + 4, lines.end()) : std::vector<std::string>{};
}

} // namespace meridan::testing
