#pragma once
// The state of one detail-point run, shared by the files that compute its parts
// (detailpoints.cpp: the pass, stations, staff sights and sights; detailconstructions.cpp:
// references, constructions and closes). Internal to the detail computation.

#include "drawing/detailpoints.h"
#include "drawing/pointlookup.h"
#include "drawing/stationsetup.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

namespace meridan::detailrun {

// Where a sight lands from the current station (or the record's own coordinates in GPS
// data), before any target height is taken off.
struct Sight {
    double x = 0.0, y = 0.0, z = 0.0;
    int face = 1; // the orientation used: 1 face I, 2 face II
};

class DetailRun {
public:
    DetailRun(std::span<const CCal> records, const DetailPointOptions& options);
    DetailPointResult run();

private:
    bool prepare();
    bool computeRecord(std::size_t i);
    Sight sightOf(const CCal& record, double sd) const;
    // The station, direction, staff and sight codes: whether the record was placed (false
    // after a failure), or nothing when its positioning code places it.
    std::optional<bool> sightCode(std::size_t i, double sd, const Sight& sight, CCpt& point);
    bool positioningCode(std::size_t i, const Sight& sight, CCpt& point);

    bool setUp(std::size_t i, CCpt& point);
    // Staff sights of a run that needs heights, placed in plan already.
    bool backStaff(std::size_t i, CCpt& point);
    bool foreStaff(std::size_t i, CCpt& point);
    bool eccentric(std::size_t i, double correctedSd, const Sight& sight, CCpt& point);
    void offset(const CCal& record, const Sight& sight, CCpt& point);
    bool heightPoint(std::size_t i, const Sight& sight, CCpt& point);
    bool auxiliaryPoint(std::size_t i, const Sight& sight, CCpt& point);
    // z = sight z - target height; needs the axis height and a distance (not in GPS data).
    bool heightBelowSight(std::size_t i, const Sight& sight, CCpt& point);

    // detailconstructions.cpp
    bool referenceCopy(std::size_t i, CCpt& point);
    bool constructionOnPrevious(std::size_t i, CCpt& point);
    bool construction3D(std::size_t i, CCpt& point);
    bool closeLines();

    void append(const CCpt& point, std::size_t record, StationHeight height = StationHeight::notStation);
    bool fail(std::size_t record, const std::string& text, bool warningIcon = true);
    bool normalMode() const { return !options_.auxiliary; }
    std::string pointText(std::size_t record) const;
    // A benchmark with a known height, by reference number.
    const CChp* knownBenchmark(std::string_view verwijsnr) const;

    std::span<const CCal> records_;
    const DetailPointOptions& options_;
    PointLookup controlStations_;
    PointLookup benchmarks_;
    double lineScale_ = 1.0;
    bool heightsNeeded_ = false;

    // The current station; reset at every station record.
    std::optional<StationSetup> station_;
    std::int32_t stationNumber_ = -1;
    double axisHeight_ = kUnknownHeight; // H, m
    bool heightKnown_ = false;
    std::size_t stationPoint_ = 0; // position of the station's own point among the results
    std::size_t nextStationRecord_ = 0;

    std::vector<CCpt> points_;
    std::vector<std::size_t> sources_; // the record each point comes from
    std::vector<StationHeight> stationHeights_;
    // The latest result by point number, and the latest with a height code (85, 71, 79).
    std::unordered_map<std::int32_t, std::size_t> latest_;
    std::unordered_map<std::int32_t, std::size_t> latestWithHeight_;
    std::string report_;
};

// Curvature and refraction of a sight of slope distance sd (m): 0.068 (sd / 1000)² m.
double curvatureAndRefraction(double sd);

} // namespace meridan::detailrun
