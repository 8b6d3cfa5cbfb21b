#pragma once
// Merging the rows of one point number into one row (middelCoordinaten): the control lists
// average their doubled stations and benchmarks with it, and the coordinate document its
// doubled points. Coordinates in metres; a height of 9999.9999 (kUnknownHeight) is unknown
// and never enters a mean.
//
// Rows are numbered from 1 as the grids show them. Point numbers are compared as numbers
// ("007" and "7" are the same point).

#include "core/coordinaterows.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace meridan {

// How far apart the rows of one point may lie before the user is asked whether to average
// them anyway (metres). Without a height margin the distance in space is compared with
// `position` (a missing height leaves z out); with one, the plan distance is compared
// with `position` and the height difference (of known heights) with `height`.
struct AveragingMargins {
    double position = 0;
    std::optional<double> height;
};
AveragingMargins stationAveragingMargins();   // settings margin 5
AveragingMargins benchmarkAveragingMargins(); // settings margins 6 (plan) and 7 (height)

// Where the point number and the coordinates are: x, y and z in the three columns after
// numberColumn + columnOffset.
struct CoordinateColumns {
    int numberColumn = 0;
    int columnOffset = 0;
    int x() const { return numberColumn + columnOffset + 1; }
};

// The point number a cell holds, or nothing for a cell that is not a whole number.
std::optional<std::int64_t> pointNumberOf(const std::string& cell);

// Merges every row of `puntnr` (switched off or not) into the first of them: x and y the
// means, z the mean of the known heights (unknown when none is known), each written with
// 4 decimals; the other rows are removed. When two rows lie beyond the margins the user is
// asked (message 311 and the number, Yes/No, No the default); No leaves every row as it
// was. True when rows were merged.
bool middelCoordinaten(CoordinateRows& rows, std::int64_t puntnr, const CoordinateColumns& columns,
                       const AveragingMargins& margins);

// middelCoordinaten for every number that occurs in more than one row, in the order of its
// first row; the rows are grouped through a hash map and removed in one pass, so a table of
// 100 000 rows takes well under a second. Returns how many numbers were merged.
int averageAllDoubles(CoordinateRows& rows, const CoordinateColumns& columns, const AveragingMargins& margins);

// The first row whose number occurs again in a later row, or nothing.
std::optional<int> firstDoubleRow(const CoordinateCells& rows, int numberColumn);

} // namespace meridan
