#include "reduction/auxiliarypoints.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/paths.h"
#include "core/pointids.h"
#include "core/programlog.h"
#include "core/projectdata.h"
#include "core/settings.h"
#include "drawing/codes.h"
#include "drawing/detailpoints.h"
#include "drawing/pointlookup.h"
#include "reduction/benchmarks.h"
#include "reduction/controllist.h"
#include "reduction/controlnetwork.h"
#include "reduction/leveltracks.h"
#include "reduction/networkexport.h"

#include <algorithm>
#include <optional>

namespace meridan {
namespace {

constexpr std::int32_t kLargestPointNumber = 99'999'999;
constexpr std::int32_t kStatusAuxiliary = 3;
constexpr std::int32_t kStatusStationHeight = 5;

bool isStationPoint(const CCpt& point) { return point.rc == 35 || point.rc == 39; }

// An rc 48 record is an auxiliary sight when its object code reads 0 and its reference
// names the new point by a whole number from 1 to 99999999; otherwise message 1049, the
// cursor on its row.
bool acceptAuxiliarySight(const CCal& record, const PointIds& ids)
{
    const std::optional<std::int32_t> number = referenceNumber(record.verwijsnr);
    if (objectCodeValue(record.tc) == 0.0 && number && *number >= 1 && *number <= kLargestPointNumber)
        return true;
    host().showRow(record.linenr);
    warning(msgText(1049) + numberText(record.puntnr) + ids.suffix(record.puntnr) + ".");
    return false;
}

bool checkAuxiliarySights(std::span<const CCal> records, const PointIds& ids)
{
    bool found = false;
    for (const CCal& record : records) {
        if (record.rc != kRcAuxiliaryPoint)
            continue;
        if (!acceptAuxiliarySight(record, ids))
            return false;
        found = true;
    }
    if (!found)
        warning(msgText(1019));
    return found;
}

std::optional<std::vector<CChp>> benchmarksFor(const AuxiliaryPointsJob& job, double scale)
{
    BenchmarkRun run;
    run.calFile = job.calFile;
    run.controlStationFile = job.cfpFile;
    run.benchmarkFile = job.chpFile;
    run.lineScale = scale;
    run.askForControlStations = false;
    LoadedBenchmarks loaded = loadBenchmarks(job.records, run, job.askForBenchmarks);
    if (!loaded.goOn)
        return std::nullopt;
    return std::move(loaded.list);
}

CChp auxiliaryRecord(std::int32_t number, double x, double y, double z, std::int32_t status)
{
    CChp record;
    record.puntnr = number;
    record.x = x;
    record.y = y;
    record.z = z;
    record.status = status;
    return record;
}

std::string coordinateLine(const CCpt& point, const CChp& record)
{
    return trimText(point.verwijsnr) + "  X: " + formatField(record.x, 12, 4) + "  Y:" + formatField(record.y, 12, 4) +
           "  Z:" + formatField(record.z, 10, 4) + kCrLf;
}

// The new control-station records of the computed points: an rc 48 point under its
// reference number (status 3), a station at the x and y it has in the list and the ground
// height determined at its set-up, or no height (status 5). A station's repeated point for
// a further staff pair adds nothing: every station record gives one row.
std::vector<CChp> auxiliaryRecords(const DetailPointResult& result, std::span<const CChp> stations, std::string& report)
{
    const PointLookup known(stations);
    std::vector<CChp> records;
    for (std::size_t i = 0; i < result.points.size(); ++i) {
        const CCpt& point = result.points[i];
        const StationHeight height = result.stationHeights[i];
        std::optional<CChp> record;
        if (point.rc == kRcAuxiliaryPoint) {
            record = auxiliaryRecord(*referenceNumber(point.verwijsnr), point.x, point.y, point.z, kStatusAuxiliary);
        } else if (isStationPoint(point) && height != StationHeight::repeated) {
            const CChp* station = known.find(point.puntnr);
            const double z = height == StationHeight::determined ? point.z : kUnknownHeight;
            record = auxiliaryRecord(point.puntnr, station ? station->x : point.x, station ? station->y : point.y, z,
                                     kStatusStationHeight);
        }
        if (!record)
            continue;
        report += coordinateLine(point, *record);
        records.push_back(*record);
    }
    return records;
}

} // namespace

std::filesystem::path auxiliaryReportPath(const std::filesystem::path& calFile)
{
    return sideFilePath(calFile, ".cal", ".caplog");
}

bool computeAuxiliaryPoints(const AuxiliaryPointsJob& job)
{
    BusyPointer busy;
    const std::string calName = job.calFile.string();
    std::string report = reportHeader(msgText(1002) + calName);
    // Points numbered for ids with letters are named with their id in the messages and report.
    const PointIds ids = pointIdsBeside(job.calFile);
    if (!checkAuxiliarySights(job.records, ids))
        return false;

    // The stations are loaded without asking; the detail computation sets up on them.
    ControlNetworkJob network;
    network.calFile = job.calFile;
    network.records = job.records;
    network.cfpFile = job.cfpFile;
    LoadedControlStations loaded = loadControlStations(network, false);
    if (!loaded.goOn)
        return false;
    std::vector<CChp> stations = std::move(loaded.stations);
    if (stations.empty() && !job.project.GPS) {
        warning(msgText(298));
        return false;
    }

    DetailPointOptions options;
    options.auxiliary = true;
    options.auxiliaryHeights = job.withHeight;
    options.gps = job.project.GPS;
    options.lineEnlargement = parseDouble(job.project.lijnvergroting).value_or(0.0);
    options.controlStations = stations;
    options.pointIds = ids;
    const double scale = lineScale(job.project.lijnvergroting);
    std::vector<CChp> benchmarks;
    if (detailHeightsNeeded(job.records, options)) {
        auto heights = benchmarksFor(job, scale);
        if (!heights)
            return false;
        benchmarks = std::move(*heights);
        if (!validateLevelTracks(job.records, stations, benchmarks, scale, ids))
            return false;
    }
    options.benchmarks = benchmarks;
    const DetailPointResult result = computeDetailPoints(job.records, options);
    if (!result.ok())
        return false;
    report += result.report;

    report += kCrLf + msgText(1018) + kCrLf;
    std::vector<CChp> added = auxiliaryRecords(result, stations, report);
    stations.insert(stations.end(), added.begin(), added.end());
    report += kCrLf;

    const std::filesystem::path reportPath = auxiliaryReportPath(job.calFile);
    if (settings().backup && fileExists(reportPath))
        makeBackup(reportPath);
    if (!saveLog(report, reportPath))
        return false;
    host().showReport(report, msgText(1020) + calName, false);
    busy.end();

    ControlListRequest request;
    request.kind = ControlListKind::Stations;
    request.records = std::move(stations);
    request.target = job.cfpFile;
    request.gpsProject = job.project.GPS;
    request.document = job.calFile;
    request.heightsInMove = job.heightsInMove;
    // The run succeeds only with the list saved: a cancelled list leaves the old files as
    // they were, and no MOVE3 observations beside them.
    return startControlList(request);
}

bool calcHulpGrondslag(const AuxiliaryPointsJob& job, std::vector<std::filesystem::path>* exported)
{
    if (job.records.empty()) {
        warning(msgText(719));
        return false;
    }
    if (!computeAuxiliaryPoints(job))
        return false;
    if (job.project.GPS)
        return true;
    NetworkExportOptions options;
    options.auxiliary = true;
    options.heightsInMove = job.heightsInMove;
    const auto observations = writeMOVE(job.calFile, job.records, job.cfpFile, options);
    if (observations && exported)
        exported->push_back(*observations);
    return true;
}

} // namespace meridan
