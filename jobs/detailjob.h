#pragma once
// The first half of every driver that computes detail points from a calculation (the
// topography export, the profile drawing, the command line's drawing commands): the offset
// warnings, the code checks, the control stations and benchmarks, and the detail
// computation. A failure has shown its message (through the host) when nothing comes back.
//
//     DetailJobOptions options;
//     options.is3D = true;
//     options.missing = MissingControlFile::offerToCompute;   // the editor
//     std::optional<DetailJob> job = runDetailJob(records, project, calFile, options);
//     if (!job) stop;
//     report += job->report;

#include "core/pointids.h"
#include "core/recordfiles.h"

#include <filesystem>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

// What happens when the job needs the project's control stations (.cfp) or benchmarks
// (.chp) and the file is not there.
enum class MissingControlFile {
    stop,           // the job stops with `DetailJobOptions::reportMissing` (the command line)
    offerToCompute, // the user is asked whether to compute them first (loadControlStations /
                    // loadBenchmarks asking); No goes on without, Cancel stops
};

struct DetailJobOptions {
    bool is3D = false;
    std::filesystem::path cfp; // empty: the project's .cfp beside the calculation
    std::filesystem::path chp; // empty: the project's .chp, read only when heights are needed
    MissingControlFile missing = MissingControlFile::stop;
    // With MissingControlFile::stop: says that `path` is missing (`benchmarks`: the .chp)
    // before the job stops; when not set, the reading error (message 707 and the path).
    std::function<void(const std::filesystem::path& path, bool benchmarks)> reportMissing;
    // The checks on the records; empty: the code checks of the topography (line codes and
    // code combinations). The profile computation runs its own.
    std::function<bool(std::span<const CCal>)> codeChecks;
};

// The control-station and the benchmark file that a job on `calFile` reads: the options'
// or the project's.
std::filesystem::path controlStationFileOf(const std::filesystem::path& calFile, const DetailJobOptions& options);
std::filesystem::path benchmarkFileOf(const std::filesystem::path& calFile, const DetailJobOptions& options);

struct DetailJob {
    // The computed points without the profile points (rc 82 and 83), in record order.
    std::vector<CCpt> detailPoints;
    std::vector<CCpt> profilePoints;
    // The control stations the job loaded (none when it has no set-ups).
    std::vector<CChp> controlStations;
    // The offset warnings and the detail computation's report lines, each ending in CR LF.
    std::string report;
};

// Offset warning: a record with rc 51, 52, 54, 56, 58 or 59 whose offset is larger than the
// offset margin (margin 13) in size. One line per point number, in record order: message
// 1862 followed by the point number (and its id, when `ids` names one), ending in CR LF.
std::string offsetWarnings(std::span<const CCal> records, const PointIds& ids = {});

// `records`: the enabled records of the calculation `calFile`, in document order (not
// empty); `project` its header (the line enlargement, GPS).
std::optional<DetailJob> runDetailJob(std::span<const CCal> records, const CProjectSettings& project,
                                      const std::filesystem::path& calFile, const DetailJobOptions& options);

} // namespace meridan
