#pragma once
// Point records for test fixtures, written in one line each.

#include "core/records.h"

#include <string>

namespace meridan::testing {

// A control station or benchmark; without a height unless one is given.
inline CChp chpRecord(int number, double x, double y, double z = kUnknownHeight)
{
    CChp point;
    point.puntnr = number;
    point.x = x;
    point.y = y;
    point.z = z;
    return point;
}

// A coordinate row of a document, switched on unless `enabled` is false.
inline CCoo cooRow(int number, double x, double y, double z, std::string info = {}, bool enabled = true)
{
    CCoo record;
    record.puntnr = number;
    record.x = x;
    record.y = y;
    record.z = z;
    record.info = std::move(info);
    record.enabled = enabled;
    return record;
}

} // namespace meridan::testing
