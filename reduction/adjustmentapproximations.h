#pragma once
// Approximate coordinates for the network adjustment, so that the user never types any:
// the known points, then polar points from every set-up on a placed station (oriented on
// its placed targets), free stations placed on two placed targets with direction and
// distance, points with distances to three placed points, repeated until nothing more can
// be placed. What the known points cannot reach is placed the same way in a frame of its
// own, started at the first set-up with a distance (origin, orientation 0), and carried onto
// the known points by a similarity transformation; a free network without a known point
// keeps that frame. Heights are carried along the height differences from the known ones
// (a free network without one starts at 0).

#include "reduction/adjustment.h"

#include <optional>
#include <unordered_map>
#include <vector>

namespace meridan {

struct PlanPosition {
    double x = 0, y = 0; // m
};

struct NetworkApproximation {
    std::unordered_map<std::int32_t, PlanPosition> plan;
    std::unordered_map<std::int32_t, double> heights;   // m
    std::vector<std::optional<double>> orientations;    // per set-up, gon
};

// The points in plan and in height of the observations, in order of first appearance.
struct NetworkPoints {
    std::vector<std::int32_t> plan, height;
};
NetworkPoints networkPoints(std::span<const AdjustmentObservation> observations);

// Nothing after a shown message naming the first point that cannot be placed.
std::optional<NetworkApproximation> approximateNetwork(const AdjustmentInput& input, const NetworkPoints& points,
                                                       bool freeNetwork);

} // namespace meridan
