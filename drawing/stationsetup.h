#pragma once
// Station set-up and orientation: the instrument placed on a known control station
// (a record with positioning code 35 or 39) and its circle oriented on two directions to
// other control stations (rc 45, face I), and optionally the same two in face II (rc 46).
// Also the check directions (rc 48, 49) taken from an oriented station.
//
// Angles in gon (400 per circle), bearings clockwise from north, x east, y north, lengths
// in metres. Horizontal distances are reduced with the line scale s = 1 + e / 1 000 000
// (e the project's line enlargement in mm/km): reduced = sd × |sin(V / ρ)| × s.
//
// Usage (the detail computation and the chained free-station network both do this):
//     const PointLookup stations(controlStations);
//     std::string report;
//     auto setup = setUpStation(records, i, stations, {lineScale, 10.0}, report);
//     if (!setup) return failure;            // the message was shown, the cursor moved
//     double t = setup->orientation(setup->faceIndex(V)) + hz;   // bearing of a sight
//
// Failures show their message through the host, move the editor's cursor to the record
// concerned (its `linenr`) and give nothing; the report lines are appended to `report`,
// each ending in CR LF.

#include "core/records.h"
#include "drawing/pointlookup.h"

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

namespace meridan {

struct StationSetupOptions {
    double lineScale = 1.0;          // s
    double distanceRatioLimit = 10.0; // longest detail distance / shortest orientation distance
};

// One orientation direction: slots 1 and 2 are face I (rc 45), 3 and 4 face II (rc 46).
struct OrientationSlot {
    bool filled = false;
    double hz = 0.0;              // circle reading, gon
    double reducedDistance = 0.0; // m
    std::int32_t target = 0;      // target control station
    double targetX = 0.0, targetY = 0.0;
    std::size_t record = 0;       // position of the direction among the records
    double unknown = 0.0;         // orientation unknown: bearing - hz, 0 <= o < 400
};

struct StationSetup {
    std::int32_t number = -1; // the control station
    double x = 0.0, y = 0.0;
    double instrumentHeight = 0.0; // i, the station record's maat
    std::array<OrientationSlot, 4> slots;
    // Orientation of face I (index 1) and face II (index 2); index 0 is unused.
    std::array<std::optional<double>, 3> faceOrientation;

    // The face whose orientation a sight with zenith angle V uses: 2 when V > 200 and the
    // station has a face II orientation, else 1.
    int faceIndex(double V) const;
    // Orientation of face k (1 or 2), gon.
    double orientation(int k) const { return faceOrientation[static_cast<std::size_t>(k)].value_or(0.0); }
    // Bearing (gon, not normalised) of a sight with circle reading hz and zenith angle V.
    // A face II sight oriented with face I directions is turned by 200 gon, so that it
    // points at the target and not through the station away from it.
    double sightBearing(double hz, double V) const;
};

// Sets up the station of records[stationRecord] (rc 35 or 39): looks the station up,
// reads the orientation directions up to the next station record, checks them and
// reports the distance errors, the closing angles and the distance ratio.
std::optional<StationSetup> setUpStation(std::span<const CCal> records, std::size_t stationRecord,
                                         const PointLookup& controlStations, const StationSetupOptions& options,
                                         std::string& report);

// A check direction (rc 48 or 49) from the oriented station: the distance error and the
// argument difference to the known control station `verwijsnr`, as report lines only.
void reportCheckDirection(const CCal& record, const StationSetup& station, const PointLookup& controlStations,
                          double lineScale, std::string& report);

// sd × |sin(V / ρ)| × s, m.
double reducedDistance(const CCal& record, double lineScale);

} // namespace meridan
