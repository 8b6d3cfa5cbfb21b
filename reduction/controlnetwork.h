#pragma once
// The control network of a calculation (Grondslag): the traverse-entry dialog, the traverse
// computation, its report (.cfplog) and observation listing (_I.wfp / _II.wfp) beside the
// calculation, and the resulting control stations handed over to the control-station list.

#include "core/records.h"
#include "reduction/traverseentry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <span>
#include <vector>

namespace meridan {

struct ControlNetworkJob {
    std::filesystem::path calFile; // the calculation; the report and listing go beside it
    std::span<const CCal> records; // its enabled records, in order
    double lineScale = 1.0;        // of the project's line enlargement (lineScale, core/projectdata.h)
    std::filesystem::path cfpFile; // the project's control stations (getCfpFile of calFile);
                                   // the control-station list saves the result there
    bool heightsInMove = false;    // the box "Hoogtes in MOVE": the MOVE3 files in 3D
};

// calcGrondslag: the dialog, then the computation, then the network export of the saved
// stations (writeMOVE in the run's face; its .obs added to `exported` when given). False
// when there is nothing to compute (message 719), the dialog was cancelled or the
// computation failed (its message shown).
bool calcGrondslag(const ControlNetworkJob& job, std::vector<std::filesystem::path>* exported = nullptr);

// computeControlNetwork with the entry of the dialog: the report saved and shown, the list
// of the loaded, computed and typed control stations handed over to the control-station
// list (startControlList), the observation listing written. True when the list was saved.
// `chained` is the chained free-station network's own run (no report window; the list is
// averaged and saved at once).
bool computeControlNetwork(const ControlNetworkJob& job, const TraverseEntry& entry, bool chained = false);

// The traverse of the entry's kind over `records`, extracted in the entry's face with the
// legs reconciled: the computed stations, the report lines appended to `report` and, when
// given, the observation listing to `listing`. Nothing when refused (message shown).
std::optional<std::vector<CChp>> computeTraverseStations(std::span<const CCal> records, const TraverseEntry& entry,
                                                         double lineScale, const PointIds& ids, std::string& report,
                                                         std::string* listing = nullptr);

struct LoadedControlStations {
    std::vector<CChp> stations;
    bool goOn = false; // false: the caller stops (cancelled, or the computation asked for failed)
};

// loadControlStations: the project's control stations (an absent file gives none). With
// `askWhenMissing` and none loaded, message 1003 (Yes / No / Cancel): Yes computes the
// control network from the job's records and reads the file again; No goes on without.
LoadedControlStations loadControlStations(const ControlNetworkJob& job, bool askWhenMissing);

// A backup of `path` when it exists and the settings ask for backups.
void backUpExisting(const std::filesystem::path& path);

// The points of a control-station or benchmark file (after its backup); an absent file
// gives none, an unreadable one nothing (message shown).
std::optional<std::vector<CChp>> readControlStations(const std::filesystem::path& cfpFile);

// The side files of a calculation: "job.cal" gives "job.cfplog", "job_I.wfp", "job_II.wfp".
std::filesystem::path traverseReportPath(const std::filesystem::path& calFile);
std::filesystem::path traverseListingPath(const std::filesystem::path& calFile, int face);

} // namespace meridan
