/*
 * Builds simulated total-station records from known coordinates. Points are first placed by
 * number. A set-up then fixes the station, the instrument height and the circle zero, and each
 * sight turns a target's coordinates into horizontal direction, zenith angle and slope distance.
 * The readings allow for the line scale and for curvature and refraction, so the computations
 * should give the placed coordinates back. Every value is rounded as it will be written, and the
 * records collect in records_ for writeCal; control stations go out through writeCfp (no heights)
 * or writeChp.
 */
#include "core/surveysim.h"

#include "core/formats.h"

#include <cmath>
#include <numbers>
#include <stdexcept>

namespace meridan {
namespace {

// A full circle is 400 gon, so pi radians are 200 gon.
constexpr double kGonPerRadian = 200.0 / std::numbers::pi;

// Folds any angle into [0, 400). fmod of a tiny negative angle plus 400 can round to exactly
// 400.0, which the last line turns into 0.
double normalGon(double angle)
{
    angle = std::fmod(angle, 400.0);
    if (angle < 0)
        angle += 400.0;
    return angle >= 400.0 ? 0.0 : angle;
}

// Curvature and refraction as the computations add them to a trigonometric height difference.
double curvature(double slopeDistance) { return 0.068 * (slopeDistance / 1000.0) * (slopeDistance / 1000.0); }

} // namespace

// Formats the value with formatField and parses it back, so the result equals what a written file
// holds. Throws logic_error when the text cannot be read back.
double roundedAsWritten(double value, int decimals)
{
    const auto back = parseDouble(formatField(value, 1, decimals));
    if (!back)
        throw std::logic_error("surveysim: unreadable number");
    return *back;
}

// The line enlargement is in mm/km (parts per million); for example 50 gives a scale of 1.00005.
SurveySim::SurveySim(int lineEnlargement)
    : lineEnlargement_(lineEnlargement), scale_(1.0 + lineEnlargement / 1000000.0)
{
}

// Placing a number again replaces its coordinates.
void SurveySim::place(int number, double x, double y, double z) { points_[number] = {x, y, z}; }

const SimPoint& SurveySim::at(int number) const
{
    const auto it = points_.find(number);
    if (it == points_.end())
        throw std::logic_error("surveysim: point " + std::to_string(number) + " was not placed");
    return it->second;
}

// For example, station 2 gets a circle zero of 37.1234567 * 2 + 11 = 85.2469134 gon.
CCal& SurveySim::setUp(int station, double instrumentHeight, int rc)
{
    // Arbitrary but repeatable: every set-up gets a different circle zero.
    return setUp(station, instrumentHeight, rc, normalGon(37.1234567 * station + 11.0));
}

// The station must have been placed, or at() throws. The returned reference points into records_
// and holds only until the next record is added.
CCal& SurveySim::setUp(int station, double instrumentHeight, int rc, double orientation)
{
    station_ = at(station);
    instrumentHeight_ = roundedAsWritten(instrumentHeight, maatDecimals());
    orientation_ = orientation;
    CCal record;
    record.puntnr = station;
    record.tc = "00";
    record.lc = "00";
    record.rc = rc;
    record.maat = instrumentHeight_;
    record.verwijsnr = std::to_string(station);
    records_.push_back(record);
    return records_.back();
}

SimReading SurveySim::observe(const SimPoint& target, double targetHeight, bool faceTwo) const
{
    const double dx = target.x - station_.x;
    const double dy = target.y - station_.y;
    // atan2(dx, dy) measures the bearing from the y axis, clockwise.
    const double bearing = normalGon(std::atan2(dx, dy) * kGonPerRadian);
    // The measured horizontal distance is the grid distance divided by the line scale.
    const double hd = std::hypot(dx, dy) / scale_;
    const double dz = (target.z + roundedAsWritten(targetHeight, maatDecimals())) - (station_.z + instrumentHeight_);
    // The computation adds curvature and refraction of the measured slope distance: find the
    // slope distance for which the reading, so corrected, gives the true height difference.
    double sd = std::hypot(hd, dz);
    double rise = dz;
    // Four fixed-point steps of rise = dz - curvature(sd). At 1000 m the curvature term is 0.068
    // m.
    for (int i = 0; i < 4; ++i) {
        rise = dz - curvature(sd);
        sd = std::hypot(hd, rise);
    }
    SimReading reading;
    reading.hz = normalGon(bearing - orientation_);
    // Zenith angle: a level sight (rise 0) gives 100 gon.
    reading.V = std::atan2(hd, rise) * kGonPerRadian;
    reading.sd = sd;
    // Face two turns the direction by 200 gon and reflects the zenith angle, so 98 gon becomes 302
    // gon.
    if (faceTwo) {
        reading.hz = normalGon(reading.hz + 200.0);
        reading.V = 400.0 - reading.V;
    }
    return reading;
}

CCal& SurveySim::sight(int puntnr, const SimPoint& target, double targetHeight, int rc, const std::string& verwijsnr,
                       bool faceTwo)
{
    const SimReading reading = observe(target, targetHeight, faceTwo);
    CCal record;
    record.puntnr = puntnr;
    record.tc = "00";
    record.lc = "00";
    record.rc = rc;
    record.maat = roundedAsWritten(targetHeight, maatDecimals());
    record.verwijsnr = verwijsnr;
    // A reading that rounds up to 400.0000 is written as 0.0000 by the instrument.
    record.hz = normalGon(roundedAsWritten(reading.hz, 4));
    record.V = roundedAsWritten(reading.V, 4);
    record.face = record.V >= 200.0 ? 2 : 1;
    record.sd = roundedAsWritten(reading.sd, sdDecimals());
    records_.push_back(record);
    return records_.back();
}

CCal& SurveySim::direction(int target, double targetHeight, int rc)
{
    // Sights with rc 46 are taken in face two.
    return sight(target, at(target), targetHeight, rc, std::to_string(target), rc == 46);
}

CCal& SurveySim::detail(int puntnr, double x, double y, double z, const std::string& tc, double targetHeight, int rc,
                        const std::string& lc)
{
    // A detail sight takes verwijsnr "0"; its codes replace the "00" that sight() sets.
    CCal& record = sight(puntnr, {x, y, z}, targetHeight, rc, "0");
    record.tc = tc;
    record.lc = lc;
    return record;
}

void SurveySim::setUpsAlong(const std::vector<int>& chain, double instrumentHeight, double targetHeight,
                            std::optional<double> orientation)
{
    // Only interior points of the chain are set up, each sighting its neighbours; a chain of fewer
    // than three points adds nothing. A fixed orientation uses rc 35.
    for (std::size_t k = 1; k + 1 < chain.size(); ++k) {
        if (orientation)
            setUp(chain[k], instrumentHeight, 35, *orientation);
        else
            setUp(chain[k], instrumentHeight);
        direction(chain[k - 1], targetHeight);
        direction(chain[k + 1], targetHeight);
    }
}

CProjectSettings SurveySim::project() const
{
    CProjectSettings settings;
    // The line enlargement goes into the written project settings, so reading the file back
    // applies the same scale.
    settings.lijnvergroting = std::to_string(lineEnlargement_);
    settings.LijnvergrotingIngelezen = true;
    settings.GPS = false;
    return settings;
}

bool SurveySim::writeCal(const std::filesystem::path& path) const { return writeCalRecords(path, records_, project()); }

std::vector<CChp> SurveySim::controlStations(std::initializer_list<int> numbers, bool withHeight) const
{
    std::vector<CChp> stations;
    for (const int number : numbers) {
        const SimPoint& p = at(number);
        CChp chp;
        chp.puntnr = number;
        chp.x = roundedAsWritten(p.x, 4);
        chp.y = roundedAsWritten(p.y, 4);
        chp.z = withHeight ? roundedAsWritten(p.z, 4) : kUnknownHeight;
        stations.push_back(chp);
    }
    return stations;
}

bool SurveySim::writeCfp(const std::filesystem::path& path, std::initializer_list<int> numbers) const
{
    return writeChpRecords(path, controlStations(numbers, false));
}

bool SurveySim::writeChp(const std::filesystem::path& path, std::initializer_list<int> numbers) const
{
    return writeChpRecords(path, controlStations(numbers, true));
}

} // namespace meridan
