/*
 * Reads the staff sights of a levelling job out of the calculation records and checks their order.
 * extractStaffSights walks the records station block by station block, orients each station from
 * its direction records and places every staff sight in plan. checkTracks then checks the order of
 * sights in each face and, when both faces hold tracks, matches face II against face I.
 * validateLevelTracks chains the two and keeps only the verdict; each failure is shown with its
 * row before false or nothing is returned.
 */
#include "reduction/leveltracks.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "drawing/codes.h"
#include "drawing/constants.h"
#include "drawing/geometry.h"

#include <algorithm>
#include <cmath>

namespace meridan {
namespace {

bool isStation(int rc) { return rc == 35 || rc == 39; }
bool isStaffSight(int rc) { return rc == 81 || rc == 84 || rc == 88 || rc == 89; }
bool isBackStaff(int rc) { return rc == 81 || rc == 88; }

// The message goes to a plain box when asked, else to a warning, and the host then shows the
// record's row.
void fail(const std::string& text, const CCal& record, bool plain = false)
{
    if (plain)
        plainBox(text);
    else
        warning(text);
    host().showRow(record.linenr);
}

// A station, direction or staff sight names a point by its reference number, which must be
// a whole number: "101.5" is refused as the code error it is, never read as 101.
std::optional<int> referenceNumberOf(const CCal& record, const PointIds& ids)
{
    const auto number = referenceNumber(record.verwijsnr);
    // The failure is reported here; callers only pass the empty result on.
    if (!number)
        fail(msgText(1049) + numberText(record.puntnr) + ids.suffix(record.puntnr) + ".", record);
    return number;
}

// Station and direction records carry no drawing code.
bool hasDrawingCode(const CCal& record, const PointIds& ids)
{
    // A code class value of 0 means the tc text holds no object code; any other value is refused
    // with message 1049 and gives true.
    if (codeClassValue(trimView(record.tc), alphanumericObjectCodes()) == 0.0)
        return false;
    fail(msgText(1049) + numberText(record.puntnr) + ids.suffix(record.puntnr) + ".", record);
    return true;
}

struct Direction {
    double hz = 0;
    int target = 0;
};

// The orientation unknown of a station from its first two face I directions (steps of the
// set-up: code and face of each direction, exactly two of them, both targets known).
std::optional<double> orientation(std::span<const CCal> block, const CCal& station, int stationNumber,
                                  const Point2D& position, const PointLookup& stations, const PointIds& ids)
{
    const std::string stationText = numberText(stationNumber) + ids.suffix(stationNumber);
    std::array<Direction, 2> directions{};
    // Counts the rc 45 directions kept so far; a third one stops the station with message 1026
    // rather than being ignored.
    std::size_t found = 0;
    for (const CCal& record : block) {
        if (record.rc != 45)
            continue;
        if (hasDrawingCode(record, ids))
            return std::nullopt;
        // A vertical angle above 200 gon stops the station with message 964.
        if (record.V > 200.0) {
            fail(msgText(964) + " " + msgText(101) + msgText(1286) + numberText(record.puntnr) + ids.suffix(record.puntnr),
                 record);
            return std::nullopt;
        }
        if (found == 2) {
            fail(msgText(1026) + stationText, record, true);
            return std::nullopt;
        }
        const auto target = referenceNumberOf(record, ids);
        if (!target)
            return std::nullopt;
        directions[found++] = {record.hz, *target};
    }
    // No direction at all gives message 1030, a single one 1029.
    if (found < 2) {
        fail(msgText(found == 0 ? 1030 : 1029) + stationText, station, true);
        return std::nullopt;
    }
    std::array<double, 2> o{};
    for (std::size_t k = 0; k < 2; ++k) {
        const CChp* target = stations.find(directions[k].target);
        if (!target) {
            fail(msgText(1027) + numberText(directions[k].target) + ids.suffix(directions[k].target) + msgText(1028) +
                     stationText,
                 station, true);
            return std::nullopt;
        }
        // Each orientation is the bearing from the station to the known target minus the direction
        // read to it, normalized into the circle.
        o[k] = normalizeGon(bearingDistanceGon(position, {target->x, target->y}).bearing - directions[k].hz);
    }
    // Averaging values on either side of zero would land half a circle off. With 399.98 and 0.02
    // gon, the larger drops by 400 to -0.02, so the mean is 0.00 and not 200.00.
    if (std::fabs(o[0] - o[1]) >= kHalfCircleGon)
        (o[0] > o[1] ? o[0] : o[1]) -= kFullCircleGon;
    return (o[0] + o[1]) / 2.0;
}

double planDistance(const StaffSight& a, double x, double y) { return std::hypot(a.x - x, a.y - y); }
double planDistance(const StaffSight& a, const StaffSight& b) { return planDistance(a, b.x, b.y); }

std::string distanceText(double d) { return trimText(formatField(d, 10, 3)); }

// The first loaded benchmark other than `own` within margin 8 of `near`.
const CChp* nearbyBenchmark(const PointLookup& benchmarks, int own, const StaffSight& near)
{
    // Benchmarks are tried in the lookup's order, and the first within margin(8) wins, not the
    // nearest.
    for (const CChp& benchmark : benchmarks.points())
        if (benchmark.puntnr != own && planDistance(near, benchmark.x, benchmark.y) <= margin(8))
            return &benchmark;
    return nullptr;
}

// A position warning the user may let pass: into the report and a box; false on Cancel.
bool positionQuestion(const std::string& text, bool withCancel, std::string& report)
{
    // The text enters the report before any box, so it is kept even when the user cancels. Without
    // Cancel the warning is shown and the check goes on; with it, only answer 1 of the OK/Cancel
    // box lets it pass.
    report += text + kCrLf;
    if (!withCancel) {
        warning(text);
        return true;
    }
    return msg(text, MsgButtons::OkCancel, {}, MsgIcon::Warning, 1) == 1;
}

// The order of the sights of one face: 81, then pairs 84/88 on a turning point, ending in 89.
bool checkFace(LevelTracks& tracks, int face, const PointLookup& benchmarks, const TrackCheckMode& mode,
               const PointIds& ids, std::string& report)
{
    // Position questions are asked only when the mode is neither embedded nor levelling.
    const bool askPositions = !mode.embedded && !mode.levelling;
    const StaffSight* previous = nullptr;
    // Set when a sight of the other face with rc 81 comes before this face's first sight. The
    // first-sight error then quotes message 1826 instead of 1079.
    bool otherFaceStartBefore = false;
    // The number of tracks in this face; each rc 81 starts one.
    int count = 0;
    for (const StaffSight& sight : tracks.sights) {
        const CCal& record = *sight.record;
        // The point number as the messages quote it, made only for a message.
        const auto at = [&record, &ids] { return numberText(record.puntnr) + ids.suffix(record.puntnr); };
        const auto label = [&ids](int number) { return numberText(number) + ids.suffix(number); };
        if (sight.face != face) {
            if (!previous && record.rc == 81)
                otherFaceStartBefore = true;
            continue;
        }
        // The first sight of a face must be a back staff 81 that opens a track.
        if (!previous) {
            if (record.rc != 81) {
                fail(otherFaceStartBefore ? msgText(1826) + at() + "." : msgText(1079) + at() + ".", record);
                return false;
            }
            count = 1;
            previous = &sight;
            continue;
        }
        const int before = previous->record->rc;
        // A new 81 may only follow the 89 that closed the previous track.
        if (record.rc == 81) {
            if (before != 89) {
                fail(msgText(1044) + at() + ".", record);
                return false;
            }
            ++count;
        } else if (record.rc == 84 || record.rc == 89) {
            if (!isBackStaff(before)) {
                fail(msgText(1044) + at() + " of " + msgText(1826) + at(), record);
                return false;
            }
            if (previous->station != sight.station) {
                fail(msgText(1066) + msgText(1063) + label(previous->station) + ".", record);
                return false;
            }
        } else { // 88
            if (before != 84) {
                fail(msgText(1044) + at() + ".", record);
                return false;
            }
            if (previous->number != sight.number) {
                std::string text = msgText(1044) + at() + ".";
                const StaffSight* near = previous;
                // When the numbers differ, a loaded benchmark near the earlier sight, or failing
                // that near this one, is named in the message as a suggestion.
                const CChp* suggestion = nearbyBenchmark(benchmarks, sight.number, *previous);
                if (!suggestion) {
                    near = &sight;
                    suggestion = nearbyBenchmark(benchmarks, sight.number, sight);
                }
                if (suggestion)
                    text += kCrLf + msgText(1041) + label(near->station) + msgText(1042) + label(suggestion->puntnr) +
                            msgText(1043);
                fail(text, record);
                return false;
            }
            // The two readings of the turning point were placed from different stations. When they
            // lie farther apart than margin(3), the user is asked, and Cancel stops the check.
            const double d = planDistance(*previous, sight);
            if (askPositions && d > margin(3)) {
                const std::string text = msgText(1036) + record.verwijsnr + ids.suffix(sight.number) + msgText(1037) +
                                         label(previous->station) + msgText(1038) + label(sight.station) +
                                         msgText(1039) + distanceText(d) + msgText(1040);
                if (!positionQuestion(text, true, report))
                    return false;
            }
        }
        previous = &sight;
    }
    // A face must end on an 89; an open track names the point of its last sight.
    if (previous && previous->record->rc != 89) {
        const std::int32_t last = previous->record->puntnr;
        fail(msgText(1046) + numberText(last) + ids.suffix(last) + ".", *previous->record);
        return false;
    }
    // A face without sights stores 0, which makes checkTracks skip the face comparison.
    tracks.trackCount[static_cast<std::size_t>(face - 1)] = count;
    return true;
}

bool sameSight(const StaffSight& a, const StaffSight& b)
{
    return a.record->rc == b.record->rc && a.number == b.number && a.station == b.station;
}

// Face II repeats face I sight for sight: each face II sight has a face I partner of the same
// code, point and station, found in order.
bool checkFaceTwoAgainstFaceOne(const LevelTracks& tracks, const TrackCheckMode& mode, const PointIds& ids,
                                std::string& report)
{
    const auto& sights = tracks.sights;
    const std::ptrdiff_t size = static_cast<std::ptrdiff_t>(sights.size());
    std::ptrdiff_t lastMatch = -1;
    for (std::ptrdiff_t i = 0; i < size; ++i) {
        const StaffSight& sight = sights[static_cast<std::size_t>(i)];
        if (sight.face != 2)
            continue;
        const auto partnerAt = [&](std::ptrdiff_t j) {
            const StaffSight& candidate = sights[static_cast<std::size_t>(j)];
            return candidate.face == 1 && sameSight(candidate, sight);
        };
        std::ptrdiff_t found = -1;
        // A face II 81 is matched backwards, from just before it down to the last match, so the
        // nearest earlier one wins. Any other code is matched forwards from just after the last
        // match, even past the face II sight itself.
        if (sight.record->rc == 81) {
            for (std::ptrdiff_t j = i - 1; j > lastMatch && found < 0; --j)
                if (partnerAt(j))
                    found = j;
        } else {
            for (std::ptrdiff_t j = lastMatch + 1; j < size && found < 0; ++j)
                if (partnerAt(j))
                    found = j;
        }
        if (found < 0) {
            fail(msgText(1023) + ids.label(sight.record->puntnr) + ".", *sight.record);
            return false;
        }
        const StaffSight& partner = sights[static_cast<std::size_t>(found)];
        const double d = planDistance(partner, sight);
        if (!mode.embedded && !mode.levelling && d > margin(3)) {
            const std::string text = msgText(1022) + sight.record->verwijsnr + ids.suffix(sight.number) + msgText(1028) +
                                     numberText(sight.station) + ids.suffix(sight.station) + msgText(1039) +
                                     distanceText(d) + msgText(1040);
            // Only a displaced 81 offers Cancel; for any other code the warning is shown and the
            // check goes on.
            if (!positionQuestion(text, sight.record->rc == 81, report))
                return false;
        }
        lastMatch = found;
    }
    return true;
}

} // namespace

std::optional<LevelTracks> extractStaffSights(std::span<const CCal> records, std::span<const CChp> controlStations,
                                              double lineScale, const PointIds& ids)
{
    // The records must open with a station record (rc 35 or 39), because every sight is placed
    // from the station above it.
    if (records.empty() || !isStation(records.front().rc)) {
        warning(msgText(1545));
        if (!records.empty())
            host().showRow(records.front().linenr);
        return std::nullopt;
    }
    const PointLookup stations(controlStations);
    LevelTracks tracks;
    // Each StaffSight keeps a pointer into `records`, so the result is usable only while those
    // records live.
    tracks.sights.reserve(static_cast<std::size_t>(
        std::count_if(records.begin(), records.end(), [](const CCal& r) { return isStaffSight(r.rc); })));
    std::size_t begin = 0;
    while (begin < records.size()) {
        const CCal& station = records[begin];
        // A block runs from after the station record up to the next station record or the end.
        std::size_t end = begin + 1;
        while (end < records.size() && !isStation(records[end].rc))
            ++end;
        const std::span<const CCal> block = records.subspan(begin + 1, end - begin - 1);

        if (hasDrawingCode(station, ids))
            return std::nullopt;
        const auto stationNumber = referenceNumberOf(station, ids);
        if (!stationNumber)
            return std::nullopt;
        const CChp* known = stations.find(*stationNumber);
        if (!known) {
            fail(msgText(230) + " " + station.verwijsnr + ids.suffix(*stationNumber) + msgText(1005) + ".", station);
            return std::nullopt;
        }
        const Point2D position{known->x, known->y};
        // Sights are placed only once the station is found and oriented; any failure above ends
        // the whole extraction.
        const auto o = orientation(block, station, *stationNumber, position, stations, ids);
        if (!o)
            return std::nullopt;

        for (const CCal& record : block) {
            if (!isStaffSight(record.rc))
                continue;
            // A zero slope distance cannot place a sight, so it stops with message 1312.
            if (record.sd == 0.0) {
                fail(msgText(1312) + ids.label(record.puntnr), record);
                return std::nullopt;
            }
            const auto number = referenceNumberOf(record, ids);
            if (!number)
                return std::nullopt;
            StaffSight sight;
            sight.record = &record;
            sight.number = *number;
            sight.station = *stationNumber;
            sight.face = record.face == 2 ? 2 : 1;
            // The bearing is the reading plus the orientation, divided by kRho for sin and cos. x
            // takes the sine and y the cosine, so bearings count from the y axis. The slope
            // distance is made horizontal through the sine of V, then scaled by lineScale.
            const double t = (record.hz + *o) / kRho;
            const double horizontal = record.sd * std::sin(record.V / kRho) * lineScale;
            sight.x = position.x + std::sin(t) * horizontal;
            sight.y = position.y + std::cos(t) * horizontal;
            tracks.sights.push_back(sight);
        }
        begin = end;
    }
    return tracks;
}

bool checkTracks(LevelTracks& tracks, const PointLookup& benchmarks, const TrackCheckMode& mode, const PointIds& ids,
                 std::string& report)
{
    for (int face : {1, 2})
        if (!checkFace(tracks, face, benchmarks, mode, ids, report))
            return false;
    // A job levelled in face II only has nothing to compare with.
    if (tracks.trackCount[0] > 0 && tracks.trackCount[1] > 0)
        return checkFaceTwoAgainstFaceOne(tracks, mode, ids, report);
    return true;
}

bool validateLevelTracks(std::span<const CCal> records, std::span<const CChp> controlStations,
                         std::span<const CChp> benchmarks, double lineScale, const PointIds& ids)
{
    auto tracks = extractStaffSights(records, controlStations, lineScale, ids);
    if (!tracks)
        return false;
    // Records without staff sights have nothing to check and pass.
    if (tracks->sights.empty())
        return true;
    // The report is discarded: only the verdict is returned, since each failure has already been
    // shown.
    std::string unused;
    return checkTracks(*tracks, PointLookup(benchmarks), TrackCheckMode{true, false}, ids, unused);
}

} // namespace meridan
