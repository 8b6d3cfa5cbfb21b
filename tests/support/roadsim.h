#pragma once
// A small road survey for the profile tests: a road on bearing 30 gon with two cross
// profiles (1 at chainage 0, 2 at chainage 20) and a longitudinal profile (10) along the
// ditch, surveyed in field order with two detail points in between. Every point has true
// coordinates. A coded point is followed by the record with object code "00" that the
// conversion writes for it.
//
// Two ways in: the computed points as a noise-free detail computation gives them
// (coordinates rounded to the 4 decimals of a .cpt line), or the readings of the survey
// from one levelled station (`surveyRoad`), for a run through the detail computation.

#include "core/records.h"
#include "core/levelsim.h"

#include <string>
#include <vector>

namespace meridan::testing {

struct RoadPoint {
    int puntnr = 0;
    std::string tc;
    std::string lc;
    int rc = 0;
    std::string verwijsnr; // profile number
    double chainage = 0;   // metres along the road from its start
    double offset = 0;     // metres to the right of the road's centre line
    double z = 0;
};

// The points in field order.
std::vector<RoadPoint> roadSurvey();
// True position of a point of the road (metres).
SimPoint roadPosition(const RoadPoint& point);
// The computed points of the survey.
std::vector<CCpt> computedRoadPoints();
// Its profile points (rc 82 and 83) as the records of a GPS calculation, each holding its
// own x, y and z, with linenr set to their position (1-based) as the editor's grid does.
std::vector<CCal> roadProfileRecords();

// Control station 1 beside the road (its axis 1.6 m above benchmark level 0), oriented on
// 2 and 3 and levelled from benchmark 501 to 502, then every road point as a sight with
// a target height of 1.5 m. Write `sim.controlStations({1, 2, 3})` and
// `sim.benchmarks({501, 502})` beside the calculation.
void surveyRoad(LevelSim& sim);

} // namespace meridan::testing
