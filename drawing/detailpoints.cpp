/*
 * Runs the detail-point pass. `run` checks the records, feeds each record in order to
 * `computeRecord`, resolves closes, and then moves the collected points, station heights and
 * report into the result. `computeRecord` copies the record's codes into a point and appends
 * closes unplaced. It sets up the instrument at station records; every other record goes first
 * through `sightCode` and then through `positioningCode`. Some state carries over from record to
 * record: the current set-up, the axis height, whether a staff pair has already given that height,
 * the station point's position, and the index of the next station record. `append` keeps the
 * point, source and station-height vectors in step and indexes results by point number, so later
 * references can find them.
 */
#include "drawing/detailpoints.h"

#include "core/catalogue.h"
#include "core/formats.h"
#include "core/host.h"
#include "drawing/constants.h"
#include "drawing/detailrun.h"

#include <algorithm>
#include <cmath>

namespace meridan {
namespace detailrun {
namespace {

bool isStationRecord(const CCal& record) { return record.rc == 35 || record.rc == 39; }
bool isClose(const CCal& record) { return trimView(record.tc).starts_with('-'); }
// A vertical reading at or beyond kHalfCircleGon counts as face II. A back staff pairs only with a
// fore staff on the same face.
int sightFace(const CCal& record) { return record.V >= kHalfCircleGon ? 2 : 1; }
const char* faceText(int face) { return face == 2 ? "II" : " I"; }

// The axis height given by a staff sight on a benchmark of height `benchmark`.
double axisHeightFrom(const CCal& sight, double benchmark)
{
    // This inverts the sight height of sightOf to solve for the axis height. Example: benchmark
    // 10.000, staff reading 1.500, sd 50, V 100 gon gives cos 0 and curvature 0.00017, so H =
    // 11.49983.
    return benchmark + sight.maat - sight.sd * std::cos(sight.V / kRho) - curvatureAndRefraction(sight.sd);
}

} // namespace

double curvatureAndRefraction(double sd)
{
    // Example: sd 500 m is 0.5 km, which gives 0.068 × 0.25 = 0.017 m.
    const double km = sd / 1000.0;
    return 0.068 * km * km;
}

// With e = 20 mm/km the line scale is 1.00002. Whether heights are needed is decided once, from
// all the records, before the pass starts.
DetailRun::DetailRun(std::span<const CCal> records, const DetailPointOptions& options)
    : records_(records), options_(options), controlStations_(options.controlStations),
      benchmarks_(options.benchmarks), lineScale_(1.0 + options.lineEnlargement / 1'000'000.0),
      heightsNeeded_(detailHeightsNeeded(records, options))
{
}

DetailPointResult DetailRun::run()
{
    DetailPointResult result;
    if (!prepare())
        return result;
    // The extra sixteenth leaves room for repeated station points beyond one point per record. The
    // three vectors grow together.
    points_.reserve(records_.size() + records_.size() / 16);
    sources_.reserve(points_.capacity());
    stationHeights_.reserve(points_.capacity());
    latest_.reserve(records_.size());
    // The first failing record ends the run while `result` is still empty, so `ok()` reports the
    // failure.
    for (std::size_t i = 0; i < records_.size(); ++i)
        if (!computeRecord(i))
            return result;
    // Closes are resolved only after the pass, when every line start holds its final coordinates.
    if (!closeLines())
        return result;
    result.points = std::move(points_);
    result.stationHeights = std::move(stationHeights_);
    result.report = std::move(report_);
    return result;
}

bool DetailRun::prepare()
{
    if (records_.empty()) {
        warning(msgText(719));
        return false;
    }
    // In a non-GPS run, a station record must come first, because the sight codes dereference
    // `station_`.
    if (!options_.gps && !isStationRecord(records_.front())) {
        warning(msgText(1545));
        host().showRow(records_.front().linenr);
        return false;
    }
    return true;
}

// Always returns false, so callers can return its result directly. `record` indexes `records_`;
// `closeLines` passes a point's source record.
bool DetailRun::fail(std::size_t record, const std::string& text, bool warningIcon)
{
    if (warningIcon)
        warning(text);
    else
        plainBox(text);
    host().showRow(records_[record].linenr);
    return false;
}

std::string DetailRun::pointText(std::size_t record) const
{
    const std::int32_t number = records_[record].puntnr;
    return numberText(number) + options_.pointIds.suffix(number);
}

const CChp* DetailRun::knownBenchmark(std::string_view verwijsnr) const
{
    const std::optional<std::int32_t> number = referenceNumber(verwijsnr);
    // A reference that is not a number, or that names no benchmark, gives null.
    const CChp* benchmark = number ? benchmarks_.find(*number) : nullptr;
    // A benchmark whose height is not known cannot give an instrument height.
    return benchmark && benchmark->z != kUnknownHeight ? benchmark : nullptr;
}

// `position` is the index that the point gets. A later point with the same number replaces earlier
// entries in the lookups. Only a final rc of 85, 71 or 79 counts as having a height, so an
// eccentric point turned 85 is included.
void DetailRun::append(const CCpt& point, std::size_t record, StationHeight height)
{
    const std::size_t position = points_.size();
    points_.push_back(point);
    sources_.push_back(record);
    stationHeights_.push_back(height);
    latest_[point.puntnr] = position;
    if (point.rc == 85 || point.rc == 71 || point.rc == 79)
        latestWithHeight_[point.puntnr] = position;
}

Sight DetailRun::sightOf(const CCal& record, double sd) const
{
    // GPS records carry their coordinates directly and always count as face I.
    if (options_.gps)
        return {record.x, record.y, record.z, 1};
    Sight sight;
    sight.face = station_->faceIndex(record.V);
    const double t = station_->sightBearing(record.hz, record.V) / kRho;
    // Example: sd 100, V 100 gon and scale 1.00002 give a horizontal distance of 100.002. At a
    // bearing of 50 gon, x moves by 70.712.
    const double horizontal = sd * std::fabs(std::sin(record.V / kRho)) * lineScale_;
    sight.x = station_->x + horizontal * std::sin(t);
    sight.y = station_->y + horizontal * std::cos(t);
    // Curvature is added here and subtracted in axisHeightFrom. The target height is taken off
    // later by the caller.
    sight.z = axisHeight_ == kUnknownHeight
                  ? kUnknownHeight
                  : axisHeight_ + sd * std::cos(record.V / kRho) + curvatureAndRefraction(sd);
    return sight;
}

bool DetailRun::computeRecord(std::size_t i)
{
    const CCal& record = records_[i];
    CCpt point;
    point.puntnr = record.puntnr;
    point.tc = record.tc;
    point.lc = record.lc;
    point.rc = record.rc;
    point.verwijsnr = record.verwijsnr;
    point.stam = record.stam;
    point.kroon = record.kroon;
    // Holds the current station's number, or -1 before any set-up, which is the case throughout
    // GPS runs.
    point.stplnr = stationNumber_;

    // Eccentric points: the slope distance shortened or lengthened by the measure.
    double sd = record.sd;
    // Example: with sd 20 and maat 0.3, rc 51 gives 19.7 and rc 59 gives 20.3.
    if (record.rc == 51)
        sd -= record.maat;
    else if (record.rc == 59)
        sd += record.maat;

    // A close takes the position of its line's start after the pass.
    if (isClose(record)) {
        // The point is appended with no position set; closeLines fills it in.
        append(point, i);
        return true;
    }
    if (!options_.gps && isStationRecord(record)) {
        if (!setUp(i, point))
            return false;
        // setUp recorded `stationPoint_` as the current size, so that index is this point.
        append(point, i, StationHeight::unknown);
        return true;
    }
    // The sight is computed for every record; references and constructions ignore it.
    const Sight sight = options_.gps || station_ ? sightOf(record, sd) : Sight{};
    // Measured coordinates know no station, staff or sight codes.
    if (!options_.gps) {
        if (const std::optional<bool> handled = sightCode(i, sd, sight, point)) {
            if (*handled)
                append(point, i);
            return *handled;
        }
    }
    const bool ok = positioningCode(i, sight, point);
    if (ok)
        append(point, i);
    return ok;
}

std::optional<bool> DetailRun::sightCode(std::size_t i, double sd, const Sight& sight, CCpt& point)
{
    const CCal& record = records_[i];
    switch (record.rc) {
    // Appended without any position being set.
    case 45: case 46: case 47:
        return true;
    case 48: case 49:
        // In the auxiliary run there is no report; rc 49 ends here, while rc 48 continues to
        // positioningCode.
        if (normalMode())
            reportCheckDirection(record, *station_, controlStations_, lineScale_, report_);
        if (record.rc == 48)
            return std::nullopt; // the auxiliary run computes it below
        return true;
    case 51: case 59:
        return eccentric(i, sd, sight, point);
    case 52: case 54: case 56: case 58:
        offset(record, sight, point);
        return true;
    case 81: case 88: case 84: case 89:
        // Staff sights are placed in plan from the sight. The zero-distance check uses the
        // record's own sd, not the eccentric-corrected one.
        point.x = sight.x;
        point.y = sight.y;
        point.z = kUnknownHeight;
        if (!heightsNeeded_)
            return true;
        if (record.sd == 0.0)
            return fail(i, msgText(1312) + pointText(i));
        return record.rc == 81 || record.rc == 88 ? backStaff(i, point) : foreStaff(i, point);
    default:
        return std::nullopt;
    }
}

bool DetailRun::positioningCode(std::size_t i, const Sight& sight, CCpt& point)
{
    switch (records_[i].rc) {
    case 48:
        return auxiliaryPoint(i, sight, point);
    case 55:
        point.x = sight.x;
        point.y = sight.y;
        point.z = sight.z;
        return true;
    case 75:
        return referenceCopy(i, point);
    case 72: case 74: case 76: case 78:
        return constructionOnPrevious(i, point);
    case 71: case 79:
        return construction3D(i, point);
    case 82: case 83: case 85:
        return heightPoint(i, sight, point);
    default:
        // Any code not handled above is refused; the message depends on GPS mode.
        return fail(i, msgText(options_.gps ? 1546 : 1015) + pointText(i));
    }
}

bool DetailRun::setUp(std::size_t i, CCpt& point)
{
    station_ = setUpStation(records_, i, controlStations_, {lineScale_, options_.distanceRatioLimit}, report_);
    if (!station_)
        return false;
    // This resets the per-station height state. The scan that follows bounds the fore-staff search
    // to this set-up.
    stationNumber_ = station_->number;
    stationPoint_ = points_.size();
    axisHeight_ = kUnknownHeight;
    heightKnown_ = false;
    nextStationRecord_ = i + 1;
    while (nextStationRecord_ < records_.size() && !isStationRecord(records_[nextStationRecord_]))
        ++nextStationRecord_;
    // The station's own point carries station number 0.
    point.stplnr = 0;
    return true;
}

bool DetailRun::backStaff(std::size_t i, CCpt& point)
{
    const CCal& back = records_[i];
    const std::string stationText = numberText(stationNumber_) + options_.pointIds.suffix(stationNumber_);
    std::size_t partner = i + 1;
    while (partner < nextStationRecord_ &&
           !((records_[partner].rc == 84 || records_[partner].rc == 89) && sightFace(records_[partner]) == sightFace(back)))
        ++partner;
    if (partner >= nextStationRecord_)
        return fail(i, msgText(1066) + msgText(1063) + stationText);
    const CCal& fore = records_[partner];

    const CChp* backMark = knownBenchmark(back.verwijsnr);
    if (!backMark)
        return fail(i, msgText(1062) + referenceText(back.verwijsnr) + msgText(1063) + stationText);
    // The back-staff point takes its benchmark's height.
    point.z = backMark->z;
    const double fromBack = axisHeightFrom(back, backMark->z);
    const CChp* foreMark = knownBenchmark(fore.verwijsnr);
    if (!foreMark)
        return fail(partner, msgText(1066) + referenceText(fore.verwijsnr) + msgText(1063) + stationText);
    const double fromFore = axisHeightFrom(fore, foreMark->z);
    // Example: 11.4998 from the back and 11.5002 from the fore give H = 11.5000; the reported
    // difference is −0.0004.
    const double height = (fromBack + fromFore) / 2.0;

    report_ += msgText(1064) + stationText + " (" + msgText(410) + " " + trimText(back.verwijsnr) + ", " +
               msgText(407) + " " + trimText(fore.verwijsnr) + ", " + faceText(sightFace(back)) +
               "): " + formatField(fromBack - fromFore, 9, 4) + msgText(1065) + formatField(height, 9, 4) + " m." +
               kCrLf;
    const double groundHeight = height - station_->instrumentHeight;
    // The first pair sets the station point's height in place. Each further pair appends a copy at
    // the new ground height, sourced from the station record.
    if (heightKnown_) {
        report_ += msgText(1060) + formatField(height - axisHeight_, 9, 4) + " m." + kCrLf;
        CCpt repeated = points_[stationPoint_];
        repeated.z = groundHeight;
        append(repeated, sources_[stationPoint_], StationHeight::repeated);
    } else {
        points_[stationPoint_].z = groundHeight;
        stationHeights_[stationPoint_] = StationHeight::determined;
    }
    // Later sights at this set-up use the newest axis height.
    axisHeight_ = height;
    heightKnown_ = true;
    return true;
}

bool DetailRun::foreStaff(std::size_t i, CCpt& point)
{
    const CCal& fore = records_[i];
    const CChp* mark = knownBenchmark(fore.verwijsnr);
    if (!mark)
        return fail(i, msgText(1066) + referenceText(fore.verwijsnr) + msgText(1063) + numberText(stationNumber_) +
                              options_.pointIds.suffix(stationNumber_));
    // A fore staff's point takes its benchmark's height, whether or not a back staff used it.
    point.z = mark->z;
    return true;
}

bool DetailRun::eccentric(std::size_t i, double correctedSd, const Sight& sight, CCpt& point)
{
    // A negative distance is only reported. The point is still placed from the sight that was
    // computed with it.
    if (normalMode() && correctedSd < 0.0)
        report_ += msgText(1068) + pointText(i) + msgText(1001) + kCrLf;
    point.x = sight.x;
    point.y = sight.y;
    // With an axis height known, the point becomes a height point using the full sight z, with no
    // target height taken off.
    if (axisHeight_ != kUnknownHeight) {
        point.z = sight.z;
        point.rc = 85;
        return true;
    }
    if (options_.is3D)
        return fail(i, msgText(1052) + pointText(i));
    point.z = kUnknownHeight;
    point.rc = 55;
    return true;
}

void DetailRun::offset(const CCal& record, const Sight& sight, CCpt& point)
{
    double turn = 0.0; // gon from the line of sight
    switch (record.rc) {
    case 52: turn = -200.0; break; // back towards the instrument
    case 54: turn = -100.0; break; // left
    case 56: turn = 100.0; break;  // right
    default: break;                // 58: further away
    }
    if (normalMode() && record.maat == 0.0)
        report_ += msgText(1068) + numberText(record.puntnr) + options_.pointIds.suffix(record.puntnr) + msgText(1094) + kCrLf;
    // The offset runs along the line of sight as the circle reads it; a face II reading
    // taken with the face I orientation reads 200 gon off, hence the opposite length.
    const int k = station_->faceIndex(record.V);
    // Example: hz 50, orientation 0, rc 54 and maat 2 give t = −50 gon, so x moves by −1.414 and y
    // by +1.414.
    const double length = record.V >= kHalfCircleGon && k == 1 ? -record.maat : record.maat;
    const double t = (station_->orientation(k) + record.hz + turn) / kRho;
    point.x = sight.x + length * std::sin(t);
    point.y = sight.y + length * std::cos(t);
    point.z = kUnknownHeight;
    point.rc = 55;
}

bool DetailRun::heightPoint(std::size_t i, const Sight& sight, CCpt& point)
{
    point.x = sight.x;
    point.y = sight.y;
    // GPS points always take a height from their own z. Otherwise z stays unknown when the run
    // needs no heights.
    if (!options_.gps && !heightsNeeded_) {
        point.z = kUnknownHeight;
        return true;
    }
    return heightBelowSight(i, sight, point);
}

bool DetailRun::auxiliaryPoint(std::size_t i, const Sight& sight, CCpt& point)
{
    // In the normal run a check direction is appended without any position.
    if (normalMode())
        return true; // a check direction only: no position
    point.x = sight.x;
    point.y = sight.y;
    if (!options_.auxiliaryHeights) {
        point.z = kUnknownHeight;
        return true;
    }
    return heightBelowSight(i, sight, point);
}

bool DetailRun::heightBelowSight(std::size_t i, const Sight& sight, CCpt& point)
{
    const CCal& record = records_[i];
    if (!options_.gps) {
        if (axisHeight_ == kUnknownHeight)
            return fail(i, msgText(1052) + pointText(i));
        if (record.sd == 0.0)
            return fail(i, msgText(1312) + pointText(i));
    }
    // Example: sight z 12.345 and target height 1.500 give 10.845.
    point.z = sight.z - record.maat;
    return true;
}

} // namespace detailrun

bool detailHeightsNeeded(std::span<const CCal> records, const DetailPointOptions& options)
{
    // GPS is tested first, so it overrides 3D.
    if (options.gps)
        return false;
    if (options.is3D)
        return true;
    if (options.auxiliary)
        return options.auxiliaryHeights &&
               std::any_of(records.begin(), records.end(), [](const CCal& r) { return r.rc == 48; });
    return std::any_of(records.begin(), records.end(), [](const CCal& r) {
        switch (r.rc) {
        case 81: case 82: case 83: case 84: case 85: case 88: case 89:
            return true;
        default:
            return false;
        }
    });
}

DetailPointResult computeDetailPoints(std::span<const CCal> records, const DetailPointOptions& options)
{
    // Builds a fresh run per call. The options are held only by reference, so they must outlive
    // the call.
    return detailrun::DetailRun(records, options).run();
}

} // namespace meridan
