#pragma once
// Least-squares adjustment of the control network of a calculation: Gauss-Newton over the
// observations of its set-ups, in plan (2D), in height (1D) or both (3D), with the known
// points held fixed or as a free network (minimum-norm datum over the approximate
// coordinates).
//
// Usage:
//     AdjustmentInput input;
//     input.observations = gatherAdjustmentObservations(records, options, ids)->observations;
//     input.known = knownAdjustmentPoints(controlStations, benchmarks);
//     const std::optional<AdjustmentResult> result = adjustNetwork(input, options);
//     if (!result)
//         return false; // refused: the message names the point concerned
//
// Units: coordinates, heights and distances in metres, angles in gon, bearings clockwise
// from north (x east, y north). Standard deviations are a priori (unit weight 1); the
// ellipse axes are scaled to the chosen confidence. An unknown height (9999.9999) never
// enters a height equation.
//
// The normal equations are sparse and solved by a sparse LDLᵀ factorisation with a
// fill-reducing ordering; the cofactors of ellipses and redundancy numbers are the entries
// of the inverse on the factor's pattern, never a dense inverse.

#include "reduction/adjustmentobservations.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace meridan {

inline constexpr int kAdjustmentIterationLimit = 10;
// Critical value of the w-test (two-sided, 0.1 %).
inline constexpr double kWTestCritical = 3.29;
// Significance level of the global test.
inline constexpr double kGlobalTestAlpha = 0.05;

struct AdjustmentOptions {
    int dimension = 2;          // 1 heights, 2 plan, 3 plan and heights
    bool freeNetwork = false;   // known points as approximations only
    double confidence = 0.95;   // of the error ellipses and height intervals
    AdjustmentSigmas sigmas;
    double lineScale = 1.0;     // s = 1 + e / 1 000 000 of the project
};

// A known point: plan position and/or height (kUnknownHeight when none).
struct KnownAdjustmentPoint {
    std::int32_t number = 0;
    bool hasPlan = false;
    double x = 0, y = 0;
    double z = kUnknownHeight;
};

// Control stations (plan, and height when known) and benchmarks (height) merged by number;
// a benchmark's height wins over a station's.
std::vector<KnownAdjustmentPoint> knownAdjustmentPoints(std::span<const CChp> controlStations,
                                                        std::span<const CChp> benchmarks);

struct AdjustmentInput {
    std::vector<AdjustmentObservation> observations;
    std::vector<std::int32_t> setUpStations; // per set-up index, its station
    std::vector<KnownAdjustmentPoint> known;
    PointIds ids;                            // labels of points numbered for an id
};

struct ErrorEllipse {
    double a = 0, b = 0; // semi-axes, m, at the confidence
    double bearing = 0;  // of the major axis, gon, 0 <= bearing < 200
};

struct AdjustedPoint {
    std::int32_t number = 0;
    bool inPlan = false, inHeight = false; // which coordinates the adjustment estimated or held
    bool fixedPlan = false, fixedHeight = false;
    double x = 0, y = 0, z = kUnknownHeight;
    double sx = 0, sy = 0, sz = 0;  // standard deviations, m (0 for fixed)
    ErrorEllipse ellipse;           // absolute, plan
    double heightInterval = 0;      // half-width of the height's confidence interval, m
};

struct RelativeEllipse {
    std::int32_t from = 0, to = 0;
    ErrorEllipse ellipse;
};

struct AdjustedObservation {
    double adjusted = 0;       // in the observation's unit
    double residual = 0;       // adjusted - observed, gon or m
    double redundancy = 0;     // redundancy number, 0 ... 1
    std::optional<double> w;   // w-test; none without redundancy
    std::optional<double> estimatedError; // the blunder the residual points at: -v / r
};

struct AdjustmentResult {
    std::vector<AdjustedPoint> points;        // by number
    std::vector<RelativeEllipse> relative;    // per pair of points joined in plan
    std::vector<AdjustedObservation> observations; // parallel to the input's
    std::vector<double> orientations;         // per set-up, gon (plan)
    int iterations = 0;
    int redundancy = 0;
    double sigma0 = 0;           // a posteriori standard deviation of unit weight (0 without redundancy)
    double globalTestValue = 0;  // vᵀPv / r
    double globalTestCritical = 0;
    bool globalTestAccepted = true;
    std::optional<std::size_t> largestW; // index of the observation with the largest |w| over the critical value
    // The fixed points with the most rejected observations (two at least, and half of theirs).
    std::vector<std::int32_t> suspectKnownPoints;
};

// The adjustment; nothing when the network cannot be solved or does not converge (the
// message shown names the point or the set-up).
std::optional<AdjustmentResult> adjustNetwork(const AdjustmentInput& input, const AdjustmentOptions& options);

} // namespace meridan
