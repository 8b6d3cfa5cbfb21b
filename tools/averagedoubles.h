#pragma once
// Averaging every point number that a coordinate document holds more than once: each
// number's records become one record, with a report of each member's difference from the
// mean (.avglog).
//
// Usage:
//   const auto averaged = averageAllDoubles(records, documentPath, margin(11));
//   if (!averaged) return;                       // the user cancelled at a question
//   saveLog(averaged->report, sideFilePath(documentPath, ".coo", ".avglog"));
//
// Coordinates in metres; a height of kUnknownHeight is unknown: it takes no part in the
// distance between members nor in the mean, and a group none of whose members has a height
// keeps it unknown.

#include "core/records.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan::tools {

struct AveragedRecords {
    std::vector<CCoo> records; // each group in the order of its first member
    std::string report;        // every line ending in CR LF
    int merged = 0;            // groups of two or more that became one record
};

// Groups the records by number in the order of first occurrence. Members farther apart than
// `margin` (in space, of the heights known on both) bring question 306/307 (Yes, No, Cancel;
// No the default): No keeps that group as it was, Cancel gives nothing.
std::optional<AveragedRecords> averageAllDoubles(std::span<const CCoo> records,
                                                 const std::filesystem::path& documentPath, double margin);

} // namespace meridan::tools
