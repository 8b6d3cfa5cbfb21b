#pragma once
// The observations of a network adjustment taken from a calculation, with their a-priori
// standard deviations.
//
// A set-up opens at a station record (rc 35 or 39; its `maat` is the instrument height)
// and runs to the next. Its directions (rc 45, 46, 48, 49; face II turned to face I) give
// a horizontal direction each; one with a slope distance also gives the horizontal distance
// |sd sin V| s and the trigonometric height difference sd cos V + i - t + 0.068 (sd/1000)² m.
// Its face I staff sights give levelled height differences from the back-staff point
// (rc 81 or 88) to each fore-staff point (rc 84 or 89) of the set-up. Which of these a run
// takes follows the dimension: plan observations in 2D and 3D, height differences in 1D
// and 3D. Every point is named by the whole-number reference number of its record.

#include "core/adjustmentsettings.h"
#include "core/pointids.h"
#include "core/records.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace meridan {

enum class ObservationKind { Direction, Distance, HeightDifference, LevelledHeightDifference };

struct AdjustmentObservation {
    ObservationKind kind = ObservationKind::Direction;
    std::int32_t from = 0, to = 0; // station (or back staff point) and target
    int setUp = 0;                 // index of the set-up (directions: its orientation unknown)
    double value = 0;              // gon (direction) or m (distance with line scale, height difference)
    double sigma = 0;              // a priori, same unit; directions without centring
    double centring = 0;           // directions: of instrument and target each, m, added over the sight's length
    std::int32_t puntnr = 0;       // of the record, for the report
    std::int32_t linenr = 0;       // of the record (the editor's grid row)
};

struct GatheredObservations {
    std::vector<AdjustmentObservation> observations;
    std::vector<std::int32_t> setUpStations; // per set-up, its station
};

// Nothing after a shown message: a station or target whose reference number is not a whole
// number (1049). A direction to the station itself is left out after message 1842.
std::optional<GatheredObservations> gatherAdjustmentObservations(std::span<const CCal> records, int dimension,
                                                                 const AdjustmentSigmas& sigmas, double lineScale,
                                                                 const PointIds& ids = {});

} // namespace meridan
