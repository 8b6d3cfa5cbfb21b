/*
 * Turns profile points into rows of grid text and reads edited rows back into points. proGridRow
 * formats each column; readProGridRows passes each row through pointOfRow, which parses cells with
 * wholeNumber and coordinate. The reading fails whole at the first bad row, and its number from 1
 * is what badProGridRowText puts into the message.
 */
#include "profiles/profilegrid.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "profiles/profile.h"

#include <cmath>
#include <limits>
#include <optional>

namespace meridan {
namespace {

// A whole number from a cell, rounded with halves to the even neighbour.
std::optional<std::int32_t> wholeNumber(const std::string& cell)
{
    // A blank cell is refused here rather than left to realValue.
    if (trimView(cell).empty())
        return std::nullopt;
    const auto value = realValue(cell);
    if (!value)
        return std::nullopt;
    // In the default rounding mode nearbyint rounds halves to even: 2.5 gives 2 and 3.5 gives 4.
    const double rounded = std::nearbyint(*value);
    // The negated range test also refuses NaN, for which both comparisons are false, and values
    // that would not fit the cast.
    if (!(rounded >= std::numeric_limits<std::int32_t>::min() && rounded <= std::numeric_limits<std::int32_t>::max()))
        return std::nullopt;
    return static_cast<std::int32_t>(rounded);
}

std::optional<double> coordinate(const std::string& cell)
{
    if (trimView(cell).empty())
        return std::nullopt;
    return realValue(cell);
}

std::optional<CPro> pointOfRow(const ProGridRow& row)
{
    const auto profielnr = wholeNumber(row[0]);
    const auto puntnr = wholeNumber(row[1]);
    const auto layer = wholeNumber(row[3]);
    const auto rc = wholeNumber(row[4]);
    const auto x = coordinate(row[5]);
    const auto y = coordinate(row[6]);
    const auto z = coordinate(row[7]);
    // Profile and point numbers must not be negative and the object code cell must not be blank;
    // the layer may be any whole number, negative included.
    if (!profielnr || *profielnr < 0 || !puntnr || *puntnr < 0 || !layer || !rc || !isProfilePositioningCode(*rc) ||
        !x || !y || !z || trimView(row[2]).empty())
        return std::nullopt;
    CPro point;
    point.profielnr = *profielnr;
    point.puntnr = *puntnr;
    // The layer goes back as plain digits, so a typed 3.0 becomes "3"; set_lc can still refuse it.
    if (!point.set_lc(std::to_string(*layer)))
        return std::nullopt;
    point.set_tc(row[2]);
    point.rc = *rc;
    point.x = *x;
    point.y = *y;
    point.z = *z;
    return point;
}

} // namespace

ProGridRow proGridHeader()
{
    return {msgText(1407), msgText(464), msgText(465), msgText(466), msgText(467), "x", "y", "z"};
}

ProGridRow proGridRow(const CPro& point)
{
    return {std::to_string(point.profielnr),
            std::to_string(point.puntnr),
            padZerosLeft(point.tc, 2),
            padZerosLeft(point.lc, 2),
            padZerosLeft(std::to_string(point.rc), 2),
            fixedText(point.x, 4),
            fixedText(point.y, 4),
            fixedText(point.z, 4)};
}

ProGridReading readProGridRows(std::span<const ProGridRow> rows)
{
    ProGridReading reading;
    reading.points.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        auto point = pointOfRow(rows[i]);
        if (!point) {
            // Points already read are dropped, so a caller never sees a partial set.
            reading.points.clear();
            reading.badRow = static_cast<int>(i) + 1;
            return reading;
        }
        reading.points.push_back(std::move(*point));
    }
    return reading;
}

std::string badProGridRowText(int row)
{
    return msgText(3600) + std::to_string(row) + "." + kCrLf + msgText(3601);
}

} // namespace meridan
