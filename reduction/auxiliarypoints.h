#pragma once
// Auxiliary control points (hulpgrondslag): points sighted with rc 48 from ordinary
// stations, computed by the detail computation in its auxiliary mode and added to the
// project's control stations, together with the stations of the run at their computed
// heights. The report goes beside the calculation (.caplog), the list to the
// control-station list, which saves the project's .cfp.
//
//     AuxiliaryPointsJob job;
//     job.calFile = calFile;                   // the report goes beside it
//     job.records = enabledRecords;
//     job.project = project;                   // line enlargement, GPS
//     job.cfpFile = getCfpFile(calFile);
//     job.chpFile = getChpFile(calFile);       // read only with heights
//     job.withHeight = dialog.withHeight;      // "Calculate with height"
//     job.heightsInMove = dialog.heightsInMove;
//     calcHulpGrondslag(job);                  // also the MOVE3 observations

#include "core/recordfiles.h"

#include <filesystem>
#include <span>
#include <vector>

namespace meridan {

// The height dialog of the auxiliary computation (UTL_GrondslagMsg). The editor keeps one
// for the session: the MOVE3 files of the control network read its box too.
struct AuxiliaryHeightChoice {
    bool withHeight = true;     // "Calculate with height"; false: "Calculate without height"
    bool heightsInMove = false; // "Hoogtes in MOVE": the MOVE3 files in 3D
};

struct AuxiliaryPointsJob {
    std::filesystem::path calFile;
    std::span<const CCal> records; // the enabled records, in order
    CProjectSettings project;
    std::filesystem::path cfpFile;
    std::filesystem::path chpFile;
    bool withHeight = true;     // "Calculate with height": the rc 48 points get heights
    bool heightsInMove = false; // "Hoogtes in MOVE", for the MOVE3 files
    // Missing benchmarks with heights: ask whether to compute them first (the editor);
    // off, the run goes on without them (the command line).
    bool askForBenchmarks = true;
};

// "job.cal" gives "job.caplog".
std::filesystem::path auxiliaryReportPath(const std::filesystem::path& calFile);

// The computation: the report saved and shown, the loaded control stations with the new
// records handed over to the control-station list. True when the list was saved. A refused
// record (rc 48 with an object code other than 0 or a reference that is no point number
// from 1 to 99999999), no rc 48 at all, a failed detail computation or no control stations
// in a project that is not GPS stop it with a message.
bool computeAuxiliaryPoints(const AuxiliaryPointsJob& job);

// The editor's operation after the height dialog: the computation, then the MOVE3
// observations in auxiliary mode when the project is not GPS (added to `exported` when
// given). False when there is nothing to compute (message 719) or the computation failed.
bool calcHulpGrondslag(const AuxiliaryPointsJob& job, std::vector<std::filesystem::path>* exported = nullptr);

} // namespace meridan
