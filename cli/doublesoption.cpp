/*
 * Reads the --doubles option out of a command's arguments and prints the files that saving a list
 * wrote. takeDoublesOption walks the arguments once, hands each --doubles value to
 * parseDoublesPolicy and passes every other argument on in order. printSavedList merges the host's
 * recorded list files with the exported network files before printing.
 */
#include "cli/doublesoption.h"

#include "cli/cli_host.h"
#include "cli/writtenfiles.h"

#include <algorithm>
#include <iostream>

namespace meridan::cli {

std::optional<DoublesPolicy> parseDoublesPolicy(std::string_view text)
{
    if (text == "refuse")
        return DoublesPolicy::Refuse;
    if (text == "average")
        return DoublesPolicy::Average;
    if (text == "keep-old")
        return DoublesPolicy::KeepOld;
    if (text == "keep-new")
        return DoublesPolicy::KeepNew;
    return std::nullopt;
}

ParsedDoubles takeDoublesOption(const std::vector<std::string>& args)
{
    ParsedDoubles parsed;
    const std::string name = "--doubles";
    // Each valid value overwrites policy, so the last --doubles wins: "--doubles average
    // --doubles=keep-new" ends as KeepNew.
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        std::optional<std::string> value;
        if (arg == name) {
            // A trailing "--doubles" is a usage error; the early return leaves rest partly filled.
            if (i + 1 >= args.size()) {
                parsed.error = name + " needs refuse, average, keep-old or keep-new";
                return parsed;
            }
            value = args[++i];
        } else if (arg.rfind(name + "=", 0) == 0) {
            value = arg.substr(name.size() + 1);
        } else {
            parsed.rest.push_back(arg);
            continue;
        }
        const auto policy = parseDoublesPolicy(*value);
        if (!policy) {
            parsed.error = "unknown --doubles \"" + *value + "\" (refuse, average, keep-old or keep-new)";
            return parsed;
        }
        parsed.policy = *policy;
    }
    return parsed;
}

void printSavedList(const std::vector<std::filesystem::path>& exported)
{
    std::vector<std::filesystem::path> written = cliHost().controlListWritten;
    // The exported files go in after the first written file, or at the front of an empty list:
    // written {list, x} with exported {a, b} gives {list, a, b, x}.
    written.insert(written.begin() + std::min<std::ptrdiff_t>(1, std::ssize(written)), exported.begin(), exported.end());
    printWrittenFiles(written);
}

} // namespace meridan::cli
