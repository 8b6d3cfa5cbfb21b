/*
 * Builds the road-survey fixture from one fixed point list in field order, so every other view of
 * the survey agrees with it. roadPosition turns a point's chainage and offset into true
 * coordinates on a straight road from a fixed start. computedRoadPoints gives the noise-free .cpt
 * view, surveyRoad the simulated field readings, and roadProfileRecords the profile subset as
 * calculation records. computedRoadPoints and surveyRoad both follow each point whose tc is not
 * "0" with a copy coded "00", so the two stay record-for-record parallel.
 */
#include "tests/support/roadsim.h"

#include <cmath>
#include <numbers>

namespace meridan::testing {
namespace {

constexpr double kStartX = 155000.0;
constexpr double kStartY = 463000.0;
// The bearing is in gon (400 to the circle); roadPosition converts it with pi/200.
constexpr double kBearingGon = 30.0;

// Rounds half away from zero to 4 decimals, as a .cpt line holds them: 1.23456 becomes 12345.6,
// then 12346, then 1.2346.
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

SimPoint roadPosition(const RoadPoint& point)
{
    const double bearing = kBearingGon * std::numbers::pi / 200.0;
    // Adding a quarter turn (100 gon) to a clockwise bearing gives the direction to the right of
    // the road, so a positive offset lands right of the centre line.
    const double right = bearing + std::numbers::pi / 2;
    // x takes the sine and y the cosine, because bearings run clockwise from the y axis. For
    // example, the verge point at chainage 0 and offset 3.5 lies on 130 gon and lands near
    // (155003.12, 462998.41).
    return {kStartX + std::sin(bearing) * point.chainage + std::sin(right) * point.offset,
            kStartY + std::cos(bearing) * point.chainage + std::cos(right) * point.offset, point.z};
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
        const SimPoint truth = roadPosition(point);
        cpt.x = roundedTo4(truth.x);
        cpt.y = roundedTo4(truth.y);
        cpt.z = roundedTo4(truth.z);
        computed.push_back(cpt);
        // Only the centre points 104 and 204 carry tc "0", so the 17 survey points give 32
        // computed points. The copy keeps the same number and coordinates.
        if (point.tc != "0") {
            cpt.tc = "00";
            computed.push_back(cpt);
        }
    }
    return computed;
}

void surveyRoad(LevelSim& sim)
{
    // The control points and benchmarks are placed before the station, level and detail calls that
    // name them by number.
    sim.place(1, kStartX - 10, kStartY - 10, 0);
    sim.place(2, kStartX - 10, kStartY + 140, 0);
    sim.place(3, kStartX + 140, kStartY - 10, 0);
    sim.place(501, kStartX + 10, kStartY - 10, 0.5);
    sim.place(502, kStartX - 10, kStartY + 10, 0.9);
    sim.station(1, 1.6, {2, 3});
    sim.level(10, 501, 81);
    sim.level(11, 502, 89);
    for (const RoadPoint& point : roadSurvey()) {
        const SimPoint truth = roadPosition(point);
        // detail takes no profile number, so verwijsnr is set afterwards on the record it hands
        // back.
        CCal& record = sim.detail(point.puntnr, truth.x, truth.y, truth.z, point.tc, 1.5, point.rc, point.lc);
        record.verwijsnr = point.verwijsnr;
        if (point.tc != "0") {
            // The copy is taken before appending, since growing the records can move them and
            // leave `record` dangling.
            CCal second = record;
            second.tc = "00";
            sim.records().push_back(second);
        }
    }
}

std::vector<CCal> roadProfileRecords()
{
    std::vector<CCal> records;
    for (const CCpt& point : computedRoadPoints()) {
        // This drops the kerb points 401 and 402 (rc 51). The 15 profile points and their "00"
        // copies give 28 records.
        if (point.rc != 82 && point.rc != 83)
            continue;
        CCal record;
        record.puntnr = point.puntnr;
        record.tc = point.tc;
        record.lc = point.lc;
        record.rc = point.rc;
        record.verwijsnr = point.verwijsnr;
        record.x = point.x;
        record.y = point.y;
        record.z = point.z;
        // Numbering from the current size makes linenr run 1, 2, 3 and so on over the kept records
        // only, skipping the dropped kerb points.
        record.linenr = static_cast<std::int32_t>(records.size()) + 1;
        records.push_back(record);
    }
    return records;
}

} // namespace meridan::testing
