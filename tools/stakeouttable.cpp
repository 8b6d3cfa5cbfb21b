/*
 * Computes the plan bearing and distance between table points, plus the height difference and
 * slope distance when both points have a height. It also formats these into a CR LF stake-out
 * table and places a polar point from a station. The table compares rows, not numbers, to skip the
 * station itself.
 */
#include "tools/stakeouttable.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/geometry.h"
#include "tools/threepointplane.h"

#include <cmath>

namespace meridan::tools {

BearingAndDistances bearingAndDistances(const TablePoint& from, const TablePoint& to)
{
    const BearingDistance plan = bearingDistanceGon({from.x, from.y}, {to.x, to.y});
    BearingAndDistances result{plan.bearing, plan.distance};
    // If either height is unknown, both fields keep their kUnknownHeight defaults. The slope is
    // the hypotenuse; for example 3 m in plan and 4 m of height give 5 m.
    if (hasHeight(from.z) && hasHeight(to.z)) {
        result.heightDifference = to.z - from.z;
        result.slope = std::hypot(plan.distance, result.heightDifference);
    }
    return result;
}

std::string stakeoutTable(const TablePoint& from, std::span<const TablePoint> targets, std::string_view documentPath)
{
    std::string text = msgText(1577);
    text += documentPath;
    text += "\r\n" + msgText(973) + "," + msgText(1878) + "\r\n";
    // Reserves about 56 characters per target line so the string does not keep regrowing.
    text.reserve(text.size() + targets.size() * 56);
    for (const TablePoint& to : targets) {
        if (to.row == from.row)
            continue;
        const BearingAndDistances measure = bearingAndDistances(from, to);
        appendField(text, from.number, 8);
        text += ',';
        appendField(text, to.number, 8);
        text += ", ";
        appendField(text, measure.bearing, 8, 4);
        text += ',';
        appendField(text, measure.horizontal, 8, 4);
        text += ',';
        appendField(text, measure.heightDifference, 8, 4);
        text += ',';
        appendField(text, measure.slope, 8, 4);
        text += "\r\n";
    }
    return text;
}

Point3D polarPointFrom(const TablePoint& station, double bearing, double zenith, double distance)
{
    if (hasHeight(station.z))
        return polarPoint3D(position(station), bearing, zenith, distance);
    // A station without height is placed at z 0 for the computation. The result's z is then
    // replaced, so only its x and y carry meaning.
    Point3D point = polarPoint3D({station.x, station.y, 0.0}, bearing, zenith, distance);
    point.z = kUnknownHeight;
    return point;
}

} // namespace meridan::tools
