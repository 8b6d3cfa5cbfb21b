#pragma once
// The --doubles option of the commands that save a control-station or benchmark list
// (control-list, traverse, benchmarks): what happens to point numbers that occur twice
// when no user is there to average or remove them in the list dialog.

#include "cli/command.h"
#include "reduction/controllistrequest.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::cli {

inline constexpr const char* kDoublesUsage = "[--doubles refuse|average|keep-old|keep-new]";
inline const OptionHelp kDoublesOption{"--doubles refuse|average|keep-old|keep-new",
                                       "what becomes of a point number that the list would hold twice: refuse the "
                                       "save, average the rows, keep the old row or the new one; default refuse"};

// "refuse", "average", "keep-old" or "keep-new".
std::optional<DoublesPolicy> parseDoublesPolicy(std::string_view text);

struct ParsedDoubles {
    DoublesPolicy policy = DoublesPolicy::Refuse; // as the dialog: doubles block the save
    std::vector<std::string> rest;                // the other arguments, in order
    std::string error;                            // a usage error; empty when well formed
};

// Takes "--doubles X" or "--doubles=X" out of the arguments.
ParsedDoubles takeDoublesOption(const std::vector<std::string>& args);

// Prints the files that saving the list wrote, one a line, the list file first and the
// network adjustment files `exported` (the observations) right after it.
void printSavedList(const std::vector<std::filesystem::path>& exported);

} // namespace meridan::cli
