#pragma once
// The line enlargement (mm/km, the scale factor's difference from 1 in parts per million)
// of a grid at an approximate position, for the project data's line-enlargement field.
//
// Usage:
//   const Outcome<int> enlargement = lineEnlargementFromPosition("155", "463");   // -92
//   if (!enlargement) { warning(enlargement.refusal().text()); return; }

#include "tools/refusal.h"

#include <string_view>

namespace meridan::tools {

inline constexpr int kInvalidLineScaleInput = 301; // "Invalid input"

// The national grid of the Netherlands (origin 155 km, 463 km): x and y in km, each a real
// number within 0 ... 1000 (a decimal comma reads as a point), else message 301. The value is
// round(10 × (((x − 155)² + (y − 463)²) ÷ 1629 − 9.2)), halves away from zero.
Outcome<int> lineEnlargementFromPosition(std::string_view xKm, std::string_view yKm);

// A transverse Mercator grid (UTM and its kin): the point scale factor at `eastingKm` of a grid
// with the given false easting (km) and central scale factor, as mm/km rounded to a whole
// number: k0 × cosh(e ÷ (k0 × R)) on a sphere of the mean earth radius R = 6381 km. The
// ellipsoid's radius differs from R with the latitude, so this is approximate: within about
// 2 mm/km up to 100 km from the central meridian and 10 mm/km at 300 km.
int transverseMercatorLineEnlargement(double eastingKm, double falseEastingKm, double centralScale);

} // namespace meridan::tools
