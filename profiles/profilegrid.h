#pragma once
// The rows of the profile-point grid (grid kind "pro") as texts, and the profile points
// read back from them when the user saves. Columns: 0 profile number, 1 point number,
// 2 object code, 3 layer code, 4 positioning code, 5 x, 6 y, 7 z (metres).

#include "core/records.h"

#include <array>
#include <span>
#include <string>
#include <vector>

namespace meridan {

inline constexpr int kProGridColumns = 8;
using ProGridRow = std::array<std::string, kProGridColumns>;

// The header texts: messages 1407, 464, 465, 466, 467, then "x", "y", "z".
ProGridRow proGridHeader();

// Profile and point number plain; object, layer and positioning code as two characters
// with leading zeros; x, y, z with 4 decimals.
ProGridRow proGridRow(const CPro& point);

// The points of the data rows in order. Numbers are rounded to whole numbers with halves
// to the even neighbour; the layer code is its number written plain. A row that is not a
// profile point (an empty or unreadable cell, a positioning code other than 82 or 83) is
// refused: `badRow` is its number (from 1) and `points` is empty.
struct ProGridReading {
    std::vector<CPro> points;
    int badRow = 0;
};
ProGridReading readProGridRows(std::span<const ProGridRow> rows);

// The message of a refused row: message 3600, the row number, ".", a line break and
// message 3601.
std::string badProGridRowText(int row);

} // namespace meridan
