#pragma once
// The smallest circle enclosing points in plan (exact; the circle is unique). Welzl's
// algorithm in its iterative form on a seeded shuffle of the points: expected O(n) work and
// no recursion, whatever the order the points were measured in.

#include "core/records.h"
#include "drawing/geometry.h"

#include <span>

namespace meridan::tools {

// The circle of the points (x[i], y[i]), metres; zm is 0. No points: resultaat false. One
// point: that point with radius 0.
CCirkelDef berekenFromArrays(std::span<const double> x, std::span<const double> y);

// The same for coordinate records (their heights play no part).
CCirkelDef berekenCirkel(std::span<const CCoo> records);

} // namespace meridan::tools
