#pragma once
// A small road survey for the profile tests: a road on bearing 30 gon with two cross
// profiles (1 at chainage 0, 2 at chainage 20) and a longitudinal profile (10) along the
// ditch, surveyed in field order with two detail points in between. Every point has true
// coordinates; the computed points are what the conversion and the detail computation
// give for a noise-free survey: coordinates rounded to the 4 decimals of a .cpt line, and
// a coded point followed by the record with object code "00" that the conversion adds.

#include "core/records.h"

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
// Plan coordinates of a point of the road (metres).
void roadPosition(const RoadPoint& point, double& x, double& y);
// The computed points of the survey.
std::vector<CCpt> computedRoadPoints();

} // namespace meridan::testing
