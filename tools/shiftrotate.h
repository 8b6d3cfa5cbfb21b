#pragma once
// Shift and rotate: every row (or the selected ones) shifted by a vector, given as values or
// as the difference of two points, then optionally turned in plan about a rotation point.
//
// The rotation point is read once: after the shift when its row is among the rows moved,
// else where it stands. Positive angles turn clockwise seen from above (gon); heights do
// not change in the turn. An unknown height stays unknown.

#include "tools/pointtable.h"

#include <optional>
#include <string>
#include <vector>

namespace meridan::tools {

// The dialog's fields as typed.
struct ShiftInput {
    bool byReference = false;
    std::string dx = "0", dy = "0", dz = "0"; // metres, for a shift by values
    std::string from, to;                     // point numbers, for a shift by reference: to - from
    bool rotate = false;
    std::string rotationPoint;
    std::string angleGon = "0";
};

// The rows moved; `selected` holds one flag per row in table order, or is empty for all.
// Nothing (message shown) for a field that fails its test or reference points that are not
// two different rows (1412), or a rotation point not in the table (230 + " " + number +
// 791). A shift by reference with a point without height shifts no height, and says so
// (5105). An angle of 400 gon or more loses 400 until it is less.
std::optional<std::vector<TablePoint>> shiftAndRotate(const PointTable& table, const ShiftInput& input,
                                                      const std::vector<bool>& selected);

// The turn of `point` about `centre` by `angleGon`, clockwise seen from above.
TablePoint turnedInPlan(TablePoint point, double centreX, double centreY, double angleGon);

} // namespace meridan::tools
