#pragma once
// Ordering the rows of a coordinate table: the stable sort by a column, and the rows whose
// number text another row holds too.

#include "tools/pointtable.h"

#include <optional>
#include <string_view>
#include <vector>

namespace meridan::tools {

enum class SortColumn { Number = 0, X = 1, Y = 2, Z = 3, Info = 4 };

// The number a cell starts with ("12a" is 12, "-3.5 m" is -3.5), 0 when it starts with none.
double leadingNumber(std::string_view text);

// The rows sorted by the column (numbers by value, the info by byte value); rows with equal
// keys keep their order, and a row keeps its switched-off state.
std::vector<TablePoint> sortedPoints(std::vector<TablePoint> points, SortColumn column, bool ascending);

// The rows (indices into the table) of each number text that more than one row holds,
// in the order of its first row.
std::vector<std::vector<std::size_t>> doubledNumberRows(const PointTable& table);

// The index of the first row after `current` whose number text another row holds, else the
// first such row from the top; nothing when no number is doubled.
std::optional<std::size_t> nextDoubledRow(const PointTable& table, std::size_t current);

} // namespace meridan::tools
