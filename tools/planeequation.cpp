/*
 * Derives the plane equation of three table points through planeThrough and formats it as a report
 * line; normalizePlane rescales any given coefficients by their dominant term.
 */
#include "tools/planeequation.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "tools/newpoint.h"
#include "tools/threepointplane.h"

#include <cmath>

namespace meridan::tools {

Outcome<PlaneEquation> planeEquationThrough(const TablePoint& p1, const TablePoint& p2, const TablePoint& p3)
{
    const auto n1 = pointNumberFromText(p1.number), n2 = pointNumberFromText(p2.number),
               n3 = pointNumberFromText(p3.number);
    // Numbers that parse alike count as equal, and two texts that both fail to parse compare equal
    // as empty, so these are refused with 1412 too.
    if (n1 == n2 || n1 == n3 || n2 == n3)
        return Refusal::of(kInvalidInputMessage);
    const Outcome<ThreePointPlane> plane = planeThrough(p1, p2, p3);
    if (!plane)
        return plane.refusal();
    const CVector n = plane->unitNormal;
    const Point3D o = plane->origin;
    // The largest coefficient, a before c before b on ties; y's is made −1 rather than 1.
    double divisor = n.x;
    if (std::fabs(n.x) < std::fabs(n.y) || std::fabs(n.x) < std::fabs(n.z))
        divisor = std::fabs(n.z) >= std::fabs(n.y) ? n.z : -n.y;
    // Adding 0.0 turns a -0 into 0, so that no "-0.0000" is shown.
    auto scaled = [divisor](double value) { return value / divisor + 0.0; };
    // d = −n·o makes the plane pass through planeThrough's origin point before scaling.
    return PlaneEquation{scaled(n.x), scaled(n.y), scaled(n.z), scaled(-(n.x * o.x + n.y * o.y + n.z * o.z))};
}

std::string planeEquationLine(const PlaneEquation& plane)
{
    return msgText(1816) + formatField(plane.a, 10, 4) + " * x + " + formatField(plane.b, 10, 4) + " * y + " +
           formatField(plane.c, 10, 4) + " * z + " + formatField(plane.d, 10, 4) + " = 0 \r\n";
}

std::array<double, 4> normalizePlane(double a, double b, double c, double d)
{
    std::array<double, 4> plane{a, b, c, d};
    std::size_t divisor = 2;
    if (std::fabs(a) >= std::fabs(b) && std::fabs(a) >= std::fabs(c)) {
        if (a == 0)
            return plane;
        divisor = 0;
    } else if (std::fabs(b) > std::fabs(c)) {
        divisor = 1;
    }
    // Copied before the loop, which overwrites plane[divisor] on its own turn; for example (2, 4,
    // 1, 8) divides by 4 to give (0.5, 1, 0.25, 2).
    const double by = plane[divisor];
    for (double& value : plane)
        value /= by;
    plane[divisor] = 1;
    return plane;
}

} // namespace meridan::tools
