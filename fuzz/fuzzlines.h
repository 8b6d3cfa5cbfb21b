#pragma once
// The lines of a fuzz input as the file layer hands them to the readers: split at LF, a CR
// before it removed, decoded from Windows-1252, numbered from 1.

#include "core/textcodec.h"

#include <string>
#include <string_view>

namespace meridan::fuzz {

template <typename Each>
void forEachLine(std::string_view all, Each each)
{
    long row = 0;
    while (!all.empty()) {
        const std::size_t end = all.find('\n');
        std::string_view line = all.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        const std::string decoded = fromWindows1252(line);
        each(++row, std::string_view(decoded));
        if (end == std::string_view::npos)
            break;
        all.remove_prefix(end + 1);
    }
}

} // namespace meridan::fuzz
