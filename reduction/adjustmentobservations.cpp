#include "reduction/adjustmentobservations.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"
#include "drawing/detailrun.h"
#include "reduction/networkexport.h"
#include "reduction/traverseobservations.h"

#include <cmath>

namespace meridan {
namespace {

constexpr int kMsgSameStationAndTarget = 1842;

bool isNetworkDirection(int rc)
{
    return rc == kRcDirectionFaceOne || rc == kRcDirectionFaceTwo || rc == kRcAuxiliaryPoint ||
           rc == kRcThirdDirection;
}

bool isBackStaff(int rc) { return rc == 81 || rc == 88; }
bool isForeStaff(int rc) { return rc == 84 || rc == 89; }

// The height of a staff point below the instrument axis, as the benchmark computation
// reckons it: staff reading - sd cos V - curvature and refraction.
double belowAxis(const CCal& sight)
{
    // At V = 100 gon the cosine term vanishes, so a 1.500 m reading puts the point 1.5 m below the
    // axis, less the curvature term.
    return sight.maat - sight.sd * std::cos(sight.V / kRho) - detailrun::curvatureAndRefraction(sight.sd);
}

double horizontalLength(const CCal& sight, double lineScale)
{
    // The absolute value gives a face II zenith angle the same positive length. The line scale is
    // applied here, so every distance and levelling length is scaled.
    return std::fabs(sight.sd * std::sin(sight.V / kRho)) * lineScale;
}

class Gatherer {
public:
    // plan_ holds for dimensions 2 and 3; height_ holds for every dimension but 2.
    Gatherer(int dimension, const AdjustmentSigmas& sigmas, double lineScale, const PointIds& ids)
        : plan_(dimension >= 2), height_(dimension != 2), sigmas_(sigmas), scale_(lineScale), ids_(ids)
    {
    }

    bool take(const CCal& record)
    {
        // Records before the first station are skipped, and other record types pass without
        // effect. The result is false only when a point number cannot be read.
        if (record.rc == kRcStation || record.rc == kRcEccentricStation)
            return openSetUp(record);
        if (!station_)
            return true;
        if (isNetworkDirection(record.rc))
            return direction(record);
        if (height_ && record.face == 1 && (isBackStaff(record.rc) || isForeStaff(record.rc)))
            return staffSight(record);
        return true;
    }

    GatheredObservations result() && { return std::move(result_); }

private:
    bool openSetUp(const CCal& record)
    {
        station_ = traverseReferenceNumber(record, ids_);
        if (!station_)
            return false;
        instrumentHeight_ = record.maat;
        // Clearing the back staff keeps a levelled height difference from spanning two set-ups.
        backStaff_ = nullptr;
        backNumber_ = 0;
        // The set-up index is the station's position in setUpStations, which the directions'
        // orientation unknowns refer to.
        setUp_ = static_cast<int>(result_.setUpStations.size());
        result_.setUpStations.push_back(*station_);
        return true;
    }

    AdjustmentObservation observation(ObservationKind kind, std::int32_t from, std::int32_t to, const CCal& record)
    {
        AdjustmentObservation o;
        o.kind = kind;
        o.from = from;
        o.to = to;
        o.setUp = setUp_;
        o.puntnr = record.puntnr;
        o.linenr = record.linenr;
        return o;
    }

