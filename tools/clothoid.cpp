/*
 * Builds a clothoid from a start row to an end row and lists its points. clothoidOffsets gives the
 * clothoid's local coordinates from a power series. clothoidBetween checks the request and
 * compares the chord from start to end with the chord of the whole clothoid, whose length is A²/R.
 * It then uses the clothoid as it is, adds a straight lead-in, or keeps only the end part found by
 * bisection in startLengthForChord. Finally it places parts + 1 points at equal arc lengths and
 * works out the curve elements, which clothoidReport writes out.
 */
#include "tools/clothoid.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "drawing/constants.h"
#include "tools/arcbetweenlines.h"
#include "tools/intersection.h"
#include "tools/newpoint.h"
#include "tools/renumber.h"

#include <cmath>

namespace meridan::tools {
namespace {

constexpr int kDirectionError = 986;      // "Error: direction"
constexpr double kChordTolerance = 0.01;  // metres between the chord and the clothoid's chord

// Bearings count clockwise from the y axis: a bearing of 0 moves along +y and π/2 moves along +x.
Point2D along(Point2D from, double bearing, double distance)
{
    return {from.x + distance * std::sin(bearing), from.y + distance * std::cos(bearing)};
}

double chordToEnd(double a, double from, ClothoidOffsets end)
{
    const ClothoidOffsets start = clothoidOffsets(a, from);
    return std::hypot(end.x - start.x, end.y - start.y);
}

// The arc length from which the rest of the clothoid up to its end has a chord of `chord`:
// that chord shrinks from the whole clothoid's to 0 as the start moves towards the end.
double startLengthForChord(double a, double length, ClothoidOffsets end, double chord)
{
    double low = 0, high = length;
    // Bisection: a chord longer than wanted means the start is too early, so low moves up. It
    // stops after 200 halvings or when the interval is below 1e-13 of the length.
    for (int i = 0; i < 200 && high - low > 1e-13 * length; ++i) {
        const double middle = (low + high) / 2;
        (chordToEnd(a, middle, end) > chord ? low : high) = middle;
    }
    return (low + high) / 2;
}

} // namespace

ClothoidOffsets clothoidOffsets(double a, double length)
{
    // x = A ∫₀^τ cos(s²/2) ds and y = A ∫₀^τ sin(s²/2) ds with τ = l / A, integrated term by term
    // from the power series of the exponential: the k-th term (s²/2)^k / k! gives τ·p_k / (2k + 1).
    const double tau = length / a;
    // For example, τ = 1 gives terms 1, 0.1667, 0.025, 0.00298, and so on, so x ≈ 0.97529·A and y
    // ≈ 0.16367·A.
    const double half = tau * tau / 2;
    double power = 1; // p_k = (τ²/2)^k / k!
    double x = 0, y = 0;
    for (int k = 0; k < 80; ++k) {
        if (k > 0)
            power *= half / k;
        const double term = tau * power / (2 * k + 1);
        // The k-th power of i: terms with k = 0 and 1 are added, those with k = 2 and 3
        // subtracted, and the pattern repeats. Even k go to x and odd k to y.
        const double sign = (k / 2) % 2 == 0 ? 1.0 : -1.0;
        (k % 2 == 0 ? x : y) += sign * term;
        // Terms grow while k < τ²/2, so only after that may a tiny term end the sum. At most 80
        // terms are used.
        if (k > 2 * half && term < 1e-17 * tau)
            break;
    }
    return {a * x, a * y};
}

Outcome<ClothoidCurve> clothoidBetween(const PointTable& table, const TablePoint& start, const TablePoint& end,
                                       const ClothoidRequest& request)
{
    const double R = request.radius, A = request.a;
    // The test is written as !(R ≥ 1e-6) so that NaN is refused too.
    if (!(R >= 1e-6) || !std::isfinite(R))
        return Refusal::of(kInvalidRadiusInput);
    if (!(A >= 1e-6) || !std::isfinite(A))
        return Refusal::of(kInvalidAInput);
    if (request.parts < 2)
        return Refusal::of(kTooFewParts);
    // Keeps firstNumber + parts within kLargestPointNumber.
    if (request.firstNumber < 0 || request.firstNumber > kLargestPointNumber - request.parts)
        return Refusal::of(kInvalidPointNumberMessage);
    if (table.find(request.firstNumber))
        return Refusal::of(kExistingNumberMessage);
    if (const TablePoint* taken = firstRowNumberedWithin(table, request.firstNumber, request.parts + 1))
        return Refusal::aboutPoint(kNumberInUseMessage, trimText(taken->number));
    // The 1e-12 margin lets a ratio of exactly 2.2 through despite rounding.
    if (A / R > kLargestRatio + 1e-12)
        return Refusal::of(kRatioOutOfRange);

    const Point2D from{start.x, start.y};
    const BearingDistance chord = bearingDistance(from, {end.x, end.y});
    if (chord.distance < kChordTolerance)
        return Refusal::joined(kDirectionError, kCoordinatesSimilarMessage);

    const double sigma = request.side == ClothoidSide::Left ? 1.0 : -1.0;
    ClothoidCurve curve;
    // For example, A = 40 and R = 50 give L = 1600 / 50 = 32 m.
    curve.length = A * A / R;
    const ClothoidOffsets full = clothoidOffsets(A, curve.length);
    const double clothoidChord = std::hypot(full.x, full.y);
    curve.origin = from;
    // When the chords agree within 1 cm the whole clothoid fits. The main tangent is the chord
    // bearing turned, towards the side given by σ, by the angle of the clothoid's chord in its own
    // frame.
    if (std::fabs(clothoidChord - chord.distance) < kChordTolerance) {
        curve.tangentBearing = chord.bearing + std::atan2(sigma * full.y, full.x);
    } else if (clothoidChord < chord.distance) {
        // A straight lead-in before the clothoid's origin.
        const double m = std::sqrt(chord.distance * chord.distance - full.y * full.y);
        curve.straightLength = m - full.x;
        curve.tangentBearing = chord.bearing + std::atan2(sigma * full.y, m);
    } else {
        // Only the end part of the clothoid, from the arc length whose chord to the end fits.
        curve.startLength = startLengthForChord(A, curve.length, full, chord.distance);
        const ClothoidOffsets first = clothoidOffsets(A, curve.startLength);
        // The bisection did not reach the chord within 1e-6 m, so the request is refused.
        if (std::fabs(std::hypot(full.x - first.x, full.y - first.y) - chord.distance) > 1e-6)
            return Refusal::of(kCalculationFailed);
        curve.tangentBearing = chord.bearing + std::atan2(sigma * (full.y - first.y), full.x - first.x);
        const double normal = curve.tangentBearing - sigma * kHalfPi;
        // Steps back from the start by the offsets of l0 to find the origin of the whole clothoid.
        curve.origin = along(along(from, curve.tangentBearing, -first.x), normal, -first.y);
    }

    // σ = 1 (left) gives the bearing minus π/2, which points to the left of the tangent.
    const double normal = curve.tangentBearing - sigma * kHalfPi;
    for (int j = 0; j <= request.parts; ++j) {
        const double l = curve.startLength + j * (curve.length - curve.startLength) / request.parts;
        const ClothoidOffsets at = clothoidOffsets(A, l);
        // Lays off the straight lead-in first and then the clothoid offsets. origin is the start
        // point except in the end-part case.
        const Point2D p = along(along(curve.origin, curve.tangentBearing, curve.straightLength + at.x), normal, at.y);
        curve.rows.push_back(newPoint(std::to_string(request.firstNumber + j), {p.x, p.y, kUnknownHeight}));
    }

    // The tangent angle at the end is τ = L / 2R in radians, for example 32 / 100 = 0.32. kRho
    // converts it for the report.
    const double endAngle = curve.length / (2 * R);
    curve.endAngle = endAngle * kRho;
    // The shift is ΔR = y − R(1 − cos τ), the long tangent is x − y / tan τ, and the short tangent
    // is y / sin τ.
    curve.shift = full.y - R * (1 - std::cos(endAngle));
    curve.longTangent = full.x - full.y / std::tan(endAngle);
    curve.shortTangent = full.y / std::sin(endAngle);
    return curve;
}

std::string clothoidReport(const ClothoidCurve& curve, const ClothoidRequest& request, const std::string& date,
                           const std::string& time)
{
    std::string text = msgText(1653) + date + "    " + time + "\r\n";
    text += msgText(1654) + formatField(request.radius, 8, 3) + " , A = " + formatField(request.a, 8, 3) +
            msgText(request.side == ClothoidSide::Left ? 1656 : 1657) + "\r\n";
    // At most one of the two values is nonzero, so the start distance is either the lead-in or
    // minus the skipped arc.
    text += msgText(1655) + formatField(curve.straightLength - curve.startLength, 8, 3) + "\r\n";
    text += msgText(1658) + formatField(curve.length - curve.startLength + curve.straightLength, 8, 3) + "\r\n";
    for (const TablePoint& row : curve.rows)
        text += " " + row.number + " , " + fixedText(row.x, 4) + ", " + fixedText(row.y, 4) + "\r\n";
    text += ";eof\r\n";
    return text;
}

} // namespace meridan::tools
