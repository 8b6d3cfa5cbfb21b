/*
 * Sets up a station from calculation records. A record with rc 35 or 39 names a known control
 * station, and the rc 45 (face I) and rc 46 (face II) directions up to the next station fill at
 * most four orientation slots: 0 and 1 for face I, 2 and 3 for face II. After checks of the counts
 * and targets, each slot gets an orientation unknown and a distance-error line in the report. Each
 * face's mean orientation is then stored in faceOrientation[1] or [2]. A refusal shows its
 * message, shows the record's row and gives nothing. sightBearing and reportCheckDirection later
 * apply the orientation of the face a reading belongs to.
 */
#include "drawing/stationsetup.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"
#include "drawing/geometry.h"

#include <algorithm>
#include <cmath>

namespace meridan {
namespace {

// Squared distance station-target (m²) below which a target counts as the station itself.
constexpr double kCoincidenceLimit = 0.001;
// Distance errors of at least this size (m) are marked "!!!".
constexpr double kDistanceMark = 0.05;
// A distance error above this size (m) looks for the control station that was meant ...
constexpr double kSuggestionLimit = 0.5;
// ... among those whose distance differs less than this (m) from the measured one.
constexpr double kSuggestionWindow = 0.1;
// Compared values that are equal on paper may differ by rounding in the last bits.
constexpr double kComparisonSlack = 1e-9;

bool isStationRecord(const CCal& record) { return record.rc == 35 || record.rc == 39; }

void failAt(const CCal& record, const std::string& text, MsgIcon icon)
{
    if (icon == MsgIcon::Warning)
        warning(text);
    else
        plainBox(text);
    host().showRow(record.linenr);
}

// The slack lets an error computed as 0.0499999… still be marked.
std::string markText(double error) { return std::fabs(error) >= kDistanceMark - kComparisonSlack ? "!!!" : ""; }

// Into -200 ... 200.
double halfCircle(double angle)
{
    if (angle > kHalfCircleGon)
        angle -= kFullCircleGon;
    if (angle < -kHalfCircleGon)
        angle += kFullCircleGon;
    return angle;
}

// Both labels are two characters wide, so report columns line up.
const char* faceText(std::size_t slot) { return slot < 2 ? " I" : "II"; }

// Returns the index of the first station record at or after `from`, or records.size() when there
// is none.
std::size_t nextStation(std::span<const CCal> records, std::size_t from)
{
    std::size_t i = from;
    while (i < records.size() && !isStationRecord(records[i]))
        ++i;
    return i;
}

// Step through the directions after the station; false when one of them stops the set-up.
bool readDirections(std::span<const CCal> records, std::size_t stationRecord, std::size_t end,
                    const PointLookup& controlStations, double lineScale, StationSetup& setup)
{
    // Records other than rc 45 and 46 between the two stations are skipped. A direction is refused
    // when its target is the station itself or when its V does not match its face. Each direction
    // takes the first free slot of its face, so a third direction on one face is refused with
    // message 1026. A reference that is no number is stored as target 0 and then fails the lookup.
    const CCal& station = records[stationRecord];
    for (std::size_t i = stationRecord + 1; i < end; ++i) {
        const CCal& direction = records[i];
        if (direction.rc != 45 && direction.rc != 46)
            continue;
        const std::optional<std::int32_t> target = referenceNumber(direction.verwijsnr);
        if (target && *target == setup.number) {
            failAt(direction, msgText(1099) + numberText(direction.puntnr), MsgIcon::None);
            return false;
        }
        if ((direction.rc == 45 && direction.V >= kHalfCircleGon) ||
            (direction.rc == 46 && direction.V < kHalfCircleGon)) {
            failAt(direction, msgText(964) + " " + msgText(101) + msgText(1286) + numberText(direction.puntnr),
                   MsgIcon::None);
            return false;
        }
        const std::size_t first = direction.rc == 45 ? 0 : 2;
        std::size_t slot = first;
        if (setup.slots[slot].filled)
            ++slot;
        if (setup.slots[slot].filled) {
            failAt(station, msgText(1026) + numberText(setup.number), MsgIcon::None);
            return false;
        }
        OrientationSlot& s = setup.slots[slot];
        s.filled = true;
        s.hz = direction.hz;
        s.reducedDistance = reducedDistance(direction, lineScale);
        s.target = target.value_or(0);
        s.record = i;
        const CChp* known = target ? controlStations.find(*target) : nullptr;
        if (!known) {
            failAt(station,
                   msgText(1006) + numberText(setup.number) + msgText(1007) + referenceText(direction.verwijsnr),
                   MsgIcon::Warning);
            return false;
        }
        s.targetX = known->x;
        s.targetY = known->y;
    }
    return true;
}

bool checkDirectionCounts(std::span<const CCal> records, std::size_t stationRecord, StationSetup& setup)
{
    const CCal& station = records[stationRecord];
    const auto& slots = setup.slots;
    const int faceOne = (slots[0].filled ? 1 : 0) + (slots[1].filled ? 1 : 0);
    if (faceOne < 2) {
        failAt(station, msgText(964) + numberText(2 - faceOne) + msgText(1008) + numberText(setup.number),
               MsgIcon::Warning);
        return false;
    }
    if (slots[2].filled && !slots[3].filled) {
        failAt(station, msgText(964) + "1" + " (46)" + msgText(1008) + numberText(setup.number), MsgIcon::Warning);
        return false;
    }
    if (slots[2].filled && (slots[2].target != slots[0].target || slots[3].target != slots[1].target)) {
        failAt(station, msgText(951) + numberText(setup.number), MsgIcon::Warning);
        return false;
    }
    for (std::size_t slot = 0; slot < 2; ++slot) {
        const double dx = slots[slot].targetX - setup.x;
        const double dy = slots[slot].targetY - setup.y;
        if (dx * dx + dy * dy < kCoincidenceLimit) {
            const CCal& direction = records[slots[slot].record];
            failAt(direction, msgText(1099) + numberText(direction.puntnr), MsgIcon::None);
            return false;
        }
    }
    return true;
}

void reportDistanceRatio(std::span<const CCal> records, std::size_t stationRecord, std::size_t end,
                         const StationSetup& setup, const StationSetupOptions& options, std::string& report)
{
    const auto distanceTo = [&setup](const OrientationSlot& slot) {
        return bearingDistance({setup.x, setup.y}, {slot.targetX, slot.targetY}).distance;
    };
    const double first = distanceTo(setup.slots[0]);
    const double second = distanceTo(setup.slots[1]);
    const double shortest = std::min(first, second);
    const std::int32_t nearest = second < first ? setup.slots[1].target : setup.slots[0].target;

    double longest = 0.0;
    for (std::size_t i = stationRecord + 1; i < end; ++i) {
        switch (records[i].rc) {
        case 81: case 84: case 88: case 89: case 45: case 46: case 47: case 49: case 35: case 39:
            continue;
        default:
            longest = std::max(longest, reducedDistance(records[i], options.lineScale));
        }
    }
    if (longest > 0.0 && longest > options.distanceRatioLimit * shortest + kComparisonSlack)
        report += msgText(102) + numberText(setup.number) + msgText(103) + numberText(nearest) + " !!!!" + kCrLf;
}

// The unknown is the computed bearing minus the reading. The error is the computed distance minus
// the measured reduced distance. Above 0.5 m, the other control stations whose distance from the
// station lies within 0.1 m of the measured distance are suggested. The target itself cannot be
// among them, since its distance is off by more than 0.5 m.
void orient(const StationSetup& station, OrientationSlot& slot, const PointLookup& controlStations, std::size_t index,
            std::string& report)
{
    const BearingDistance toTarget = bearingDistanceGon({station.x, station.y}, {slot.targetX, slot.targetY});
    slot.unknown = normalizeGon(toTarget.bearing - slot.hz);
    const double error = toTarget.distance - slot.reducedDistance;
    report += msgText(1009) + numberText(station.number) + msgText(1010) + numberText(slot.target) + " (" +
              faceText(index) + "):" + formatField(error, 8, 3) + msgText(1040) + markText(error) + kCrLf;
    if (std::fabs(error) > kSuggestionLimit && slot.reducedDistance > 0.0) {
        for (const CChp& other : controlStations.points()) {
            if (other.puntnr == station.number)
                continue;
            const double distance = bearingDistance({station.x, station.y}, {other.x, other.y}).distance;
            if (std::fabs(distance - slot.reducedDistance) < kSuggestionWindow)
                report += msgText(1868) + numberText(other.puntnr) + msgText(1043) + kCrLf;
        }
    }
}

// Closing angle and mean orientation of one face from its two slots.
double faceOrientation(const StationSetup& station, std::size_t firstSlot, std::string& report)
{
    double o1 = station.slots[firstSlot].unknown;
    const double o2 = station.slots[firstSlot + 1].unknown;
    const double closing = halfCircle(o2 - o1);
    report += msgText(1014) + numberText(station.number) + " (" + faceText(firstSlot) + "):" +
              formatField(closing, 9, 4) + msgText(1016) + "." + kCrLf;
    if (std::fabs(o1 - o2) > kHalfCircleGon)
        o1 += kFullCircleGon;
    return halfCircle((o1 + o2) / 2.0);
}

} // namespace

// Reduces the slope distance with |sin V| and applies the line scale. A horizontal sight at V =
// 100 gon gives sd × lineScale.
double reducedDistance(const CCal& record, double lineScale)
{
    return record.sd * std::fabs(std::sin(record.V / kRho)) * lineScale;
}

// Face II orientation applies only to readings beyond the half circle, and only when a face II
// orientation is stored; every other reading uses face I.
int StationSetup::faceIndex(double V) const { return V > kHalfCircleGon && faceOrientation[2] ? 2 : 1; }

double StationSetup::sightBearing(double hz, double V) const
{
    const int k = faceIndex(V);
    const double turn = V > kHalfCircleGon && k == 1 ? kHalfCircleGon : 0.0;
    return orientation(k) + hz + turn;
}

std::optional<StationSetup> setUpStation(std::span<const CCal> records, std::size_t stationRecord,
                                         const PointLookup& controlStations, const StationSetupOptions& options,
                                         std::string& report)
{
    report += kCrLf;
    const CCal& station = records[stationRecord];
    StationSetup setup;
    const std::optional<std::int32_t> number = referenceNumber(station.verwijsnr);
    setup.number = number.value_or(-1);
    setup.instrumentHeight = station.maat;
    const CChp* known = number ? controlStations.find(*number) : nullptr;
    if (!known) {
        failAt(station, msgText(1004) + referenceText(station.verwijsnr) + msgText(1005), MsgIcon::Warning);
        return std::nullopt;
    }
    setup.x = known->x;
    setup.y = known->y;

    if (stationRecord + 1 >= records.size() || records[stationRecord + 1].rc != 45) {
        failAt(station, msgText(1548) + numberText(station.puntnr) + ".", MsgIcon::Warning);
        return std::nullopt;
    }
    const std::size_t end = nextStation(records, stationRecord + 1);
    if (!readDirections(records, stationRecord, end, controlStations, options.lineScale, setup) ||
        !checkDirectionCounts(records, stationRecord, setup))
        return std::nullopt;

    // The report order is the distance-ratio line, then one orientation line per filled slot in
    // slot order, a blank line, and the closing angle of each face.
    reportDistanceRatio(records, stationRecord, end, setup, options, report);
    for (std::size_t slot = 0; slot < setup.slots.size(); ++slot)
        if (setup.slots[slot].filled)
            orient(setup, setup.slots[slot], controlStations, slot, report);
    report += kCrLf;
    setup.faceOrientation[1] = faceOrientation(setup, 0, report);
    if (setup.slots[2].filled)
        setup.faceOrientation[2] = faceOrientation(setup, 2, report);
    return setup;
}

// Adds report lines only and never refuses. A direction to the station itself or to an unknown
// point gets a single line, and the function returns.
void reportCheckDirection(const CCal& record, const StationSetup& station, const PointLookup& controlStations,
                          double lineScale, std::string& report)
{
    const std::string stationText = numberText(station.number);
    const std::optional<std::int32_t> target = referenceNumber(record.verwijsnr);
    if (target && *target == station.number) {
        report += msgText(1300) + stationText + " :" + stationText + kCrLf;
        return;
    }
    const CChp* known = target ? controlStations.find(*target) : nullptr;
    if (!known) {
        report += msgText(1006) + stationText + msgText(1007) + referenceText(record.verwijsnr) + kCrLf;
        return;
    }
    const BearingDistance toTarget = bearingDistanceGon({station.x, station.y}, {known->x, known->y});
    // A face II reading taken with the face I orientation is turned to face I first.
    double hz = record.hz;
    double V = record.V;
    const int k = station.faceIndex(V);
    // The reading is turned to face I: hz gains a half circle modulo a full circle, and V becomes
    // 400 − V, so 300 gives 100.
    if (V > kHalfCircleGon && k == 1) {
        hz += kHalfCircleGon;
        if (hz >= kFullCircleGon)
            hz -= kFullCircleGon;
        V = kFullCircleGon - V;
    }
    const double error = toTarget.distance - record.sd * std::fabs(std::sin(V / kRho)) * lineScale;
    const std::string targetText = numberText(*target);
    report += msgText(1009) + stationText + msgText(1010) + targetText + msgText(1011) + formatField(error, 8, 3) +
              msgText(1012) + markText(error) + kCrLf;
    // The argument is the computed bearing minus the oriented reading, brought into −200 … 200.
    const double argument = halfCircle(normalizeGon(toTarget.bearing - (station.orientation(k) + hz)));
    report += msgText(1013) + stationText + msgText(1010) + targetText + ":" + formatField(argument, 9, 4) +
              msgText(1016) + kCrLf;
}

} // namespace meridan
