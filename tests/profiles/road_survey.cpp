/*
 * Builds the simulated road survey: points given by chainage and offset along a straight road,
 * their plan positions from a fixed start and bearing, and the computed records with coordinates
 * rounded to four decimals. computedRoadPoints sends each point of roadSurvey through roadPosition
 * and adds the conversion's "00" record after every coded point.
 */
#include "tests/profiles/road_survey.h"

#include <cmath>
#include <numbers>

namespace meridan::testing {
namespace {

constexpr double kStartX = 155000.0;
constexpr double kStartY = 463000.0;
// The bearing is in gon, 400 to the full circle, measured clockwise from north, since x takes the
// sine and y the cosine.
constexpr double kBearingGon = 30.0;

// Rounds to 4 decimals; for example, 154994.65398 gives 154994.6540.
double roundedTo4(double value) { return std::round(value * 1e4) / 1e4; }

} // namespace

std::vector<RoadPoint> roadSurvey()
{
    return {
        // Cross profile 1, left to right: verge, bank top, asphalt edge, centre (origin), verge, ditch.
        {101, "99", "01", 83, "1", 0, -6.0, 0.80},
        {102, "77", "01", 83, "1", 0, -4.5, 1.20},
        {103, "91", "01", 83, "1", 0, -3.5, 1.25},
        {104, "0", "01", 83, "1", 0, 0.0, 1.35},
        {105, "99", "01", 83, "1", 0, 3.5, 1.25},
        {106, "98", "01", 83, "1", 0, 5.0, 0.40},
        // The ditch bottom, longitudinal profile 10.
        {301, "98", "02", 82, "10", 0, 6.5, 0.40},
        {302, "98", "02", 82, "10", 10, 6.5, 0.37},
        // Two points of a kerb line: not profile points.
        {401, ".1", "05", 51, "0", 10, -3.5, 1.30},
        {402, "01", "05", 51, "0", 20, -3.5, 1.20},
        // Cross profile 2.
        {201, "99", "01", 83, "2", 20, -6.0, 0.70},
        {202, "77", "01", 83, "2", 20, -4.5, 1.10},
        {203, "91", "01", 83, "2", 20, -3.5, 1.15},
        {204, "0", "01", 83, "2", 20, 0.0, 1.25},
        {205, "99", "01", 83, "2", 20, 3.5, 1.15},
        {206, "98", "01", 83, "2", 20, 5.0, 0.35},
        {303, "98", "02", 82, "10", 20, 6.5, 0.35},
    };
}

void roadPosition(const RoadPoint& point, double& x, double& y)
{
    // 30 gon is 30 × π / 200 ≈ 0.4712 rad.
    const double bearing = kBearingGon * std::numbers::pi / 200.0;
    // A quarter turn clockwise points to the right of the road, where positive offsets lie.
    const double right = bearing + std::numbers::pi / 2;
    // For point 101 at chainage 0 and offset −6: x = 155000 − 6 × 0.89101 = 154994.654, and y =
    // 463000 + 6 × 0.45399 = 463002.7239.
    x = kStartX + std::sin(bearing) * point.chainage + std::sin(right) * point.offset;
    y = kStartY + std::cos(bearing) * point.chainage + std::cos(right) * point.offset;
}

std::vector<CCpt> computedRoadPoints()
{
    std::vector<CCpt> computed;
    for (const RoadPoint& point : roadSurvey()) {
        CCpt cpt;
        cpt.puntnr = point.puntnr;
        cpt.tc = point.tc;
        cpt.lc = point.lc;
        cpt.rc = point.rc;
        cpt.verwijsnr = point.verwijsnr;
        double x = 0;
        double y = 0;
        roadPosition(point, x, y);
        cpt.x = roundedTo4(x);
        cpt.y = roundedTo4(y);
        cpt.z = roundedTo4(point.z);
        computed.push_back(cpt);
        // Every point not coded "0" also gets a copy with object code "00", placed right after it.
        if (point.tc != "0") {
            cpt.tc = "00";
            computed.push_back(cpt);
        }
    }
    return computed;
}

} // namespace meridan::testing
