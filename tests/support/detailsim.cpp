/*
 * Writes detail records into a SurveySim and, for each one, records the position, height flag, rc
 * and tolerance the detail computation must give back. station must come first, because it sets
 * the position that tolerances and offsets are taken from. Each expected point is appended to a
 * list, indexed by number, and queued in order. The constructions take the last two points of that
 * queue as their base, including points that were themselves constructed.
 */
#include "tests/support/detailsim.h"

#include "core/formats.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace meridan::testing {
namespace {

// 200 gon is half a circle, so 1 gon is pi/200 radians.
constexpr double kRadiansPerGon = std::numbers::pi / 200.0;
// Rounding of a measure or distance in the file: half a millimetre.
constexpr double kMeasureRounding = 0.0005;

double planDistance(const SimPoint& a, const SimPoint& b) { return std::hypot(b.x - a.x, b.y - a.y); }
double spaceDistance(const SimPoint& a, const SimPoint& b)
{
    return std::sqrt((b.x - a.x) * (b.x - a.x) + (b.y - a.y) * (b.y - a.y) + (b.z - a.z) * (b.z - a.z));
}
// Bearing from a to b, gon, clockwise from north.
double bearing(const SimPoint& a, const SimPoint& b) { return std::atan2(b.x - a.x, b.y - a.y) / kRadiansPerGon; }
// Inverse of bearing: 100 gon and 5 m from (0, 0) give (5, 0). The height is kept.
SimPoint moved(const SimPoint& from, double bearingGon, double distance)
{
    return {from.x + distance * std::sin(bearingGon * kRadiansPerGon),
            from.y + distance * std::cos(bearingGon * kRadiansPerGon), from.z};
}

} // namespace

// For example, a target 100 m away in plan and 5 m above the station gives 0.0006 + 0.0003 +
// 0.000005 = 0.000905 m.
double DetailSim::sightTolerance(const SimPoint& target) const
{
    // The slope distance to 1 mm, the circle readings to 0.0001 gon (also those of the
    // orientation) and the control points to 0.1 mm.
    return 0.0006 + 3e-6 * planDistance(station_, target) + 1e-6 * std::fabs(target.z - station_.z);
}

// A number measured twice keeps only its latest entry in byNumber_, but both entries stay in
// expected_.
ExpectedDetail& DetailSim::expect(int puntnr, SimPoint truth, bool hasHeight, int rc, double tolerance)
{
    byNumber_[puntnr] = expected_.size();
    expected_.push_back({puntnr, truth, hasHeight, rc, tolerance});
    lastPoints_.push_back(puntnr);
    return expected_.back();
}

// Throws if the number was never passed to expect.
const ExpectedDetail& DetailSim::known(int puntnr) const
{
    const auto found = byNumber_.find(puntnr);
    if (found == byNumber_.end())
        throw std::logic_error("detailsim: point " + std::to_string(puntnr) + " was not measured");
    return expected_[found->second];
}

void DetailSim::station(int station, double instrumentHeight, std::initializer_list<int> targets, bool faceTwo)
{
    sim_.setUp(station, instrumentHeight);
    station_ = sim_.at(station);
    for (const int target : targets)
        sim_.direction(target, 0.0, 45);
    if (faceTwo)
        for (const int target : targets)
            sim_.direction(target, 0.0, 46);
}

// Sights the two levelled points as 9000 plus their number, with that number as the reference. For
// example, back 501 becomes point 9501. These sights are not added to the expected points.
void DetailSim::level(int back, int fore, double staffHeight, int backRc, int foreRc)
{
    sim_.sight(9000 + back, sim_.at(back), staffHeight, backRc, std::to_string(back));
    sim_.sight(9000 + fore, sim_.at(fore), staffHeight, foreRc, std::to_string(fore));
}

// rc 55 is the one code that makes a point expected without a height.
CCal& DetailSim::polar(int puntnr, SimPoint truth, double targetHeight, int rc, const std::string& tc, bool faceTwo)
{
    CCal& record = sim_.sight(puntnr, truth, targetHeight, rc, "0", faceTwo);
    record.tc = tc;
    expect(puntnr, truth, rc != 55, rc, sightTolerance(truth));
    return record;
}

// Example for rc 51: a true distance of 40.000 and an eccentricity of 0.250 are written as sd
// 40.250, so taking the measure off gives the truth back.
CCal& DetailSim::eccentric(int puntnr, SimPoint truth, double eccentricity, int rc, bool withHeight, bool faceTwo)
{
    CCal& record = sim_.sight(puntnr, truth, 0.0, rc, "0", faceTwo);
    record.maat = roundedAsWritten(eccentricity, maatDecimals());
    // The computation takes the measure off (51) or adds it (59) to find the point.
    const double measured = rc == 51 ? record.sd + record.maat : record.sd - record.maat;
    record.sd = roundedAsWritten(measured, sdDecimals());
    expect(puntnr, truth, withHeight, withHeight ? 85 : 55, sightTolerance(truth) + kMeasureRounding);
    return record;
}

