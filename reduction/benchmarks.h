#pragma once
// Height benchmarks and continuous levelling (hoogtemerken, doorgaande waterpassing): the
// heights of every staff point of the level tracks of a calculation, with the misclosure of
// each track between two known benchmarks distributed over its turning points.
//
// Heights in metres. A sight gives the height difference sd cos V ± the staff reading
// (`maat`) plus curvature and refraction 0.068 (sd / 1000)² m; the instrument axis height of
// a back-staff sight carries it to the fore-staff sights of the same station. Normal mode
// spreads a closing error evenly over the turning points; continuous levelling spreads it in
// proportion to the horizontal staff distance |sd sin V| s run so far.
//
// The report goes beside the calculation: job.cal gives jobI.chplog (face II: jobII.chplog);
// continuous levelling writes jobI.chprun, or with the coo export jobI.chprun.coo, a
// coordinate file whose comment lines hold the report. The validation alone, for the detail
// computation, is validateLevelTracks (reduction/leveltracks.h).

#include "core/records.h"

#include <filesystem>
#include <span>
#include <vector>

namespace meridan {

struct BenchmarkRun {
    std::filesystem::path calFile;          // the calculation: named in the report, names the report
    std::filesystem::path controlStationFile; // the project's .cfp (getCfpFile of calFile)
    std::filesystem::path benchmarkFile;      // the project's .chp (getChpFile of calFile): read, and
                                              // proposed to the benchmark list for saving
    double lineScale = 1.0;                 // s = 1 + e / 1 000 000 (lineScale, core/projectdata.h)
    bool levelling = false;                 // continuous levelling instead of benchmarks
    // Missing control stations: ask whether to compute them first (message 1003); off, the
    // run fails with message 298 as after the answer No (the command line).
    bool askForControlStations = true;
};


// The computation over the enabled calculation records in document order. `benchmarks`
// holds the loaded benchmark list and receives the new benchmarks after it (status 4, `Extra`
// the rc of the sight). Asks the known heights (Host::editKnownHeights), writes and shows
// the report, and in normal mode hands the list to the benchmark list (startControlList),
// which saves it. False after a message, or when the user cancelled (the dialog, or the list
// without saving); before the report nothing is written. `reportWritten`, when given,
// receives the report's path once it is written.
bool computeBenchmarks(std::span<const CCal> records, std::vector<CChp>& benchmarks, const BenchmarkRun& run,
                       std::filesystem::path* reportWritten = nullptr);

// calcHoogtemerken over the enabled records of a calculation: none gives warning 719; the
// project's benchmark file is read when it exists (no question); then computeBenchmarks.
bool calcHoogtemerken(std::span<const CCal> records, const BenchmarkRun& run,
                      std::filesystem::path* reportWritten = nullptr);

// The report file of a run (face 1 or 2; `cooExport` only counts in levelling).
std::filesystem::path benchmarkReportPath(const std::filesystem::path& calFile, int face, bool levelling,
                                          bool cooExport);

// The benchmarks of a project: run.benchmarkFile read (after its backup when the settings
// ask for backups). When there are none and `ask` is set, message 1061 asks whether to
// compute them: Yes runs computeBenchmarks in normal mode over `records` and reads the file
// again, No goes on without benchmarks, Cancel (or a failed computation) stops.
struct LoadedBenchmarks {
    std::vector<CChp> list;
    bool goOn = true;
};
LoadedBenchmarks loadBenchmarks(std::span<const CCal> records, const BenchmarkRun& run, bool ask);

} // namespace meridan