    bool direction(const CCal& record)
    {
        const std::optional<std::int32_t> target = traverseReferenceNumber(record, ids_);
        if (!target)
            return false;
        if (*target == *station_) {
            // Left out, as the network export leaves it out.
            information(msgText(kMsgSameStationAndTarget) + std::to_string(*station_) + ".");
            return true;
        }
        const CircleReading reading = faceOneReading(record);
        if (plan_) {
            AdjustmentObservation o = observation(ObservationKind::Direction, *station_, *target, record);
            o.value = reading.hz;
            // mgon to gon. Centring is kept apart because its angular effect depends on the
            // sight's length.
            o.sigma = sigmas_.directionMgon / 1000.0;
            o.centring = sigmas_.centringMm / 1000.0;
            result_.observations.push_back(o);
        }
        // A sight without a slope distance gives a direction only.
        if (record.sd == 0)
            return true;
        const double sd = std::fabs(record.sd);
        const double length = horizontalLength(record, scale_);
        if (plan_) {
            AdjustmentObservation o = observation(ObservationKind::Distance, *station_, *target, record);
            o.value = length;
            const double constant = sigmas_.distanceMm / 1000.0;
            const double proportional = sigmas_.distancePpm * 1e-6 * length;
            const double centring = sigmas_.centringMm / 1000.0;
            // The constant, proportional and centring terms add in quadrature; centring counts
            // twice, for instrument and target. Example: 2 mm, 2 ppm at 500 m and 1 mm centring
            // give √(4 + 1 + 2) ≈ 2.65 mm.
            o.sigma = std::sqrt(constant * constant + proportional * proportional + 2 * centring * centring);
            result_.observations.push_back(o);
        }
        if (height_) {
            AdjustmentObservation o = observation(ObservationKind::HeightDifference, *station_, *target, record);
            const double V = reading.V / kRho;
            o.value = sd * std::cos(V) + instrumentHeight_ - record.maat + detailrun::curvatureAndRefraction(sd);
            const double fromDistance = std::cos(V) * sigmas_.distanceMm / 1000.0;
            // The zenith precision goes from mgon to gon to radians, and is multiplied by the
            // horizontal span sd sin V.
            const double fromZenith = sd * std::sin(V) * sigmas_.zenithMgon / 1000.0 / kRho;
            o.sigma = std::hypot(fromDistance, fromZenith);
            result_.observations.push_back(o);
        }
        return true;
    }

    // A back-staff sight starts the set-up's height differences; each fore-staff sight
    // gives one from the back-staff point.
    bool staffSight(const CCal& record)
    {
        const std::optional<std::int32_t> point = traverseReferenceNumber(record, ids_);
        if (!point)
            return false;
        if (isBackStaff(record.rc)) {
            // Points into the caller's record span, which stays valid for the whole gathering; a
            // later back staff replaces it.
            backStaff_ = &record;
            backNumber_ = *point;
            return true;
        }
        // A fore staff before any back staff, or on the back-staff point itself, gives nothing.
        if (!backStaff_ || *point == backNumber_)
            return true;
        AdjustmentObservation o = observation(ObservationKind::LevelledHeightDifference, backNumber_, *point, record);
        // The back staff's depth below the axis minus the fore staff's is the rise from the back
        // point to the fore point.
        o.value = belowAxis(*backStaff_) - belowAxis(record);
        const double km = (horizontalLength(*backStaff_, scale_) + horizontalLength(record, scale_)) / 1000.0;
        // A sight without a usable length still carries the instrument's reading precision.
        constexpr double kShortestRunKm = 0.01;
        // Example: 1 mm/√km over 40 m + 40 m gives √0.08 ≈ 0.28 mm. A zero length counts as 0.01
        // km, which gives 0.1 mm.
        o.sigma = sigmas_.levellingMmPerSqrtKm / 1000.0 * std::sqrt(std::max(km, kShortestRunKm));
        result_.observations.push_back(o);
        return true;
    }

    bool plan_, height_;
    AdjustmentSigmas sigmas_;
    double scale_;
    const PointIds& ids_;
    GatheredObservations result_;
    std::optional<std::int32_t> station_;
    double instrumentHeight_ = 0;
    int setUp_ = 0;
    const CCal* backStaff_ = nullptr;
    std::int32_t backNumber_ = 0;
};

} // namespace

std::optional<GatheredObservations> gatherAdjustmentObservations(std::span<const CCal> records, int dimension,
                                                                 const AdjustmentSigmas& sigmas, double lineScale,
                                                                 const PointIds& ids)
{
    Gatherer gatherer(dimension, sigmas, lineScale, ids);
    for (const CCal& record : records)
        if (!gatherer.take(record))
            return std::nullopt;
    // result() moves the observations out, so the gatherer is not used afterwards.
    return std::move(gatherer).result();
}

} // namespace meridan
