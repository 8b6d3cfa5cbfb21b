/*
 * Prints each path that is not empty on its own line, made absolute and normalised, in the order
 * the caller gives.
 */
#include "cli/writtenfiles.h"

#include <iostream>
#include <system_error>

namespace meridan::cli {

void printWrittenFiles(const std::vector<std::filesystem::path>& files)
{
    for (const auto& file : files) {
        if (file.empty())
            continue;
        std::error_code ignored;
        const std::filesystem::path absolute = std::filesystem::absolute(file, ignored);
        // If making the path absolute fails, it is printed as given; otherwise "." and ".." are
        // resolved, so /a/./b/../c prints as /a/c.
        std::cout << (absolute.empty() ? file : absolute.lexically_normal()).string() << "\n";
    }
}

} // namespace meridan::cli
