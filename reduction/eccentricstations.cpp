/*
 * Computes the coordinates of eccentric stations from directions and distances measured to two
 * known points. computeEccentricStations walks the traverse observations and takes the two or
 * three directions after each eccentric station. It finds their targets among the known stations
 * and solves each pair with computeEccentricStation. Each solved pair becomes a CChp that is
 * appended to the stations, and each outcome adds report text. allowThirdDirection decides from
 * the calculation records whether a third direction may be used.
 */
#include "reduction/eccentricstations.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "drawing/constants.h"
#include "drawing/pointlookup.h"
#include "reduction/controlnetwork.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace meridan {
namespace {

constexpr int kStatusEccentric = 2;

// Angles are in gon; dividing by kRho gives the radians that std::sin and std::cos expect.
double sinGon(double angle) { return std::sin(angle / kRho); }
double cosGon(double angle) { return std::cos(angle / kRho); }

EccentricResult failure(int message)
{
    EccentricResult result;
    result.message = msgText(message);
    return result;
}

// "(first, second)" as the report names a pair: the first number trimmed, the second with
// its leading blank.
std::string pairText(std::int32_t first, std::int32_t second)
{
    return " (" + std::to_string(first) + "," + numberText(second) + ")";
}

// A third direction measured in the other face, turned to the face of the run.
TraverseObservation inFace(TraverseObservation o, int faceCode)
{
    // Example for a run in face I: a third direction with hz 50 and V 300 lies in the other face
    // and becomes hz 250, V 100. Records of other codes pass unchanged.
    const bool otherFace = faceCode == kRcDirectionFaceTwo ? o.V < 200.0 : o.V > 200.0;
    if (o.rc == kRcThirdDirection && otherFace) {
        o.hz = normalizeGon(o.hz + 200.0);
        o.V = 400.0 - o.V;
    }
    return o;
}

struct EccentricRecord {
    CChp record;
    std::int32_t first = 0, second = 0;
};

} // namespace

EccentricResult computeEccentricStation(std::int32_t station, const EccentricTarget& first,
                                        const EccentricTarget& second, double lineScale)
{
    const BearingDistance base = bearingDistanceGon(first.position, second.position);
    const double L = base.distance;
    if (L == 0)
        return failure(697);
    const double a = first.hd * lineScale;
    const double b = second.hd * lineScale;
    if (a <= 0 && b <= 0)
        return failure(698);

    // The reference is the target with the shorter distance, or the only one with one.
    const bool fromSecond = a <= 0 || (b > 0 && a > b);
    const EccentricTarget& reference = fromSecond ? second : first;
    double d1 = fromSecond ? b : a;
    const double d2 = std::max(fromSecond ? a : b, 0.0);
    const double otherDirection = fromSecond ? first.hz : second.hz;
    const double t0 = fromSecond ? normalizeGon(base.bearing + 200.0) : base.bearing;

    EccentricResult result;
    if (d1 > L) {
        result.message = msgText(699);
        // A reference distance longer than the base only raises a question. No or no answer
        // returns unsolved; Yes goes on, and the message reaches the report as a remark.
        const int answer = msg(msgText(1907) + " " + result.message, MsgButtons::YesNo, {}, MsgIcon::Question, 2);
        result.unanswered = answer == 0;
        if (answer != 1)
            return result;
    }

    double gamma = normalizeGon(otherDirection - reference.hz);
    if (d2 > 0) {
        // Fit to the known base: the measured triangle is opened or closed at its height
        // over the base until its base has the known length.
        const double p = (L + d1 + d2) / 2.0;
        // Heron's formula: Q is the squared area of the triangle with sides L, d1 and d2, and h =
        // 2·area/L is its height over L, kept above zero for the divisions below.
        const double Q = p * (p - L) * (p - d1) * (p - d2);
        const double h = Q < 0.00001 ? 0.00001 : std::max(2.0 / L * std::sqrt(Q), 0.0001);
        // c is the base that the measured d1, d2 and gamma give (law of cosines); half its
        // difference to L is spread over the two sides. Example: L = 10, d1 = 6, d2 = 8 and gamma
        // = 100 give c = 10 and delta 0, with h = 4.8, p1 = 3.6 and p2 = 6.4. So gamma stays and
        // d1 = hypot(3.6, 4.8) = 6.
        const double c = std::hypot(d1 * cosGon(gamma) - d2, d1 * sinGon(gamma));
        const double delta = (L - c) / 2.0;
        result.baseLine = msgText(700) + numberText(station) + pairText(first.number, second.number) + msgText(701) +
                          formatField(2.0 * delta, 8, 3) + "m.";
        if (std::fabs(2.0 * delta) > margin(2)) {
            result.message = msgText(702);
            return result;
        }
        // h never exceeds a side but for rounding: a right angle at a target has p = 0.
        const double p2 = std::sqrt(std::max(0.0, d2 * d2 - h * h));
        const double p1 = std::sqrt(std::max(0.0, d1 * d1 - h * h));
        const double alpha1 = (std::atan((p2 + delta) / h) - std::atan(p2 / h)) * kRho;
        const double alpha2 = (std::atan(p1 / h) - std::atan((p1 - delta) / h)) * kRho;
        gamma = gamma > 200.0 ? gamma - alpha1 - alpha2 : gamma + alpha1 + alpha2;
        d1 = std::hypot(p1 + delta, h);
    } else if (d1 > 0.5 * L / std::fabs(sinGon(gamma / 2.0))) {
        result.message = msgText(703);
        return result;
    }

    // By the sine rule, E/L is the sine of the angle beta at the other target. Since a triangle's
    // angles sum to 200 gon, the angle at the reference is 200 − gamma − beta, which turns t0 into
    // the bearing t to the station.
    double E = d1 * sinGon(gamma);
    if (std::fabs(E) < 0.0001)
        E = std::copysign(0.0001, E);
    if (std::fabs(E) > L) { // no triangle has these sides
        result.message = msgText(702);
        return result;
    }
    const double W = std::sqrt(L * L - E * E);
    const double beta = std::atan(E / W) * kRho;
    const double t = normalizeGon(t0 + 200.0 - gamma - beta);
    // Bearings count from the y axis: x takes the sine and y the cosine.
    result.x = reference.position.x + d1 * sinGon(t);
    result.y = reference.position.y + d1 * cosGon(t);
    result.success = true;
    return result;
}

