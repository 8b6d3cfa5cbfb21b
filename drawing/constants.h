#pragma once
// The fixed constants of the survey computations. They are the values the program has
// always used, not the exact mathematical ones: ρ is 63.661977236758 gon per radian
// (not 200/π to full double precision) and π is 3.14159265358979. Results such as
// bearings, zenith angles and bulges match earlier output to the last printed digit
// only with these values, so use them everywhere instead of std::numbers.

namespace meridan {

// Gon per radian.
inline constexpr double kRho = 63.661977236758;

inline constexpr double kPi = 3.14159265358979;
inline constexpr double kHalfPi = 1.570796326794895;
inline constexpr double kTwoPi = 6.28318530717958;
// A bearing above this (2π less 5e-8 rad) snaps back to 0.
inline constexpr double kTwoPiSnap = 6.28318525717958;

// Gon in a full circle and a half circle.
inline constexpr double kFullCircleGon = 400.0;
inline constexpr double kHalfCircleGon = 200.0;

} // namespace meridan
