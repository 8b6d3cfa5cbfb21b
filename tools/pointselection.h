#pragma once
// Selecting rows of a coordinate table by position: the rows inside a rectangle, the rows
// near one point, and every pair of rows lying within a distance band (with the text of the
// pairs file).
//
// Usage:
//   const std::vector<std::size_t> inside = rowsInsideLimits(table.points(), {x1, y1}, {x2, y2});
//   const auto near = neighboursOf(table.points(), *table.find("12"), 0.5);
//   const auto pairs = neighbourPairs(table.points(), 0.0, 0.1);
//
// Coordinates and distances in metres. Rows are indices into the span (0 = first row);
// switched-off rows take part like any other. Plan distances are compared on the 0.1 mm
// lattice the coordinate files hold, so a pair lying exactly at a limit is judged exactly
// (0.1 m and 100.1 − 100.0 are the same distance here).

#include "tools/pointtable.h"

#include <cstddef>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace meridan::tools {

struct PlanCorner {
    double x = 0, y = 0;
};

// The rows with leftDown.x < x < upperRight.x and leftDown.y < y < upperRight.y, in row
// order: a row on an edge or a corner is outside.
std::vector<std::size_t> rowsInsideLimits(std::span<const TablePoint> rows, PlanCorner leftDown,
                                          PlanCorner upperRight);

// The rows whose plan distance from `centre` is below `radius`, in row order; the row of the
// centre itself is one of them (for a radius above 0).
std::vector<std::size_t> neighboursOf(std::span<const TablePoint> rows, const TablePoint& centre, double radius);

// What the user reads when a selection by position found no row: message 1736 " not found"
// followed by message 428 "points", as they stand.
std::string noPointsFoundText();

struct NeighbourPair {
    std::size_t first = 0;  // the earlier row
    std::size_t second = 0; // the later row
    double distance = 0;    // plan distance, metres

    bool operator==(const NeighbourPair&) const = default;
};

// Every pair of rows (first < second) whose plan distance d has minimum <= d < maximum,
// ordered by first row, then second row. Nothing for a maximum of 0 or less or below the
// minimum. Through a grid of cells one maximum wide, grouped by sorting: O(rows log rows +
// pairs), never a comparison of every row with every other.
std::vector<NeighbourPair> neighbourPairs(std::span<const TablePoint> rows, double minimum, double maximum);

// The check of the distances typed for the pairs search: 0 when both are real numbers with
// 0 <= minimum <= maximum, else message 1412 (a band that can hold no distance is refused
// rather than searched without a word).
int neighbourBandProblem(std::string_view minimum, std::string_view maximum);

// The limits of the pairs search as the user typed them ("0.1", ".05"), written into the file.
struct NeighbourPairsSearch {
    std::filesystem::path document;
    std::string minimum;
    std::string maximum;
};

// The pairs file, every line ending in CR LF: the heading (messages 1900-1903), an empty line,
// a line "A is neighbouring B" per pair with its distance (4 decimals) behind it, an empty
// line and message 1905 with the count.
std::string neighbourPairsReport(std::span<const TablePoint> rows, const std::vector<NeighbourPair>& pairs,
                                 const NeighbourPairsSearch& search);

} // namespace meridan::tools
