#pragma once
// Ordering the rows of a coordinate table: the stable sort by a column, and the rows whose
// number text another row holds too.

#include "tools/pointtable.h"

#include <algorithm>
#include <numeric>
#include <optional>
#include <span>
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

// The point numbers of a pick list ascending by value, each written as a whole number
// ("007" gives "7"); an item that is no point number is left out.
std::vector<std::string> sortPointList(std::span<const std::string> items);

// Sorts four parallel arrays ascending by the values of the first; entries with equal
// values keep their order. The arrays must be of one length.
template <typename A, typename B, typename C, typename D>
void sortParallelByFirst(std::vector<A>& a, std::vector<B>& b, std::vector<C>& c, std::vector<D>& d)
{
    std::vector<std::size_t> order(a.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&a](std::size_t l, std::size_t r) { return a[l] < a[r]; });
    const auto permute = [&order](auto& values) {
        auto sorted = values;
        for (std::size_t i = 0; i < order.size(); ++i)
            sorted[i] = values[order[i]];
        values = std::move(sorted);
    };
    permute(a);
    permute(b);
    permute(c);
    permute(d);
}

// Sorts points that are calculation or coordinate records ascending by point number; equal
// numbers keep their order.
void sortCooCalByNumber(std::vector<CCooCal>& points);

} // namespace meridan::tools
