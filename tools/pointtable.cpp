/*
 * Builds and queries the table of rows the coordinate tools work on, and turns rows back into CCoo
 * records. pointNumberFromText is the parser behind all of it: the constructor indexes each row
 * through it, find(string_view) looks up through it, and toRecord writes through it. The index
 * stores row positions, not pointers, so a copied table stays consistent.
 */
#include "tools/pointtable.h"

#include <charconv>

namespace meridan::tools {

std::optional<std::int64_t> pointNumberFromText(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    // The eight-character limit keeps a number within 99999999. " 12 " gives 12, while "-0" and "1
    // 2" give nothing.
    if (text.empty() || text.size() > 8)
        return std::nullopt;
    std::int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || text.front() == '-' || text.front() == '+')
        return std::nullopt;
    return value;
}

PointTable::PointTable(std::vector<TablePoint> points) : points_(std::move(points))
{
    firstByNumber_.reserve(points_.size());
    for (std::size_t i = 0; i < points_.size(); ++i)
        if (const auto number = pointNumberFromText(points_[i].number))
            firstByNumber_.try_emplace(*number, i);
}

PointTable PointTable::fromRecords(std::span<const CCoo> records)
{
    std::vector<TablePoint> points;
    points.reserve(records.size());
    int row = 0;
    for (const CCoo& record : records)
        points.push_back({std::to_string(record.puntnr), record.x, record.y, record.z, record.info, record.enabled,
                          ++row});
    return PointTable(std::move(points));
}

const TablePoint* PointTable::find(std::int64_t number) const
{
    const auto it = firstByNumber_.find(number);
    return it == firstByNumber_.end() ? nullptr : &points_[it->second];
}

const TablePoint* PointTable::find(std::string_view number) const
{
    const auto value = pointNumberFromText(number);
    return value ? find(*value) : nullptr;
}

std::vector<TablePoint> PointTable::enabledPoints() const
{
    std::vector<TablePoint> enabled;
    for (const TablePoint& point : points_)
        if (point.enabled)
            enabled.push_back(point);
    return enabled;
}

CCoo toRecord(const TablePoint& point)
{
    CCoo record;
    // A number text that is no point number is written as 0.
    record.puntnr = static_cast<std::int32_t>(pointNumberFromText(point.number).value_or(0));
    record.x = point.x;
    record.y = point.y;
    record.z = point.z;
    record.info = point.info;
    record.enabled = point.enabled;
    return record;
}

std::vector<CCoo> PointTable::toRecords() const
{
    std::vector<CCoo> records;
    records.reserve(points_.size());
    for (const TablePoint& point : points_)
        records.push_back(toRecord(point));
    return records;
}

} // namespace meridan::tools
