#pragma once
// The chained free-station network: a chain of set-ups without any known control station.
// Every set-up is computed in a local system of its own (the station at the origin, its
// first direction due east, heights relative to the instrument axis) and consecutive local
// systems are fitted onto each other in space through the points they share: forwards along
// the chain (open chain), and for a closed chain also backwards from the first set-up, the
// two blended so that the misclosure is spread and reported.
//
// Files, all named by the project base (getProject: "job01.cal" gives "job"): k "tmp.coo"
// (set-up k in its local system), k "ftmp.coo" (chained forwards), and for a closed chain
// k "rtmp.coo", k "atmp.coo", "avg.coo" and "1ftmp.coo"; the result "def.coo". The
// project's own files (.cfp, .cfplog, .wfp, MOVE3) are neither read nor written: each
// set-up's stations are kept in memory. The set-up checks and every fit's residuals go into
// one chain report beside the calculation (".chainlog"), saved and shown.
//
// Only stations, orientation directions (rc 45) and check directions (rc 48) are placed: a
// point that has no position is not written. A point sighted twice from one set-up is
// written once, at the mean.

#include "core/records.h"
#include "reduction/traverseentry.h"

#include <filesystem>
#include <span>

namespace meridan {

struct StationChainJob {
    std::filesystem::path calFile; // names the working files and the report
    std::span<const CCal> records; // the calculation's enabled records, in order
    double lineScale = 1.0;        // of the project's line enlargement
    int face = 1;                  // 1: sights with V <= 200; 2: V > 200, rc 46 left out
    ChainedNetwork kind = ChainedNetwork::Traverse;
    std::filesystem::path resultFile; // empty: project base + "def.coo"
};

struct StationChainResult {
    std::filesystem::path result; // empty: no result written (the reason has been shown)
    std::filesystem::path report; // the chain report, empty when it was not saved
};

// Any failure (a set-up, a fit, too few common points between neighbours) stops the chain
// with its message: no result file and no "saved" message then.
StationChainResult computeStationChain(const StationChainJob& job);

// "job01.cal" gives "job01.chainlog".
std::filesystem::path stationChainReportPath(const std::filesystem::path& calFile);

} // namespace meridan
