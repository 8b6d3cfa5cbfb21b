#pragma once
// The calculation file that a command computes on: its enabled records and its header.

#include "core/recordfiles.h"
#include "core/records.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace meridan::cli {

// The enabled records of a calculation file, in file order, and its header in `project`;
// nothing after a message (the file layer's, or 719 when every line is switched off).
std::optional<std::vector<CCal>> readEnabledCalRecords(const std::filesystem::path& calFile, CProjectSettings& project);

// A calculation that a command computes on, read whole.
struct CalculationInput {
    std::filesystem::path file; // the full path: reports and listings name the calculation by it
    CProjectSettings project;   // its header
    std::vector<CCal> records;  // the enabled records, in file order
};

// readEnabledCalRecords of `calFile` taken as a full path (a relative one from the working
// folder, as the editor names files).
std::optional<CalculationInput> readCalculationInput(const std::filesystem::path& calFile);

} // namespace meridan::cli
