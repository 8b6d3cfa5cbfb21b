#pragma once
// A motion of points in space as a rigid body: a rotation about a centre and a shift,
// scale 1. Coordinates in metres (x east, y north, z up); angles in radians unless a name
// says gon.
//
// Usage:
//   const RigidMotion turn = rotationAboutLine(p1, p2, 100 / kRho);
//   if (const auto moved = turn.moved(x, y, z)) ... moved->x ...

#include "drawing/geometry.h"

#include <array>
#include <optional>

namespace meridan::tools {

using Matrix3 = std::array<std::array<double, 3>, 3>;

inline constexpr Matrix3 kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};

// The three angles of a rotation in the photogrammetric order: R = R_kappa * R_phi *
// R_omega, with R(3,1) = sin(phi), R(3,2) = -cos(phi) sin(omega), R(3,3) = cos(phi)
// cos(omega), R(1,1) = cos(kappa) cos(phi), R(2,1) = -sin(kappa) cos(phi).
struct RotationAngles {
    double omega = 0, phi = 0, kappa = 0;
};
Matrix3 rotationFromAngles(const RotationAngles& angles);
// The angles of a proper rotation; phi within [-pi/2, pi/2], omega and kappa within
// (-pi, pi].
RotationAngles anglesOf(const Matrix3& rotation);

struct RigidMotion {
    Matrix3 rotation = kIdentity;
    Point3D from{}; // the centre that the rotation turns about
    Point3D to{};   // where that centre goes: p' = to + scale R (p - from)
    double scale = 1; // 1 for a rigid motion; a similarity's scale factor otherwise

    Point3D apply(Point3D p) const;
    // Whether a height enters the new x and y: false for a turn about a vertical axis and
    // for a shift alone.
    bool heightMovesPlan() const;
    // A point with z kUnknownHeight (core/records.h) moves only when its height does not
    // enter its new x and y, and its height stays unknown; nothing when it cannot move.
    std::optional<Point3D> moved(double x, double y, double z) const;
};

// The turn by `angle` radians about the line through `p1` and `p2`, counter-clockwise seen
// from p2 towards p1 (right-handed about p2 - p1). The points must lie apart.
RigidMotion rotationAboutLine(Point3D p1, Point3D p2, double angle);

} // namespace meridan::tools
