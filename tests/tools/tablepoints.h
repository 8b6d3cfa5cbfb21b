#pragma once
// Rows of a coordinate table for the tests of the coordinate tools.

#include "tools/pointtable.h"

namespace meridan::tools {

// National-grid coordinates, as real files have them.
inline constexpr double kX0 = 155000.0, kY0 = 463000.0;

inline TablePoint tablePoint(const char* number, double x, double y, double z, int row = 0)
{
    TablePoint p;
    p.number = number;
    p.x = x;
    p.y = y;
    p.z = z;
    p.row = row;
    return p;
}

} // namespace meridan::tools
