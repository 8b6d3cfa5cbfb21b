#pragma once
// One set-up of the chained free-station network in its local system: the block of records
// from a station record up to the next, its stations computed as a one-sided traverse from
// the origin with the first direction due east, the set-up oriented on them and its points
// placed polar. Heights are relative to the instrument axis, with curvature and refraction,
// without instrument or target height.

#include "core/pointids.h"
#include "core/records.h"

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// The blocks of `records`: block k runs from the k-th station record (rc 35) to the record
// before the next; it keeps stations, face I directions (rc 45) and the records whose zenith
// angle belongs to `face` (V <= 200 for face 1, V > 200 for face 2).
std::vector<std::vector<CCal>> stationBlocks(std::span<const CCal> records, int face);

struct LocalBlock {
    std::int32_t station = 0;
    std::vector<CCoo> points; // the station first, then its sighted points in order of sight
};

// Nothing when the block cannot be computed: a refused set-up (message shown, cursor moved)
// or no stations from the block's traverse (silent). The set-up's report lines go to `report`.
std::optional<LocalBlock> computeLocalBlock(std::vector<CCal> block, int face, double lineScale,
                                            const PointIds& ids, std::string& report);

} // namespace meridan
