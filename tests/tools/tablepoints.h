#pragma once
// Rows of a coordinate table for the tests of the coordinate tools.

#include "tools/pointtable.h"

namespace meridan::tools {

inline TablePoint tablePoint(const char* number, double x, double y, double z)
{
    TablePoint p;
    p.number = number;
    p.x = x;
    p.y = y;
    p.z = z;
    return p;
}

} // namespace meridan::tools
