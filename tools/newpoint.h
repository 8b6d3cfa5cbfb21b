#pragma once
// Points that a coordinate tool adds to or moves in a coordinate table: the check of a new
// point's number shared by every "Add" of the tools, and the shift of a point.

#include "drawing/geometry.h"
#include "tools/pointtable.h"

#include <string_view>

namespace meridan::tools {

inline constexpr int kInvalidInputMessage = 1412;  // "Invalid input value(s)."
inline constexpr int kExistingNumberMessage = 1590; // "Existing point number."

// 0 when `number` may name a new point of `table`; else the message to show: 1412 when it
// is not a point number (digits only, at most 8, as a coordinate line holds it: "-5" and
// "123456789" are refused), 1590 when a row of that number exists already.
int newPointNumberProblem(const PointTable& table, std::string_view number);

// The row that "Add" appends: the number trimmed, the coordinates as the result fields show
// them (4 decimals); an unknown height stays unknown.
TablePoint newPoint(std::string_view number, Point3D position);

// The point moved by (dx, dy, dz), metres; an unknown height stays unknown.
TablePoint shifted(TablePoint point, double dx, double dy, double dz);

} // namespace meridan::tools
