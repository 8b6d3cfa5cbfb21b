#pragma once
// The profile computation of a whole job without a drawing, as meridan-cli runs it: the
// profile points of the computed points, the .pro file, every profile computed with the
// default drawing settings (bar line at the lowest point of all profiles, text scale 100,
// height scale 1, dimension rows for layer 0), and a report listing every profile with the
// distance of each point from the profile's origin and its height.

#include "core/records.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace meridan {

// The report beside a .pro file: its path with "log" appended ("road.prolog").
std::filesystem::path profileReportPath(const std::filesystem::path& proFile);

// Computes, writes the .pro file and the report and shows the report. `source` is the
// calculation or point file the points come from; it is named in the report's title and
// the .pro header. `earlierLines` (the detail computation's report lines, each ending in
// CR LF) come first in the report. The report, or nothing after a message when there are
// no profile points (message 1380) or a file could not be written.
std::optional<std::string> computeProfiles(std::span<const CCpt> computed, const std::filesystem::path& source,
                                           const std::filesystem::path& proFile, std::string_view earlierLines = {});

} // namespace meridan
