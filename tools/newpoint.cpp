/*
 * Checks the number of a point to be added, builds its table row and shifts existing rows, keeping
 * an unknown height unknown in both.
 */
#include "tools/newpoint.h"

#include "core/formats.h"

#include <cstdlib>

namespace meridan::tools {

int newPointNumberProblem(const PointTable& table, std::string_view number)
{
    const auto value = pointNumberFromText(number);
    if (!value)
        return kInvalidInputMessage;
    return table.find(*value) ? kExistingNumberMessage : 0;
}

namespace {

// Rounds through the 4-decimal text, so 12.34567 is stored as 12.3457, the value the result field
// shows.
double asShown(double value) { return std::strtod(fixedText(value, 4).c_str(), nullptr); }

} // namespace

TablePoint newPoint(std::string_view number, Point3D position)
{
    TablePoint point;
    point.number = trimText(number);
    point.x = asShown(position.x);
    point.y = asShown(position.y);
    point.z = hasHeight(position.z) ? asShown(position.z) : kUnknownHeight;
    return point;
}

TablePoint shifted(TablePoint point, double dx, double dy, double dz)
{
    point.x += dx;
    point.y += dy;
    if (hasHeight(point.z))
        point.z += dz;
    return point;
}

} // namespace meridan::tools
