#pragma once
// The detail-point computation: the records of a calculation become computed points
// (`CCpt`), one per record and in the same order, by one pass over the records. A station
// record (rc 35/39) sets the instrument up on a control station and orients it
// (drawing/stationsetup.h); back- and fore-staff sights on benchmarks (rc 81/88, 84/89)
// give the instrument's axis height; every other record is placed by its positioning code
// rc: polar points (55, 85), eccentric points (51, 59), offsets from the sight (52, 54,
// 56, 58), copies of earlier points (75), offsets from the two previous points (72, 74,
// 76, 78), 3D constructions on two reference points (71, 79), profile points (82, 83) and,
// in the auxiliary run, auxiliary control points (48). Closes ("-" object codes) take the
// position of their line's start at the end.
//
// Units: gon (400 per circle), metres; x east, y north, z up; bearings clockwise from north.
// Heights: z = H + sd cos(V) + 0.068 (sd / 1000)² - target height, H the axis height; a
// height of 9999.9999 (kUnknownHeight) means none. Horizontal distances carry the line
// scale s = 1 + e / 1 000 000 (e the line enlargement, mm/km).
//
// Usage (the topography export, the profile computation, the auxiliary control points):
//     DetailPointOptions options;
//     options.is3D = false;
//     options.lineEnlargement = 0;             // from the project data, mm/km
//     options.gps = project.GPS;
//     options.controlStations = cfpRecords;    // loaded by the caller (.cfp)
//     if (detailHeightsNeeded(records, options)) {
//         options.benchmarks = chpRecords;     // loaded by the caller (.chp)
//         if (!validateLevelTracks(records, cfpRecords, chpRecords, lineScale)) return;
//     }
//     DetailPointResult result = computeDetailPoints(enabledRecords, options);
//     if (!result.ok()) return;                // the message was shown, the cursor moved
//     processReport += result.report;          // the orientation and height checks
//     use(result.points);
//
// The caller loads the control stations and, when heights are needed, the benchmarks, and
// checks the level tracks of the same records (reduction/leveltracks.h) before; the
// command line's runDetailJob (cli/detailjob.h) does all of it. The records are not changed.

#include "core/pointids.h"
#include "core/records.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// What a computed point says about the height of a station's own point. A station point
// carries z 0 until a back- and fore-staff pair at that set-up gives its ground height, so
// its z is a height only when `determined` (or `repeated`).
enum class StationHeight : std::uint8_t {
    notStation, // a sight, construction or close
    unknown,    // a station point without a staff pair at its set-up
    determined, // a station point at the ground height of its set-up's first staff pair
    repeated,   // the station point again, at the height of a further staff pair
};

struct DetailPointOptions {
    bool is3D = false;            // every point needs a height
    bool auxiliary = false;       // the auxiliary control-point run: rc 48 is computed
    bool auxiliaryHeights = false; // the auxiliary run's "Calculate with height"
    bool gps = false;             // coordinates measured directly (x, y, z of the records)
    double lineEnlargement = 0.0; // e, mm/km
    std::span<const CChp> controlStations; // .cfp: puntnr, x, y
    std::span<const CChp> benchmarks;      // .chp: puntnr, x, y, z (9999.9999: unknown)
    // Longest detail distance / shortest orientation distance above which the station
    // set-up warns (the chained free-station network uses 20).
    double distanceRatioLimit = 10.0;
    PointIds pointIds{}; // the job's numbered ids: the report names such points with their id
};

struct DetailPointResult {
    // One point per record in order, plus a repeated station point for every further
    // instrument height of a station; empty when the computation failed.
    std::vector<CCpt> points;
    // In step with `points`.
    std::vector<StationHeight> stationHeights;
    // The report lines of the run, each ending in CR LF, to be appended to the caller's
    // process report.
    std::string report;

    bool ok() const { return !points.empty(); }
};

// Whether the run needs heights, and so the benchmarks: never for GPS data; always in 3D;
// otherwise when a record has rc 81, 82, 83, 84, 85, 88 or 89 (in the auxiliary run: rc 48
// with auxiliaryHeights).
bool detailHeightsNeeded(std::span<const CCal> records, const DetailPointOptions& options);

// Computes the points. On a failure it shows the message, moves the editor's cursor to the
// calculation line concerned (the record's `linenr`) and returns no points.
DetailPointResult computeDetailPoints(std::span<const CCal> records, const DetailPointOptions& options);

} // namespace meridan
