#include "tools/newpoint.h"

namespace meridan::tools {

int newPointNumberProblem(const PointTable& table, std::string_view number)
{
    const auto value = pointNumberFromText(number);
    if (!value)
        return kInvalidInputMessage;
    return table.find(*value) ? kExistingNumberMessage : 0;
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
