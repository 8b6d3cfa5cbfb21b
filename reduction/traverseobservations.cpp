/*
 * Turns the records of a calculation into traverse observations in two passes.
 * selectTraverseRecords walks the records once, opening a block at each station record of the
 * chosen code and closing it at the other station code or at the end, and keeps the station with
 * its directions. extractTraverse then checks each kept record's codes and reference number,
 * copies its readings with the horizontal distance worked out, and refuses a direction read in the
 * wrong face. Each refusal shows its message through warning and host() and leaves an error result
 * without observations; stationCount and observationListing read the extracted list afterwards.
 */
#include "reduction/traverseobservations.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"

#include <cmath>
#include <optional>

namespace meridan {
namespace {

// Used both to judge a closed block and to decide when an rc 49 record may follow as a third
// direction.
constexpr int kDirectionsPerStation = 2;

// A traverse record refused by its codes: message 1049 with the point number (and its id
// when it was numbered for one), the cursor on its row.
void refuseCodes(const CCal& record, const PointIds& ids)
{
    // The row is shown before the warning so the cursor already stands on the refused record when
    // the message appears.
    host().showRow(record.linenr);
    warning(msgText(1049) + numberText(record.puntnr) + ids.suffix(record.puntnr) + ".");
}

// A drawing code on a station or direction: any object code other than "0" or "00".
bool hasDrawingCode(const CCal& record)
{
    // Blanks are trimmed first, so an empty or blank code, like "0", "00" or "000", counts as no
    // drawing code.
    for (const char c : trimView(record.tc))
        if (c != '0')
            return true;
    return false;
}

// The drawing code is tested first, so a record with both faults gets only message 1049 once; a
// bad reference number is reported inside traverseReferenceNumber, not here.
bool checkTraverseRecord(const CCal& record, const PointIds& ids)
{
    if (hasDrawingCode(record)) {
        refuseCodes(record, ids);
        return false;
    }
    return traverseReferenceNumber(record, ids).has_value();
}

void reportDirectionCount(int found, std::int32_t station, const PointIds& ids)
{
    warning(msgText(964) + numberText(found) + msgText(965) + numberText(station) + ids.suffix(station), msgText(98));
}

// Which records belong to the traverse: the station records that open a block and the
// directions inside blocks. Refuses a block without exactly two directions.
bool selectTraverseRecords(std::span<const CCal> records, int stationCode, int directionCode, bool thirdAllowed,
                           const PointIds& ids, std::vector<const CCal*>& selected)
{
    // The code of the other station kind closes an open block without being selected; any
    // stationCode other than 35 makes 35 the closing code.
    const int otherCode = stationCode == kRcStation ? kRcEccentricStation : kRcStation;
    // A third direction is only taken for eccentric set-ups, and only when the caller allows it.
    const bool countsThird = thirdAllowed && stationCode == kRcEccentricStation;
    bool inBlock = false;
    int directions = 0;
    std::int32_t station = 0;
    // Succeeds at once when no block is open, so consecutive closing records or records before the
    // first station are harmless; on failure the caller returns, so inBlock need not be reset.
    const auto closeBlock = [&]() {
        if (inBlock && directions != kDirectionsPerStation) {
            reportDirectionCount(directions, station, ids);
            return false;
        }
        inBlock = false;
        return true;
    };

    for (const CCal& record : records) {
        if (record.rc == stationCode) {
            // A drawing code on a station is the code error it is, not a block without directions.
            if (!checkTraverseRecord(record, ids) || !closeBlock())
                return false;
            inBlock = true;
            directions = 0;
            // Safe to dereference: checkTraverseRecord has just confirmed the reference number is
            // a whole number.
            station = *integerValue(record.verwijsnr);
            selected.push_back(&record);
        } else if (record.rc == otherCode) {
            if (!closeBlock())
                return false;
        } else if (inBlock && record.rc == directionCode) {
            // Directions of another code inside a block, such as the other face, are neither
            // counted nor kept.
            ++directions;
            selected.push_back(&record);
        } else if (inBlock && countsThird && record.rc == kRcThirdDirection && directions == kDirectionsPerStation &&
                   selected.back()->rc != kRcThirdDirection) {
            selected.push_back(&record);
        }
    }
    // Closes the last block, which no station record follows.
    return closeBlock();
}

bool faceMatches(const TraverseObservation& o)
{
    if (o.rc == kRcDirectionFaceOne && o.V >= 200.0)
        return false;
    if (o.rc == kRcDirectionFaceTwo && o.V <= 200.0)
        return false;
    return true;
}

bool isStation(const TraverseObservation& o) { return o.rc == kRcStation || o.rc == kRcEccentricStation; }

} // namespace

std::optional<std::int32_t> traverseReferenceNumber(const CCal& record, const PointIds& ids)
{
    // isInteger is checked before converting, so "12.3" yields nullopt instead of 12.
    const std::optional<int> value = isInteger(record.verwijsnr) ? integerValue(record.verwijsnr) : std::nullopt;
    // The message is shown here, so callers only test for an empty result.
    if (!value)
        refuseCodes(record, ids);
    return value;
}

CircleReading faceOneReading(const CCal& record)
{
    // Any face value other than 2 is returned as read. For face II, hz 350, V 300 become fmod(550,
    // 400) = 150 and 100.
    if (record.face != 2)
        return {record.hz, record.V};
    return {std::fmod(record.hz + 200.0, 400.0), 400.0 - record.V};
}

ExtractedTraverse extractTraverse(std::span<const CCal> records, int stationCode, int directionCode,
                                  bool thirdDirectionAllowed, const PointIds& ids)
{
    ExtractedTraverse result;
    std::vector<const CCal*> selected;
    // The selection has already shown its message, so only the flag is set.
    if (!selectTraverseRecords(records, stationCode, directionCode, thirdDirectionAllowed, ids, selected)) {
        result.error = true;
        return result;
    }

    result.observations.reserve(selected.size());
    // Remembers the last station seen, so a face message can name the set-up the direction belongs
    // to.
    std::int32_t station = 0;
    for (const CCal* record : selected) {
        // This second check is what covers the directions; the selection only checked station
        // records. Clearing keeps an error result free of partial observations.
        if (!checkTraverseRecord(*record, ids)) {
            result.error = true;
            result.observations.clear();
            return result;
        }
        TraverseObservation o;
        o.number = *integerValue(record->verwijsnr);
        o.rc = record->rc;
        o.hz = record->hz;
        o.V = record->V;
        o.sd = record->sd;
        // Dividing by kRho turns the gon zenith angle into the radians std::sin takes. The
        // absolute value keeps hd positive for face II angles above 200 gon; at V = 100 gon, hd
        // equals sd.
        o.hd = std::fabs(std::sin(record->V / kRho)) * record->sd;
        o.puntnr = record->puntnr;
        o.linenr = record->linenr;
        // Updated before the face check, so a station record, which always passes, sets the number
        // the following directions report.
        if (isStation(o))
            station = o.number;
        if (!faceMatches(o)) {
            host().showRow(o.linenr);
            warning(msgText(967) + numberText(station) + ids.suffix(station) + msgText(750) + numberText(o.number) +
                    ids.suffix(o.number) + msgText(o.rc == kRcDirectionFaceOne ? 968 : 969));
            result.error = true;
            result.observations.clear();
            return result;
        }
        result.observations.push_back(o);
    }
    return result;
}

int stationCount(std::span<const TraverseObservation> observations)
{
    // Each set-up normally gives three observations; rounding absorbs third directions. For
    // example, 9 observations give 3 and 11 give round(3.67) = 4.
    return static_cast<int>(std::lround(static_cast<double>(observations.size()) / 3.0));
}

std::string observationListing(std::span<const TraverseObservation> observations)
{
    std::string listing;
    // The same number of decimals is used for both distance columns.
    const int decimals = sdDecimals();
    std::int32_t station = 0;
    for (const TraverseObservation& o : observations) {
        // Station records produce no line; they only set the station column for the directions
        // that follow them.
        if (isStation(o)) {
            station = o.number;
            continue;
        }
        appendField(listing, static_cast<long long>(station), 8);
        listing += ",";
        appendField(listing, static_cast<long long>(o.number), 8);
        listing += ", ";
        appendField(listing, o.hz, 8, 4);
        listing += ",";
        appendField(listing, o.hd, 8, decimals);
        listing += ",";
        // The vertical distance sd times cos V is derived here rather than stored; at V = 100 gon
        // it is 0.
        appendField(listing, o.sd * std::cos(o.V / kRho), 8, decimals);
        listing += kCrLf;
    }
    return listing;
}

} // namespace meridan
