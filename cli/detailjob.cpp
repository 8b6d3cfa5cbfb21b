#include "cli/detailjob.h"

#include "cli/cli_host.h"
#include "cli/recordfailurehost.h"
#include "core/catalogue.h"
#include "core/fileopen.h"
#include "core/formats.h"
#include "core/host.h"
#include "core/settings.h"
#include "drawing/codes.h"
#include "drawing/detailpoints.h"
#include "reduction/leveltracks.h"

#include <algorithm>
#include <iostream>

namespace meridan::cli {
namespace {

bool isStationRecord(const CCal& record) { return record.rc == 35 || record.rc == 39; }
bool isProfilePoint(const CCpt& point) { return point.rc == 82 || point.rc == 83; }
bool isOffsetCode(int rc) { return rc == 51 || rc == 52 || rc == 54 || rc == 56 || rc == 58 || rc == 59; }

// The control points of `path`, or nothing (printed) when the file is missing or bad.
std::optional<std::vector<CChp>> controlPoints(const std::filesystem::path& path, const char* what, const char* option)
{
    if (!fileExists(path)) {
        std::cerr << "meridan-cli: the " << what << " file " << path.string() << " does not exist (give " << option
                  << " FILE)\n";
        return std::nullopt;
    }
    RecordFile<CChp> file = readChpRecords(path);
    if (!file.ok)
        return std::nullopt;
    return std::move(file.records);
}

} // namespace

bool takeDetailJobOptions(std::vector<std::string>& args, DetailJobOptions& options, std::string& error)
{
    std::vector<std::string> rest;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--3d") {
            options.is3D = true;
        } else if (arg == "--cfp" || arg == "--chp") {
            if (i + 1 >= args.size()) {
                error = arg + " needs a file name";
                return false;
            }
            (arg == "--cfp" ? options.cfp : options.chp) = args[++i];
        } else {
            rest.push_back(arg);
        }
    }
    args = std::move(rest);
    return true;
}

std::optional<DetailJob> runDetailJob(const std::filesystem::path& calFile, const DetailJobOptions& options)
{
    DetailJob job;
    RecordFile<CCal> file = readCalRecords(calFile, job.project);
    if (!file.ok)
        return std::nullopt;
    std::vector<CCal> records;
    for (const CCal& record : file.records)
        if (record.enabled)
            records.push_back(record);
    if (records.empty()) {
        warning(msgText(719));
        return std::nullopt;
    }

    // Long offsets only warn.
    for (const CCal& record : records)
        if (isOffsetCode(record.rc) && record.maat > margin(13))
            job.report += msgText(1862) + numberText(record.puntnr) + kCrLf;

    RecordFailureHost failures;
    ScopedHost scope(failures);
    const bool checked = options.codeChecks ? options.codeChecks(records)
                                            : checkLineCodes(records) && checkCodeCombinations(records);
    if (!checked)
        return std::nullopt;

    DetailPointOptions detailOptions;
    detailOptions.is3D = options.is3D;
    detailOptions.gps = job.project.GPS;
    detailOptions.lineEnlargement = parseDouble(job.project.lijnvergroting).value_or(0.0);
    std::vector<CChp> stations;
    if (std::any_of(records.begin(), records.end(), isStationRecord)) {
        const auto cfp = controlPoints(options.cfp.empty() ? std::filesystem::path(getCfpFile(calFile)) : options.cfp,
                                       "control-station", "--cfp");
        if (!cfp)
            return std::nullopt;
        stations = *cfp;
    }
    detailOptions.controlStations = stations;
    std::vector<CChp> benchmarks;
    if (detailHeightsNeeded(records, detailOptions)) {
        const auto chp = controlPoints(options.chp.empty() ? std::filesystem::path(getChpFile(calFile)) : options.chp,
                                       "benchmark", "--chp");
        if (!chp)
            return std::nullopt;
        benchmarks = *chp;
        if (!validateLevelTracks(records, stations, benchmarks, 1.0 + detailOptions.lineEnlargement / 1000000.0))
            return std::nullopt;
    }
    detailOptions.benchmarks = benchmarks;

    DetailPointResult result = computeDetailPoints(records, detailOptions);
    if (!result.ok())
        return std::nullopt;
    job.report += result.report;
    for (CCpt& point : result.points)
        (isProfilePoint(point) ? job.profilePoints : job.detailPoints).push_back(std::move(point));
    return job;
}

} // namespace meridan::cli
