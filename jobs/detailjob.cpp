/*
 * Computes the detail and profile points of a measurement file's records. runDetailJob gathers the
 * offset warnings and runs the code checks. It loads the control stations only when a station
 * record is present, and the benchmarks only when heights are needed. It then checks the level
 * tracks, runs computeDetailPoints and splits the result by record code. The options choose the
 * control files and decide whether a missing one stops the job or goes to the loaders.
 */
#include "jobs/detailjob.h"

#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/pointids.h"
#include "core/projectdata.h"
#include "core/recordfiles.h"
#include "core/settings.h"
#include "drawing/codes.h"
#include "drawing/detailpoints.h"
#include "reduction/benchmarks.h"
#include "reduction/controlnetwork.h"
#include "reduction/leveltracks.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace meridan {
namespace {

// Records with these codes make runDetailJob load the control stations.
bool isStationRecord(const CCal& record) { return record.rc == 35 || record.rc == 39; }
bool isProfilePoint(const CCpt& point) { return point.rc == 82 || point.rc == 83; }
// Records with these codes are checked against margin(13) in offsetWarnings.
bool isOffsetCode(int rc) { return rc == 51 || rc == 52 || rc == 54 || rc == 56 || rc == 58 || rc == 59; }

// The records of an existing control file; nothing after a message (the missing file said
// through `options.reportMissing`, a bad one by the file layer).
std::optional<std::vector<CChp>> readExisting(const std::filesystem::path& path, bool benchmarks,
                                              const DetailJobOptions& options)
{
    // A missing file with a reportMissing handler is reported there and stops the job. Without a
    // handler the read is still tried, and the file layer's result decides.
    if (!fileExists(path) && options.reportMissing) {
        options.reportMissing(path, benchmarks);
        return std::nullopt;
    }
    RecordFile<CChp> file = readChpRecords(path);
    if (!file.ok)
        return std::nullopt;
    return std::move(file.records);
}

std::optional<std::vector<CChp>> controlStations(std::span<const CCal> records, const std::filesystem::path& calFile,
                                                 double scale, const DetailJobOptions& options)
{
    const std::filesystem::path path = controlStationFileOf(calFile, options);
    // In stop mode the existing file is used as it is. Otherwise the records, file and line scale
    // go to loadControlStations, whose goOn decides whether the job continues.
    if (options.missing == MissingControlFile::stop)
        return readExisting(path, false, options);
    ControlNetworkJob job;
    job.calFile = calFile;
    job.records = records;
    job.lineScale = scale;
    job.cfpFile = path;
    LoadedControlStations loaded = loadControlStations(job, true);
    if (!loaded.goOn)
        return std::nullopt;
    return std::move(loaded.stations);
}

std::optional<std::vector<CChp>> benchmarks(std::span<const CCal> records, const std::filesystem::path& calFile,
                                            double scale, const DetailJobOptions& options)
{
    const std::filesystem::path path = benchmarkFileOf(calFile, options);
    if (options.missing == MissingControlFile::stop)
        return readExisting(path, true, options);
    BenchmarkRun run;
    run.calFile = calFile;
    run.controlStationFile = controlStationFileOf(calFile, options);
    run.benchmarkFile = path;
    run.lineScale = scale;
    LoadedBenchmarks loaded = loadBenchmarks(records, run, true);
    if (!loaded.goOn)
        return std::nullopt;
    return std::move(loaded.list);
}

} // namespace

std::filesystem::path controlStationFileOf(const std::filesystem::path& calFile, const DetailJobOptions& options)
{
    // A non-empty options.cfp wins; an empty one falls back to the file that getCfpFile gives for
    // the measurement file.
    return options.cfp.empty() ? std::filesystem::path(getCfpFile(calFile)) : options.cfp;
}

std::filesystem::path benchmarkFileOf(const std::filesystem::path& calFile, const DetailJobOptions& options)
{
    return options.chp.empty() ? std::filesystem::path(getChpFile(calFile)) : options.chp;
}

std::string offsetWarnings(std::span<const CCal> records, const PointIds& ids)
{
    std::string lines;
    std::set<std::int32_t> warned;
    // The set keeps one warning per point number: two offset records of point 17 that both exceed
    // the margin give one line.
    for (const CCal& record : records)
        if (isOffsetCode(record.rc) && std::abs(record.maat) > margin(13) && warned.insert(record.puntnr).second)
            lines += msgText(1862) + numberText(record.puntnr) + ids.suffix(record.puntnr) + kCrLf;
    return lines;
}

std::optional<DetailJob> runDetailJob(std::span<const CCal> records, const CProjectSettings& project,
                                      const std::filesystem::path& calFile, const DetailJobOptions& options)
{
    // Points numbered for ids with letters are named with their id in the report.
    const PointIds ids = pointIdsBeside(calFile);
    DetailJob job;
    job.report = offsetWarnings(records, ids);

    // A codeChecks handler replaces both built-in checks. Without one, checkCodeCombinations runs
    // only when checkLineCodes passes.
    const bool checked = options.codeChecks ? options.codeChecks(records)
                                            : checkLineCodes(records) && checkCodeCombinations(records);
    // Every failure returns nullopt, discarding the offset warnings already gathered.
    if (!checked)
        return std::nullopt;

    DetailPointOptions detailOptions;
    detailOptions.pointIds = ids;
    detailOptions.is3D = options.is3D;
    detailOptions.gps = project.GPS;
    // A line enlargement that is no number counts as 0 here, while lineScale reads the same text
    // for the loaders' scale.
    detailOptions.lineEnlargement = parseDouble(project.lijnvergroting).value_or(0.0);
    const double scale = lineScale(project.lijnvergroting);
    std::vector<CChp> stations;
    // The control stations are loaded only when some record has a station code; otherwise the list
    // stays empty.
    if (std::any_of(records.begin(), records.end(), isStationRecord)) {
        auto loaded = controlStations(records, calFile, scale, options);
        if (!loaded)
            return std::nullopt;
        stations = std::move(*loaded);
    }
    // Set before detailHeightsNeeded and computeDetailPoints, both of which receive detailOptions.
    detailOptions.controlStations = stations;
    std::vector<CChp> heights;
    if (detailHeightsNeeded(records, detailOptions)) {
        auto loaded = benchmarks(records, calFile, scale, options);
        if (!loaded)
            return std::nullopt;
        heights = std::move(*loaded);
        // The level tracks are checked only when heights were loaded, against the stations and
        // benchmarks just read.
        if (!validateLevelTracks(records, stations, heights, scale, pointIdsBeside(calFile)))
            return std::nullopt;
    }
    detailOptions.benchmarks = heights;

    DetailPointResult result = computeDetailPoints(records, detailOptions);
    if (!result.ok())
        return std::nullopt;
    job.report += result.report;
    job.controlStations = std::move(stations);
    for (CCpt& point : result.points)
        (isProfilePoint(point) ? job.profilePoints : job.detailPoints).push_back(std::move(point));
    return job;
}

} // namespace meridan
