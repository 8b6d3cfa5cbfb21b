#pragma once
// The zero plane: three points of a table define the plane z = 0, the first point the
// origin, the second the +x axis, the third the side of +y. The targets are written as a
// reference file (x.coonul beside the document) and the table is fitted onto them in
// space (tools/spatialtransform.h).

#include "tools/pointtable.h"
#include "tools/spatialfit.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>

namespace meridan::tools {

// The three target points, carrying the chosen numbers; nothing (message shown) when a
// number is not in the table (230 + " " + number + 791), when two or three axes hold equal
// values within 0.0001 ("vlak niet mogelijk"), or when the points lie on one line (1768).
std::optional<std::array<SpacePoint, 3>> zeroPlaneTargets(const PointTable& table,
                                                          const std::array<std::int64_t, 3>& numbers);

// Where the targets of a document are written: x.coo gives x.coonul.
std::filesystem::path zeroPlanePath(const std::filesystem::path& document);

// Writes the targets as a coordinate file (header 1536, three records, "; eof"); false
// when it could not be written (message shown).
bool writeZeroPlaneTargets(const std::filesystem::path& path, const std::array<SpacePoint, 3>& targets);

} // namespace meridan::tools
