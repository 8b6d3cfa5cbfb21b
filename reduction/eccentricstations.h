#pragma once
// Call points of the control network for the computations that build on the traverse: the
// eccentric stations (rc 39) computed in the same run, and the chained free-station network.
// Until those computations are built, a job that needs one is refused with a clear message.

#include "core/records.h"
#include "reduction/traverseentry.h"
#include "reduction/traverseobservations.h"

#include <span>
#include <string>
#include <vector>

namespace meridan {

struct ControlNetworkJob;

// The eccentric stations of `observations` (extracted with station code 39) appended to
// `stations`, their lines to `report`. False (message shown) when they cannot be computed.
bool computeEccentricStations(const ControlNetworkJob& job, const TraverseEntry& entry,
                              std::span<const TraverseObservation> observations, std::vector<CChp>& stations,
                              std::string& report);

// The chained free-station network of the job. False (message shown) when not computed.
bool computeChainedNetwork(const ControlNetworkJob& job, const TraverseEntry& entry);

} // namespace meridan