// Once the question has been asked, the stored answer stands. Otherwise the records are walked
// station by station, counting the directions in the run's face after an eccentric station. The
// first third direction that follows at least two of them asks message 1883: no answer gives
// nothing (cancel), Yes gives true and No gives false.
std::optional<bool> allowThirdDirection(std::span<const CCal> records, const TraverseEntry& entry)
{
    if (entry.derderichtingvraaggesteld)
        return entry.derderichtingtoegestaan;
    const int faceCode = directionCode(entry);
    bool eccentric = false;
    int directions = 0;
    for (const CCal& record : records) {
        if (record.rc == kRcEccentricStation || record.rc == kRcStation) {
            eccentric = record.rc == kRcEccentricStation;
            directions = 0;
        } else if (eccentric && record.rc == faceCode) {
            ++directions;
        } else if (eccentric && record.rc == kRcThirdDirection && directions >= 2) {
            const int answer = msg(msgText(1883), MsgButtons::YesNo, {}, MsgIcon::Question, 2);
            if (answer == 0)
                return std::nullopt;
            return answer == 1;
        }
    }
    return entry.derderichtingtoegestaan;
}

bool computeEccentricStations(const ControlNetworkJob& job, const TraverseEntry& entry,
                              std::span<const TraverseObservation> observations, std::vector<CChp>& stations,
                              std::string& report)
{
    if (stations.empty())
        warning(job.cfpFile.string() + msgText(1736));
    const PointLookup lookup(stations);
    const int faceCode = directionCode(entry);
    std::vector<EccentricRecord> computed;
    for (std::size_t i = 0; i < observations.size(); ++i) {
        const TraverseObservation& station = observations[i];
        // An eccentric station needs two following observations, which are taken as its directions
        // whatever their record code.
        if (station.rc != kRcEccentricStation || i + 2 >= observations.size())
            continue;
        std::vector<TraverseObservation> directions{observations[i + 1], observations[i + 2]};
        if (i + 3 < observations.size() && observations[i + 3].rc == kRcThirdDirection)
            directions.push_back(inFace(observations[i + 3], faceCode));
        // A third direction adds the pairs (0,2) and (1,2), so one station can get up to three
        // records with the same number.
        std::vector<std::pair<std::size_t, std::size_t>> pairs{{0, 1}};
        if (directions.size() == 3)
            pairs.insert(pairs.end(), {{0, 2}, {1, 2}});

        for (const auto& [f, s] : pairs) {
            EccentricTarget targets[2];
            for (int k = 0; k < 2; ++k) {
                const TraverseObservation& o = directions[k == 0 ? f : s];
                const CChp* known = lookup.find(o.number);
                if (!known) {
                    warning(msgText(986) + numberText(o.number) + msgText(987) + numberText(station.number));
                    // An unknown target ends the whole run with false, before any computed station
                    // is appended.
                    return false;
                }
                targets[k] = {o.number, {known->x, known->y}, o.hd, o.hz};
            }
            const EccentricResult result =
                computeEccentricStation(station.number, targets[0], targets[1], job.lineScale);
            if (result.unanswered)
                return false;
            if (!result.baseLine.empty())
                report += result.baseLine + kCrLf;
            const std::string line =
                msgText(990) + numberText(station.number) + pairText(targets[0].number, targets[1].number);
            if (!result.success) {
                report += line + msgText(992) + result.message + kCrLf;
                continue;
            }
            if (!result.message.empty())
                report += line + msgText(991) + result.message + kCrLf;
            EccentricRecord made;
            made.record.puntnr = station.number;
            made.record.x = result.x;
            made.record.y = result.y;
            made.record.z = kUnknownHeight;
            made.record.status = kStatusEccentric;
            made.record.exc = " op " + numberText(targets[0].number) + " en " + numberText(targets[1].number);
            made.first = targets[0].number;
            made.second = targets[1].number;
            computed.push_back(std::move(made));
        }
        // Skips the directions just used, and the loop's ++i passes them too: a station at index 4
        // with three directions continues at 8.
        i += directions.size();
    }
    if (computed.empty())
        return true;
    // Computed stations are appended only after every station has been handled, each with a report
    // line giving its pair and coordinates.
    report += kCrLf + msgText(993) + kCrLf + msgText(994) + kCrLf;
    for (const EccentricRecord& made : computed) {
        report += std::to_string(made.record.puntnr) + pairText(made.first, made.second) + "  X: " +
                  formatField(made.record.x, 12, 4) + "  Y:" + formatField(made.record.y, 12, 4) + kCrLf;
        stations.push_back(made.record);
    }
    return true;
}

} // namespace meridan