// The truth is moved from the sighted point by the rounded measure on the station's line of sight
// turned by turn. 52 points back toward the station, 54 to the left, 56 to the right, and any
// other rc runs further along the line.
CCal& DetailSim::offset(int puntnr, SimPoint sighted, int rc, double measure, bool faceTwo)
{
    CCal& record = sim_.sight(puntnr, sighted, 0.0, rc, "0", faceTwo);
    record.maat = roundedAsWritten(measure, maatDecimals());
    double turn = 0.0; // from the line of sight
    switch (rc) {
    case 52: turn = 200.0; break;
    case 54: turn = -100.0; break;
    case 56: turn = 100.0; break;
    default: break;
    }
    // Using record.maat rather than measure keeps the truth on the value that is actually written.
    const SimPoint truth = moved(sighted, bearing(station_, sighted) + turn, record.maat);
    expect(puntnr, truth, false, 55, sightTolerance(sighted) + kMeasureRounding);
    return record;
}

// Adds no expected point; each caller does that. The two references are written in the order
// given.
CCal& DetailSim::constructionRecord(int puntnr, int rc, double measure, int first, int second)
{
    // The conversion writes a copy of each of the two points first, marked as dummies.
    for (const int reference : {first, second}) {
        CCal& dummy = sim_.records().emplace_back();
        dummy.puntnr = puntnr;
        dummy.tc = "77";
        dummy.lc = "77";
        dummy.rc = 75;
        dummy.verwijsnr = std::to_string(reference);
        dummy.info = "dum";
    }
    CCal& record = sim_.records().emplace_back();
    record.puntnr = puntnr;
    record.tc = "00";
    record.lc = "00";
    record.rc = rc;
    record.maat = roundedAsWritten(measure, maatDecimals());
    record.verwijsnr = "0";
    return record;
}

// a is the newest point and b the one before it. Example for the tolerance: 0.001 at each point,
// measure 5 and a 10 m baseline give 0.001 + 5 × 0.002 / 10 + 0.0005 = 0.0025.
CCal& DetailSim::construction(int puntnr, int rc, double measure)
{
    if (lastPoints_.size() < 2)
        throw std::logic_error("detailsim: a construction needs two earlier points");
    const ExpectedDetail& a = known(lastPoints_[lastPoints_.size() - 1]);
    const ExpectedDetail& b = known(lastPoints_[lastPoints_.size() - 2]);
    const SimPoint aTruth = a.truth;
    const SimPoint bTruth = b.truth;
    const double tolerance = a.tolerance + std::fabs(measure) * (a.tolerance + b.tolerance) / planDistance(aTruth, bTruth) +
                             kMeasureRounding;
    CCal& record = constructionRecord(puntnr, rc, measure, b.puntnr, a.puntnr);
    double turn = 0.0; // from the bearing a -> b
    // Turns are taken from the bearing a to b: 74 to the right, 76 to the left, 78 away from b.
    // Any other rc runs along toward b.
    switch (rc) {
    case 74: turn = 100.0; break;
    case 76: turn = -100.0; break;
    case 78: turn = 200.0; break;
    default: break;
    }
    const SimPoint truth = moved(aTruth, bearing(aTruth, bTruth) + turn, record.maat);
    expect(puntnr, truth, false, 55, tolerance);
    return record;
}

// Example: r1 (0, 0, 0), r2 (3, 4, 0), measure 2 with rc 79 give along 0.4 and the point (4.2,
// 5.6, 0), beyond r2. Any other rc steps back toward r1.
CCal& DetailSim::construction3D(int puntnr, int rc, double measure)
{
    if (lastPoints_.size() < 2)
        throw std::logic_error("detailsim: a construction needs two earlier points");
    const ExpectedDetail& second = known(lastPoints_[lastPoints_.size() - 1]);
    const ExpectedDetail& first = known(lastPoints_[lastPoints_.size() - 2]);
    const SimPoint r2 = second.truth;
    const SimPoint r1 = first.truth;
    const double length = spaceDistance(r1, r2);
    const double tolerance =
        second.tolerance + std::fabs(measure) * (second.tolerance + first.tolerance) / length + kMeasureRounding;
    CCal& record = constructionRecord(puntnr, rc, measure, first.puntnr, second.puntnr);
    const double along = (rc == 79 ? record.maat : -record.maat) / length;
    const SimPoint truth{r2.x + along * (r2.x - r1.x), r2.y + along * (r2.y - r1.y), r2.z + along * (r2.z - r1.z)};
    expect(puntnr, truth, true, 85, tolerance);
    return record;
}

// The copy inherits the source's truth and tolerance. It is expected with rc 85 only when the
// source was.
CCal& DetailSim::copy(int puntnr, int reference)
{
    const ExpectedDetail source = known(reference);
    CCal& record = sim_.records().emplace_back();
    record.puntnr = puntnr;
    record.tc = "00";
    record.lc = "00";
    record.rc = 75;
    record.verwijsnr = std::to_string(reference);
    expect(puntnr, source.truth, source.hasHeight, source.rc == 85 ? 85 : 55, source.tolerance);
    return record;
}

} // namespace meridan::testing
