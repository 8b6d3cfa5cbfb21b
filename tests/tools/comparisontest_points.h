#pragma once
// A coordinate document and a reference made from it with known offsets, for the tests of
// the comparison: the cases the report must mark and leave alone.

#include "core/records.h"
#include "tests/tools/tablepoints.h"

#include <vector>

namespace meridan::tools {

inline CCoo cooRecord(std::int32_t number, double x, double y, double z)
{
    CCoo record;
    record.puntnr = number;
    record.x = x;
    record.y = y;
    record.z = z;
    return record;
}

// 1 equal; 2 exactly the margin 0.003 apart; 3 just beyond it (0.0030017); 4 no height in
// the document; 5 not in the reference; 6 twice in the reference, the first 1 cm off in x
// and 2 mm in height; 7 no height in the reference and 3.1 mm off in plan.
inline std::vector<CCoo> comparedDocument()
{
    return {cooRecord(1, kX0 + 10, kY0 + 10, 5),          cooRecord(2, kX0 + 20.003, kY0 + 20, 5),
            cooRecord(3, kX0 + 30.003, kY0 + 30.0001, 5), cooRecord(4, kX0 + 40.001, kY0 + 40, kUnknownHeight),
            cooRecord(5, kX0 + 50, kY0 + 50, 5),          cooRecord(6, kX0 + 60, kY0 + 60, 10),
            cooRecord(7, kX0 + 70.0031, kY0 + 70, 5)};
}

inline std::vector<CCoo> comparisonReference()
{
    return {cooRecord(1, kX0 + 10, kY0 + 10, 5),        cooRecord(2, kX0 + 20, kY0 + 20, 5),
            cooRecord(3, kX0 + 30, kY0 + 30, 5),        cooRecord(4, kX0 + 40, kY0 + 40, 5),
            cooRecord(6, kX0 + 60.01, kY0 + 60, 10.002), cooRecord(6, kX0 + 60, kY0 + 60, 10),
            cooRecord(7, kX0 + 70, kY0 + 70, kUnknownHeight), cooRecord(9, kX0 + 90, kY0 + 90, 5)};
}

} // namespace meridan::tools
