#pragma once
// Stake-out from a station: bearing and distances to points of a coordinate table, the
// stake-out table of many points, and the point from a bearing, zenith angle and distance.

#include "drawing/geometry.h"
#include "tools/pointtable.h"

#include <span>
#include <string>
#include <string_view>

namespace meridan::tools {

struct BearingAndDistances {
    double bearing = 0;    // gon, clockwise from north; 0 between points of one position in plan
    double horizontal = 0; // metres
    // to z less from z, and the distance in space; both kUnknownHeight when either point has
    // no height.
    double heightDifference = kUnknownHeight;
    double slope = kUnknownHeight;
};
BearingAndDistances bearingAndDistances(const TablePoint& from, const TablePoint& to);

// The table, CR LF line ends: "Stakeout data from " + `documentPath`, the column line, then
// one line per point of `targets` except the row of `from` itself (another row of the same
// number is a target like any other).
std::string stakeoutTable(const TablePoint& from, std::span<const TablePoint> targets, std::string_view documentPath);

// The point at slope `distance` (metres) from `station` in direction `bearing` and zenith
// angle `zenith` (gon), by polarPoint3D. From a station without height the point has no
// height either.
Point3D polarPointFrom(const TablePoint& station, double bearing, double zenith, double distance);

} // namespace meridan::tools
