#pragma once
// A surveyed job for the construction pass, on top of the survey simulator: station 1
// oriented on 2 and 3, then detail points without heights (rc 55) of
// - a road edge, line 1: 101, 102, 103;
// - a kerb, line 2, coming from the west and turning north around an arc of radius 12 m
//   (201 ... 206), whose ends 203 and 205 were staked 4 and 3 cm beside the tangent points;
// - a building turned 37 gon, line 3, of which three corners were measured (301 start,
//   302 the right-angle corner, 303 the third) and a close (304).
// The pass must bring the arc's ends onto the tangent points and complete the building
// on its true fourth corner.

#include "core/levelsim.h"
#include "core/surveysim.h"

namespace meridan::testing {

struct ConstructionJob {
    SimPoint roadVertex{1040, 2012};   // 102
    SimPoint arcCentre{1062, 2062};
    double arcRadius = 12;
    SimPoint tangentStart{1062, 2050}; // where 203 belongs
    SimPoint tangentEnd{1074, 2062};   // where 205 belongs
    SimPoint fourthCorner;             // the building's corner that was not measured
    SimPoint thirdCorner;              // 303
};

// Adds the set-up and the detail points to `sim` (which must be empty) and gives the
// true shapes.
ConstructionJob surveyConstructionJob(SurveySim& sim);

// For jobs with heights: station 1 (at height 0, its axis at 11.6 m) oriented on 2 and 3,
// levelled from benchmark 501 (10.0 m) to benchmark 502 (10.5 m), both 20 m away.
void setUpLevelledStation(LevelSim& sim);

} // namespace meridan::testing
