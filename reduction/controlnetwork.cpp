/*
 * Computes a calculation's control network and hands the resulting stations to the control-station
 * list. Existing stations are read from the .cfp file, which is backed up first. The traverse
 * observations are extracted in the entry's face, their legs are reconciled, and the stations are
 * computed as a loop or polygon traverse. Eccentric stations and typed points are then added, the
 * .cfplog report is saved and the _I/_II.wfp listing is written. calcGrondslag wraps this in the
 * entry dialog and then the MOVE3 export. loadControlStations reads the stations, offering to
 * compute them when there are none.
 */
#include "reduction/controlnetwork.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/pointids.h"
#include "core/programlog.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "core/textcodec.h"
#include "reduction/controllist.h"
#include "reduction/eccentricstations.h"
#include "reduction/networkexport.h"
#include "reduction/stationchain.h"
#include "reduction/traversecomputation.h"

#include <cmath>
#include <optional>

namespace meridan {
namespace {

// Distances that differ by the margin as typed, up to binary rounding, are within it.
constexpr double kMarginSlack = 1e-9;


// The forward and backward measurement of every leg compared against margin 1, and both
// replaced by their mean (the closing leg of a connected loop keeps its two values).
void reconcileLegs(std::vector<TraverseObservation>& o, TraverseKind kind, const PointIds& ids, std::string& report)
{
    // The observations are indexed three per station: the station's number first, its backward
    // distance at +1 and its forward distance at +2.
    const int n = stationCount(o);
    const bool loop = kind == TraverseKind::FreeLoop || kind == TraverseKind::ConnectedLoop;
    const int decimals = sdDecimals();
    for (int i = 1; i <= n; ++i) {
        const bool closing = i == n;
        if (closing && !loop)
            break;
        // The forward leg of station i pairs with the backward leg of the next station; in a loop
        // the last station wraps to 1 (n=3, i=3: o[8] against o[1]).
        const int next = closing ? 1 : i + 1;
        TraverseObservation& forward = o[3 * (i - 1) + 2];
        TraverseObservation& backward = o[3 * (next - 1) + 1];
        const double difference = forward.hd - backward.hd;
        // The slack keeps a difference typed exactly at the margin from being reported because of
        // binary rounding.
        if (std::fabs(difference) > margin(1) + kMarginSlack) {
            // The message names the leg from the next station back to station i. A closing leg
            // ends in "m.", every other leg in text 1040.
            const std::int32_t from = o[3 * (next - 1)].number;
            const std::int32_t to = o[3 * (i - 1)].number;
            const std::string text = msgText(979) + numberText(from) + ids.suffix(from) + msgText(980) +
                                     numberText(to) + ids.suffix(to) + ": " + formatField(difference, 8, decimals) +
                                     (closing ? std::string("m.") : msgText(1040));
            report += text + kCrLf;
            warning(text);
        }
        // A connected loop's closing leg is only checked, so both of its measurements stay as they
        // are.
        if (closing && kind == TraverseKind::ConnectedLoop)
            continue;
        // Both legs take the mean, so 100.004 and 100.000 both become 100.002.
        const double mean = (forward.hd + backward.hd) / 2.0;
        forward.hd = mean;
        backward.hd = mean;
    }
}

TraversePoint traversePoint(const TraverseEntryPoint& point)
{
    TraversePoint p;
    // A number or coordinate that cannot be parsed becomes 0 rather than failing.
    p.number = integerValue(point.puntnr).value_or(0);
    p.position = {realValue(point.x).value_or(0.0), realValue(point.y).value_or(0.0)};
    p.known = point.bekend;
    return p;
}

TraverseResult computeTraverse(std::span<const TraverseObservation> o, const TraverseEntry& entry, double scale,
                               const PointIds& ids, std::string& report)
{
    // Only the two loop kinds and the two polygon kinds are computed. Any other kind gives an
    // empty result, which computeTraverseStations reports with message 999.
    switch (entry.kind) {
    case TraverseKind::FreeLoop:
    case TraverseKind::ConnectedLoop: {
        LoopTraverseInput input;
        input.connected = entry.kind == TraverseKind::ConnectedLoop;
        input.fix = {realValue(entry.xFix).value_or(0.0), realValue(entry.yFix).value_or(0.0)};
        input.first = traversePoint(entry.akFirst);
        input.last = traversePoint(entry.akLast);
        input.lineScale = scale;
        input.pointIds = ids;
        report += msgText(input.connected ? 983 : 982) + kCrLf;
        return computeLoopTraverse(o, input);
    }
    case TraverseKind::TwoSided:
    case TraverseKind::OneSided: {
        PolygonTraverseInput input;
        input.twoSided = entry.kind == TraverseKind::TwoSided;
        // A one-sided traverse takes its first point and begin direction from the nap fields, but
        // its last point and end direction from the ap fields, as a two-sided one does.
        input.first = traversePoint(input.twoSided ? entry.apFirst : entry.napFirst);
        input.beginDirection = traversePoint(input.twoSided ? entry.apBegin : entry.napBegin);
        input.last = traversePoint(entry.apLast);
        input.endDirection = traversePoint(entry.apEnd);
        input.lineScale = scale;
        input.pointIds = ids;
        report += msgText(input.twoSided ? 984 : 985) + kCrLf;
        return computePolygonTraverse(o, input);
    }
    default: return {};
    }
}

// Fails when the file cannot be opened or its commit fails; characters outside Windows-1252 are
// replaced, not refused.
bool writeListing(const std::filesystem::path& path, const std::string& text)
{
    auto file = SaveFile::open(path);
    if (!file)
        return false;
    file->stream() << toWindows1252Replacing(text);
    return file->commit();
}

// The list goes to the control-station list, which shows it and saves the project's file.
bool handOverControlStations(const ControlNetworkJob& job, std::vector<CChp> stations, bool chained)
{
    ControlListRequest request;
    request.kind = ControlListKind::Stations;
    request.records = std::move(stations);
    request.target = job.cfpFile;
    request.chained = chained;
    request.document = job.calFile;
    request.heightsInMove = job.heightsInMove;
    return startControlList(request);
}

} // namespace

void backUpExisting(const std::filesystem::path& path)
{
    if (settings().backup && fileExists(path))
        makeBackup(path);
}

std::optional<std::vector<CChp>> readControlStations(const std::filesystem::path& cfpFile)
{
    // An absent file gives an empty list, not a failure, so a first run starts with no stations.
    // Only an existing file is backed up, and the backup is made before it is read.
    if (!fileExists(cfpFile))
        return std::vector<CChp>{};
    backUpExisting(cfpFile);
    RecordFile<CChp> file = readChpRecords(cfpFile);
    if (!file.ok)
        return std::nullopt;
    return std::move(file.records);
}

std::filesystem::path traverseReportPath(const std::filesystem::path& calFile)
{
    return sideFilePath(calFile, ".cal", ".cfplog");
}

std::filesystem::path traverseListingPath(const std::filesystem::path& calFile, int face)
{
    std::filesystem::path listing = sideFilePath(calFile, ".cal", "");
    // Face 2 gives "_II.wfp" and any other face "_I.wfp", so "job.cal" in face 1 becomes
    // "job_I.wfp".
    listing += face == 2 ? "_II.wfp" : "_I.wfp";
    return listing;
}

std::optional<std::vector<CChp>> computeTraverseStations(std::span<const CCal> records, const TraverseEntry& entry,
                                                         double lineScale, const PointIds& ids, std::string& report,
                                                         std::string* listing)
{
    ExtractedTraverse traverse = extractTraverse(records, kRcStation, directionCode(entry), false, ids);
    if (traverse.error)
        return std::nullopt;
    // The listing is taken before reconcileLegs, so it shows the legs as measured rather than
    // averaged.
    if (listing)
        *listing += observationListing(traverse.observations);
    // The legs are averaged in place before the computation reads them.
    reconcileLegs(traverse.observations, entry.kind, ids, report);
    TraverseResult result = computeTraverse(traverse.observations, entry, lineScale, ids, report);
    if (result.stations.empty()) {
        warning(msgText(999));
        return std::nullopt;
    }
    report += result.report;
    return std::move(result.stations);
}

bool computeControlNetwork(const ControlNetworkJob& job, const TraverseEntry& entry, bool chained)
{
    // The chain keeps its set-ups' stations in memory and leaves the project's files alone;
    // it gives no control stations to hand over.
    if (entry.kind == TraverseKind::Chained) {
        // The chain is handed the job's records, line scale, face and chain kind. The false return
        // keeps callers such as calcGrondslag from exporting.
        StationChainJob chain;
        chain.calFile = job.calFile;
        chain.records = job.records;
        chain.lineScale = job.lineScale;
        chain.face = entry.face;
        chain.kind = entry.chained;
        computeStationChain(chain);
        return false;
    }
    // The busy pointer is ended before the hand-over, so the list dialog is not shown under it.
    BusyPointer busy;
    const std::string calName = job.calFile.string();
    std::string report = reportHeader(msgText(966) + calName);
    report += msgText(101) + (entry.face == 2 ? ": II" : ": I") + kCrLf + kCrLf;
    const int faceCode = directionCode(entry);
    std::string listing = msgText(973) + kCrLf;
    // Points numbered for ids with letters are named with their id in the messages and report.
    const PointIds ids = pointIdsBeside(job.calFile);

    // The stations already in the file come first in the list; computed, eccentric and typed
    // stations are appended after them.
    std::optional<std::vector<CChp>> stations = readControlStations(job.cfpFile);
    if (!stations)
        return false;

    // An eccentric-only run skips the traverse and works from the loaded stations alone.
    if (entry.kind != TraverseKind::EccentricOnly) {
        const auto computed = computeTraverseStations(job.records, entry, job.lineScale, ids, report, &listing);
        if (!computed)
            return false;
        stations->insert(stations->end(), computed->begin(), computed->end());
    }

    const std::optional<bool> thirdDirection = allowThirdDirection(job.records, entry);
    if (!thirdDirection)
        return false;
    const ExtractedTraverse eccentric =
        extractTraverse(job.records, kRcEccentricStation, faceCode, *thirdDirection, ids);
    if (eccentric.error)
        return false;
    listing += observationListing(eccentric.observations);
    // A run without eccentric observations fails only when eccentric stations were all it had to
    // compute.
    if (eccentric.observations.empty()) {
        if (entry.kind == TraverseKind::EccentricOnly) {
            warning(msgText(1021));
            return false;
        }
    } else if (!computeEccentricStations(job, entry, eccentric.observations, *stations, report)) {
        return false;
    }

    report += kCrLf;
    const std::filesystem::path reportPath = traverseReportPath(job.calFile);
    backUpExisting(reportPath);
    // A report that cannot be saved stops the run before anything is handed over.
    if (!saveLog(report, reportPath))
        return false;
    // A chained run shows no report window.
    if (!chained)
        host().showReport(report, msgText(995) + calName, false);

    const std::vector<CChp> entered = enteredPoints(entry);
    stations->insert(stations->end(), entered.begin(), entered.end());
    busy.end();
    // The listing is written whatever the user does with the list; the run succeeds when
    // the list was saved.
    const bool saved = handOverControlStations(job, std::move(*stations), chained);
    const bool listed =
        writeListing(traverseListingPath(job.calFile, entry.face), msgText(998) + calName + kCrLf + listing);
    // Both steps run before the results are combined, so a list that is not saved still gets its
    // listing written.
    return saved && listed;
}

bool calcGrondslag(const ControlNetworkJob& job, std::vector<std::filesystem::path>* exported)
{
    // Without records there is nothing to extract, so message 719 is shown before the file is even
    // read.
    if (job.records.empty()) {
        warning(msgText(719));
        return false;
    }
    std::optional<std::vector<CChp>> stations = readControlStations(job.cfpFile);
    if (!stations)
        return false;
    // Points numbered for ids with letters are named with their id in the messages and report.
    std::optional<TraverseEntry> entry =
        prepareTraverseEntry(job.records, *stations, job.lineScale, false, pointIdsBeside(job.calFile));
    // A failed preparation and a cancelled dialog both end here with false.
    if (!entry || !host().editTraverseEntry(*entry))
        return false;
    // The front end checked the entry on OK; a front end without a dialog is held to the same.
    if (!acceptTraverseEntry(*entry))
        return false;
    // Nothing is exported unless the network was computed and its list saved.
    if (!computeControlNetwork(job, *entry))
        return false;
    NetworkExportOptions options;
    options.face = entry->face;
    options.heightsInMove = job.heightsInMove;
    // A failed export does not fail the run; only a returned .obs path is added to `exported`.
    const auto observations = writeMOVE(job.calFile, job.records, job.cfpFile, options);
    if (observations && exported)
        exported->push_back(*observations);
    return true;
}

LoadedControlStations loadControlStations(const ControlNetworkJob& job, bool askWhenMissing)
{
    LoadedControlStations loaded;
    std::optional<std::vector<CChp>> stations = readControlStations(job.cfpFile);
    if (!stations)
        return loaded;
    loaded.stations = std::move(*stations);
    if (loaded.stations.empty() && askWhenMissing) {
        // The question defaults to button 1. Answer 1 is Yes, 2 is No, and anything else is
        // Cancel.
        const int answer = msg(msgText(1003), MsgButtons::YesNoCancel, {}, MsgIcon::Question, 1);
        if (answer == 1) {
            if (!calcGrondslag(job))
                return loaded;
            // The file is read again, and backed up again, because the list dialog may have saved
            // stations that differ from the computed ones.
            stations = readControlStations(job.cfpFile);
            if (!stations)
                return loaded;
            loaded.stations = std::move(*stations);
        } else if (answer != 2) {
            return loaded;
        }
    }
    // Reaching this point means the stations are loaded, or the user chose to go on without any.
    loaded.goOn = true;
    return loaded;
}

} // namespace meridan
