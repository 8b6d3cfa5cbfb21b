#pragma once
// Rounding coordinates to a step of whole or half metres, decimetres, centimetres or
// millimetres, as the Round dialog and `meridan-cli coords round` do.
//
// Usage:
//   const RoundingStep step{RoundingUnit::Centimetre, true};     // half centimetres
//   roundCoordinate(2.0125, step);                               // "2.0100"
//   const TablePoint rounded = roundedPoint(point, {true, true, false}, step);
//
// A value is rounded on its own 0.1 mm integer (v × 10 000, as the files hold it), to the
// nearest multiple of the step; a value halfway goes to the even multiple, exactly, where
// step × round(v ÷ step) in binary fractions sends halves either way.

#include "tools/pointtable.h"

#include <cstdint>
#include <string>

namespace meridan::tools {

enum class RoundingUnit { Metre = 0, Decimetre = 1, Centimetre = 2, Millimetre = 3 };

struct RoundingStep {
    RoundingUnit unit = RoundingUnit::Metre;
    bool half = false;

    // The step in 0.1 mm: 10^(4 − u), halved for half steps (m 10 000 ... half mm 5).
    std::int64_t latticeStep() const;
};

// The value rounded to the step, with 4 decimals and no padding ("2.0000", "-0.1200"). It is
// the width-11 field of the grid, trimmed; a value of a million metres or more is written in
// full (12 characters), as the coordinate file holds it.
std::string roundCoordinate(double value, RoundingStep step);

// The same value as a number.
double roundedValue(double value, RoundingStep step);

struct RoundingAxes {
    bool x = false, y = false, z = false;
};

// The point with the chosen coordinates rounded. A height of kUnknownHeight stays unknown:
// rounded it would become a real height of 10 000 m.
TablePoint roundedPoint(TablePoint point, RoundingAxes axes, RoundingStep step);

} // namespace meridan::tools
