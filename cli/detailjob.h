#pragma once
// The first half of every command that computes detail points from a calculation file
// (the topography and profile commands): the enabled records, the offset-margin lines,
// the code checks, the control stations and benchmarks, and the detail computation. A
// failure has been printed (a record failure as "line N:" and the message) when nothing
// comes back.

#include "core/records.h"
#include "core/recordfiles.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan::cli {

inline constexpr const char* kDetailJobUsage = "[--3d] [--cfp FILE] [--chp FILE]";

struct DetailJobOptions {
    bool is3D = false;
    std::filesystem::path cfp; // empty: the project's .cfp beside the calculation
    std::filesystem::path chp; // empty: the project's .chp, read only when heights are needed
    // The checks on the enabled records; empty: the code checks of the topography (line
    // codes and code combinations). The profile computation runs its own.
    std::function<bool(std::span<const CCal>)> codeChecks;
};

// Takes "--3d", "--cfp FILE" and "--chp FILE" out of `args`; the rest stays in order.
// False with `error` set for an option without its file.
bool takeDetailJobOptions(std::vector<std::string>& args, DetailJobOptions& options, std::string& error);

struct DetailJob {
    CProjectSettings project;
    // The computed points without the profile points (rc 82 and 83), in record order.
    std::vector<CCpt> detailPoints;
    std::vector<CCpt> profilePoints;
    // The offset-margin lines and the detail computation's report lines, each ending in CR LF.
    std::string report;
};

std::optional<DetailJob> runDetailJob(const std::filesystem::path& calFile, const DetailJobOptions& options);

} // namespace meridan::cli
