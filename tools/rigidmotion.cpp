/*
 * Builds rotation matrices from photogrammetric angles and back, and applies a RigidMotion to
 * points, including points whose height is unknown. rotationAboutLine fills a motion whose centre
 * stays put, since from and to are both p1. moved uses heightMovesPlan to decide whether a point
 * without height can be moved at all.
 */
#include "tools/rigidmotion.h"

#include "core/records.h"

#include <algorithm>
#include <cmath>

namespace meridan::tools {

Matrix3 rotationFromAngles(const RotationAngles& angles)
{
    const double so = std::sin(angles.omega), co = std::cos(angles.omega);
    const double sp = std::sin(angles.phi), cp = std::cos(angles.phi);
    const double sk = std::sin(angles.kappa), ck = std::cos(angles.kappa);
    return Matrix3{{{ck * cp, ck * sp * so + sk * co, -ck * sp * co + sk * so},
                    {-sk * cp, -sk * sp * so + ck * co, sk * sp * co + ck * so},
                    {sp, -cp * so, cp * co}}};
}

RotationAngles anglesOf(const Matrix3& r)
{
    RotationAngles angles;
    // The clamp keeps asin defined when rounding pushes r[2][0] just past ±1. The hypot below
    // equals |cos(phi)|, so the else branch handles phi = ±pi/2.
    angles.phi = std::asin(std::clamp(r[2][0], -1.0, 1.0));
    if (std::hypot(r[2][1], r[2][2]) > 1e-12) {
        angles.omega = std::atan2(-r[2][1], r[2][2]);
        angles.kappa = std::atan2(-r[1][0], r[0][0]);
    } else {
        // phi = +-pi/2: only omega + kappa (or their difference) is fixed; take omega = 0.
        angles.omega = 0;
        angles.kappa = std::atan2(r[0][1], r[1][1]);
    }
    return angles;
}

Point3D RigidMotion::apply(Point3D p) const
{
    const double dx = scale * (p.x - from.x), dy = scale * (p.y - from.y), dz = scale * (p.z - from.z);
    const auto& r = rotation;
    return {to.x + r[0][0] * dx + r[0][1] * dy + r[0][2] * dz, to.y + r[1][0] * dx + r[1][1] * dy + r[1][2] * dz,
            to.z + r[2][0] * dx + r[2][1] * dy + r[2][2] * dz};
}

// Only the z column of the x and y rows is tested, and against exact zero.
bool RigidMotion::heightMovesPlan() const { return rotation[0][2] != 0 || rotation[1][2] != 0; }

std::optional<Point3D> RigidMotion::moved(double x, double y, double z) const
{
    if (hasHeight(z))
        return apply({x, y, z});
    if (heightMovesPlan())
        return std::nullopt;
    // Using from.z as z makes dz zero, so the new x and y depend on the plan alone; the height is
    // then set unknown again.
    const Point3D p = apply({x, y, from.z});
    return Point3D{p.x, p.y, kUnknownHeight};
}

RigidMotion rotationAboutLine(Point3D p1, Point3D p2, double angle)
{
    const double length = std::sqrt((p2.x - p1.x) * (p2.x - p1.x) + (p2.y - p1.y) * (p2.y - p1.y) +
                                    (p2.z - p1.z) * (p2.z - p1.z));
    const double ux = (p2.x - p1.x) / length, uy = (p2.y - p1.y) / length, uz = (p2.z - p1.z) / length;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    RigidMotion motion;
    // The turn by angle about the unit axis u, built from c, s and t = 1 - c.
    motion.rotation = Matrix3{{{c + ux * ux * t, ux * uy * t - uz * s, ux * uz * t + uy * s},
                               {ux * uy * t + uz * s, c + uy * uy * t, uy * uz * t - ux * s},
                               {ux * uz * t - uy * s, uy * uz * t + ux * s, c + uz * uz * t}}};
    // Exact zeros for a vertical axis, so that a point without height still turns in plan.
    if (ux == 0 && uy == 0) {
        motion.rotation[0][2] = motion.rotation[1][2] = motion.rotation[2][0] = motion.rotation[2][1] = 0;
        // In floating point, c + (1 - c) need not come out exactly 1, so the entry is set to 1
        // here.
        motion.rotation[2][2] = 1;
    }
    motion.from = p1;
    motion.to = p1;
    return motion;
}

} // namespace meridan::tools
