#pragma once
// The traverse computations of the control network: a closed loop (free, or connected to
// two known stations) and a polygon traverse (connected at both ends, or at its start only).
// They take the observations of extractTraverse, with forward and backward leg distances
// already reconciled, and give the stations' plan coordinates and the report lines.
//
// Conventions: x east, y north, metres; bearings in gon, clockwise from north; station i
// (from 1) is observations 3(i-1) .. 3(i-1)+2: the station record, its backsight and its
// foresight. Every leg distance is multiplied by the line scale s = 1 + e / 1 000 000.
// The angular misclosure is spread over the fore bearings in proportion to the station
// number, the linear misclosure over the positions in proportion to (i - 1).

#include "core/pointids.h"
#include "drawing/geometry.h"
#include "reduction/traverseobservations.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// A computed control station gets this status in the control-station list: "new".
inline constexpr std::int32_t kStatusNew = 4;

// A known point of the traverse entry: its number, its plan position and whether it was
// taken from the control stations ("bekend" ticked) rather than typed.
struct TraversePoint {
    std::int32_t number = 0;
    Point2D position;
    bool known = false;
};

struct LoopTraverseInput {
    bool connected = false;
    Point2D fix{100, 10};   // free loop: the position given to the last station
    TraversePoint first;    // connected loop: station 1
    TraversePoint last;     // connected loop: station n
    double lineScale = 1.0;
    PointIds pointIds{};    // the job's numbered ids: the report names such points with their id
};

struct PolygonTraverseInput {
    bool twoSided = false;
    TraversePoint first;          // station 1
    TraversePoint beginDirection; // the backsight target of station 1
    TraversePoint last;           // two-sided: station n
    TraversePoint endDirection;   // two-sided: the foresight target of station n
    double lineScale = 1.0;
    PointIds pointIds{};          // as in LoopTraverseInput
};

struct TraverseResult {
    std::vector<CChp> stations; // z unknown (9999.9999), status new; empty: nothing computed
    std::string report;         // the report lines, each ending in CR LF
};

// Angle and linear closure and the coordinates of a loop of at least two stations; a loop
// of one station shows message 1742 and computes nothing.
TraverseResult computeLoopTraverse(std::span<const TraverseObservation> observations, const LoopTraverseInput& input);

// The polygon traverse; the two-sided kind ends exactly on its last known station. The
// begin and end direction points typed (not known) are listed with their given
// coordinates; a one-sided traverse also gives the foresight target of its last station.
TraverseResult computePolygonTraverse(std::span<const TraverseObservation> observations,
                                      const PolygonTraverseInput& input);

} // namespace meridan
