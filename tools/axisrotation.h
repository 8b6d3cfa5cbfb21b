#pragma once
// The rotation of a coordinate table about the line through two of its points, exported as
// a new coordinate file (the table itself is not changed).
//
// The line is the axis itself, not a parallel through the coordinate origin: a turn about
// a parallel moves every point by (I - R) P1 as well, kilometres for national-grid
// coordinates. When P1 is the origin the two are the same.

#include "tools/pointtable.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace meridan::tools {

// The unit vector from P1 to P2 as the dialog shows it ("x: " ux CR LF "y: " ... each width
// 7 with 4 decimals); empty unless both are found on different rows, with heights, and lie
// at least 0.0001 m apart.
std::string axisDirectionText(const PointTable& table, std::int64_t first, std::int64_t second);

// Every row turned by `angleGon` about the line from P1 to P2 (right-handed about P2 - P1:
// counter-clockwise seen from P2). A row without height is left as it is, unless the axis is
// vertical (then it turns in plan). Nothing (message shown) when a number is not in the
// table (230 + " " + number + 791), or when P1 or P2 has no height, they lie on one row or
// closer than 0.0001 m, or the angle is not a number (1412).
std::optional<std::vector<TablePoint>> rotatedAboutAxis(const PointTable& table, std::int64_t first,
                                                        std::int64_t second, const std::string& angleGon);

// The turned points as a coordinate file: the header 1536, every row alike (switched off or
// not) and "; eof". False when it could not be written (message shown).
bool writeRotationExport(const std::filesystem::path& path, const std::vector<TablePoint>& points);

// Where the export is proposed: x.coo gives x.txt.
std::filesystem::path rotationExportPath(const std::filesystem::path& document);

} // namespace meridan::tools
