/*
 * Parses the shift and rotation fields and works out the shift vector, either from typed values or
 * from two table rows. It returns a copy of the table's rows with the selected ones shifted and
 * then turned in plan. shiftAndRotate finds the rotation point before the shift, shows a host
 * message for each refusal and then returns nothing. shiftOf and turnedInPlan do the single steps.
 */
#include "tools/shiftrotate.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"
#include "tools/newpoint.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kMsgPointNr = 230;
constexpr int kMsgNotFound = 791;
constexpr int kMsgNoHeightShift = 5105;

std::optional<double> realInput(const std::string& text)
{
    return isReal(text) ? realValue(text) : std::nullopt;
}

const TablePoint* pointOfText(const PointTable& table, const std::string& text)
{
    return isInteger(text) ? table.find(text) : nullptr;
}

struct Shift {
    double dx = 0, dy = 0, dz = 0;
};

std::optional<Shift> shiftOf(const PointTable& table, const ShiftInput& input)
{
    // By values, all three fields must read as reals; one bad field refuses the whole shift.
    if (!input.byReference) {
        const auto dx = realInput(input.dx), dy = realInput(input.dy), dz = realInput(input.dz);
        if (!dx || !dy || !dz)
            return std::nullopt;
        return Shift{*dx, *dy, *dz};
    }
    const TablePoint* from = pointOfText(table, input.from);
    const TablePoint* to = pointOfText(table, input.to);
    // Equal pointers mean the same row, so one point given as both ends is refused.
    if (!from || !to || from == to)
        return std::nullopt;
    Shift shift{to->x - from->x, to->y - from->y, 0};
    // The plan shift is always taken; dz needs both heights, otherwise it stays 0 and the user is
    // told.
    if (hasHeight(from->z) && hasHeight(to->z))
        shift.dz = to->z - from->z;
    else
        information(msgText(kMsgNoHeightShift));
    return shift;
}

} // namespace

TablePoint turnedInPlan(TablePoint point, double centreX, double centreY, double angleGon)
{
    const double a = angleGon / kRho;
    // Example: centre (10, 0), point (11, 0), 100 gon: x = 10 + 1·0 + 0·1 = 10, y = 0 + 0 − 1·1 =
    // −1, so east of the centre becomes south of it, clockwise.
    const double dx = point.x - centreX, dy = point.y - centreY;
    point.x = centreX + dx * std::cos(a) + dy * std::sin(a);
    point.y = centreY + dy * std::cos(a) - dx * std::sin(a);
    return point;
}

std::optional<std::vector<TablePoint>> shiftAndRotate(const PointTable& table, const ShiftInput& input,
                                                      const std::vector<bool>& selected)
{
    double angle = 0;
    const TablePoint* centre = nullptr;
    if (input.rotate) {
        const auto value = realInput(input.angleGon);
        if (!value || !isInteger(input.rotationPoint)) {
            plainBox(msgText(kInvalidInputMessage));
            return std::nullopt;
        }
        centre = table.find(input.rotationPoint);
        if (!centre) {
            plainBox(msgText(kMsgPointNr) + " " + trimText(input.rotationPoint) + msgText(kMsgNotFound));
            return std::nullopt;
        }
        angle = *value;
        // Only angles of 400 or more are reduced: 850 becomes 50.
        while (angle >= 400)
            angle -= 400;
    }
    const auto shift = shiftOf(table, input);
    if (!shift) {
        plainBox(msgText(kInvalidInputMessage));
        return std::nullopt;
    }

    // An empty selection moves every row; a row past the end of a shorter selection stays put.
    const auto moves = [&](std::size_t i) { return selected.empty() || (i < selected.size() && selected[i]); };
    std::vector<TablePoint> points = table.points();
    double centreX = 0, centreY = 0;
    // The centre is shifted first when its own row moves, so the turn is about where the rotation
    // point ends up.
    if (centre) {
        const auto index = static_cast<std::size_t>(centre - table.points().data());
        const TablePoint b = moves(index) ? shifted(*centre, shift->dx, shift->dy, shift->dz) : *centre;
        centreX = b.x;
        centreY = b.y;
    }
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (!moves(i))
            continue;
        points[i] = shifted(points[i], shift->dx, shift->dy, shift->dz);
        if (centre)
            points[i] = turnedInPlan(points[i], centreX, centreY, angle);
    }
    return points;
}

} // namespace meridan::tools
