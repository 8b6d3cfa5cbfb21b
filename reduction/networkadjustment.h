#pragma once
// The network adjustment of a calculation as a command: the observations of its set-ups
// adjusted by least squares (reduction/adjustment.h) on the project's control stations
// (.cfp) and benchmarks (.chp), the report beside the calculation (job.cal gives
// job.adjlog, with the house's report header), shown in the report window, and the
// adjusted points handed to the control-station list (plan and 3D) or the benchmark list
// (heights) as a traverse hands its stations, for the user to review, average and save.
//
// Usage (the editor's menu item and meridan-cli adjust):
//     NetworkAdjustmentJob job{calFile, records, cfpFile, chpFile};
//     AdjustmentOptions options = adjustmentOptionsFromSettings();
//     options.lineScale = lineScale(project.lijnvergroting);
//     const std::optional<AdjustmentResult> result = runNetworkAdjustment(job, options);

#include "drawing/overviews.h"
#include "reduction/adjustment.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace meridan {

struct NetworkAdjustmentJob {
    std::filesystem::path calFile; // names the report and is named in it
    std::span<const CCal> records; // the enabled records, in order
    std::filesystem::path cfpFile; // known points in plan (and height); absent: none
    std::filesystem::path chpFile; // known heights; absent: none
    // Where the list is saved; empty: the .cfp (plan, 3D) or the .chp (heights).
    std::filesystem::path listTarget;
    bool gpsProject = false;
};

// "job.cal" gives "job.adjlog".
std::filesystem::path adjustmentReportPath(const std::filesystem::path& calFile);

// The absolute error ellipses of the adjusted (not fixed) points of a report that
// adjustmentReport wrote, in any language; none when the file cannot be read or holds none.
std::vector<StationEllipse> readAdjustmentEllipses(const std::filesystem::path& report);

// The report of a run (every line ending in CR LF).
std::string adjustmentReport(const NetworkAdjustmentJob& job, const AdjustmentInput& input,
                             const AdjustmentOptions& options, const AdjustmentResult& result);

// The whole command. Nothing when refused (the message shown: no records 719, a refused
// network, a report that cannot be written); the result when the report was written, whether
// or not the list was then saved (`listSaved` tells). Nothing is written before the
// adjustment has succeeded.
struct NetworkAdjustmentRun {
    AdjustmentInput input;
    AdjustmentResult result;
    std::filesystem::path report;
    bool listSaved = false;
    std::vector<std::filesystem::path> written; // by the list: the list file first
};
std::optional<NetworkAdjustmentRun> runNetworkAdjustment(const NetworkAdjustmentJob& job,
                                                         const AdjustmentOptions& options);

} // namespace meridan
