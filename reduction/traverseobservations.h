#pragma once
// The observations of a traverse taken from a calculation: per station set-up the station
// record followed by its two directions, the backsight (to the previous station or the
// known begin point) and the foresight (to the next station or the known end point).
// Angles in gon, distances in metres; the horizontal distances are as measured, without
// the line scale.

#include "core/pointids.h"
#include "core/records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// Positioning codes of the control network.
inline constexpr int kRcStation = 35;
inline constexpr int kRcEccentricStation = 39;
inline constexpr int kRcDirectionFaceOne = 45;
inline constexpr int kRcDirectionFaceTwo = 46;
inline constexpr int kRcThirdDirection = 49;

struct TraverseObservation {
    std::int32_t number = 0; // the station's own number, or the target's number of a direction
    std::int32_t rc = 0;     // 35, 39 station; 45, 46 direction; 49 third direction
    double hz = 0;           // horizontal direction, gon
    double V = 0;            // zenith angle, gon
    double sd = 0;           // slope distance, m
    double hd = 0;           // horizontal distance |sin V| × sd, m
    std::int32_t puntnr = 0; // of the calculation record, for messages
    std::int32_t linenr = 0; // of the calculation record (the editor's grid row)
};

struct ExtractedTraverse {
    std::vector<TraverseObservation> observations;
    bool error = false; // the reason has been shown
};

// Station blocks open at a record with `stationCode` (35 or 39) and close at the other
// station code; only `directionCode` records (45 or 46) inside a block are collected, and
// every block must hold exactly two of them (with `thirdDirectionAllowed` and station code
// 39, an rc 49 record after the two counts as a third). Refused with their message: a block
// with another number of directions (964 ... 965, titled 98), a traverse record with a
// drawing code or a reference number that is not a whole number (1049), a direction in the
// other face (967 ... 968/969). The messages name a point numbered for an id with letters
// with its id from `ids` beside the number.
ExtractedTraverse extractTraverse(std::span<const CCal> records, int stationCode, int directionCode,
                                  bool thirdDirectionAllowed = false, const PointIds& ids = {});

// The reference number of a station or direction record as a whole number ("12.3" is
// refused, never read as 12). Nothing after message 1049 (the cursor on its row).
std::optional<std::int32_t> traverseReferenceNumber(const CCal& record, const PointIds& ids = {});

// The circle readings of a direction turned to face I (a face II reading gives hz + 200 and
// 400 - V), so that every direction of a set-up shares one orientation.
struct CircleReading {
    double hz = 0, V = 0; // gon
};
CircleReading faceOneReading(const CCal& record);

// The number of station set-ups: the observations divided by 3, rounded.
int stationCount(std::span<const TraverseObservation> observations);

// One line of the observation listing (.wfp) per direction of the observations, each ending
// in CR LF: station, target, hz, horizontal and vertical distance.
std::string observationListing(std::span<const TraverseObservation> observations);

} // namespace meridan
