#pragma once
// Renumbering the rows of a coordinate table: every row, or the selected ones, numbered
// down the table from a start number, switched-off rows too.
//
// Usage:
//   if (const int problem = renumberStartProblem(text, rowsCountedForTheLimit)) { ... msgText(problem) }
//   const auto renumbered = renumberRows(table, *parseInt64(text), selected);
//   if (!renumbered) { warning(renumberClashText(renumbered.clash)); return; }

#include "tools/pointtable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::tools {

inline constexpr std::int64_t kLargestPointNumber = 99999999;

// 0 when `start` is a whole number of 0 or more and start + `count` stays within
// 99999999; else 1463 (not such a number) or 1464 (numbering too high). With every row
// renumbered the count is the number of grid rows, the header row included, as the
// dialog has always counted it.
int renumberStartProblem(std::string_view start, std::size_t count);

struct Renumbering {
    std::vector<TablePoint> points; // every row, in table order
    std::string clash;              // not empty: the first new number that a row left alone holds
    explicit operator bool() const { return clash.empty(); }
};

// The rows with `selected` set (every row when `selected` is empty) numbered start,
// start + 1, ... in row order. Refused, naming the first clash, when a new number equals
// the number of a row that keeps its own.
Renumbering renumberRows(const PointTable& table, std::int64_t start, const std::vector<bool>& selected);

// "Point nr. N: Existing point number."
std::string renumberClashText(const std::string& number);

// True when two rows hold the same number text.
bool hasDoubledNumbers(const PointTable& table);

} // namespace meridan::tools
