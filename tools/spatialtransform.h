#pragma once
// The spatial transformation of a whole coordinate table (the "x, y, z" option of the
// homogeneous transformation, and the zero plane): the enabled rows fitted onto a reference
// through the pairing rows, then every row moved, switched off or not, and the report.
//
// Usage:
//   const auto run = transformTableInSpace(table, reference, pairingByEqualNumbers(...), input);
//   if (run) { write run->points; saveLog(run->report, spatialReportPath(document)); }

#include "tools/pointtable.h"
#include "tools/spatialfit.h"
#include "tools/spatialreport.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan::tools {

// The enabled rows of a table with a point number, as the fit takes them.
std::vector<SpacePoint> fitPointsOf(const PointTable& table);
std::vector<SpacePoint> spacePointsOf(std::span<const CCoo> records);

// The points of a reference file: a control-station file (.cfp) or a coordinate file (any
// other name). Nothing when it cannot be read (message shown).
std::optional<std::vector<SpacePoint>> readReferencePoints(const std::filesystem::path& path);

struct SpatialRun {
    std::vector<TablePoint> points; // every row, moved; a row without height that cannot move stays
    std::string report;
    SpatialFit fit;
};

// Nothing when the fit was refused (its message shown). `input` names the files in the
// report and carries the threshold.
std::optional<SpatialRun> transformTableInSpace(const PointTable& table, std::span<const SpacePoint> reference,
                                                std::span<const PairingEntry> pairing,
                                                const SpatialReportInput& input);

} // namespace meridan::tools
