#pragma once
// The clothoid transition curve from a start point to an end point of a coordinate table: a
// curve of parameter A that reaches the end radius R at the end point, its points at equal
// arc lengths as new rows, and the text file that lists them.
//
// Usage:
//   const auto curve = clothoidBetween(table, *start, *end, {50.0, 40.0, 4, 700, ClothoidSide::Right});
//   if (!curve) { warning(curve.refusal().text()); return; }
//   save(clothoidReport(*curve, request, todayText(), timeText()));
//   append(curve->rows);

#include "drawing/geometry.h"
#include "tools/pointtable.h"
#include "tools/refusal.h"

#include <cstdint>
#include <string>
#include <vector>

namespace meridan::tools {

inline constexpr int kInvalidRadiusInput = 1601; // "Invalid input for radius."
inline constexpr int kInvalidAInput = 1648;      // "Invalid input for A."
inline constexpr int kTooFewParts = 1649;        // "Minimum number of parts is 2."
inline constexpr int kRatioOutOfRange = 1743;    // "0 < A/R < 2.2"
inline constexpr double kLargestRatio = 2.2;     // A ÷ R

// The clothoid of parameter A in its own frame: x along the main tangent from the origin,
// y towards the curve's side, at arc length l; exact to 1e-12 relative for l ÷ A up to 2.2.
struct ClothoidOffsets {
    double x = 0, y = 0;
};
ClothoidOffsets clothoidOffsets(double a, double length);

enum class ClothoidSide { Right, Left };

struct ClothoidRequest {
    double radius = 0; // R at the end point, metres
    double a = 0;      // the clothoid parameter, metres
    int parts = 2;     // n: n + 1 points
    std::int64_t firstNumber = 0;
    ClothoidSide side = ClothoidSide::Right;
};

struct ClothoidCurve {
    double length = 0;        // L = A² ÷ R, the whole clothoid
    double startLength = 0;   // l0: the arc length at the start point when only the end part is used
    double straightLength = 0; // the straight lead-in from the start point to the clothoid's origin
    Point2D origin;           // the start point when the clothoid's origin lies beyond it
    double tangentBearing = 0; // of the main tangent, radians
    std::vector<TablePoint> rows; // l0 ... L in n equal steps, numbered from the first number, no height
    // The curve elements: the tangent angle at the end (gon), the shift of the circle ΔR and
    // the long and short tangents, metres.
    double endAngle = 0, shift = 0, longTangent = 0, shortTangent = 0;
};

// Refusals in this order: R below 1e-6 (1601), A below 1e-6 (1648), fewer than two parts
// (1649), the first number in use (1590) or a row numbered within the new numbers (1679
// naming it), A ÷ R beyond 2.2 (1743), start and end less than 0.01 m apart (986 with 1081),
// no clothoid part reaching the chord (1742).
Outcome<ClothoidCurve> clothoidBetween(const PointTable& table, const TablePoint& start, const TablePoint& end,
                                       const ClothoidRequest& request);

// The text file of the points: the title with date and time, R and A with the side, the
// start distance, the length, one line a point, ";eof"; CR LF line ends.
std::string clothoidReport(const ClothoidCurve& curve, const ClothoidRequest& request, const std::string& date,
                           const std::string& time);

} // namespace meridan::tools
