#pragma once
// Level tracks over staff sights: the validation half of the benchmark computation.
//
// A level track is measured with the total station: a back-staff sight on a known
// benchmark (rc 81), turning points (a fore-staff sight rc 84 from one station and a
// back-staff sight rc 88 on the same point from the next station) and a fore-staff sight on
// a benchmark (rc 89). The sights of one face from an 81 up to the next 89 form a track.
//
// Angles in gon, distances and heights in metres; positions are plan x (east), y (north)
// from the station's control-station coordinates and its orientation on the first two
// face I directions (rc 45). The line scale s = 1 + e / 1 000 000 multiplies every
// horizontal distance.
//
// The detail computation validates the tracks of its records before it uses the staff
// sights, without report, dialog or output:
//
//     if (!validateLevelTracks(records, controlStations, benchmarks, lineScale))
//         return {};   // the message has been shown and the cursor moved to the line

#include "core/pointids.h"
#include "core/records.h"
#include "reduction/knownheights.h"

#include <array>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// Embedded validation: stations, directions and staff sights, then the track order of each
// face and face II against face I. True when the tracks are sound or there is no staff
// sight at all. The messages name a point numbered for an id with letters with its id from
// `ids` beside the number.
bool validateLevelTracks(std::span<const CCal> records, std::span<const CChp> controlStations,
                         std::span<const CChp> benchmarks, double lineScale, const PointIds& ids = {});

// One staff sight of a run: the calculation record it comes from and what the run computes.
struct StaffSight {
    const CCal* record = nullptr; // rc 81, 84, 88 or 89; lives as long as the records
    int number = 0;               // the staff point: integer value of verwijsnr
    int station = 0;              // stplnr: the station it was measured from
    int face = 1;
    double x = 0, y = 0;          // computed plan position
    double z = kUnknownHeight;    // computed height
    double IH = 0;                // instrument axis height (81 and 88)
    double staffDistance = 0;     // continuous levelling: |sd sin V| s of the chosen face
};

// How a run checks: embedded (validation for the detail computation) and continuous
// levelling skip the position questions; a run that is neither reports them.
struct TrackCheckMode {
    bool embedded = false;
    bool levelling = false;
};

// The staff sights of a run and its tracks per face.
struct LevelTracks {
    std::vector<StaffSight> sights;
    std::array<int, 2> trackCount{0, 0}; // face I, face II
};

// Steps of the validation that the full computation shares. Each shows its own message
// (and moves the cursor) and gives nothing or false on failure; `report` receives the
// lines of position warnings that the user let pass.
std::optional<LevelTracks> extractStaffSights(std::span<const CCal> records, std::span<const CChp> controlStations,
                                              double lineScale, const PointIds& ids = {});
bool checkTracks(LevelTracks& tracks, const PointLookup& benchmarks, const TrackCheckMode& mode, const PointIds& ids,
                 std::string& report);

} // namespace meridan
