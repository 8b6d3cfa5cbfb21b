#pragma once
// The points of a coordinate document as the coordinate tools take them: one entry a row,
// in row order, with the number as its text and a lookup of the first row of a number.
//
// Usage:
//   const PointTable table = PointTable::fromRecords(cooFile.records);
//   if (const TablePoint* p = table.find("12")) ... p->x, p->y ...
//
// Coordinates in metres; z is kUnknownHeight (core/records.h) when the point has no height:
// ask hasHeight(z) before using it.

#include "core/records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace meridan::tools {

struct TablePoint {
    std::string number; // as the grid shows it
    double x = 0, y = 0, z = kUnknownHeight;
    std::string info;
    bool enabled = true; // false: switched off by the user (";*")
    int row = 0;         // 1-based, as the grids number rows
};

class PointTable {
public:
    PointTable() = default;
    explicit PointTable(std::vector<TablePoint> points);
    static PointTable fromRecords(std::span<const CCoo> records);

    const std::vector<TablePoint>& points() const { return points_; }
    std::size_t size() const { return points_.size(); }

    // The first row whose number equals `number` as a number ("007" is point 7), or nullptr.
    const TablePoint* find(std::string_view number) const;
    const TablePoint* find(std::int64_t number) const;

    // The enabled points, in row order.
    std::vector<TablePoint> enabledPoints() const;

    // The records again, for writing: number, x, y, z, info and the switched-off state.
    // Every number must be a point number (pointNumberFromText); a tool checks a number it
    // sets before it puts it in the table.
    std::vector<CCoo> toRecords() const;

private:
    std::vector<TablePoint> points_;
    std::unordered_map<std::int64_t, std::size_t> firstByNumber_;
};

// The record of one point, as toRecords writes it.
CCoo toRecord(const TablePoint& point);

// The point number a text holds: digits only (blanks around them allowed), at most 8 of
// them, as the number column of a coordinate document accepts it.
std::optional<std::int64_t> pointNumberFromText(std::string_view text);

} // namespace meridan::tools
