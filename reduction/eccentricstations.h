#pragma once
// The eccentric stations of the control network (rc 39), computed in the same run as the
// traverse (MAT_excentriek).
//
// An eccentric station measured directions, and at least one horizontal distance, to two
// (or three) known control stations; each pair of them places it by a triangle solution.

#include "core/records.h"
#include "drawing/geometry.h"
#include "reduction/traverseentry.h"
#include "reduction/traverseobservations.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

struct ControlNetworkJob;

// One known target of an eccentric station: its number and position, and what the station
// measured to it (horizontal distance in metres, 0 when none; direction in gon).
struct EccentricTarget {
    std::int32_t number = 0;
    Point2D position;
    double hd = 0;
    double hz = 0;
};

struct EccentricResult {
    bool success = false;
    double x = 0, y = 0;
    // Empty, the warning that makes a success conditional, or the reason of a failure.
    std::string message;
    // With both distances: the report line of the length difference against the base.
    std::string baseLine;
    bool unanswered = false; // the question was closed without an answer: the run stops
};

// computeEccentricStation: the station placed from the pair `first`, `second`; `lineScale`
// multiplies the measured distances. A distance to the nearer target longer than the base
// asks message 1907 (No: failure; Yes: a conditional success).
EccentricResult computeEccentricStation(std::int32_t station, const EccentricTarget& first,
                                        const EccentricTarget& second, double lineScale);

// The third direction of eccentric stations (rc 49 after the two directions of an rc 39
// station): asked once, with message 1883, when the records hold one and `entry` has not
// asked yet. True when such directions are taken; nothing when the question was closed
// without an answer (the run stops).
std::optional<bool> allowThirdDirection(std::span<const CCal> records, const TraverseEntry& entry);

// The eccentric stations of `observations` (extracted with station code 39) appended to
// `stations`, in which their targets are looked up, and their lines to `report`. A missing
// target stops the run (message 986 ... 987, false); a station that cannot be placed is
// reported as not successful and the run goes on.
bool computeEccentricStations(const ControlNetworkJob& job, const TraverseEntry& entry,
                              std::span<const TraverseObservation> observations, std::vector<CChp>& stations,
                              std::string& report);

} // namespace meridan
