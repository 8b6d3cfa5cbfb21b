/*
 * Simulates total-station measurements from true coordinates. Points go into a map, and `setUp`
 * fixes the station, axis height and orientation, emitting a station record and direction records.
 * `level` and `staff` work out a slope distance and zenith angle, then hand them to `sight`, which
 * derives the circle reading, applies face II, rounds and appends the record. `setUp` must come
 * before `level` and `staff`, which read the station and axis height it stores.
 */
#include "tests/support/levelsim.h"

#include "core/formats.h"
#include "drawing/constants.h"

#include <cmath>
#include <stdexcept>

namespace meridan::testing {
namespace {

// Rounds by formatting to `decimals` places and parsing the text back, so the value equals the
// written text.
double rounded(double value, int decimals) { return *parseDouble(fixedText(value, decimals)); }

// sd 1000 m gives 0.068 m, and sd 100 m gives 0.00068 m.
double curvatureAndRefraction(double sd) { return 0.068 * (sd / 1000.0) * (sd / 1000.0); }

} // namespace

// lineEnlargement 20 gives a scale of 1.00002.
LevelSim::LevelSim(int lineEnlargement)
    : lineEnlargement_(lineEnlargement), scale_(1.0 + lineEnlargement / 1000000.0)
{
}

void LevelSim::place(int number, double x, double y, double z) { points_[number] = {x, y, z}; }

// at throws std::out_of_range for a number that was never placed.
double LevelSim::heightOf(int number) const { return points_.at(number).z; }

double LevelSim::bearingTo(const Point& p) const
{
    // atan2 with the x difference first measures from +y toward +x, clockwise from north; points
    // west of the station give negative angles, lifted by a full circle.
    double t = std::atan2(p.x - station_.x, p.y - station_.y) * kRho;
    if (t < 0)
        t += kFullCircleGon;
    return t;
}

void LevelSim::setUp(int station, double axisHeight, std::initializer_list<int> targets, double orientation)
{
    station_ = points_.at(station);
    axisHeight_ = axisHeight;
    orientation_ = orientation;
    CCal record;
    record.puntnr = station;
    record.tc = "00";
    record.rc = 35;
    record.verwijsnr = std::to_string(station);
    records_.push_back(record);
    for (int target : targets) {
        const Point& p = points_.at(target);
        // Dividing by the line scale lets a computation that multiplies by it recover the true
        // distance; directions use zenith 100 and staff reading 0.
        const double hd = std::hypot(p.x - station_.x, p.y - station_.y) / scale_;
        sight(target, target, 45, 100.0, hd, 0.0, false);
    }
}

CCal& LevelSim::sight(int puntnr, int point, int rc, double zenith, double sd, double maat, bool faceTwo)
{
    CCal record;
    record.puntnr = puntnr;
    record.tc = "00";
    record.lc = "00";
    record.rc = rc;
    record.verwijsnr = std::to_string(point);
    double hz = bearingTo(points_.at(point)) - orientation_;
    double V = zenith;
    // Face II turns the reading by half a circle and mirrors the zenith, e.g. zenith 100 becomes
    // 300 on a 400 gon circle.
    if (faceTwo) {
        hz += 200.0;
        V = kFullCircleGon - V;
    }
    // Adding two full circles keeps fmod's argument positive, so the reading lands in [0, full
    // circle).
    hz = std::fmod(hz + 2 * kFullCircleGon, kFullCircleGon);
    record.hz = rounded(hz, 4);
    record.V = rounded(V, 4);
    // The face is derived from the rounded zenith, so it agrees with the written value.
    record.face = record.V >= 200.0 ? 2 : 1;
    record.sd = rounded(sd, sdDecimals());
    record.maat = rounded(maat, maatDecimals());
    records_.push_back(record);
    // The reference points into `records_` and is invalidated when a later push_back reallocates.
    return records_.back();
}

CCal& LevelSim::level(int puntnr, int point, int rc, bool faceTwo)
{
    const Point& p = points_.at(point);
    const double sd = std::hypot(p.x - station_.x, p.y - station_.y) / scale_;
    // With axis height 11.600, point height 10.000 and sd 40, the reading is 1.600 + 0.000109,
    // rounded to the reading's decimals.
    return sight(puntnr, point, rc, 100.0, sd, axisHeight_ - p.z + curvatureAndRefraction(sd), faceTwo);
}

CCal& LevelSim::staff(int puntnr, int point, int rc, double targetHeight, bool faceTwo)
{
    const Point& p = points_.at(point);
    const double hd = std::hypot(p.x - station_.x, p.y - station_.y) / scale_;
    const double dh = p.z + targetHeight - axisHeight_;
    // The reading sd cos V is the true difference less curvature and refraction, which
    // depends on sd itself: a few rounds settle it far below the file's decimals.
    double sd = std::hypot(hd, dh);
    double measured = dh;
    // The correction moves little between rounds, so four iterations make sd and the reading
    // consistent.
    for (int round = 0; round < 4; ++round) {
        measured = dh - curvatureAndRefraction(sd);
        sd = std::hypot(hd, measured);
    }
    // A target above the axis gives a positive `measured` and a zenith below 100.
    const double zenith = std::acos(measured / sd) * kRho;
    return sight(puntnr, point, rc, zenith, sd, targetHeight, faceTwo);
}

std::vector<CCal> LevelSim::numberedRecords() const
{
    std::vector<CCal> numbered = records_;
    for (std::size_t i = 0; i < numbered.size(); ++i)
        numbered[i].linenr = static_cast<std::int32_t>(i + 1);
    return numbered;
}

std::vector<CChp> LevelSim::controlStations(std::initializer_list<int> numbers) const
{
    std::vector<CChp> list;
    for (int number : numbers) {
        CChp chp;
        chp.puntnr = number;
        chp.x = points_.at(number).x;
        chp.y = points_.at(number).y;
        // Control stations get kUnknownHeight instead of the placed z.
        chp.z = kUnknownHeight;
        list.push_back(chp);
    }
    return list;
}

std::vector<CChp> LevelSim::benchmarks(std::initializer_list<int> numbers, double offset) const
{
    std::vector<CChp> list = controlStations(numbers);
    for (CChp& chp : list)
        chp.z = points_.at(chp.puntnr).z + offset;
    return list;
}

} // namespace meridan::testing
